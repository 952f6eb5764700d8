/*
 * Draws the report's track map and time curves with QPainter into given rectangles. DrawTrackMap
 * projects fixes onto a flat east/north plane with one scale for both axes, then draws a scale
 * bar, the track and its start and end dots. DrawCurve draws a titled plot with its peak, value
 * and seconds scales, and breaks the line at gaps longer than FixLifetimeMs. Both draw a grey
 * frame first and a centred message when there is nothing to plot. The pen, brush and antialiasing
 * set here stay on the painter after return.
 */
#include "incident/ReportCharts.h"

#include "telemetry/GpsFix.h"
#include "telemetry/TelemetryExport.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

constexpr double Margin = 0.06;              // of the area, kept free around a drawing
constexpr double MetresPerDegree = 111320.0; // of latitude, and of longitude at the equator
constexpr int TicksWanted = 5;

void DrawFrame(QPainter& painter, const QRectF& area) {
    painter.setPen(QPen(Qt::gray, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

// A step of 1, 2 or 5 times a power of ten that splits `range` into about `parts`.
double NiceStep(double range, int parts) {
    // The range is floored at 1e-9, so log10 never sees zero.
    const double rough = std::max(range, 1e-9) / parts;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // The first factor reaching rough wins. Range 37 in 5 parts gives rough 7.4 and power 1; no
    // factor reaches it, so the result is 10. Range 0.3 in 5 parts gives rough 0.06 and power
    // 0.01, so the result is 0.1.
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

QString TickText(double value, double step) {
    // Shows as many decimals as the step needs: step 0.05 gives ceil(1.30) = 2 decimals.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
    return QString::number(value, 'f', decimals);
}

// A bar of a round length at the bottom left, so that distances on the map can be read.
void DrawScaleBar(QPainter& painter, const QRectF& area, double pixelsPerMetre) {
    // Aims at a quarter of the area's width. With a width of 400 px at 0.5 px per metre, rough is
    // 200 m and the bar is 200 m, 100 px long.
    const double metres = NiceStep(area.width() / 4 / pixelsPerMetre, 1);
    const double length = metres * pixelsPerMetre;
    const double height = painter.fontMetrics().height();
    const QPointF start(area.left() + height, area.bottom() - height);
    painter.setPen(QPen(Qt::black, area.width() / 300.0));
    painter.drawLine(start, start + QPointF(length, 0));
    for (double x : {0.0, length})
        painter.drawLine(start + QPointF(x, -height / 3), start + QPointF(x, 0));
    // Lengths from 1000 m up are shown in kilometres, so 2000 m reads "2 km".
    painter.drawText(start + QPointF(length + height / 3, 0),
                     metres >= 1000 ? QStringLiteral("%1 km").arg(metres / 1000)
                                    : QStringLiteral("%1 m").arg(metres));
}

} // namespace

void DrawTrackMap(QPainter& painter, const QRectF& area, const QList<TimedFix>& fixes) {
    DrawFrame(painter, area);
    if (fixes.isEmpty()) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("no GPS position in the span"));
        return;
    }
    QList<QPointF> points; // x east, y north, in metres-like units
    // Longitude is shrunk by the cosine of the first fix's latitude, so that east and north
    // distances match near that latitude. At 60° a degree of longitude counts half.
    const double middleLatitude = DecimalDegrees(fixes.first().fix.latitude) * M_PI / 180.0;
    for (const TimedFix& timed : fixes)
        points.append({DecimalDegrees(timed.fix.longitude) * std::cos(middleLatitude),
                       DecimalDegrees(timed.fix.latitude)});
    double left = points.first().x(), right = left, bottom = points.first().y(), top = bottom;
    for (const QPointF& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        bottom = std::min(bottom, point.y());
        top = std::max(top, point.y());
    }
    const QRectF inner = area.adjusted(area.width() * Margin, area.height() * Margin,
                                       -area.width() * Margin, -area.height() * Margin);
    // The larger side sets one scale for both axes, so the track keeps its shape and fits inside
    // inner either way. The floor handles a single fix or identical fixes, which all land at the
    // centre.
    const double extent = std::max({right - left, top - bottom, 1e-9});
    const double scale = std::min(inner.width(), inner.height()) / extent;
    const QPointF centre((left + right) / 2, (bottom + top) / 2);
    // scale is pixels per degree; dividing it by metres per degree gives pixels per metre.
    DrawScaleBar(painter, area, scale / MetresPerDegree);
    QPolygonF track;
    for (const QPointF& point : points)
        track.append(inner.center() +
                     QPointF((point.x() - centre.x()) * scale, -(point.y() - centre.y()) * scale));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 40, 20), area.width() / 150.0));
    painter.drawPolyline(track);
    const double dot = area.width() / 60.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 140, 40));
    painter.drawEllipse(track.first(), dot, dot);
    painter.setBrush(QColor(20, 40, 160));
    painter.drawEllipse(track.last(), dot, dot);
    painter.setPen(Qt::black);
    painter.drawText(area.adjusted(dot, dot, -dot, -dot), Qt::AlignTop | Qt::AlignLeft,
                     QStringLiteral("N \u2191   green: start, blue: end"));
}

