/*
 * Writes one recording and the rows that hang on it into the index, and reads back the versions a
 * vehicle keeps of a name. AddRecording inserts the recordings row first and uses its new id as
 * the key for the telemetry_files, events (through AddEvents), edge_strays and track_boxes rows.
 * It then flags the vehicle's trips as stale, all inside one IndexTransaction committed only at
 * the end. Failures come back as the index's error text, and an empty string means success.
 * KindOfName and EventKindNamed turn names into the words and enum values the kind columns hold.
 */
#include "archive/ArchiveRecordings.h"

#include "archive/ArchiveIndex.h"
#include "library/RecordingCatalogue.h"

// Kinds are tried in the order listed and the first whose code the name carries wins; a name
// matching none gives an empty string, which AddRecording stores as NULL.
QString KindOfName(const QString& name) {
    static const std::pair<RecordingKind, const char*> kinds[] = {
        {RecordingKind::Normal, "normal"},
        {RecordingKind::Event, "event"},
        {RecordingKind::Motion, "motion"}};
    for (const auto& [kind, word] : kinds)
        if (IsListedName(name, KindCode(kind), std::nullopt))
            return QString::fromLatin1(word);
    return {};
}

// One INSERT per event, with from_edge stored as 0 or 1. An empty list inserts nothing and returns
// true; the first failing insert stops the loop and leaves the rows before it to the caller's
// transaction.
bool AddEvents(ArchiveIndex& index, qint64 id, const QList<DrivingEvent>& events, bool fromEdge) {
    for (const DrivingEvent& event : events)
        if (!index.Run("INSERT INTO events (recording_id, at_ms, kind, strength, speed_before_kmh, "
                       "speed_after_kmh, from_edge) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {id, event.atMs, DrivingEventKindName(event.kind), event.strength,
                        OptionalValue(event.speedBeforeKmh), OptionalValue(event.speedAfterKmh),
                        int(fromEdge)}))
            return false;
    return true;
}

// Searches the four kinds for the one whose DrivingEventKindName equals the text, so it undoes
// that function for them.
std::optional<DrivingEventKind> EventKindNamed(const QString& name) {
    for (DrivingEventKind kind : {DrivingEventKind::Brake, DrivingEventKind::Acceleration,
                                  DrivingEventKind::Impact, DrivingEventKind::Turn})
        if (DrivingEventKindName(kind) == name)
            return kind;
    return std::nullopt;
}

QString AddRecording(ArchiveIndex& index, const NewRecording& recording) {
    const RecordingSummary& summary = recording.summary;
    // A missing first or last point becomes a null QVariant, so the nullable coordinate columns
    // hold NULL rather than 0.
    const auto point = [](const std::optional<TrackPoint>& place, bool latitude) {
        return place ? QVariant(latitude ? place->latitude : place->longitude) : QVariant();
    };
    const QString kind = KindOfName(summary.name);
    // Opened before the first insert so that the recording and its dependent rows are committed
    // together; any return before Commit leaves them uncommitted.
    IndexTransaction transaction(index);
    const std::optional<QSqlQuery> added = index.Run(
        "INSERT INTO recordings (vehicle_id, card_id, name, version, kind, start_ms, length_ms, "
        "size, sha256, path, imported_ms, verified, held, has_telemetry, distance_km, "
        "max_speed_kmh, first_lat, first_lon, last_lat, last_lon) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {recording.vehicleId,
         recording.cardId ? QVariant(*recording.cardId) : QVariant(),
         NameBytes(summary.name),
         recording.version,
         kind.isEmpty() ? QVariant() : QVariant(kind),
         summary.start.isValid() ? QVariant(summary.start.toMSecsSinceEpoch()) : QVariant(),
         summary.lengthMs,
         recording.video.size,
         recording.video.sha256,
         NameBytes(recording.video.path),
         recording.importedMs,
         int(recording.verified),
         int(recording.held),
         int(summary.hasTelemetry),
         summary.distanceKm,
         summary.maxSpeedKmh,
         point(summary.firstPoint, true),
         point(summary.firstPoint, false),
         point(summary.lastPoint, true),
         point(summary.lastPoint, false)});
    if (!added)
        return index.Error();
    // The new row's id keys every row inserted below and is also the track_boxes id, so the
    // R-tree's ids match recordings ids.
    const qint64 id = added->lastInsertId().toLongLong();
    for (const ArchivedFile& file : recording.telemetry)
        if (!index.Run("INSERT INTO telemetry_files (recording_id, path, size, sha256) "
                       "VALUES (?, ?, ?, ?)",
                       {id, NameBytes(file.path), file.size, file.sha256}))
            return index.Error();
    if (!AddEvents(index, id, summary.events, false))
        return index.Error();
    for (const AxisStray& stray : summary.edgeStrays)
        if (!index.Run("INSERT INTO edge_strays (recording_id, axis, sign, start_ms, end_ms, peak, "
                       "speed_before_kmh, speed_after_kmh, at_start, at_end) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {id, stray.axis, stray.sign, stray.startMs, stray.endMs, stray.peak,
                        OptionalValue(stray.speedBeforeKmh), OptionalValue(stray.speedAfterKmh),
                        int(stray.atStart), int(stray.atEnd)}))
            return index.Error();
    if (const std::optional<TrackBox>& box = recording.box)
        if (!index.Run(
                "INSERT INTO track_boxes (id, min_lat, max_lat, min_lon, max_lon) "
                "VALUES (?, ?, ?, ?, ?)",
                {id, box->minLatitude, box->maxLatitude, box->minLongitude, box->maxLongitude}))
            return index.Error();
    // Setting trips_stale lets UpdateStaleTrips work this vehicle's trips out later; being in the
    // same commit, a recording is never committed without the flag.
    if (!index.Run("UPDATE vehicles SET trips_stale = 1 WHERE id = ?", {recording.vehicleId}) ||
        !transaction.Commit())
        return index.Error();
    return {};
}

// Rows come in ascending version. No stored version gives an empty list, while a failed query
// gives nullopt; path bytes are turned back into text with NameFromBytes.
std::optional<QList<KeptVersion>> KeptVersions(ArchiveIndex& index, qint64 vehicleId,
                                               const QString& name) {
    QList<KeptVersion> versions;
    std::optional<QSqlQuery> query = index.Run(
        "SELECT version, size, sha256, path FROM recordings WHERE vehicle_id = ? AND name = ? "
        "ORDER BY version",
        {vehicleId, NameBytes(name)});
    if (!query)
        return std::nullopt;
    while (query->next())
        versions.append({query->value(0).toInt(), query->value(1).toLongLong(),
                         query->value(2).toString(), NameFromBytes(query->value(3))});
    return versions;
}
