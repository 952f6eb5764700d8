#include "telemetry/display/SpeedReadout.h"

#include "tests/telemetry/display/TelemetryFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace SpeedReadout;

TEST(SpeedReadout, ShowsThreeDigitsOfTheWholeSpeed) {
    const struct {
        double kmh;
        const char* text;
    } cases[] = {
        {9.99, "009"}, {123.9, "123"}, {1234, "234"}, {18.52, "018"}, {0.0, "000"}, {-0.5, "000"},
    };
    for (const auto& c : cases) {
        const std::optional<int> n = SpeedNumber(c.kmh);
        ASSERT_TRUE(n) << c.kmh;
        EXPECT_EQ(SpeedText({n}), c.text) << c.kmh;
    }
    EXPECT_FALSE(SpeedNumber(-1.0));
    // A sentence can say anything: the digits stay three and the number does not overflow.
    EXPECT_EQ(SpeedText({SpeedNumber(1e300)}).size(), 3);
    EXPECT_EQ(SpeedText({}), "---");
}

TEST(SpeedReadout, FollowsTheFixOfThePosition) {
    TelemetryFixture fixture;
    // 10 knots = 18.52 km/h; 0 knots twice at the end.
    fixture.WriteGps(TelemetryFixture::Fix(1000, "3733.1234,N,12658.5678,E") +
                     TelemetryFixture::Fix(2000, "3733.1234,N,12658.5678,E") +
                     TelemetryFixture::Fix(3000, "3733.1234,N,12658.5678,E", "66.7") +
                     TelemetryFixture::Fix(4000, "3733.1234,N,12658.5678,E", "0.0") +
                     TelemetryFixture::Fix(5000, "3733.1234,N,12658.5678,E", "0.0"));
    const RecordingTelemetry telemetry = fixture.Load();
    const struct {
        quint32 positionMs;
        std::optional<SpeedReading> shown;
    } cases[] = {
        {0, SpeedReading{18}},     // before the first fix: the first fix
        {1000, SpeedReading{18}},  // the first fix
        {1500, SpeedReading{18}},  // the same speed as the fix before is drawn all the same
        {2500, SpeedReading{123}}, // 66.7 knots
        {3500, SpeedReading{0}},   // a change to 0
        {4500, SpeedReading{0}},   // 0 again is drawn again
        {5001, std::nullopt},      // after the last fix
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpeedAt(telemetry, c.positionMs), c.shown) << c.positionMs;
}

TEST(SpeedReadout, ShowsASteadySpeedWhereverPlaybackStarts) {
    TelemetryFixture fixture;
    QByteArray fixes;
    for (int ms = 1000; ms <= 5000; ms += 1000)
        fixes += TelemetryFixture::Fix(ms, "3733.1234,N,12658.5678,E", "50.0"); // 92.6 km/h
    fixture.WriteGps(fixes);
    const RecordingTelemetry telemetry = fixture.Load();
    // A new recording or a seek lands anywhere: the first number looked up must be drawable.
    for (const quint32 positionMs : {1500u, 2500u, 4999u})
        EXPECT_EQ(SpeedAt(telemetry, positionMs), SpeedReading{92}) << positionMs;
}

// Without a fix at the position the read-out says "no GPS", never 000: a recording without a
// .gps, and one whose lock came late or was lost for a while.
TEST(SpeedReadout, ShowsNoSpeedWithoutAFixAtThePosition) {
    TelemetryFixture without;
    EXPECT_EQ(SpeedAt(without.Load(), 1000), SpeedReading{});
    TelemetryFixture late;
    late.WriteGps(TelemetryFixture::Fix(10000, "3733.1234,N,12658.5678,E", "0.0") +
                  TelemetryFixture::Fix(20000, "3733.1234,N,12658.5678,E", "0.0"));
    const RecordingTelemetry telemetry = late.Load();
    EXPECT_EQ(SpeedAt(telemetry, 1000), SpeedReading{});  // before the lock
    EXPECT_EQ(SpeedAt(telemetry, 9000), SpeedReading{0}); // a second before the first fix
    EXPECT_EQ(SpeedAt(telemetry, 15000), SpeedReading{}); // the lock lost between the two
    EXPECT_EQ(SpeedText(*SpeedAt(telemetry, 15000)), "---");
}

} // namespace
