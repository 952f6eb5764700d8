/*
 * Paints a semi-transparent band over the video with the speed, the three G-sensor curves and,
 * when ShowsTrack holds, the track outline with a position marker. ShowRecording resizes the
 * widget and draws everything that stays fixed into m_base once; ShowPosition then updates only
 * the cursor column, the speed and the marker, and paintEvent lays those over m_base. The
 * rectangles follow each other left to right from SpeedRect, so widening one moves those after it.
 */
#include "telemetry/ui/TelemetryOverlay.h"

#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/SkinColours.h"
#include "telemetry/display/SpeedReadout.h"
#include "telemetry/display/TrackOutline.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A band of one row: the speed, the curves, the track.
constexpr int Margin = 12;
constexpr int LaneHeight = 34;
constexpr int BandHeight = 3 * LaneHeight;
// 110 by 102 at (12, 12); its right() is 121.
constexpr QRect SpeedRect{Margin, Margin, 110, BandHeight};
constexpr int LetterWidth = 14;
// Left edge 121 + 1 + 12 + 14 = 148, leaving the letter column between the speed and the curves;
// right() is 427.
constexpr QRect GraphRect{SpeedRect.right() + 1 + Margin + LetterWidth, Margin, 280, BandHeight};
// Left edge 440, right() 599.
constexpr QRect MapRect{GraphRect.right() + 1 + Margin, Margin, 160, BandHeight};
constexpr QColor Panel{16, 16, 16, 170};

QSize SizeFor(bool withMap) {
    // With the map 599 + 1 + 12 = 612 wide, without it 440; 126 high either way.
    return {(withMap ? MapRect.right() : GraphRect.right()) + 1 + Margin, BandHeight + 2 * Margin};
}

void DrawCurves(QPainter& painter, const QList<GSensorSample>& samples, qint64 durationMs) {
    painter.setFont([&] {
        QFont font = painter.font();
        font.setPixelSize(11);
        return font;
    }());
    int lane = 0;
    for (auto [letter, axis] :
         {std::pair{"X", &GSensorSample::x}, {"Y", &GSensorSample::y}, {"Z", &GSensorSample::z}}) {
        // Lane centres at 29, 63 and 97.
        const double baseline = GraphRect.top() + (lane++ + 0.5) * LaneHeight;
        painter.setPen(SkinColour::Text);
        painter.drawText(QRectF(GraphRect.left() - LetterWidth, baseline - 7, 12, 14),
                         Qt::AlignCenter, QLatin1String(letter));
        painter.setPen(QPen(QColor(255, 255, 255, 50), 1, Qt::DashLine));
        painter.drawLine(QPointF(GraphRect.left(), baseline), QPointF(GraphRect.right(), baseline));
        // The letter and the dashed zero line are drawn even without samples.
        if (samples.isEmpty() || durationMs <= 0)
            continue;
        // A value at Limit sits 15 pixels from the baseline, 2 pixels inside the lane's half
        // height of 17.
        const double unit = (LaneHeight / 2.0 - 2) / GSensorSample::Limit;
        QPainterPath curve;
        for (const GSensorSample& sample : samples) {
            // Offsets past the duration are held at the right edge.
            const QPointF point(GraphRect.left() + GraphRect.width() *
                                                       std::min<double>(sample.offset, durationMs) /
                                                       double(durationMs),
                                baseline - sample.*axis * unit);
            if (curve.elementCount() == 0)
                curve.moveTo(point);
            else
                curve.lineTo(point);
        }
        painter.setPen(QPen(SkinColour::Signal, 1.5));
        painter.drawPath(curve);
    }
}

void DrawTrack(QPainter& painter, const QList<QPointF>& track) {
    painter.fillRect(MapRect, QColor(0, 0, 0, 90));
    painter.setPen(QPen(SkinColour::Text, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(track.constData(), int(track.size()));
}

} // namespace

TelemetryOverlay::TelemetryOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TelemetryOverlay"));
    // The video under it stays the pointer's: full screen's bars follow the pointer there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(SizeFor(false));
    hide();
}

