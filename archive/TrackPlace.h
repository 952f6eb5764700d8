#pragma once

#include "telemetry/TrackLength.h"

#include <QList>
#include <QString>
#include <optional>

// Where an archived recording drove: the box its track fills (kept in the index's R*Tree) and
// whether it passed near a place.
struct TrackBox {
    double minLatitude = 0.0;
    double maxLatitude = 0.0;
    double minLongitude = 0.0;
    double maxLongitude = 0.0;
};

struct NearPlace {
    TrackPoint point;
    double metres = 0.0;
};

// The places of the recording's .gps fixes without lone bad fixes (TrackPoints); none without a
// .gps file that can be read.
QList<TrackPoint> RecordingTrack(const QString& recordingPath);

std::optional<TrackBox> BoxOf(const QList<TrackPoint>& track);

// A box that holds every place within the distance of the point: what may pass near it.
TrackBox SearchBox(const NearPlace& place);

// True when the line from fix to fix comes within the distance of the point, anywhere between
// two fixes too (a car at 100 km/h covers 28 m between fixes).
bool PassesNear(const QList<TrackPoint>& track, const NearPlace& place);
