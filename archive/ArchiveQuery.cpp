/*
 * Answers listing queries on the index for recordings, trips and events, each narrowed by an
 * ArchiveFilter. Conditions collects WHERE clauses with their values in placeholder order.
 * SpanConditions adds vehicle and time span for whatever start and end columns it is given;
 * RecordingConditions adds kind and a bounding-box test. Trips and events first bring stale trips
 * up to date. When kind or place is asked, they keep only rows tied to the recordings ChosenIds
 * picks, since those belong to recordings.
 */
#include "archive/ArchiveQuery.h"

#include "archive/Archive.h"
#include "archive/ArchiveRecordings.h"
#include "archive/VehicleTrips.h"

#include <QSet>
#include <unistd.h>

namespace {

// The conditions of a query (joined with `vehicles`), with their values.
struct Conditions {
    QStringList sql;
    QVariantList values;

    // Values are appended in the same order as their conditions, so the placeholders stay matched.
    void Add(const QString& condition, const QVariantList& bound) {
        sql.append(condition);
        values += bound;
    }
    QString Where() const {
        return sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sql.join(" AND ");
    }
};

// The vehicle and the span: what starts (`start`, a column) at or before its end and ends at or
// after its start.
Conditions SpanConditions(const ArchiveFilter& filter, const char* start, const char* end) {
    Conditions conditions;
    if (!filter.vehicle.isEmpty())
        conditions.Add("vehicles.name = ?", {filter.vehicle});
    if (filter.from)
        conditions.Add(QLatin1String(end) + " >= ?", {filter.from->toMSecsSinceEpoch()});
    if (filter.to)
        conditions.Add(QLatin1String(start) + " <= ?", {filter.to->toMSecsSinceEpoch()});
    return conditions;
}

Conditions RecordingConditions(const ArchiveFilter& filter, bool withSpan) {
    ArchiveFilter timeless = filter;
    if (!withSpan)
        timeless.from = timeless.to = std::nullopt;
    // Recordings are given start_ms as both ends, so one is listed when its start lies in the
    // span. A NULL start never passes a span condition.
    Conditions conditions = SpanConditions(timeless, "recordings.start_ms", "recordings.start_ms");
    if (!filter.kind.isEmpty())
        conditions.Add("recordings.kind = ?", {filter.kind});
    if (filter.near) {
        // The box test in SQL is only a coarse pass that keeps the per-track check to recordings
        // that may qualify.
        const TrackBox box = SearchBox(*filter.near);
        conditions.Add(
            "recordings.id IN (SELECT id FROM track_boxes WHERE max_lat >= ? AND min_lat <= ? "
            "AND max_lon >= ? AND min_lon <= ?)",
            {box.minLatitude, box.maxLatitude, box.minLongitude, box.maxLongitude});
    }
    return conditions;
}

constexpr char RecordingColumns[] =
    "SELECT recordings.id, recordings.name, kind, vehicles.name, start_ms, length_ms, size, "
    "sha256, path, version, held FROM recordings JOIN vehicles ON vehicles.id = "
    "recordings.vehicle_id";

std::optional<QList<ListedRecording>> Recordings(Archive& archive, const ArchiveFilter& filter,
                                                 bool withSpan, QString& error) {
    const Conditions conditions = RecordingConditions(filter, withSpan);
    // "start_ms IS NULL" sorts undated recordings last.
    std::optional<QSqlQuery> rows = archive.Index().Run(
        QLatin1String(RecordingColumns) + conditions.Where() +
            " ORDER BY start_ms IS NULL, start_ms, vehicles.name, recordings.name, version",
        conditions.values);
    if (!rows) {
        error = archive.Index().Error();
        return std::nullopt;
    }
    QList<ListedRecording> recordings;
    while (rows->next()) {
        ListedRecording recording;
        recording.id = rows->value(0).toLongLong();
        recording.name = NameFromBytes(rows->value(1));
        recording.kind = rows->value(2).toString();
        recording.vehicle = rows->value(3).toString();
        if (!rows->value(4).isNull())
            recording.start = QDateTime::fromMSecsSinceEpoch(rows->value(4).toLongLong(), Qt::UTC);
        recording.lengthMs = rows->value(5).toLongLong();
        recording.size = rows->value(6).toLongLong();
        recording.sha256 = rows->value(7).toString();
        recording.path = NameFromBytes(rows->value(8));
        recording.version = rows->value(9).toInt();
        recording.held = rows->value(10).toBool();
        // The box only says that the track may pass; its fixes tell.
        if (!filter.near ||
            PassesNear(RecordingTrack(archive.PathOf(recording.path)), *filter.near))
            recordings.append(recording);
    }
    return recordings;
}

// The ids of the recordings the filter chooses whatever their time; nullopt when it chooses all.
std::optional<QSet<qint64>> ChosenIds(Archive& archive, const ArchiveFilter& filter, QString& error,
                                      bool& failed) {
    // `failed` is kept apart from nullopt, which here means that every recording is chosen.
    failed = false;
    if (filter.kind.isEmpty() && !filter.near)
        return std::nullopt;
    const std::optional<QList<ListedRecording>> chosen = Recordings(archive, filter, false, error);
    failed = !chosen;
    QSet<qint64> ids;
    for (const ListedRecording& recording : chosen.value_or(QList<ListedRecording>{}))
        ids.insert(recording.id);
    return ids;
}

// Trips and joined events are worked out after an import; one that was stopped left them to be
// worked out, here, unless another command is writing (and will work them out itself).
void BringTripsUpToDate(Archive& archive) {
    // A null means either no stale vehicle or a failed read; in both cases nothing is done.
    if (!archive.Index().Value("SELECT 1 FROM vehicles WHERE trips_stale = 1").isValid())
        return;
    QString busy;
    // A negative lock means the folder could not be locked, so the trips are listed as they stand.
    // Closing the descriptor releases the lock.
    const int lock = Archive::LockFolder(archive.Folder(), busy);
    if (lock < 0)
        return;
    UpdateStaleTrips(archive.Index());
    ::close(lock);
}

} // namespace

