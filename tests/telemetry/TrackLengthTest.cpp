#include "telemetry/TrackLength.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A fix a second at `latitude` degrees north, as the .gps file writes it (ddmm.mmmm).
GpsFix FixAt(double latitude, int second) {
    GpsFix fix;
    fix.valid = 1;
    const double degrees = std::floor(latitude);
    fix.latitude = degrees * 100 + (latitude - degrees) * 60;
    fix.longitude = 12700.0;
    fix.offset = second * 1000;
    return fix;
}

// A minute north at `kmh`.
QList<GpsFix> Drive(double kmh) {
    QList<GpsFix> fixes;
    for (int second = 0; second < 60; ++second)
        fixes.append(FixAt(37.5 + second * kmh / 3600 / 111.2, second));
    return fixes;
}

TEST(TrackLength, ALoneFixOutOfReachIsLeftOut) {
    const QList<GpsFix> drive = Drive(57.0);
    const double length = TrackLengthKm(TrackPoints(drive));
    EXPECT_NEAR(length, 0.94, 0.01);
    for (int bad : {0, 1, 30, 58, 59}) {
        SCOPED_TRACE(bad);
        QList<GpsFix> fixes = drive;
        fixes[bad] = FixAt(37.5 + 5.0 / 111.2, bad); // 5 km off, status A all the same
        QList<GpsFix> without = drive;
        without.removeAt(bad);
        EXPECT_EQ(TrackPoints(fixes).size(), drive.size() - 1);
        EXPECT_DOUBLE_EQ(TrackLengthKm(TrackPoints(fixes)), TrackLengthKm(TrackPoints(without)));
    }
}

TEST(TrackLength, AFastDriveKeepsEveryFix) {
    for (double kmh : {0.0, 120.0, 250.0}) {
        SCOPED_TRACE(kmh);
        EXPECT_EQ(TrackPoints(Drive(kmh)).size(), 60);
        EXPECT_NEAR(TrackLengthKm(TrackPoints(Drive(kmh))), kmh * 59 / 3600, 0.01);
    }
}

} // namespace
