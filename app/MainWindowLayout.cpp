/*
 * Gives the main window's controls their place in each layout as plain rectangles in window
 * pixels, keyed by control ID. The windowed and enlarged-map layouts use fixed coordinates in the
 * 1022 x 682 window, and only the map buttons, header, speed digits, list and map pane move with
 * the map view state. The full-screen layout is computed from the client size instead: its bottom
 * bar is anchored to the right and bottom edges, and the video is fitted at 16:9.
 */
#include "app/MainWindowLayout.h"

#include "app/ControlIds.h"

namespace MainWindowLayout {

// Only MapEnlarge and MapClose depend on the state, through the two button functions below, so
// that they follow the map pane up or down.
QList<Placement> WindowedPlacements(int mapViewState) {
    using namespace ControlId;
    return {
        {Settings, {150, 12, 37, 28}},
        {Minimize, {937, 12, 36, 28}},
        {Close, {973, 12, 37, 28}},
        {SpanStart, {463, 53, 34, 22}},
        {SpanEnd, {497, 53, 34, 22}},
        {IncidentPack, {531, 53, 34, 22}},
        {Rotate, {575, 53, 36, 22}},
        {Capture, {611, 53, 34, 22}},
        {Extend, {645, 53, 36, 22}},
        {FolderToggle, {871, 53, 36, 22}},
        {Calendar, {907, 53, 36, 22}},
        {Save, {940, 53, 34, 22}},
        {Delete, {974, 53, 36, 22}},
        {CheckAll, {963, 107, 39, 19}},
        {KindAll, {695, 78, 81, 29}},
        {KindNormal, {776, 78, 81, 29}},
        {KindEvent, {857, 78, 81, 29}},
        {KindMotion, {938, 78, 82, 29}},
        {Rewind, {450, 475, 36, 28}},
        {Forward, {486, 475, 37, 28}},
        {PlayPause, {535, 475, 37, 28}},
        {Previous, {584, 475, 36, 28}},
        {Next, {620, 475, 37, 28}},
        {MapEnlarge, MapEnlargeButtonRect(mapViewState)},
        {MapClose, MapPaneButtonRect(mapViewState)},
        {Mute, {451, 581, 22, 16}},
        {PositionSlider, {30, 474, 391, 20}},
        {SpeedSlider, {477, 544, 179, 15}},
        {Rate, {658, 544, 32, 15}},
        {VolumeSlider, {477, 582, 179, 15}},
        {BrightnessSlider, {477, 620, 179, 15}},
        {ElapsedTime, {40, 494, 50, 13}},
        {TotalTime, {364, 494, 50, 13}},
        {FileName, {265, 59, 180, 13}},
    };
}

// It is not the windowed placement of {30, 474, 391, 20}, so the slider moves once the first
// layout runs.
QRect PositionSliderCreatedRect() {
    return {39, 477, 371, 20};
}

QRect WindowedVideoRect() {
    return {3, 78, 688, 387};
}

QRect WindowedListRect() {
    return {695, 126, 308, 508};
}

QRect EventStatusRect() {
    return {790, 110, 168, 13};
}

// With the pane open the list ends at 436 (126 + 310), just above the header at 437. Closed, it
// ends at 634, above the header at 635.
QRect ListRect(int mapViewState) {
    return {695, 126, 308, mapViewState == MapInPane ? 310 : 508};
}

// It is one pixel narrower and shorter than MapPaneRect at the same corner.
QRect WindowedMapRect(int mapViewState) {
    return mapViewState == MapInPane ? QRect(695, 466, 323, 196) : QRect();
}

QRect MapPaneRect() {
    return {695, 466, 324, 197};
}

// A zero-size rectangle, so the view stays a widget but takes no room.
QRect MapCollapsedRect() {
    return {676, 71, 0, 0};
}

QRect EnlargedMapRect() {
    return {2, 48, 1017, 615};
}

QRect EnlargedMapPanelRect() {
    return {8, 405, 368, 250};
}

QRect EnlargedMapVideoRect() {
    return {16, 413, 352, 198};
}

QList<Placement> EnlargedMapPlaybackPlacements() {
    using namespace ControlId;
    return {
        {PlayPause, {16, 617, 37, 28}},
        {PositionSlider, {60, 615, 308, 20}},
        {ElapsedTime, {68, 636, 50, 13}},
        {TotalTime, {310, 636, 50, 13}},
    };
}

// With MapInPane both map buttons sit at y 441, above the pane; in any other state they sit at
// 639, below the full-height list.
QRect MapEnlargeButtonRect(int mapViewState) {
    return {937, mapViewState == MapInPane ? 441 : 639, 36, 22};
}

QRect MapPaneButtonRect(int mapViewState) {
    return {973, mapViewState == MapInPane ? 441 : 639, 37, 22};
}

QRect MapReturnButtonRect() {
    return {897, 12, 37, 28};
}

QPoint MapHeaderPosition(int mapViewState) {
    return mapViewState == MapInPane ? QPoint(695, 437) : QPoint(695, 635);
}

// Fits by width first, then by height. For example, 1920 x 1200 gives d = 120 and a 1080-high
// strip at {0, 60, 1920, 1080}. For 1920 x 1000, 1080 does not fit, so e = 111 and the result is
// {72, 0, 1776, 1000}.
QRect FullScreenVideoRect(QSize client) {
    const int w = client.width();
    const int h = client.height();
    const int d = w / 16;
    if (h >= 9 * d)
        return {0, (h - 9 * d) / 2, w, 9 * d};
    // In this branch the height is h itself, not 9 * e, so integer rounding can leave it up to 8
    // pixels taller than 16:9.
    const int e = h / 9;
    return {(w - 16 * e) / 2, 0, 16 * e, h};
}

// Everything is offset from the right edge, except the position slider, which starts at x 20 and
// ends at w - 579, 29 pixels before Rewind at w - 550. At 1920 x 1080, PlayPause stands at {1455,
// 1044}.
QList<Placement> FullScreenPlacements(QSize client) {
    using namespace ControlId;
    const int w = client.width();
    const int h = client.height();
    return {
        {Settings, {w - 94, h - 36, 37, 28}},        {Extend, {w - 56, 7, 36, 22}},
        {Rewind, {w - 550, h - 36, 36, 28}},         {Forward, {w - 514, h - 36, 37, 28}},
        {PlayPause, {w - 465, h - 36, 37, 28}},      {Previous, {w - 416, h - 36, 36, 28}},
        {Next, {w - 380, h - 36, 37, 28}},           {Mute, {w - 319, h - 32, 22, 16}},
        {PositionSlider, {20, h - 39, w - 599, 20}}, {VolumeSlider, {w - 291, h - 31, 181, 15}},
    };
}

QList<int> FullScreenHiddenControls() {
    using namespace ControlId;
    return {Minimize,    Close,      Rotate,   Capture,      FolderToggle,
            Calendar,    SpanStart,  SpanEnd,  IncidentPack, Save,
            Delete,      CheckAll,   KindAll,  KindNormal,   KindEvent,
            KindMotion,  MapEnlarge, MapClose, SpeedSlider,  BrightnessSlider,
            ElapsedTime, TotalTime,  FileName, Rate};
}

// Settings, Extend and the playback controls are in this list, so they can come back with the
// pointer. FileName, Rate and CheckAll are not, so nothing here makes them reappear.
QList<int> PointerControls() {
    using namespace ControlId;
    return {Minimize,       Close,       Settings,     Calendar,         Save,        Delete,
            SpanStart,      SpanEnd,     IncidentPack, Rotate,           Capture,     Extend,
            KindAll,        KindNormal,  KindEvent,    KindMotion,       Rewind,      Forward,
            PlayPause,      Previous,    Next,         MapEnlarge,       MapClose,    Mute,
            PositionSlider, SpeedSlider, VolumeSlider, BrightnessSlider, ElapsedTime, TotalTime};
}

// Its y follows the map buttons, 2 pixels below their top: 443 against 441, or 641 against 639.
QPoint SpeedPosition(int mapViewState) {
    return mapViewState == MapInPane ? QPoint(865, 443) : QPoint(865, 641);
}

} // namespace MainWindowLayout
