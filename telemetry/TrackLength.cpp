/*
 * Turns GPS fixes into places in decimal degrees, drops lone bad fixes that no car could have
 * reached, and sums great-circle distances along what remains. TrackPoints runs each fix through
 * FixPoint, then keeps a place only if WithinReach holds against at least one of up to two
 * neighbours on each side. TrackLengthKm adds the DistanceKm of each consecutive pair of the
 * places kept.
 */
#include "telemetry/TrackLength.h"

#include "telemetry/TelemetryExport.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double EarthRadiusKm = 6371.0088;
constexpr double RadiansPerDegree = M_PI / 180.0;

} // namespace

std::optional<TrackPoint> FixPoint(const GpsFix& fix) {
    // Only both coordinates exactly zero counts; a zero in one coordinate alone passes.
    if (fix.latitude == 0.0 && fix.longitude == 0.0) // a sentence cut short
        return std::nullopt;
    const TrackPoint point{DecimalDegrees(fix.latitude), DecimalDegrees(fix.longitude)};
    if (std::abs(point.latitude) > 90.0 || std::abs(point.longitude) > 180.0)
        return std::nullopt;
    return point;
}

double DistanceKm(const TrackPoint& from, const TrackPoint& to) {
    const double dLatitude = (to.latitude - from.latitude) * RadiansPerDegree;
    const double dLongitude = (to.longitude - from.longitude) * RadiansPerDegree;
    // Haversine: a is the square of half the chord between the two places on a unit sphere.
    const double a =
        std::pow(std::sin(dLatitude / 2), 2) + std::cos(from.latitude * RadiansPerDegree) *
                                                   std::cos(to.latitude * RadiansPerDegree) *
                                                   std::pow(std::sin(dLongitude / 2), 2);
    // Rounding can push sqrt(a) a hair above 1 for near-antipodal places, where asin would return
    // NaN; the cap holds the result to at most half the circumference.
    return 2 * EarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

bool WithinReach(const TrackPoint& from, const TrackPoint& to, qint64 elapsedMs) {
    constexpr double MsPerHour = 3'600'000.0;
    // Elapsed time under a second is raised to a second. Example: 1000 ms allows 360 * 1000 /
    // 3600000 = 0.1 km, so a place 150 m from its neighbour one second apart is out of reach.
    return DistanceKm(from, to) <=
           FastestKmh * double(std::max<qint64>(elapsedMs, 1000)) / MsPerHour;
}

QList<TrackPoint> TrackPoints(const QList<GpsFix>& fixes) {
    struct Placed {
        TrackPoint point;
        qint64 atMs;
    };
    QList<Placed> placed;
    for (const GpsFix& fix : fixes)
        if (const std::optional<TrackPoint> point = FixPoint(fix))
            placed.append({*point, fix.offset});
    constexpr qsizetype Neighbours = 2; // on each side
    QList<TrackPoint> track;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        // A single place has no neighbour to check and is kept.
        bool reached = placed.size() == 1;
        // The window runs from i-2 to i+2, clipped to the list, and stops at the first neighbour
        // within reach; i itself never counts. A place that reaches none of them is dropped, so
        // two bad fixes side by side that reach each other both stay.
        for (qsizetype j = std::max<qsizetype>(0, i - Neighbours);
             !reached && j <= std::min(placed.size() - 1, i + Neighbours); ++j)
            reached = j != i && WithinReach(placed[i].point, placed[j].point,
                                            std::abs(placed[i].atMs - placed[j].atMs));
        if (reached)
            track.append(placed[i].point);
    }
    return track;
}

double TrackLengthKm(const QList<TrackPoint>& track) {
    double length = 0.0;
    // Fewer than two places give 0.
    for (qsizetype i = 1; i < track.size(); ++i)
        length += DistanceKm(track[i - 1], track[i]);
    return length;
}
