#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>

class QWidget;

// The frame that the frameless main window lacks: grips along its edges and corners that resize
// it, and dragging it by its free skin. The window is moved and sized here from the pointer's
// travel while the button is held, so that a drag ends with its button: a window manager asked
// to take over a press that has already ended goes on moving the window until the next click,
// wherever that lands.
class WindowFrame : public QObject {
    Q_OBJECT
public:
    // The window keeps its top `titleHeight` rows on a screen, and at least `minimum` size.
    WindowFrame(QWidget& window, int titleHeight, QSize minimum);

    // Lays the grips along the window's edges, over its controls; none where the window cannot
    // be resized (maximised, full screen).
    void PlaceGrips(bool resizable);
    // The left button went down at a global point: a move (no edges) or a resize by `edges`.
    void Start(Qt::Edges edges, QPointF globalPos);
    // The pointer moved with the button held; false when no drag is under way.
    bool Follow(QPointF globalPos);
    void End();

private:
    QRect ScreenArea(QPointF globalPos) const;

    QWidget& m_window;
    const int m_titleHeight;
    const QSize m_minimum;
    QList<QWidget*> m_grips;
    bool m_dragging = false;
    Qt::Edges m_edges;
    QPointF m_startPos;
    QRect m_startGeometry;
};
