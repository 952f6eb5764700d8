#include "telemetry/ui/SpeedDigitsView.h"

#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"

#include <gtest/gtest.h>

namespace {

// Without a fix the digits read "---" and say why on hover; a speed takes the words away.
TEST(SpeedDigitsView, ShowsDashesAndNoGpsWithoutASpeed) {
    SpeedDigitsView view(nullptr);
    view.DrawSpeed({});
    EXPECT_EQ(view.Text(), "---");
    EXPECT_EQ(view.toolTip(), LoadLangString(StringId::NoGps));
    view.DrawSpeed({42});
    EXPECT_EQ(view.Text(), "042");
    EXPECT_EQ(view.toolTip(), "");
    view.DrawSpeed({0});
    EXPECT_EQ(view.Text(), "000");
}

} // namespace
