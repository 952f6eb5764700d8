/*
 * Shows the G-sensor curves as a child widget, keeps a one-pixel cursor at the playback position,
 * marks event positions, shows a tooltip read-out under the pointer and turns a left click into a
 * seek request. DrawGSensorGraph stores the samples and duration and calls Redraw, which paints
 * the curves once into m_graph and a masked pixmap. paintEvent only copies that pixmap and adds
 * the value scale, marks and cursor. Every pixel column comes from GSensorGraph::CursorX, so
 * curves, cursor, marks and clicks share one scale.
 */
#include "telemetry/ui/GSensorGraphView.h"

#include "skin/BitmapIds.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinColours.h"
#include "telemetry/display/GSensorGraph.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

GSensorGraphView::GSensorGraphView(QWidget* parent) : QWidget(parent) {
    setGeometry(QRect(GSensorGraph::Position, QSize(GSensorGraph::Width, GSensorGraph::Height)));
    setCursor(Qt::PointingHandCursor);
    // The read-out follows the pointer without a button held.
    setMouseTracking(true);
}

void GSensorGraphView::SetBackground(Background background) {
    m_background = std::move(background);
}

void GSensorGraphView::DrawGSensorGraph(const QList<GSensorSample>& samples, qint64 durationMs) {
    m_durationMs = durationMs;
    m_samples = samples;
    // A new recording drops the old cursor and marks; the cursor returns with the next
    // SetCursorPosition.
    m_cursorMs = -1;
    m_cursorX = -1;
    m_eventMarksMs.clear();
    Redraw();
}

void GSensorGraphView::Redraw() {
    const QImage skin = SkinImage(BitmapId::GSensorGraph);
    // The skin bitmap is used as it is when it already matches the view's width or no background
    // source is set; otherwise the source builds a ground at the current size.
    const QImage ground = skin.width() == width() || !m_background ? skin : m_background(size());
    m_graph = GSensorGraph::Draw(ground, m_samples, m_durationMs);
    m_keyed = QPixmap::fromImage(m_graph);
    // Pixels in the overlay key colour become transparent, so what lies under the widget shows
    // through them.
    m_keyed.setMask(m_keyed.createMaskFromColor(SkinColour::OverlayKey, Qt::MaskInColor));
    // The column is worked out again from the stored time, because a new width moves it.
    m_cursorX = m_cursorMs < 0 ? -1 : GSensorGraph::CursorX(m_cursorMs, m_durationMs, width());
    update();
}

void GSensorGraphView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Nothing drawn yet: the first recording draws at the size it finds.
    if (!m_graph.isNull())
        Redraw();
}

void GSensorGraphView::SetEventMarks(const QList<qint64>& positionsMs) {
    m_eventMarksMs = positionsMs;
    update();
}

QList<int> GSensorGraphView::EventMarkColumns() const {
    QList<int> columns;
    for (const qint64 positionMs : m_eventMarksMs)
        if (const int x = GSensorGraph::CursorX(positionMs, m_durationMs, width()); x >= 0)
            columns.append(x);
    return columns;
}

void GSensorGraphView::SetCursorPosition(qint64 positionMs) {
    // Before the first draw there is no scale, so the cursor stays off and no time is kept for a
    // later Redraw.
    m_cursorMs = m_graph.isNull() ? -1 : positionMs;
    const int x = m_graph.isNull() ? -1 : GSensorGraph::CursorX(positionMs, m_durationMs, width());
    // A position that falls in the same column needs no repaint.
    if (x == m_cursorX)
        return;
    // Only the two columns change: the curves are not drawn again.
    UpdateColumn(m_cursorX);
    m_cursorX = x;
    UpdateColumn(m_cursorX);
}

void GSensorGraphView::ClearCursor() {
    // The old column is repainted before the state is reset, so its line disappears.
    UpdateColumn(m_cursorX);
    m_cursorMs = -1;
    m_cursorX = -1;
}

void GSensorGraphView::UpdateColumn(int x) {
    if (x >= 0)
        update(x, 0, 1, height());
}

