/*
 * Holds the open recording's telemetry and keeps the graph, the speed digits, the full-screen
 * overlay and the window's map in step with it. ShowRecording loads and draws everything, forgets
 * the old position and re-places the overlay, whose size follows the track. ShowPosition moves
 * each view and remembers the position so that PlaceOverlay can bring a newly shown overlay up to
 * date.
 */
#include "telemetry/ui/TelemetryViews.h"

#include "telemetry/display/SpeedReadout.h"
#include "telemetry/ui/GSensorGraphView.h"
#include "telemetry/ui/MapView.h"
#include "telemetry/ui/SpeedDigitsView.h"
#include "telemetry/ui/TelemetryOverlay.h"

namespace {

// Between the overlay and the video's bottom edge.
constexpr int OverlayDistance = 16;

} // namespace

TelemetryViews::TelemetryViews(QWidget* window, MapView& map)
    : QObject(window), m_map(map), m_graph(new GSensorGraphView(window)),
      m_speed(new SpeedDigitsView(window)), m_overlay(new TelemetryOverlay(window)) {}

bool TelemetryViews::ShowRecording(const QString& recordingPath, qint64 durationMs,
                                   const QList<MapScript::TrackPiece>& tripPieces, int tripPiece) {
    m_telemetry.Load(recordingPath);
    // Drawn whatever the view, so that returning to the window shows this recording's curves.
    m_graph->DrawGSensorGraph(m_telemetry.Samples(), durationMs);
    if (tripPieces.isEmpty())
        m_map.SetTrack(m_telemetry.Fixes());
    else
        m_map.SetTrack(tripPieces, tripPiece);
    m_overlay->ShowRecording(m_telemetry, durationMs);
    // -1 means no position yet, so PlaceOverlay does not push the previous recording's position
    // into the new overlay.
    m_positionMs = -1;
    // The band's width depends on the recording's track.
    PlaceOverlay(m_overlayArea);
    return m_telemetry.FixCount() > 0;
}

void TelemetryViews::ShowPosition(qint64 positionMs) {
    m_map.UpdateMapPosition(m_telemetry, quint32(positionMs));
    // A position with no speed reading draws nothing, so the digits keep what they last showed.
    if (m_shown)
        if (const std::optional<SpeedReadout::SpeedReading> speed =
                SpeedReadout::SpeedAt(m_telemetry, quint32(positionMs)))
            m_speed->DrawSpeed(*speed);
    m_graph->SetCursorPosition(positionMs);
    m_positionMs = positionMs;
    if (m_overlay->isVisible())
        m_overlay->ShowPosition(m_telemetry, positionMs);
}

void TelemetryViews::Clear() {
    m_speed->Clear();
    m_graph->ClearCursor();
    m_overlay->Clear();
    m_positionMs = -1;
}

void TelemetryViews::Place(bool shown, const QRect& graphRect, QPoint speedAt) {
    m_shown = shown;
    m_graph->setGeometry(graphRect);
    m_graph->setVisible(shown);
    m_speed->move(speedAt);
    m_speed->setVisible(shown);
}

void TelemetryViews::PlaceOverlay(const QRect& area) {
    m_overlayArea = area;
    const bool show = m_overlayWanted && !area.isEmpty();
    // Centred on the area, but never left of its left edge. In Qt's inclusive rectangles, bottom +
    // 1 is the lower edge. Example: area (0, 152, 1280, 720) with a 600x200 overlay gives x = 639
    // - 300 = 339 and y = 871 + 1 - 200 - 16 = 656.
    if (show) {
        // A band at the bottom, clear of the corners the camera stamps its date and time in.
        m_overlay->move(std::max(area.left(), area.center().x() - m_overlay->width() / 2),
                        area.bottom() + 1 - m_overlay->height() - OverlayDistance);
        // Stacks the overlay above its siblings, the video window among them.
        m_overlay->raise();
        if (m_positionMs >= 0)
            m_overlay->ShowPosition(m_telemetry, m_positionMs);
    }
    m_overlay->setVisible(show);
}

void TelemetryViews::ToggleOverlay() {
    m_overlayWanted = !m_overlayWanted;
    PlaceOverlay(m_overlayArea);
}
