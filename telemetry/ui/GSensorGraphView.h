#pragma once

#include "telemetry/GSensorSample.h"

#include <QList>
#include <QPixmap>
#include <QWidget>
#include <functional>

// The G-sensor graph under the video: the curves as drawn at load, a thin cursor at the playback
// position over them, and a click that asks to play from the time under the pointer. The curves
// span the view's width; a new width draws them again.
class GSensorGraphView : public QWidget {
    Q_OBJECT
public:
    // The graph's ground at a size.
    using Background = std::function<QImage(QSize)>;

    explicit GSensorGraphView(QWidget* parent);

    // Where the ground comes from at widths other than the skin's graph bitmap's own.
    void SetBackground(Background background);
    // Draws the curves afresh on the graph's ground.
    void DrawGSensorGraph(const QList<GSensorSample>& samples, qint64 durationMs);
    // Small marks in the accent colour over the curves where driving events begin; the next
    // DrawGSensorGraph takes them away.
    void SetEventMarks(const QList<qint64>& positionsMs);
    QList<int> EventMarkColumns() const;
    void SetCursorPosition(qint64 positionMs);
    void ClearCursor();

    const QImage& Graph() const { return m_graph; }
    // The cursor's column, -1 while there is none.
    int CursorX() const { return m_cursorX; }
    // What the pointer over column x reads: the time and the three values of the sample shown
    // there, in the sensor's own units (-120 to 120); empty where no sample is.
    QString ReadoutAt(int x) const;

signals:
    void seekRequested(qint64 positionMs);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Redraw();
    void UpdateColumn(int x);

    Background m_background;
    QList<GSensorSample> m_samples;
    QImage m_graph;
    QPixmap m_keyed;
    qint64 m_durationMs = 0;
    qint64 m_cursorMs = -1;
    int m_cursorX = -1;
    QList<qint64> m_eventMarksMs;
};
