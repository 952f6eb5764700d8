#include "archive/ArchiveSchema.h"

// Times are milliseconds since 1970 on the camera's clock read as UTC (no clock change applies),
// a name's and a path's bytes are BLOBs as the file system holds them, paths are relative to the
// archive's folder so that the archive can move. The files are the truth: every table can be
// rebuilt from the folders (reindex).
const QList<QStringList>& SchemaMigrations() {
    static const QList<QStringList> migrations = {
        {
            "CREATE TABLE vehicles ("
            " id INTEGER PRIMARY KEY,"
            " name TEXT NOT NULL UNIQUE,"
            " folder BLOB NOT NULL UNIQUE,"
            // Trips and joined events still to be worked out after recordings came or went.
            " trips_stale INTEGER NOT NULL DEFAULT 0)",

            "CREATE TABLE cards ("
            " id INTEGER PRIMARY KEY,"
            " identity TEXT NOT NULL UNIQUE,"
            " uuid TEXT,"
            " label TEXT,"
            " vehicle_id INTEGER REFERENCES vehicles(id))",

            "CREATE TABLE recordings ("
            " id INTEGER PRIMARY KEY,"
            " vehicle_id INTEGER NOT NULL REFERENCES vehicles(id),"
            " card_id INTEGER REFERENCES cards(id),"
            " name BLOB NOT NULL,"
            " version INTEGER NOT NULL,"
            " kind TEXT,"
            " start_ms INTEGER,"
            " length_ms INTEGER NOT NULL,"
            " size INTEGER NOT NULL,"
            " sha256 TEXT NOT NULL,"
            " path BLOB NOT NULL UNIQUE,"
            " imported_ms INTEGER NOT NULL,"
            // Checked against the card's bytes by reading the written copy back.
            " verified INTEGER NOT NULL,"
            " held INTEGER NOT NULL DEFAULT 0,"
            " has_telemetry INTEGER NOT NULL,"
            " distance_km REAL NOT NULL,"
            " max_speed_kmh REAL NOT NULL,"
            " first_lat REAL, first_lon REAL, last_lat REAL, last_lon REAL,"
            " UNIQUE (vehicle_id, name, version))",
            "CREATE INDEX recordings_by_start ON recordings (start_ms)",
            "CREATE INDEX recordings_by_vehicle ON recordings (vehicle_id, name, version)",

            "CREATE TABLE telemetry_files ("
            " recording_id INTEGER NOT NULL REFERENCES recordings(id) ON DELETE CASCADE,"
            " path BLOB NOT NULL UNIQUE,"
            " size INTEGER NOT NULL,"
            " sha256 TEXT NOT NULL)",
            "CREATE INDEX telemetry_files_by_recording ON telemetry_files (recording_id)",

            // A recording's events; those its edge strays make once the recordings beside it are
            // known (from_edge) are worked out again with the trips.
            "CREATE TABLE events ("
            " recording_id INTEGER NOT NULL REFERENCES recordings(id) ON DELETE CASCADE,"
            " at_ms INTEGER NOT NULL,"
            " kind TEXT NOT NULL,"
            " strength INTEGER NOT NULL,"
            " speed_before_kmh REAL,"
            " speed_after_kmh REAL,"
            " from_edge INTEGER NOT NULL)",
            "CREATE INDEX events_by_recording ON events (recording_id)",

            "CREATE TABLE edge_strays ("
            " recording_id INTEGER NOT NULL REFERENCES recordings(id) ON DELETE CASCADE,"
            " axis INTEGER NOT NULL,"
            " sign INTEGER NOT NULL,"
            " start_ms INTEGER NOT NULL,"
            " end_ms INTEGER NOT NULL,"
            " peak INTEGER NOT NULL,"
            " speed_before_kmh REAL,"
            " speed_after_kmh REAL,"
            " at_start INTEGER NOT NULL,"
            " at_end INTEGER NOT NULL)",
            "CREATE INDEX edge_strays_by_recording ON edge_strays (recording_id)",

            "CREATE TABLE trips ("
            " id INTEGER PRIMARY KEY,"
            " vehicle_id INTEGER NOT NULL REFERENCES vehicles(id),"
            " start_ms INTEGER NOT NULL,"
            " end_ms INTEGER NOT NULL,"
            " distance_km REAL NOT NULL,"
            " max_speed_kmh REAL NOT NULL,"
            " events INTEGER NOT NULL)",
            "CREATE INDEX trips_by_start ON trips (start_ms)",
            "CREATE TABLE trip_recordings ("
            " trip_id INTEGER NOT NULL REFERENCES trips(id) ON DELETE CASCADE,"
            " position INTEGER NOT NULL,"
            " recording_id INTEGER NOT NULL REFERENCES recordings(id) ON DELETE CASCADE)",
            "CREATE INDEX trip_recordings_by_trip ON trip_recordings (trip_id)",

            // Each recording's track as a box in degrees, for "which recordings passed here".
            "CREATE VIRTUAL TABLE track_boxes USING rtree("
            " id, min_lat, max_lat, min_lon, max_lon)",
        },
    };
    return migrations;
}
