/*
 * Rebuilds, for each vehicle flagged trips_stale, its stored trips and the events joined across
 * its recordings. UpdateStaleTrips collects the flagged vehicle ids, then runs UpdateTrips for
 * each one inside its own transaction. UpdateTrips first has LoadSummaries read every recording
 * with its own events and edge strays. It then lets JoinEventsAcrossRecordings add joined events,
 * groups trips with GroupTrips, deletes the previous joined events and trips, and inserts the new
 * ones. `summaries` and `ids` stay index-aligned throughout, so a position in either maps back to
 * a recording row.
 */
#include "archive/VehicleTrips.h"

#include "archive/ArchiveIndex.h"
#include "archive/ArchiveRecordings.h"
#include "library/EventsAcrossRecordings.h"
#include "library/Trips.h"

#include <QHash>

namespace {

// Both coordinates must be present; if either is null, the result is nullopt rather than a point
// with that coordinate read as 0.
std::optional<TrackPoint> OptionalPoint(const QVariant& latitude, const QVariant& longitude) {
    if (latitude.isNull() || longitude.isNull())
        return std::nullopt;
    return TrackPoint{latitude.toDouble(), longitude.toDouble()};
}

// The vehicle's recordings summed up as a card's scan sums them up, oldest first as names sort,
// with their own events and their edge strays; `ids` gets each one's row.
bool LoadSummaries(ArchiveIndex& index, qint64 vehicleId, QList<RecordingSummary>& summaries,
                   QList<qint64>& ids) {
    // Ordering by name, then version, fixes the order that `summaries`, `ids` and the trip
    // positions share. Any failed query below returns false, possibly with the lists already
    // filled; the caller then discards them.
    std::optional<QSqlQuery> rows = index.Run(
        "SELECT id, name, start_ms, length_ms, has_telemetry, distance_km, max_speed_kmh, "
        "first_lat, first_lon, last_lat, last_lon FROM recordings WHERE vehicle_id = ? "
        "ORDER BY name, version",
        {vehicleId});
    if (!rows)
        return false;
    // `at` maps a recording's row id to its position in `summaries`, so the events and strays read
    // later, which arrive by row id, land in the right summary.
    QHash<qint64, qsizetype> at;
    while (rows->next()) {
        RecordingSummary summary;
        summary.name = NameFromBytes(rows->value(1));
        if (!rows->value(2).isNull())
            summary.start = QDateTime::fromMSecsSinceEpoch(rows->value(2).toLongLong(), Qt::UTC);
        summary.lengthMs = rows->value(3).toLongLong();
        summary.hasTelemetry = rows->value(4).toBool();
        summary.distanceKm = rows->value(5).toDouble();
        summary.maxSpeedKmh = rows->value(6).toDouble();
        summary.firstPoint = OptionalPoint(rows->value(7), rows->value(8));
        summary.lastPoint = OptionalPoint(rows->value(9), rows->value(10));
        at.insert(rows->value(0).toLongLong(), summaries.size());
        ids.append(rows->value(0).toLongLong());
        summaries.append(summary);
    }
    // Only from_edge = 0 rows are read here; the from_edge = 1 rows are the ones UpdateTrips
    // deletes and writes again on every run.
    std::optional<QSqlQuery> events = index.Run(
        "SELECT events.recording_id, at_ms, events.kind, strength, speed_before_kmh, "
        "speed_after_kmh FROM events JOIN recordings ON recordings.id = events.recording_id "
        "WHERE vehicle_id = ? AND from_edge = 0 ORDER BY events.rowid",
        {vehicleId});
    if (!events)
        return false;
    while (events->next()) {
        // An event whose kind name EventKindNamed does not recognise is skipped.
        const std::optional<DrivingEventKind> kind = EventKindNamed(events->value(2).toString());
        if (!kind)
            continue;
        // The join limits rows to this vehicle's recordings, and the first query put all of those
        // in `at`.
        summaries[at.value(events->value(0).toLongLong())].events.append(
            {*kind, events->value(1).toLongLong(), events->value(3).toInt(),
             OptionalDouble(events->value(4)), OptionalDouble(events->value(5))});
    }
    std::optional<QSqlQuery> strays = index.Run(
        "SELECT edge_strays.recording_id, axis, sign, edge_strays.start_ms, end_ms, peak, "
        "speed_before_kmh, speed_after_kmh, at_start, at_end FROM edge_strays JOIN recordings "
        "ON recordings.id = edge_strays.recording_id WHERE vehicle_id = ? "
        "ORDER BY edge_strays.rowid",
        {vehicleId});
    if (!strays)
        return false;
    while (strays->next())
        summaries[at.value(strays->value(0).toLongLong())].edgeStrays.append(
            {strays->value(1).toInt(), strays->value(2).toInt(), strays->value(3).toLongLong(),
             strays->value(4).toLongLong(), strays->value(5).toInt(),
             OptionalDouble(strays->value(6)), OptionalDouble(strays->value(7)),
             strays->value(8).toBool(), strays->value(9).toBool()});
    return true;
}

// The events the join added to a recording: its list after the join without its own events.
QList<DrivingEvent> JoinedEvents(QList<DrivingEvent> after, const QList<DrivingEvent>& own) {
    for (const DrivingEvent& event : own)
        after.removeOne(event);
    return after;
}

// Each step writes at once and a failure returns midway, so this must run inside a transaction, as
// UpdateStaleTrips does.
bool UpdateTrips(ArchiveIndex& index, qint64 vehicleId) {
    QList<RecordingSummary> summaries;
    QList<qint64> ids;
    if (!LoadSummaries(index, vehicleId, summaries, ids))
        return false;
    // The join may add to each summary's events; these copies, taken beforehand, let JoinedEvents
    // tell the added ones apart.
    QList<QList<DrivingEvent>> own;
    for (const RecordingSummary& summary : summaries)
        own.append(summary.events);
    JoinEventsAcrossRecordings(summaries, EventRules{});
    // Each trip's recordings are positions in `summaries`, turned into row ids through `ids`
    // below.
    const QList<Trip> trips = GroupTrips(summaries);

    // Deleting before inserting means a rerun for the same vehicle replaces its joined events and
    // trips instead of duplicating them.
    if (!index.Run("DELETE FROM events WHERE from_edge = 1 AND recording_id IN "
                   "(SELECT id FROM recordings WHERE vehicle_id = ?)",
                   {vehicleId}) ||
        !index.Run("DELETE FROM trips WHERE vehicle_id = ?", {vehicleId}))
        return false;
    // Only what the join added is written; the recordings' own events stay as stored.
    for (qsizetype i = 0; i < summaries.size(); ++i)
        if (!AddEvents(index, ids[i], JoinedEvents(summaries[i].events, own[i]), true))
            return false;
    for (const Trip& trip : trips) {
        const std::optional<QSqlQuery> added =
            index.Run("INSERT INTO trips (vehicle_id, start_ms, end_ms, distance_km, "
                      "max_speed_kmh, events) VALUES (?, ?, ?, ?, ?, ?)",
                      {vehicleId, trip.start.toMSecsSinceEpoch(), trip.end.toMSecsSinceEpoch(),
                       trip.distanceKm, trip.maxSpeedKmh, trip.events});
        if (!added)
            return false;
        // The new trip's row id links its recordings, and `position` keeps their order within the
        // trip.
        const qint64 tripId = added->lastInsertId().toLongLong();
        for (qsizetype position = 0; position < trip.recordings.size(); ++position)
            if (!index.Run("INSERT INTO trip_recordings (trip_id, position, recording_id) "
                           "VALUES (?, ?, ?)",
                           {tripId, position, ids[trip.recordings[position]]}))
                return false;
    }
    // The flag is cleared last, so a vehicle is marked done only after every insert has succeeded.
    return bool(index.Run("UPDATE vehicles SET trips_stale = 0 WHERE id = ?", {vehicleId}));
}

} // namespace

// All ids are read before any update runs. Each vehicle commits on its own, so a failure returns
// the index's error and leaves the vehicles already committed as they are.
QString UpdateStaleTrips(ArchiveIndex& index) {
    std::optional<QSqlQuery> stale = index.Run("SELECT id FROM vehicles WHERE trips_stale = 1");
    if (!stale)
        return index.Error();
    QList<qint64> vehicles;
    while (stale->next())
        vehicles.append(stale->value(0).toLongLong());
    for (qint64 vehicle : vehicles) {
        IndexTransaction transaction(index);
        if (!UpdateTrips(index, vehicle) || !transaction.Commit())
            return index.Error();
    }
    return {};
}
