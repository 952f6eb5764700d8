#pragma once

#include "telemetry/GpsFix.h"

#include <QList>
#include <optional>

// A fix's place in decimal degrees; absent for a sentence cut short or outside the globe.
struct TrackPoint {
    double latitude = 0.0;
    double longitude = 0.0;
    bool operator==(const TrackPoint&) const = default;
};
std::optional<TrackPoint> FixPoint(const GpsFix& fix);

// The great-circle distance between two places, in kilometres.
double DistanceKm(const TrackPoint& from, const TrackPoint& to);

// No car on a road goes faster: a place that could only be reached faster is a bad fix.
constexpr double FastestKmh = 360.0;

// True when `to` can be driven to from `from` within `elapsedMs` (taken as at least a second, the
// fixes' own interval) at FastestKmh.
bool WithinReach(const TrackPoint& from, const TrackPoint& to, qint64 elapsedMs);

// The places of the fixes in file order, without a lone bad fix: one out of reach of each of
// the two fixes before it and the two after it.
QList<TrackPoint> TrackPoints(const QList<GpsFix>& fixes);

// The length of the track the places draw, in kilometres.
double TrackLengthKm(const QList<TrackPoint>& track);
