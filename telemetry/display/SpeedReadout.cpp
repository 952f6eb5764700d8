/*
 * Turns a fix's speed into the whole km/h the read-out shows, decides whether a playback position
 * has a usable fix, and formats the three digits.
 */
#include "telemetry/display/SpeedReadout.h"

#include <cmath>

namespace SpeedReadout {

std::optional<int> SpeedNumber(double kmh) {
    const double whole = std::trunc(kmh);
    // Written as !(whole >= 0) so that NaN, which fails every comparison, gives nothing as
    // negatives do.
    if (!(whole >= 0))
        return std::nullopt;
    // Only the last three digits are shown, so an absurd speed cannot overflow the number.
    return int(std::fmod(whole, 1000.0));
}

std::optional<SpeedReading> SpeedAt(const RecordingTelemetry& telemetry, quint32 positionMs) {
    // A recording without fixes reads as no GPS, not as no match.
    if (telemetry.FixCount() == 0)
        return SpeedReading{};
    const std::optional<int> index = telemetry.FindFix(positionMs);
    if (!index)
        return std::nullopt;
    const GpsFix& fix = telemetry.Fixes()[*index];
    // Unsigned subtraction gives how far the fix lies after the position; a fix before the
    // position wraps to a large value and reads as no GPS too.
    if (!fix.valid || quint32(fix.offset) - positionMs > quint32(FixLifetimeMs))
        return SpeedReading{};
    return SpeedReading{SpeedNumber(fix.speed)};
}

QString SpeedText(const SpeedReading& reading) {
    if (!reading.kmh)
        return QString(Digits, u'-');
    // 1234 gives "234", 7 gives "007".
    return QStringLiteral("%1").arg(*reading.kmh % 1000, Digits, 10, QLatin1Char('0'));
}

} // namespace SpeedReadout
