#pragma once

#include <QDateTime>
#include <QStringView>

// The one rule for when a recording started: the camera's time its name begins with
// (YYYYMMDD_HHMMSS), on the camera's own clock. It is held as a UTC QDateTime, as every camera
// time is, so that no zone or daylight-saving rule of this PC shifts or refuses one. Invalid for
// any other name.
QDateTime RecordingStartTime(QStringView name);
// Names tell the start to the second only: a recording that seems to start this much before
// another one ended may follow it.
constexpr qint64 RecordingStartResolutionMs = 1000;
