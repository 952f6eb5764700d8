#pragma once

#include "common/Result.h"
#include "incident/FrameOverlay.h"
#include "incident/SpanRecordings.h"
#include "incident/SpanTelemetry.h"

#include <QImage>
#include <QList>
#include <atomic>
#include <functional>

// Told the share of the work done, 0 to 1.
using ExportProgress = std::function<void(double done)>;

struct ClipFiles {
    QString clip;       // clip.mp4
    QString overlayCsv; // the values drawn on each picture
};

// A picture of the clip as drawn, scaled for a page, and when it was filmed.
struct ClipStill {
    QImage picture;
    QDateTime cameraTime;
};

// The middles of the clip's four quarters, for stills where no event tells where to look.
QList<qint64> QuarterStillTimes(qint64 clipLengthMs);

// Re-encodes the span's parts of the recordings as one clip, each picture with the telemetry of
// its own time drawn in, and the sound beside it: silence where a recording has none, so that
// the pictures of later recordings keep their place. `stills` gets the first picture at or after
// each of `stillsAtMs` (ms into the clip, ascending). Cancelled when `cancel` was set.
Result<void> WriteClip(const QList<SpanRecording>& recordings, const SpanTelemetry& telemetry,
                       SpeedUnit unit, const ClipFiles& files, const QList<qint64>& stillsAtMs,
                       QList<ClipStill>& stills, const ExportProgress& progress,
                       const std::atomic<bool>& cancel);
