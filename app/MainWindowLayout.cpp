#include "app/MainWindowLayout.h"

#include "app/ControlIds.h"
#include "telemetry/display/GSensorGraph.h"

#include <algorithm>

namespace MainWindowLayout {

QList<Placement> WindowedPlacements(int mapViewState, QSize client) {
    using namespace ControlId;
    const WindowGrowth grow(client);
    return {
        {Settings, {150, 12, 37, 28}},
        {Maximize, MaximizeButtonRect(Windowed, client)},
        {Minimize, grow.AtRight({937, 12, 36, 28})},
        {Close, grow.AtRight({973, 12, 37, 28})},
        {SpanStart, grow.AtRight({463, 53, 34, 22})},
        {SpanEnd, grow.AtRight({497, 53, 34, 22})},
        {IncidentPack, grow.AtRight({531, 53, 34, 22})},
        {Rotate, grow.AtRight({575, 53, 36, 22})},
        {Capture, grow.AtRight({611, 53, 34, 22})},
        {Extend, grow.AtRight({645, 53, 36, 22})},
        {FolderToggle, grow.AtRight({871, 53, 36, 22})},
        {Calendar, grow.AtRight({907, 53, 36, 22})},
        {Save, grow.AtRight({940, 53, 34, 22})},
        {Delete, grow.AtRight({974, 53, 36, 22})},
        {CheckAll, grow.AtRight({963, 107, 39, 19})},
        {KindAll, grow.AtRight({695, 78, 81, 29})},
        {KindNormal, grow.AtRight({776, 78, 81, 29})},
        {KindEvent, grow.AtRight({857, 78, 81, 29})},
        {KindMotion, grow.AtRight({938, 78, 82, 29})},
        {Rewind, grow.AtBottomRight({450, 475, 36, 28})},
        {Forward, grow.AtBottomRight({486, 475, 37, 28})},
        {PlayPause, grow.AtBottomRight({535, 475, 37, 28})},
        {Previous, grow.AtBottomRight({584, 475, 36, 28})},
        {Next, grow.AtBottomRight({620, 475, 37, 28})},
        {MapEnlarge, MapEnlargeButtonRect(mapViewState, client)},
        {MapClose, MapPaneButtonRect(mapViewState, client)},
        {Mute, grow.AtBottomRight({451, 581, 22, 16})},
        {PositionSlider, grow.WiderAtBottom({30, 474, 391, 20})},
        {SpeedSlider, grow.AtBottomRight({477, 544, 179, 15})},
        {Rate, grow.AtBottomRight({658, 544, 32, 15})},
        {VolumeSlider, grow.AtBottomRight({477, 582, 179, 15})},
        {BrightnessSlider, grow.AtBottomRight({477, 620, 179, 15})},
        {ElapsedTime, grow.AtBottom({40, 494, 50, 13})},
        {TotalTime, grow.AtBottomRight({364, 494, 50, 13})},
        {FileName, grow.AtRight({265, 59, 180, 13})},
    };
}

QRect PositionSliderCreatedRect() {
    return {39, 477, 371, 20};
}

QRect WindowedVideoArea(QSize client) {
    return WindowGrowth(client).Stretched({3, 78, 688, 387});
}

QRect WindowedVideoRect(QSize client) {
    const QRect area = WindowedVideoArea(client);
    const int unit = std::min(area.width() / 16, area.height() / 9);
    const QSize video(16 * unit, 9 * unit);
    const QPoint margin((area.width() - video.width()) / 2, (area.height() - video.height()) / 2);
    return {area.topLeft() + margin, video};
}

QRect ListRect(int mapViewState, QSize client) {
    return WindowGrowth(client).TallerAtRight(
        {695, 126, 308, mapViewState == MapInPane ? 310 : 508});
}

QRect MapPaneRect(QSize client) {
    return WindowGrowth(client).AtBottomRight({695, 466, 324, 197});
}

QRect MapCollapsedRect() {
    return {676, 71, 0, 0};
}

QRect EnlargedMapRect(QSize client) {
    return WindowGrowth(client).Stretched({2, 48, 1017, 615});
}

QRect EnlargedMapPanelRect(QSize client) {
    return WindowGrowth(client).AtBottom({8, 405, 368, 250});
}

QRect EnlargedMapVideoRect(QSize client) {
    return WindowGrowth(client).AtBottom({16, 413, 352, 198});
}

QList<Placement> EnlargedMapPlaybackPlacements(QSize client) {
    using namespace ControlId;
    const WindowGrowth grow(client);
    return {
        {PlayPause, grow.AtBottom({16, 617, 37, 28})},
        {PositionSlider, grow.AtBottom({60, 615, 308, 20})},
        {ElapsedTime, grow.AtBottom({68, 636, 50, 13})},
        {TotalTime, grow.AtBottom({310, 636, 50, 13})},
    };
}

QRect MapEnlargeButtonRect(int mapViewState, QSize client) {
    return WindowGrowth(client).AtBottomRight({937, mapViewState == MapInPane ? 441 : 639, 36, 22});
}

QRect MapPaneButtonRect(int mapViewState, QSize client) {
    return WindowGrowth(client).AtBottomRight({973, mapViewState == MapInPane ? 441 : 639, 37, 22});
}

QRect MapReturnButtonRect(QSize client) {
    return WindowGrowth(client).AtRight({897, 12, 37, 28});
}

QRect MaximizeButtonRect(int layout, QSize client) {
    return WindowGrowth(client).AtRight({layout == MapEnlarged ? 861 : 901, 12, 36, 28});
}

QPoint MapHeaderPosition(int mapViewState, QSize client) {
    return WindowGrowth(client).AtBottomRight(QPoint(695, mapViewState == MapInPane ? 437 : 635));
}

QPoint SpeedPosition(int mapViewState, QSize client) {
    return WindowGrowth(client).AtBottomRight(QPoint(865, mapViewState == MapInPane ? 443 : 641));
}

QRect GSensorGraphRect(QSize client) {
    using namespace GSensorGraph;
    return WindowGrowth(client).WiderAtBottom(QRect(Position, QSize(Width, Height)));
}

QRect EventStatusRect(QSize client) {
    return WindowGrowth(client).AtRight({790, 110, 168, 13});
}

QRect TitleBand(QSize client) {
    return {0, 0, client.width(), 47};
}

QRect FullScreenVideoRect(QSize client) {
    const int w = client.width();
    const int h = client.height();
    const int d = w / 16;
    if (h >= 9 * d)
        return {0, (h - 9 * d) / 2, w, 9 * d};
    const int e = h / 9;
    return {(w - 16 * e) / 2, 0, 16 * e, h};
}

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
    return {
        Minimize,    Maximize,  Close,        Rotate,     Capture,  FolderToggle, Calendar,
        SpanStart,   SpanEnd,   IncidentPack, Save,       Delete,   CheckAll,     KindAll,
        KindNormal,  KindEvent, KindMotion,   MapEnlarge, MapClose, SpeedSlider,  BrightnessSlider,
        ElapsedTime, TotalTime, FileName,     Rate};
}

QList<int> PointerControls() {
    using namespace ControlId;
    return {Minimize, Maximize,       Close,       Settings,     Calendar,         Save,
            Delete,   SpanStart,      SpanEnd,     IncidentPack, Rotate,           Capture,
            Extend,   KindAll,        KindNormal,  KindEvent,    KindMotion,       Rewind,
            Forward,  PlayPause,      Previous,    Next,         MapEnlarge,       MapClose,
            Mute,     PositionSlider, SpeedSlider, VolumeSlider, BrightnessSlider, ElapsedTime,
            TotalTime};
}

} // namespace MainWindowLayout
