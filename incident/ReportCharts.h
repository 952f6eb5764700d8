#pragma once

#include "incident/SpanTelemetry.h"

#include <QList>
#include <QPainter>
#include <QRectF>

// The pictures of the report, drawn with the painter's current font into `area`.

// The track as seen from above, north up, at one scale on both axes, with its start and end and
// a bar of a round length for its scale.
void DrawTrackMap(QPainter& painter, const QRectF& area, const QList<TimedFix>& fixes);

// One curve over the span's time, broken where no value came for longer than a fix lives (a
// gap between recordings, a lost lock), with its title, its peak (the value furthest from zero)
// marked and written, and both axes with their scales: the values at the left, the seconds from the
// span's start below.
struct Curve {
    QString title;
    QList<QPointF> points; // x: ms from the span's start; y: the value
    QColor colour;
    QString missing; // said in place of a curve without points
};
void DrawCurve(QPainter& painter, const QRectF& area, const Curve& curve, qint64 spanMs);
