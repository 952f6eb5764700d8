#pragma once

#include "telemetry/RecordingTelemetry.h"

#include <QString>
#include <optional>

// The three-digit speed beside the map buttons, in km/h.
namespace SpeedReadout {

constexpr int DigitWidth = 10;
constexpr int DigitHeight = 15;
constexpr int Digits = 3;

// The whole km/h shown for a speed; nothing for a negative one.
std::optional<int> SpeedNumber(double kmh);

// What the read-out shows at a playback position: the whole km/h, or none for "no GPS" (the
// recording has no fix, or the next one comes more than FixLifetimeMs after the position): never
// 000, which would read as a car standing still.
struct SpeedReading {
    std::optional<int> kmh;
    bool operator==(const SpeedReading&) const = default;
};

// The reading at a playback position, or nothing when no fix matches and the digits on screen
// stay as they are. The view skips the redraw when it already shows the reading: skipping by the
// previous fix's speed would leave it blank at a steady speed after a new recording or a seek.
std::optional<SpeedReading> SpeedAt(const RecordingTelemetry& telemetry, quint32 positionMs);

// The three digits drawn for a reading: leading zeros, only the last three of a larger number;
// dashes without a speed.
QString SpeedText(const SpeedReading& reading);

} // namespace SpeedReadout