std::optional<QList<ListedRecording>> ListArchive(Archive& archive, const ArchiveFilter& filter,
                                                  QString& error) {
    return Recordings(archive, filter, true, error);
}

std::optional<QList<ListedTrip>> ArchiveTrips(Archive& archive, const ArchiveFilter& filter,
                                              QString& error) {
    BringTripsUpToDate(archive);
    bool failed = false;
    const std::optional<QSet<qint64>> chosen = ChosenIds(archive, filter, error, failed);
    if (failed)
        return std::nullopt;
    ArchiveIndex& index = archive.Index();
    // The span is tested against the trip's own start and end.
    const Conditions conditions = SpanConditions(filter, "trips.start_ms", "trips.end_ms");
    std::optional<QSqlQuery> rows = index.Run(
        "SELECT trips.id, vehicles.name, trips.start_ms, trips.end_ms, trips.distance_km, "
        "trips.max_speed_kmh, trips.events, "
        "trip_recordings.recording_id, recordings.name FROM trips "
        "JOIN vehicles ON vehicles.id = trips.vehicle_id "
        "JOIN trip_recordings ON trip_recordings.trip_id = trips.id "
        "JOIN recordings ON recordings.id = trip_recordings.recording_id" +
            conditions.Where() + " ORDER BY trips.start_ms, vehicles.name, trips.id, position",
        conditions.values);
    if (!rows) {
        error = index.Error();
        return std::nullopt;
    }
    QList<ListedTrip> trips;
    // Rows come one per recording of a trip, grouped by trip id, and consecutive rows with the
    // same id are folded into one ListedTrip.
    qint64 current = -1;
    bool holdsChosen = false;
    // Drops the trip just built when none of its recordings was chosen.
    const auto close = [&] {
        if (!trips.isEmpty() && !holdsChosen)
            trips.removeLast();
    };
    while (rows->next()) {
        const qint64 id = rows->value(0).toLongLong();
        if (id != current) {
            close();
            current = id;
            // With no chosen set, every trip is kept. Otherwise `chosen` is only read while
            // holdsChosen is false, and it is then present.
            holdsChosen = !chosen;
            ListedTrip listed;
            listed.vehicle = rows->value(1).toString();
            listed.trip.start =
                QDateTime::fromMSecsSinceEpoch(rows->value(2).toLongLong(), Qt::UTC);
            listed.trip.end = QDateTime::fromMSecsSinceEpoch(rows->value(3).toLongLong(), Qt::UTC);
            listed.trip.distanceKm = rows->value(4).toDouble();
            listed.trip.maxSpeedKmh = rows->value(5).toDouble();
            listed.trip.events = rows->value(6).toInt();
            trips.append(listed);
        }
        holdsChosen = holdsChosen || chosen->contains(rows->value(7).toLongLong());
        trips.last().names.append(NameFromBytes(rows->value(8)));
    }
    close();
    return trips;
}

std::optional<QList<ListedEvent>> ArchiveEvents(Archive& archive, const ArchiveFilter& filter,
                                                QString& error) {
    BringTripsUpToDate(archive);
    bool failed = false;
    const std::optional<QSet<qint64>> chosen = ChosenIds(archive, filter, error, failed);
    if (failed)
        return std::nullopt;
    // An event's time is its recording's start plus at_ms; an event of an undated recording never
    // passes a span.
    const Conditions conditions =
        SpanConditions(filter, "recordings.start_ms + at_ms", "recordings.start_ms + at_ms");
    ArchiveIndex& index = archive.Index();
    std::optional<QSqlQuery> rows = index.Run(
        "SELECT recordings.id, vehicles.name, recordings.name, at_ms, events.kind, strength, "
        "speed_before_kmh, speed_after_kmh FROM events "
        "JOIN recordings ON recordings.id = events.recording_id "
        "JOIN vehicles ON vehicles.id = recordings.vehicle_id" +
            conditions.Where() +
            " ORDER BY recordings.start_ms IS NULL, recordings.start_ms + at_ms, vehicles.name, "
            "recordings.name, version, at_ms, events.rowid",
        conditions.values);
    if (!rows) {
        error = index.Error();
        return std::nullopt;
    }
    QList<ListedEvent> events;
    while (rows->next()) {
        // Events whose kind has no known name are skipped, as are those of recordings the filter
        // did not choose.
        const std::optional<DrivingEventKind> kind = EventKindNamed(rows->value(4).toString());
        if (!kind || (chosen && !chosen->contains(rows->value(0).toLongLong())))
            continue;
        events.append({rows->value(1).toString(),
                       NameFromBytes(rows->value(2)),
                       {*kind, rows->value(3).toLongLong(), rows->value(5).toInt(),
                        OptionalDouble(rows->value(6)), OptionalDouble(rows->value(7))}});
    }
    return events;
}
