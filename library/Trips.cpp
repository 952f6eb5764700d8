#include "library/Trips.h"

#include "container/RecordingStartTime.h"

#include <algorithm>

namespace {

// Adds a recording to a trip. A Normal and an Event recording of the same moments are one stretch
// of road: what a recording shares with those before it counts once. `reached` is the place
// where the trip's recordings so far end.
void Join(Trip& trip, const RecordingSummary& recording, int index,
          std::optional<TrackPoint>& reached) {
    const bool follows = trip.recordings.isEmpty() ||
                         recording.start.addMSecs(RecordingStartResolutionMs) >= trip.end;
    const QDateTime countedFrom = follows ? recording.start : trip.end;
    if (follows) {
        // The few seconds between two recordings are driven too.
        if (reached && recording.firstPoint &&
            WithinReach(*reached, *recording.firstPoint,
                        std::max<qint64>(0, trip.end.msecsTo(recording.start)) +
                            RecordingStartResolutionMs))
            trip.distanceKm += DistanceKm(*reached, *recording.firstPoint);
        trip.distanceKm += recording.distanceKm;
    } else if (recording.lengthMs > 0) {
        const qint64 uncoveredMs = std::max<qint64>(0, countedFrom.msecsTo(recording.End()));
        trip.distanceKm += recording.distanceKm * double(uncoveredMs) / double(recording.lengthMs);
    }
    for (const DrivingEvent& event : recording.events)
        if (recording.start.addMSecs(event.atMs) >= countedFrom)
            ++trip.events;
    if (trip.recordings.isEmpty() || recording.End() > trip.end) {
        trip.end = recording.End();
        reached = recording.lastPoint;
    }
    if (trip.recordings.isEmpty())
        trip.start = recording.start;
    trip.recordings.append(index);
    trip.maxSpeedKmh = std::max(trip.maxSpeedKmh, recording.maxSpeedKmh);
}

} // namespace

QList<Trip> GroupTrips(const QList<RecordingSummary>& recordings) {
    QList<Trip> trips;
    std::optional<TrackPoint> reached;
    for (int index = 0; index < recordings.size(); ++index) {
        const RecordingSummary& recording = recordings[index];
        if (!recording.start.isValid())
            continue;
        if (trips.isEmpty() || recording.start > trips.last().end.addMSecs(TripGapMs)) {
            trips.append(Trip{});
            reached.reset();
        }
        Join(trips.last(), recording, index, reached);
    }
    return trips;
}

int TripOf(const QList<Trip>& trips, int recording) {
    for (int trip = 0; trip < trips.size(); ++trip)
        if (trips[trip].recordings.contains(recording))
            return trip;
    return -1;
}
