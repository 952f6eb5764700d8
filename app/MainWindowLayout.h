#pragma once

#include "skin/WindowGrowth.h"

#include <QList>
#include <QRect>
#include <QSize>

// Where the main window's controls stand in each layout, as numbers only. The windowed layout and
// the enlarged map are given for a client size: at the smallest, 1022 x 682, every control stands
// where the skin was drawn for it; a larger window grows them by WindowGrowth.
namespace MainWindowLayout {

constexpr int Windowed = 1;
constexpr int FullScreen = 2;
constexpr int MapEnlarged = 8;

constexpr int MapHidden = 0;
constexpr int MapInPane = 4;

// The windowed window's default and smallest client size.
constexpr QSize WindowedSize = WindowGrowth::Smallest;

struct Placement {
    int controlId;
    QRect rect;
};

// The controls of the windowed layout; the map buttons depend on whether the map pane is open.
QList<Placement> WindowedPlacements(int mapViewState, QSize client);
// The room the video may take, and the video fitted into it at 16:9 and centred.
QRect WindowedVideoArea(QSize client);
QRect WindowedVideoRect(QSize client);
// Where the position slider is made: the skin is set up before the first layout, which moves the
// slider to its windowed place at once.
QRect PositionSliderCreatedRect();
// The list (its scroll bar stands beside it) with the map pane open or closed.
QRect ListRect(int mapViewState, QSize client);
// The map view as the pane's button opens it, and where it is put away without a connection.
QRect MapPaneRect(QSize client);
QRect MapCollapsedRect();
QRect EnlargedMapRect(QSize client);
// Over the enlarged map's bottom-left corner, on a panel of their own: the video small, and under
// it play/pause, the position slider and the two times.
QRect EnlargedMapPanelRect(QSize client);
QRect EnlargedMapVideoRect(QSize client);
QList<Placement> EnlargedMapPlaybackPlacements(QSize client);
// The map buttons below the list (pane closed) or above the pane; 1018 on the enlarged map.
QRect MapEnlargeButtonRect(int mapViewState, QSize client);
QRect MapPaneButtonRect(int mapViewState, QSize client);
QRect MapReturnButtonRect(QSize client);
// Beside the minimise button; on the enlarged map beside the way back, which takes its place.
QRect MaximizeButtonRect(int layout, QSize client);
// Where the map pane's header strip is drawn over the background, and its size.
constexpr QSize MapHeaderSize{324, 28};
QPoint MapHeaderPosition(int mapViewState, QSize client);
// The speed digits, beside the map buttons.
QPoint SpeedPosition(int mapViewState, QSize client);
QRect GSensorGraphRect(QSize client);
// The count of driving events, over the list.
QRect EventStatusRect(QSize client);
// The title band: a double click there maximises the window or restores it.
QRect TitleBand(QSize client);

// Full screen: the video fitted at 16:9 into the client area and centred.
QRect FullScreenVideoRect(QSize client);
// The playback controls that stay in the full-screen window as a bottom bar (and the mode's own
// button at the top right) until the pointer first changes zone.
QList<Placement> FullScreenPlacements(QSize client);
// The controls the full-screen layout hides.
QList<int> FullScreenHiddenControls();
// The controls that every pointer movement shows again in the windowed layout, and that the
// pointer zones of full-screen mode hide.
QList<int> PointerControls();

} // namespace MainWindowLayout
