#include "archive/TrackPlace.h"

#include "common/WholeFileReader.h"
#include "telemetry/GpsFile.h"
#include "telemetry/TelemetryFiles.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>

namespace {

constexpr double EarthRadiusMetres = 6371008.8;
constexpr double RadiansPerDegree = M_PI / 180.0;
constexpr double MetresPerDegree = EarthRadiusMetres * RadiansPerDegree;
// The flat picture below is a little off over long distances; the box is made this much larger
// so that it never leaves out a track that passed.
constexpr double BoxMargin = 1.01;

// A place in metres east and north of the point, on a plane that touches the globe there.
struct Flat {
    double x;
    double y;
};

Flat Flatten(const TrackPoint& place, const TrackPoint& origin) {
    double dLongitude = place.longitude - origin.longitude;
    if (dLongitude > 180.0)
        dLongitude -= 360.0;
    else if (dLongitude < -180.0)
        dLongitude += 360.0;
    return {dLongitude * MetresPerDegree * std::cos(origin.latitude * RadiansPerDegree),
            (place.latitude - origin.latitude) * MetresPerDegree};
}

// The distance from the origin to the segment from a to b.
double DistanceToSegment(const Flat& a, const Flat& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double along =
        lengthSquared > 0.0 ? std::clamp(-(a.x * dx + a.y * dy) / lengthSquared, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + along * dx, a.y + along * dy);
}

} // namespace

QList<TrackPoint> RecordingTrack(const QString& recordingPath) {
    const QString path = FindTelemetryFile(recordingPath, GpsEnding);
    if (path.isEmpty())
        return {};
    Result<QByteArray> bytes = ReadWholeFile(path, TelemetryFileLimit);
    if (!bytes)
        return {};
    QBuffer file(&*bytes);
    file.open(QIODevice::ReadOnly);
    return TrackPoints(ReadGpsFixes(file));
}

std::optional<TrackBox> BoxOf(const QList<TrackPoint>& track) {
    if (track.isEmpty())
        return std::nullopt;
    TrackBox box{track.first().latitude, track.first().latitude, track.first().longitude,
                 track.first().longitude};
    for (const TrackPoint& point : track) {
        box.minLatitude = std::min(box.minLatitude, point.latitude);
        box.maxLatitude = std::max(box.maxLatitude, point.latitude);
        box.minLongitude = std::min(box.minLongitude, point.longitude);
        box.maxLongitude = std::max(box.maxLongitude, point.longitude);
    }
    return box;
}

TrackBox SearchBox(const NearPlace& place) {
    const double dLatitude = place.metres * BoxMargin / MetresPerDegree;
    const double minLatitude = std::max(-90.0, place.point.latitude - dLatitude);
    const double maxLatitude = std::min(90.0, place.point.latitude + dLatitude);
    // East-west, a degree is shortest at the box's edge nearest a pole.
    const double widest = std::max(std::abs(minLatitude), std::abs(maxLatitude));
    const double cosine = std::cos(widest * RadiansPerDegree);
    const double dLongitude = cosine > 0.0 ? dLatitude / cosine : 360.0;
    if (dLongitude >= 180.0 || place.point.longitude - dLongitude < -180.0 ||
        place.point.longitude + dLongitude > 180.0)
        return {minLatitude, maxLatitude, -180.0, 180.0};
    return {minLatitude, maxLatitude, place.point.longitude - dLongitude,
            place.point.longitude + dLongitude};
}

bool PassesNear(const QList<TrackPoint>& track, const NearPlace& place) {
    for (qsizetype i = 0; i < track.size(); ++i) {
        const Flat a = Flatten(track[i], place.point);
        const Flat b = i + 1 < track.size() ? Flatten(track[i + 1], place.point) : a;
        if (DistanceToSegment(a, b) <= place.metres)
            return true;
    }
    return false;
}