void DrawCurve(QPainter& painter, const QRectF& area, const Curve& curve, qint64 spanMs) {
    DrawFrame(painter, area);
    const double titleHeight = painter.fontMetrics().height() * 1.2;
    painter.setPen(Qt::black);
    if (curve.points.isEmpty()) {
        painter.drawText(area, Qt::AlignCenter, curve.title + QStringLiteral(": ") + curve.missing);
        return;
    }
    // The peak is chosen by absolute value, so −1.5 beats +1.2; on a tie the first point wins.
    const QPointF peak = *std::max_element(
        curve.points.cbegin(), curve.points.cend(),
        [](const QPointF& a, const QPointF& b) { return std::abs(a.y()) < std::abs(b.y()); });
    painter.drawText(area.adjusted(4, 0, -4, 0), Qt::AlignTop | Qt::AlignLeft,
                     QStringLiteral("%1   peak %2 at %3 s")
                         .arg(curve.title, QString::number(peak.y(), 'f', 1),
                              QString::number(peak.x() / 1000.0, 'f', 1)));
    // Starting both at 0 keeps zero inside the value range.
    double low = 0, high = 0;
    for (const QPointF& point : curve.points) {
        low = std::min(low, point.y());
        high = std::max(high, point.y());
    }
    // A flat curve, such as all zeros, gets the range 0 to 1, which avoids dividing by zero in
    // at().
    if (high - low < 1e-9)
        high = low + 1;
    // Room for the values' scale at the left and the seconds' at the bottom.
    const double yStep = NiceStep(high - low, TicksWanted);
    // Rounds outward to whole steps. For −0.37 to 1.2 the range is 1.57, rough is 0.314 and the
    // step is 0.5, so the scale runs from −0.5 to 1.5.
    low = std::floor(low / yStep) * yStep;
    high = std::ceil(high / yStep) * yStep;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double labelWidth = std::max(metrics.horizontalAdvance(TickText(low, yStep)),
                                       metrics.horizontalAdvance(TickText(high, yStep)));
    const QRectF plot = area.adjusted(labelWidth + 8, titleHeight, -8, -metrics.height() - 4);
    // The span is floored at 1 ms to avoid dividing by zero.
    const double spanSeconds = std::max<qint64>(spanMs, 1) / 1000.0;
    // Maps a point (milliseconds from the span's start, value) to the plot; x beyond the span
    // falls outside the plot.
    const auto at = [&](const QPointF& point) {
        return QPointF(plot.left() + plot.width() * point.x() / (spanSeconds * 1000),
                       plot.bottom() - plot.height() * (point.y() - low) / (high - low));
    };
    painter.setPen(QPen(Qt::lightGray, 0, Qt::DashLine));
    // Half a step of slack keeps floating-point drift from dropping the top line.
    for (double value = low; value <= high + yStep / 2; value += yStep) {
        painter.drawLine(at({0, value}), at({spanSeconds * 1000, value}));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), at({0, value}).y() - metrics.height() / 2,
                                labelWidth + 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(value, yStep));
        painter.setPen(QPen(Qt::lightGray, 0, Qt::DashLine));
    }
    const double xStep = NiceStep(spanSeconds, TicksWanted + 2);
    painter.setPen(Qt::black);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // The same slack applies here, a thousandth of a step, so the last tick survives drift.
    for (double second = 0; second <= spanSeconds + xStep / 1000; second += xStep) {
        const QPointF foot = at({second * 1000, low});
        painter.drawLine(foot, foot + QPointF(0, 4));
        painter.drawText(QRectF(foot.x() - 50, foot.y() + 4, 100, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("%1 s").arg(TickText(second, xStep)));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(curve.colour, area.height() / 150.0));
    QPolygonF line;
    for (int i = 0; i < curve.points.size(); ++i) {
        // A jump longer than FixLifetimeMs between consecutive points starts a new polyline, so a
        // stretch without data shows as a break instead of a straight join.
        if (i > 0 && curve.points[i].x() - curve.points[i - 1].x() > FixLifetimeMs) {
            painter.drawPolyline(line);
            line.clear();
        }
        line.append(at(curve.points[i]));
    }
    painter.drawPolyline(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(curve.colour);
    const double dot = area.height() / 40.0;
    painter.drawEllipse(at(peak), dot, dot);
}
