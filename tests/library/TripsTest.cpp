/*
 * Checks how GroupTrips joins recordings into trips and sums them, and how TripOf maps a
 * recording's index to its trip. Recording builds each summary with a start parsed from its name,
 * so a case reads as a list of file names and lengths. TripIndexes reduces a result to the
 * recording indexes of each trip, so whole groupings compare at once. The cases pin down the
 * joining gap, names without a time, and overlapping recordings counting shared road and events
 * once.
 */
#include "library/Trips.h"

#include "container/RecordingStartTime.h"

#include <gtest/gtest.h>

namespace {

// A recording of `seconds` starting at the time its name carries.
RecordingSummary Recording(const QString& name, int seconds, double km = 0.0, int events = 0) {
    RecordingSummary recording;
    recording.name = name;
    recording.start = RecordingStartTime(name);
    recording.lengthMs = seconds * 1000;
    // Telemetry is present only when a distance is given, and the top speed is ten times the
    // distance, so 1.0 km gives 10 km/h.
    recording.hasTelemetry = km > 0.0;
    recording.distanceKm = km;
    recording.maxSpeedKmh = km * 10;
    // The events are default-constructed; tests that need an event time set it afterwards.
    recording.events.resize(events);
    return recording;
}

QList<QList<int>> TripIndexes(const QList<Trip>& trips) {
    QList<QList<int>> indexes;
    for (const Trip& trip : trips)
        indexes.append(trip.recordings);
    return indexes;
}

struct TripCase {
    const char* what;
    QList<RecordingSummary> recordings;
    QList<QList<int>> trips;
};

TEST(Trips, NextRecordingWithinTheGapContinuesTheTrip) {
    // Worked gaps: 15:30:00 plus 60 s ends at 15:31:00, so a start at 15:31:10 is 10 s later and
    // joins; that one ends 15:32:10, so 15:32:21 is 11 s later and parts. In the same-second case,
    // 15:31:05 joins because the trip runs to the longer recording's end.
    const TripCase cases[] = {
        {"back to back, kinds mixed",
         {Recording("20130521_153000_NOR.AVI", 60), Recording("20130521_153100_EVT.MP4", 60),
          Recording("20130521_153200_MOT.AVI", 60)},
         {{0, 1, 2}}},
        {"a gap of exactly the limit joins, one second more parts",
         {Recording("20130521_153000_NOR.AVI", 60), Recording("20130521_153110_NOR.AVI", 60),
          Recording("20130521_153221_NOR.AVI", 60)},
         {{0, 1}, {2}}},
        {"across midnight",
         {Recording("20130521_235900_NOR.AVI", 60), Recording("20130522_000002_NOR.AVI", 60)},
         {{0, 1}}},
        {"a missing recording leaves a gap",
         {Recording("20130521_153000_NOR.AVI", 60), Recording("20130521_153200_NOR.AVI", 60)},
         {{0}, {1}}},
        {"a recording without telemetry still joins by its length",
         {Recording("20130521_153000_NOR.AVI", 60, 1.0), Recording("20130521_153100_NOR.AVI", 60),
          Recording("20130521_153200_NOR.AVI", 60, 1.0)},
         {{0, 1, 2}}},
        {"the same second twice, a short one inside a long one",
         {Recording("20130521_153000_EVT.AVI", 10), Recording("20130521_153000_NOR.AVI", 60),
          Recording("20130521_153105_NOR.AVI", 60)},
         {{0, 1, 2}}},
        {"a name without a time joins no trip",
         {Recording("20130521_153000_NOR.AVI", 60), Recording("CLIP_0001.AVI", 60),
          Recording("20130521_153100_NOR.AVI", 60)},
         {{0, 2}}},
        {"no recordings", {}, {}},
    };
    for (const TripCase& c : cases)
        EXPECT_EQ(TripIndexes(GroupTrips(c.recordings)), c.trips) << c.what;
}

TEST(Trips, SumUpTheirRecordings) {
    QList<RecordingSummary> recordings = {Recording("20130521_235930_NOR.AVI", 60, 1.0, 1),
                                          Recording("20130522_000030_EVT.MP4", 45, 0.5, 2),
                                          Recording("20130522_010000_NOR.AVI", 60, 0.2)};
    recordings[0].lastPoint = TrackPoint{37.0, 127.0};
    recordings[1].firstPoint = TrackPoint{37.0005, 127.0}; // 56 m on
    const QList<Trip> trips = GroupTrips(recordings);
    // The first two recordings end and start at 00:00:30 and make one trip; the third starts an
    // hour later. The 1.5 km recorded gains the 56 m between the first's last point and the
    // second's first point. The top speed is the first's 10 km/h, and the events add up to 3.
    // TripOf takes a recording index; index 3 has no recording, hence -1.
    ASSERT_EQ(trips.size(), 2);
    EXPECT_EQ(trips[0].start.toString(Qt::ISODate), "2013-05-21T23:59:30Z");
    EXPECT_EQ(trips[0].end.toString(Qt::ISODate), "2013-05-22T00:01:15Z");
    EXPECT_NEAR(trips[0].distanceKm, 1.5 + 0.056, 0.001);
    EXPECT_DOUBLE_EQ(trips[0].maxSpeedKmh, 10.0);
    EXPECT_EQ(trips[0].events, 3);
    EXPECT_EQ(TripOf(trips, 1), 0);
    EXPECT_EQ(TripOf(trips, 2), 1);
    EXPECT_EQ(TripOf(trips, 3), -1);
}

// A minute of a kilometre with an event at 25 s, and an Event recording of 20 s of the same
// drive that holds the same event.
TEST(Trips, RecordingsOfTheSameMomentsCountTheirRoadAndEventsOnce) {
    // Takes a copy and sets its first event's offset from the recording's start, so the recording
    // must carry at least one event.
    const auto withEventAt = [](RecordingSummary recording, qint64 atMs) {
        recording.events[0].atMs = atMs;
        return recording;
    };
    const RecordingSummary normal =
        withEventAt(Recording("20130521_153000_NOR.AVI", 60, 1.0, 1), 25000);
    const RecordingSummary next = Recording("20130521_153100_NOR.AVI", 60, 1.0);
    struct Case {
        const char* what;
        QList<RecordingSummary> recordings;
        double km;
        int events;
    };
    // In the first two cases both events fall on the same clock second (15:30:25, then 15:30:05),
    // so they count once, and the Event recording's third of a kilometre lies inside the Normal
    // one's minute. In the last case the Event recording runs 15:30:50 to 15:31:10, so its road is
    // covered by the two Normal ones. Its event at 15:31:05 matches no other, so two are counted.
    const Case cases[] = {
        {"an Event recording inside a Normal one",
         {normal, withEventAt(Recording("20130521_153020_EVT.AVI", 20, 1.0 / 3, 1), 5000), next},
         2.0,
         1},
        {"both from the same second, the shorter first",
         {withEventAt(Recording("20130521_153000_EVT.AVI", 20, 1.0 / 3, 1), 5000),
          withEventAt(normal, 5000), next},
         2.0,
         1},
        {"across the start of the next Normal one",
         {normal, withEventAt(Recording("20130521_153050_EVT.AVI", 20, 1.0 / 3, 1), 15000), next},
         2.0,
         2},
    };
    for (const Case& c : cases) {
        const QList<Trip> trips = GroupTrips(c.recordings);
        ASSERT_EQ(trips.size(), 1) << c.what;
        EXPECT_NEAR(trips[0].distanceKm, c.km, 1e-9) << c.what;
        EXPECT_EQ(trips[0].events, c.events) << c.what;
    }
}

} // namespace