void TelemetryOverlay::ShowRecording(const RecordingTelemetry& telemetry, qint64 durationMs) {
    m_durationMs = durationMs;
    // The marker needs room to stand on the track's ends.
    m_track = TrackOutline::Fit(telemetry.Fixes(), QRectF(MapRect).adjusted(10, 10, -10, -10));
    // The size depends on whether the track is shown, so the base pixmap is made after resizing.
    resize(SizeFor(ShowsTrack()));
    m_base = QPixmap(size());
    // The transparent fill keeps the corners outside the rounded panel see-through.
    m_base.fill(Qt::transparent);
    QPainter painter(&m_base);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Panel);
    painter.drawRoundedRect(rect(), 8, 8);
    DrawCurves(painter, telemetry.Samples(), durationMs);
    if (ShowsTrack())
        DrawTrack(painter, m_track);
    // Drops the previous recording's cursor, speed and marker and schedules a repaint over the new
    // base.
    Clear();
}

void TelemetryOverlay::ShowPosition(const RecordingTelemetry& telemetry, qint64 positionMs) {
    // Example: 60000 ms long at 30000 ms gives 148 + 280 * 30000 / 60000 = 288.
    const int cursorX =
        m_durationMs > 0
            ? GraphRect.left() + int(GraphRect.width() *
                                     std::clamp<qint64>(positionMs, 0, m_durationMs) / m_durationMs)
            : -1;
    // Starting from the shown values means a position without a matching fix keeps the last speed
    // and marker.
    std::optional<SpeedReadout::SpeedReading> speed = m_speed;
    std::optional<QPointF> marker = m_marker;
    // The fix index picks a track point only when the track has one at that index.
    if (const std::optional<int> index = telemetry.FindFix(quint32(positionMs));
        index && *index < m_track.size())
        marker = m_track[*index];
    if (const std::optional<SpeedReadout::SpeedReading> reading =
            SpeedReadout::SpeedAt(telemetry, quint32(positionMs)))
        speed = reading;
    // Nothing changed, so no repaint.
    if (cursorX == m_cursorX && speed == m_speed && marker == m_marker)
        return;
    m_cursorX = cursorX;
    m_speed = speed;
    m_marker = marker;
    update();
}

QString TelemetryOverlay::SpeedText() const {
    if (!m_speed)
        return {};
    // An unpadded number when there is a speed, SpeedText's dashes for no GPS, empty before any
    // reading.
    return m_speed->kmh ? QString::number(*m_speed->kmh) : SpeedReadout::SpeedText(*m_speed);
}

void TelemetryOverlay::Clear() {
    m_cursorX = -1;
    m_speed.reset();
    m_marker.reset();
    update();
}

void TelemetryOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_base);
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(SkinColour::Text);
    // The digits take the upper two thirds of the speed panel: 102 - 34 = 68 pixels.
    const QRect digitsRect = SpeedRect.adjusted(0, 0, 0, -SpeedRect.height() / 3);
    // Before any reading the digits show dashes too.
    const QString speed = SpeedText().isEmpty() ? QStringLiteral("---") : SpeedText();
    painter.drawText(digitsRect, Qt::AlignLeft | Qt::AlignVCenter, speed);
    font.setPixelSize(16);
    font.setBold(false);
    painter.setFont(font);
    // Before any reading the unit line still says km/h; only a reading without a speed says no
    // GPS.
    const bool noGps = m_speed && !m_speed->kmh;
    painter.drawText(SpeedRect.adjusted(0, digitsRect.height(), 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     noGps ? LoadLangString(StringId::NoGps) : QStringLiteral("km/h"));
    if (m_cursorX >= 0)
        painter.fillRect(m_cursorX, GraphRect.top(), 1, GraphRect.height(), Qt::white);
    if (m_marker) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(SkinColour::Signal);
        painter.drawEllipse(*m_marker, 6, 6);
    }
}
