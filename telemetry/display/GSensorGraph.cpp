/*
 * Draws the three axis curves onto a copy of the graph bitmap and converts between playback time
 * and pixel column on the same scale. Every conversion goes through ScaleDurationMs and
 * ScaleWidth, so Draw, CursorX and PositionAtX agree: pixels per millisecond are (width +
 * ScaleOverhang) divided by the whole-second duration.
 */
#include "telemetry/display/GSensorGraph.h"

#include <QPainter>
#include <algorithm>

namespace GSensorGraph {

namespace {

QPoint SamplePoint(const GSensorSample& sample, std::int32_t value, int baseline, double scale) {
    // x truncates offset * scale; y rises PixelsPerUnit per unit above the lane's baseline, so a
    // value of 128 sits 19 pixels up.
    return {int(sample.offset * scale), int(baseline - value * PixelsPerUnit)};
}

void DrawCurve(QPainter& painter, const QList<GSensorSample>& samples,
               std::int32_t GSensorSample::*axis, int baseline, double scale) {
    // The curve starts at the first sample even when that one is too late to be drawn.
    QPoint current = SamplePoint(samples.first(), samples.first().*axis, baseline, scale);
    for (const GSensorSample& sample : samples) {
        // Samples after LastDrawnMs are skipped, not stopped at, so the loop still walks the whole
        // list.
        if (sample.offset > LastDrawnMs)
            continue;
        const QPoint next = SamplePoint(sample, sample.*axis, baseline, scale);
        // Equal points would give a zero-length line, so they are not drawn.
        if (next != current)
            painter.drawLine(current, next);
        current = next;
    }
}

double ScaleWidth(int width) {
    return double(width + ScaleOverhang);
}

} // namespace

qint64 ScaleDurationMs(qint64 durationMs) {
    // Integer division drops the part of a second: 60500 gives 60000, anything under 1000 gives 0.
    return durationMs / 1000 * 1000;
}

QImage Draw(const QImage& background, const QList<GSensorSample>& samples, qint64 durationMs) {
    QImage graph = background.convertToFormat(QImage::Format_RGB32);
    const qint64 scaleMs = ScaleDurationMs(durationMs);
    if (samples.isEmpty() || scaleMs <= 0)
        return graph;
    // Example: width 370 and 60500 ms give 372 / 60000 = 0.0062 pixels per ms, so a sample at
    // 30000 ms lands on column 186.
    const double scale = ScaleWidth(graph.width()) / double(scaleMs);
    QPainter painter(&graph);
    painter.setPen(QPen(QColor::fromRgb(CurveColour), 1));
    DrawCurve(painter, samples, &GSensorSample::x, Baselines[0], scale);
    DrawCurve(painter, samples, &GSensorSample::y, Baselines[1], scale);
    DrawCurve(painter, samples, &GSensorSample::z, Baselines[2], scale);
    return graph;
}

int CursorX(qint64 positionMs, qint64 durationMs, int width) {
    const qint64 scaleMs = ScaleDurationMs(durationMs);
    if (scaleMs <= 0)
        return -1;
    const qint64 x = qint64(std::max<qint64>(positionMs, 0) * ScaleWidth(width) / double(scaleMs));
    // The overhang can push the end past the image: 60000 ms on width 370 gives 372, held to 369.
    return int(std::min<qint64>(x, width - 1));
}

qint64 PositionAtX(int x, qint64 durationMs, int width) {
    const qint64 scaleMs = ScaleDurationMs(durationMs);
    if (scaleMs <= 0)
        return 0;
    // The inverse of CursorX: column 186 on width 370 at 60000 ms gives 30000. The clamp is to the
    // real duration, not the whole-second scale.
    return std::clamp<qint64>(qint64(x * double(scaleMs) / ScaleWidth(width)), 0, durationMs);
}

} // namespace GSensorGraph
