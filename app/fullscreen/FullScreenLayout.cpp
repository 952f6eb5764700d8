/*
 * Computes the full-screen mode's geometry from fixed sizes and offsets: the pointer's zone, the
 * rectangles of the bars and the file-list panel, and the control bar's placements.
 */
#include "app/fullscreen/FullScreenLayout.h"

#include "app/ControlIds.h"

namespace FullScreenLayout {

int PointerZone(int y, int clientHeight) {
    const bool inTopBand = y >= 0 && y < TitleBarHeight;
    const bool inBottomBand = y >= clientHeight - ControlBarHeight && y < clientHeight;
    return inTopBand || inBottomBand ? BandZone : ElsewhereZone;
}

QRect ControlBarRect(const QRect& window) {
    // QRect's bottom is inclusive, hence the +1: a window at y 0 with height 1080 has bottom 1079,
    // so the bar starts at 1080 minus ControlBarHeight.
    return {window.left(), window.bottom() + 1 - ControlBarHeight, window.width(),
            ControlBarHeight};
}

QRect TitleBarRect(const QRect& window) {
    return {window.left(), window.top(), window.width(), TitleBarHeight};
}

QRect FileListPanelRect(const QRect& controlBar) {
    return {QPoint(controlBar.right() + 1 - 326, controlBar.bottom() + 1 - 631), FileListPanelSize};
}

QList<MainWindowLayout::Placement> ControlBarPlacements(QSize client) {
    using namespace ControlBarId;
    const int w = client.width();
    const int h = client.height();
    // Most controls keep fixed offsets from the right edge, and only the position slider
    // stretches: at width 1920 it is 1321 pixels wide, starting at x 20.
    return {
        {Settings, {w - 93, h - 36, 36, 28}},   {FileListToggle, {w - 57, h - 36, 37, 28}},
        {Rewind, {w - 550, h - 36, 36, 28}},    {Forward, {w - 514, h - 36, 37, 28}},
        {PlayPause, {w - 465, h - 36, 37, 28}}, {Previous, {w - 416, h - 36, 36, 28}},
        {Next, {w - 380, h - 36, 37, 28}},      {Mute, {w - 319, h - 32, 22, 16}},
        {Position, {20, h - 39, w - 599, 20}},  {Volume, {w - 291, h - 31, 181, 15}},
        {ElapsedTime, {20, h - 19, 50, 13}},    {TotalTime, {w - 628, h - 19, 50, 13}},
        {Rate, {w - 578, h - 19, 28, 13}},
    };
}

QRect TitleBarButtonRect(int titleBarWidth) {
    return {titleBarWidth - 56, 7, 37, 28};
}

} // namespace FullScreenLayout
