/*
 * Paints the main window background for a given size: a vertical gradient, then the title, tool
 * wells, video frame, transport, G-sensor and controls panels and the recordings list, and last a
 * one-pixel outline. Each piece starts from a smallest-window Area rectangle and is placed through
 * one WindowGrowth built from the size. A helper either asks that WindowGrowth for a moved or
 * resized rectangle, or translates the painter by its Dx and Dy. Helpers that translate save and
 * restore the painter, so the next helper starts untranslated.
 */
#include "skin/WindowGrowth.h"
#include "tools/skingen/Glyphs.h"
#include "tools/skingen/Pictures.h"
#include "tools/skingen/SkinPaint.h"

// The areas of the windowed main window at its smallest, around the places where its controls
// stand; a larger window grows them as it grows its controls.
namespace Area {
constexpr QRect Title{0, 0, 1022, 47};
constexpr QRect IncidentTools{459, 50, 110, 28};
constexpr QRect VideoTools{571, 50, 114, 28};
constexpr QRect ListTools{867, 50, 147, 28};
constexpr QRect Video{3, 78, 688, 387};
constexpr QRect Transport{2, 467, 690, 45};
constexpr QRect GSensor{2, 515, 424, 161};
constexpr QRect Controls{430, 515, 262, 161};
constexpr QRect Graph{41, 531, 370, 114};
constexpr QRect ListHeader{695, 107, 307, 19};
constexpr QRect List{694, 125, 327, 510};
constexpr QPoint MapHeader{695, 635};
} // namespace Area

static void DrawTitle(QPainter& p, const WindowGrowth& grow) {
    DrawTitleStrip(p, grow.Wider(Area::Title));
    DrawLogo(p, QPointF(14, 24));
}

static void DrawToolGroups(QPainter& p, const WindowGrowth& grow) {
    for (const QRect& group : {Area::IncidentTools, Area::VideoTools, Area::ListTools})
        DrawWell(p, grow.AtRight(group), 6, Shade::Ground.darker(115));
}

static void DrawVideoFrame(QPainter& p, const WindowGrowth& grow) {
    const QRect video = grow.Stretched(Area::Video);
    // The well is one pixel larger than the video on every side, so once fillRect paints the video
    // black only the well's edge ring stays visible.
    DrawWell(p, QRectF(video).adjusted(-1, -1, 1, 1), 2, Qt::black);
    p.fillRect(video, Qt::black);
}

static void DrawGSensor(QPainter& p, const WindowGrowth& grow) {
    DrawPanel(p, grow.WiderAtBottom(Area::GSensor), 6);
    p.save();
    // Everything of the panel but its width stands where it does in the smallest window.
    p.translate(0, grow.Dy());
    DrawLabel(p, QPointF(16, 527), QStringLiteral("G-SENSOR"), 9);
    const QRect graph = grow.Wider(Area::Graph);
    p.fillRect(graph.adjusted(-1, -1, 1, 1), Shade::Void);
    // PaintGraph draws from 0,0 in its own coordinates, so the painter moves to the graph's corner
    // and moves back before the axis labels, which use window coordinates again.
    p.translate(graph.topLeft());
    PaintGraph(p, graph.size(), 0);
    p.translate(-graph.topLeft());
    const char* axes[] = {"X", "Y", "Z"};
    // Labels step 38 down from 23 below the graph top: X at top+23, Y at top+61 and Z at top+99,
    // all inside the graph's 114-pixel height.
    for (int axis = 0; axis < 3; ++axis)
        DrawLabel(p, QPointF(24, graph.top() + 19 + axis * 38 + 4), QString::fromLatin1(axes[axis]),
                  10);
    p.restore();
}

static void DrawControls(QPainter& p, const WindowGrowth& grow) {
    p.save();
    // Both offsets move the whole panel without resizing it, so every coordinate below is the
    // smallest-window one.
    p.translate(grow.Dx(), grow.Dy());
    DrawPanel(p, Area::Controls, 6);
    const int left = 477;
    DrawLabel(p, QPointF(left, 539), QStringLiteral("SPEED"), 9);
    DrawLabel(p, QPointF(left, 577), QStringLiteral("VOLUME"), 9);
    DrawLabel(p, QPointF(left, 615), QStringLiteral("BRIGHTNESS"), 9);
    // The mute button stands at the volume; speed and brightness get their marks.
    GlyphGauge(p, QRectF(454, 543, 16, 16), Shade::Muted);
    GlyphSun(p, QRectF(454, 619, 16, 16), Shade::Muted);
    p.restore();
}

static void DrawLibrary(QPainter& p, const WindowGrowth& grow) {
    p.save();
    p.translate(grow.Dx(), 0);
    DrawTitleStrip(p, Area::ListHeader);
    GlyphFileList(p, QRectF(701, 109, 15, 15), Shade::Muted);
    DrawLabel(p, QPointF(720, 121), QStringLiteral("RECORDINGS"), 9);
    p.restore();
    DrawWell(p, grow.TallerAtRight(Area::List), 2, Shade::Well);
    p.save();
    p.translate(grow.AtBottomRight(Area::MapHeader));
    PaintMapHeader(p, QSize(324, 28), 0);
    p.restore();
}

void PaintMainBackground(QPainter& p, const QSize& size, int) {
    const WindowGrowth grow(size);
    const QRect whole(QPoint(0, 0), size);
    FillVertical(p, whole, Shade::Ground.lighter(108), Shade::Ground.darker(112));
    DrawTitle(p, grow);
    DrawToolGroups(p, grow);
    DrawVideoFrame(p, grow);
    DrawPanel(p, grow.WiderAtBottom(Area::Transport), 6);
    DrawGSensor(p, grow);
    DrawControls(p, grow);
    DrawLibrary(p, grow);
    // With a one-pixel pen, drawRect covers width+1 by height+1 pixels, so shrinking by one keeps
    // the outline inside the image: at 1022 by 682 it runs from 0,0 to 1021,681.
    p.setPen(Shade::Void);
    p.setBrush(Qt::NoBrush);
    p.drawRect(whole.adjusted(0, 0, -1, -1));
}
