#pragma once

#include "telemetry/RecordingTelemetry.h"
#include "telemetry/display/SpeedReadout.h"

#include <QPixmap>
#include <QPointF>
#include <QWidget>
#include <optional>

// The telemetry over the video in full screen, on a see-through band: the speed ("no GPS" where
// no fix tells it), the G-sensor curves with the playback cursor, and the track with the car's
// place when fixes exist. What stays the same for a recording is drawn once; a tick changes only
// the cursor, the marker and the speed.
class TelemetryOverlay : public QWidget {
    Q_OBJECT
public:
    explicit TelemetryOverlay(QWidget* parent);

    // Draws the recording's curves and track; the band grows by the map when it has fixes.
    void ShowRecording(const RecordingTelemetry& telemetry, qint64 durationMs);
    void ShowPosition(const RecordingTelemetry& telemetry, qint64 positionMs);
    void Clear();

    // What a viewer reads: the speed as shown ("" before the first, "---" without GPS), the
    // cursor's column in the graph (-1 without), whether the track is drawn, and the car's place
    // on it.
    QString SpeedText() const;
    int CursorX() const { return m_cursorX; }
    bool ShowsTrack() const { return !m_track.isEmpty(); }
    std::optional<QPointF> Marker() const { return m_marker; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_base;
    QList<QPointF> m_track;
    qint64 m_durationMs = 0;
    std::optional<SpeedReadout::SpeedReading> m_speed;
    int m_cursorX = -1;
    std::optional<QPointF> m_marker;
};
