/*
 * Gives the frameless window a frame: eight EdgeGrip children, one per edge and corner, pass
 * press, move and release to Start, Follow and End. The window's own drag code can call these too,
 * with no edges for a move. Start saves the pointer and the window's geometry. Follow asks
 * WindowGeometry for the new rectangle from the travel since then, limited to the screen under the
 * pointer. On Wayland, Start hands the press to the compositor instead. PlaceGrips must run again
 * after each size change, since grip rectangles use the size at that call.
 */
#include "app/WindowFrame.h"

#include "app/WindowGeometry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// As thick as a window manager's border: thin enough to leave the controls at the edges theirs.
constexpr int EdgeThickness = 5;
constexpr int CornerSize = 12;

// A see-through strip along an edge or a square at a corner; a press there resizes the window.
class EdgeGrip : public QWidget {
public:
    EdgeGrip(QWidget& window, WindowFrame& frame, Qt::Edges edges)
        : QWidget(&window), m_frame(frame), m_edges(edges) {
        const bool horizontal = edges == Qt::LeftEdge || edges == Qt::RightEdge;
        const bool vertical = edges == Qt::TopEdge || edges == Qt::BottomEdge;
        // Top-left and bottom-right take the falling diagonal cursor; the other corners take the
        // rising one.
        const bool falling =
            edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
        setCursor(horizontal ? Qt::SizeHorCursor
                  : vertical ? Qt::SizeVerCursor
                  : falling  ? Qt::SizeFDiagCursor
                             : Qt::SizeBDiagCursor);
    }

    Qt::Edges Edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_frame.Start(m_edges, event->globalPosition());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton)
            m_frame.Follow(event->globalPosition());
    }
    // A release with any button ends the drag.
    void mouseReleaseEvent(QMouseEvent*) override { m_frame.End(); }

private:
    WindowFrame& m_frame;
    const Qt::Edges m_edges;
};

// In an 800x600 window the top edge is (12, 0, 776x5), the right edge (795, 12, 5x576) and the
// top-left corner (0, 0, 12x12); edges stop short of the corners.
QRect GripRect(Qt::Edges edges, QSize window) {
    const int w = window.width();
    const int h = window.height();
    const bool alongSide = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool alongEnd = edges & (Qt::TopEdge | Qt::BottomEdge);
    // A corner is a square that reaches further along both of its edges.
    const int across = alongSide && alongEnd ? CornerSize : EdgeThickness;
    const int x = edges & Qt::LeftEdge ? 0 : edges & Qt::RightEdge ? w - across : CornerSize;
    const int y = edges & Qt::TopEdge ? 0 : edges & Qt::BottomEdge ? h - across : CornerSize;
    return {x, y, alongSide ? across : w - 2 * CornerSize, alongEnd ? across : h - 2 * CornerSize};
}

} // namespace

WindowFrame::WindowFrame(QWidget& window, int titleHeight, QSize minimum)
    : QObject(&window), m_window(window), m_titleHeight(titleHeight), m_minimum(minimum) {
    for (const Qt::Edges edges :
         {Qt::Edges(Qt::TopEdge), Qt::Edges(Qt::BottomEdge), Qt::Edges(Qt::LeftEdge),
          Qt::Edges(Qt::RightEdge), Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
          Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge}) {
        auto* grip = new EdgeGrip(window, *this, edges);
        grip->setObjectName(QStringLiteral("edge-grip"));
        m_grips.append(grip);
    }
}

void WindowFrame::PlaceGrips(bool resizable) {
    for (QWidget* grip : m_grips) {
        grip->setGeometry(GripRect(static_cast<EdgeGrip*>(grip)->Edges(), m_window.size()));
        grip->setVisible(resizable);
        // Raised so that the grips stay above controls that reach the window's edges.
        grip->raise();
    }
}

void WindowFrame::Start(Qt::Edges edges, QPointF globalPos) {
    // Where windows cannot place themselves, only the compositor can move them, and it takes the
    // press at once.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        m_window.windowHandle()) {
        // No edges means a move.
        if (edges)
            m_window.windowHandle()->startSystemResize(edges);
        else
            m_window.windowHandle()->startSystemMove();
        // No drag state is set, so Follow returns false and leaves the compositor alone.
        return;
    }
    m_dragging = true;
    m_edges = edges;
    m_startPos = globalPos;
    m_startGeometry = m_window.geometry();
}

bool WindowFrame::Follow(QPointF globalPos) {
    if (!m_dragging)
        return false;
    // Travel is measured from the press, not from the last move, so rounding does not add up.
    const QPoint travel = (globalPos - m_startPos).toPoint();
    // The screen under the pointer, so a window dragged to another screen is kept on that one.
    const QRect screen = ScreenArea(globalPos);
    if (m_edges)
        m_window.setGeometry(
            WindowGeometry::Resized(m_startGeometry, m_edges, travel, m_minimum, screen));
    else
        m_window.move(
            WindowGeometry::Moved(m_startGeometry, travel, screen, m_titleHeight).topLeft());
    return true;
}

void WindowFrame::End() {
    m_dragging = false;
}

QRect WindowFrame::ScreenArea(QPointF globalPos) const {
    const QScreen* screen = QGuiApplication::screenAt(globalPos.toPoint());
    // Falls back to the window's screen when the pointer is on no screen.
    if (!screen)
        screen = m_window.screen();
    return screen->availableGeometry();
}
