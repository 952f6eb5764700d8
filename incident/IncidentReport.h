#pragma once

#include "common/Result.h"
#include "incident/ClipExport.h"
#include "incident/FrameOverlay.h"
#include "incident/PackHashes.h"
#include "incident/SpanRecordings.h"
#include "incident/SpanTelemetry.h"

#include <QImage>
#include <QList>
#include <optional>

struct ReportContents {
    QString cardRoot; // empty without a card: its settings are then unknown
    QDateTime from;   // camera time
    QDateTime to;
    SpeedUnit unit;
    QList<SpanRecording> recordings;
    QStringList unreadable; // "NAME: why" of those that start in the span but cannot be read
    const SpanTelemetry* telemetry;
    QList<SpanEvent> events; // those the clip shows
    QList<ClipStill> stills; // one at each event, else at the quarters
    // The pack's files the report speaks of: all but the report itself and the list, which
    // holds the report's hash and so cannot be named in it.
    QList<FileHash> files;
};

// How far the camera's clock stood ahead of GPS time (UTC) over the fixes: the median, in
// seconds; nullopt without a dated fix.
std::optional<qint64> CameraClockOffset(const QList<TimedFix>& fixes);

// report.pdf: when and where (camera time and GPS time, the clock's offset, the time recorded and
// every gap between the recordings, the place), the recordings (a rebuilt one marked), the
// events, a picture at each event (else four), the track, the speed and G-sensor curves with
// their peaks, the camera's settings from the card and the hashes of the pack's files.
Result<void> WriteIncidentReport(const ReportContents& contents, const QString& path);
