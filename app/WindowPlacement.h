#pragma once

#include <QRect>

class QWidget;

// The main window's size, place and maximised state, kept in the program's settings for the next
// start.
namespace WindowPlacement {

// The settings group they are kept under.
constexpr const char* Group = "window";

// Gives the hidden window the place it was left at, on a screen that still exists; a first start
// leaves it as it is.
void Restore(QWidget& window, QSize minimum, int titleHeight);
// `geometry` is the window's place when not maximised.
void Keep(const QRect& geometry, bool maximized);

} // namespace WindowPlacement