namespace {

// Each lane's limits and zero at the right edge, in the sensor's own units: the files do not say
// how many of them make 1 g.
void DrawValueScale(QPainter& painter, int width) {
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(SkinColour::Text);
    // Limit in pixels, truncated; the ticks at baseline minus and plus this mark the range of each
    // lane's curve.
    const int limitPixels = int(GSensorSample::Limit * GSensorGraph::PixelsPerUnit);
    const int right = width - 3;
    for (const int baseline : GSensorGraph::Baselines) {
        const int top = baseline - limitPixels;
        const int bottom = baseline + limitPixels;
        for (const int y : {top, baseline, bottom})
            painter.drawLine(right - 3, y, right, y);
        // One label box just left of the ticks, moved to each tick's height: aligned to its top at
        // the upper limit, centred on the baseline, and ending at the lower limit.
        const QRect label(right - 40, 0, 35, 10);
        painter.drawText(label.translated(0, top), Qt::AlignRight | Qt::AlignTop,
                         QString::number(GSensorSample::Limit));
        painter.drawText(label.translated(0, baseline - 5), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("0"));
        painter.drawText(label.translated(0, bottom - 9), Qt::AlignRight | Qt::AlignBottom,
                         QString::number(-GSensorSample::Limit));
    }
}

} // namespace

void GSensorGraphView::paintEvent(QPaintEvent*) {
    if (m_keyed.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_keyed);
    DrawValueScale(painter, width());
    // Marks and cursor are filled shapes, so the pen is turned off.
    painter.setPen(Qt::NoPen);
    painter.setBrush(SkinColour::Signal);
    for (const int x : EventMarkColumns()) {
        // A triangle 8 pixels wide hanging 7 pixels down from the top edge, pointing at the
        // column.
        const QPoint mark[] = {{x - 4, 0}, {x + 4, 0}, {x, 7}};
        painter.drawPolygon(mark, 3);
    }
    if (m_cursorX >= 0)
        painter.fillRect(m_cursorX, 0, 1, height(), SkinColour::Text);
}

void GSensorGraphView::mousePressEvent(QMouseEvent* event) {
    // CursorX at zero is -1 exactly when there is no scale, so a recording shorter than a second
    // ignores clicks.
    if (event->button() != Qt::LeftButton || m_graph.isNull() ||
        GSensorGraph::CursorX(0, m_durationMs, width()) < 0)
        return;
    emit seekRequested(
        GSensorGraph::PositionAtX(event->position().toPoint().x(), m_durationMs, width()));
}

QString GSensorGraphView::ReadoutAt(int x) const {
    if (m_graph.isNull() || m_samples.isEmpty() ||
        GSensorGraph::CursorX(0, m_durationMs, width()) < 0)
        return {};
    const qint64 positionMs = GSensorGraph::PositionAtX(x, m_durationMs, width());
    // The sample shown at a time is the last one taken at or before it.
    const auto after =
        std::upper_bound(m_samples.cbegin(), m_samples.cend(), positionMs,
                         [](qint64 ms, const GSensorSample& sample) { return ms < sample.offset; });
    // upper_bound needs the samples in ascending offset order and gives the first one after the
    // time; when that is the first sample, the time comes before every sample and nothing is
    // shown.
    if (after == m_samples.cbegin())
        return {};
    const GSensorSample& sample = *(after - 1);
    const qint64 seconds = positionMs / 1000;
    // Example: 75340 ms gives 75 seconds and reads "01:15.3", followed by the sample's three
    // values.
    return QStringLiteral("%1:%2.%3   X %4   Y %5   Z %6")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(positionMs % 1000 / 100)
        .arg(sample.x)
        .arg(sample.y)
        .arg(sample.z);
}

void GSensorGraphView::mouseMoveEvent(QMouseEvent* event) {
    const QString readout = ReadoutAt(event->position().toPoint().x());
    // An empty read-out hides any tooltip left from a column that had one.
    if (readout.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), readout, this);
}
