/*
 * Computes window rectangles without touching widgets. Moved keeps the title band reachable on the
 * given screen, Resized keeps the minimum size, and OnScreens fits a saved rectangle onto the
 * screens that are present. Reachable holds the rule they share: at least ReachableTitleWidth of
 * the title stays across the screen, and the band lies between the screen's top and bottom.
 */
#include "app/WindowGeometry.h"

#include <algorithm>

namespace WindowGeometry {

namespace {

// The window's top-left corner moved so that its title band can be reached on `screen`.
QPoint Reachable(const QRect& window, const QRect& screen, int titleHeight) {
    // x may go left until only ReachableTitleWidth of the window is on the screen, and right until
    // ReachableTitleWidth is left inside it.
    const int x = std::clamp(window.left(), screen.left() + ReachableTitleWidth - window.width(),
                             screen.right() + 1 - ReachableTitleWidth);
    const int y = std::clamp(window.top(), screen.top(), screen.bottom() + 1 - titleHeight);
    return {x, y};
}

} // namespace

QRect Moved(const QRect& start, QPoint travel, const QRect& screen, int titleHeight) {
    const QRect moved = start.translated(travel);
    return QRect(Reachable(moved, screen, titleHeight), start.size());
}

QRect Resized(const QRect& start, Qt::Edges edges, QPoint travel, QSize minimum,
              const QRect& screen) {
    QRect r = start;
    if (edges & Qt::LeftEdge)
        r.setLeft(std::min(start.left() + travel.x(), start.right() + 1 - minimum.width()));
    if (edges & Qt::RightEdge)
        r.setRight(std::max(start.right() + travel.x(), start.left() + minimum.width() - 1));
    if (edges & Qt::TopEdge)
        r.setTop(std::clamp(start.top() + travel.y(), std::min(screen.top(), start.top()),
                            start.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge)
        r.setBottom(std::max(start.bottom() + travel.y(), start.top() + minimum.height() - 1));
    return r;
}

QRect OnScreens(const QRect& kept, const QList<QRect>& screens, QSize minimum, int titleHeight) {
    // No screens or no valid saved rectangle gives an empty rectangle.
    if (screens.isEmpty() || !kept.isValid())
        return {};
    const QRect band(kept.topLeft(), QSize(kept.width(), titleHeight));
    // The first screen holding the whole band top to bottom and at least ReachableTitleWidth of it
    // across.
    const auto shown = std::find_if(screens.cbegin(), screens.cend(), [&](const QRect& screen) {
        return band.top() >= screen.top() && band.bottom() <= screen.bottom() &&
               screen.intersected(band).width() >= ReachableTitleWidth;
    });
    const QRect screen = shown != screens.cend() ? *shown : screens.first();
    // A window larger than the screen that is left would hide its own edges.
    const QSize size = kept.size().boundedTo(screen.size()).expandedTo(minimum);
    QRect placed(kept.topLeft(), size);
    // Shown on no screen: moved to the first screen's top-left corner.
    if (shown == screens.cend())
        placed.moveTopLeft(screen.topLeft());
    return QRect(Reachable(placed, screen, titleHeight), size);
}

} // namespace WindowGeometry
