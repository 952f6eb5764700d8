/*
 * Checks that RecordingStartTime reads yyyyMMdd_HHmmss at the start of a name as UTC, with or
 * without a suffix. It must give an invalid time for a wrong separator, an impossible day or hour,
 * misplaced digits, a sign, a short time, other names and an empty name.
 */
#include "container/RecordingStartTime.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingStartTime, ReadsOnlyAWholeValidTimeOnTheCamerasClock) {
    EXPECT_EQ(RecordingStartTime(u"20130521_153005_EVT.MP4"),
              QDateTime(QDate(2013, 5, 21), QTime(15, 30, 5), Qt::UTC));
    EXPECT_EQ(RecordingStartTime(u"20130521_153000"),
              QDateTime(QDate(2013, 5, 21), QTime(15, 30), Qt::UTC));
    for (const char16_t* name :
         {u"20130521-153000_NOR.AVI", u"20130231_153000_NOR.AVI", u"20130521_256000_NOR.AVI",
          u"2013052_1153000", u"+0130521_153000_NOR.AVI", u"20130521_15300", u"notes.MP4", u""})
        EXPECT_FALSE(RecordingStartTime(name).isValid()) << QString::fromUtf16(name).toStdString();
}

} // namespace
