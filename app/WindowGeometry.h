#pragma once

#include <QList>
#include <QRect>

// Where the frameless main window goes when the user drags it by its skin or by an edge, and
// where a kept place puts it at start: always with its title band on a screen, where the
// window can be taken again.
namespace WindowGeometry {

// How much of the title band stays on a screen at least, beside the band's full height.
constexpr int ReachableTitleWidth = 120;

// The window dragged from `start` by `travel`, kept reachable on `screen`.
QRect Moved(const QRect& start, QPoint travel, const QRect& screen, int titleHeight);
// The window resized from `start` by dragging its `edges` by `travel`: the other edges stay, the
// size stays at least `minimum`, and a dragged top edge stays on `screen`.
QRect Resized(const QRect& start, Qt::Edges edges, QPoint travel, QSize minimum,
              const QRect& screen);
// A kept window rectangle as it can be shown on the screens there are now: unchanged where its
// title band lies on one of them, else moved onto the first, and at most as large as the screen
// it ends on; null when there is no screen or nothing kept.
QRect OnScreens(const QRect& kept, const QList<QRect>& screens, QSize minimum, int titleHeight);

} // namespace WindowGeometry
