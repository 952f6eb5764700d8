#include "library/Trips.h"

#include <algorithm>

QDateTime RecordingStartTime(QStringView name) {
    constexpr qsizetype TimeLength = 15; // YYYYMMDD_HHMMSS
    if (name.size() < TimeLength)
        return {};
    for (qsizetype i = 0; i < TimeLength; ++i)
        if ((i == 8) != (name[i] == u'_') || (i != 8 && !name[i].isDigit()))
            return {};
    const QDate date(name.mid(0, 4).toInt(), name.mid(4, 2).toInt(), name.mid(6, 2).toInt());
    const QTime time(name.mid(9, 2).toInt(), name.mid(11, 2).toInt(), name.mid(13, 2).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

namespace {

// Names tell the start to the second: a recording that seems to start this much before the last
// one ended follows it.
constexpr qint64 NameResolutionMs = 1000;

// Adds a recording to a trip. A Normal and an Event recording of the same moments are one stretch
// of road: what a recording shares with those before it counts once. `reached` is the place
// where the trip's recordings so far end.
void Join(Trip& trip, const RecordingSummary& recording, int index,
          std::optional<TrackPoint>& reached) {
    const bool follows =
        trip.recordings.isEmpty() || recording.start.addMSecs(NameResolutionMs) >= trip.end;
    const QDateTime countedFrom = follows ? recording.start : trip.end;
    if (follows) {
        // The few seconds between two recordings are driven too.
        if (reached && recording.firstPoint &&
            WithinReach(*reached, *recording.firstPoint,
                        std::max<qint64>(0, trip.end.msecsTo(recording.start)) + NameResolutionMs))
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
