/*
 * Declares the skin generator's glyph painters. Each free function draws one symbol into a box in
 * a single ink colour, grouped by where the skin uses it. GlyphLetter<L> forwards to
 * GlyphLetterPath with its character, so a letter glyph has the same (painter, box, ink) signature
 * as the rest and can be stored or passed like them. GlyphCanvas is the scoped helper a glyph
 * draws through. Its constructor prepares the painter for the box's 24 x 24 grid with a round pen
 * of the ink, its drawing calls use that pen and ink, and its destructor restores the painter when
 * the canvas leaves scope.
 */
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// The buttons' symbols. Each draws into a square box in one colour, on a 24 x 24 design grid.

// Playback
void GlyphPlay(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphPause(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphPrevious(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphNext(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphStepBack(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphStepForward(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphSpeaker(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphSpeakerMuted(QPainter& p, const QRectF& box, const QColor& ink);

// Window and tools
void GlyphGear(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphMinimize(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphMaximize(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphRestore(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphClose(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphRotate(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphCamera(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphExpand(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphCollapse(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphFolder(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphCalendar(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphDownload(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphTrash(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphCheckAll(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphFileList(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphIncidentPack(QPainter& p, const QRectF& box, const QColor& ink);
// The character is a template argument, so each letter is a distinct function with the common
// glyph signature.
template <char L> void GlyphLetter(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphLetterPath(QPainter& p, const QRectF& box, const QColor& ink, char letter);

// Map
void GlyphMapPin(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphMapEnlarge(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphMapPaneOpen(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphMapPaneClose(QPainter& p, const QRectF& box, const QColor& ink);

// Settings
void GlyphFloppy(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphClock(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphVideo(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphMicrophone(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphRecord(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphDashcam(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphInfo(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphChevronUp(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphChevronDown(QPainter& p, const QRectF& box, const QColor& ink);

// Marks of the background
void GlyphGauge(QPainter& p, const QRectF& box, const QColor& ink);
void GlyphSun(QPainter& p, const QRectF& box, const QColor& ink);

// Only forwards. The shape of the letter is decided by GlyphLetterPath.
template <char L> void GlyphLetter(QPainter& p, const QRectF& box, const QColor& ink) {
    GlyphLetterPath(p, box, ink, L);
}

// Sets up a painter on the 24 x 24 grid of a box, with a round pen of the ink; restores it after.
class GlyphCanvas {
public:
    // penWidth is 2.2 unless the glyph asks for another width.
    GlyphCanvas(QPainter& p, const QRectF& box, const QColor& ink, qreal penWidth = 2.2);
    // The restore undoes the painter state the constructor set up, so the canvas must end before
    // the painter's owner relies on its own transform or pen again.
    ~GlyphCanvas() { m_p.restore(); }
    void Stroke(const QPainterPath& path);
    void Fill(const QPainterPath& path);
    // Filled and outlined, so that sharp shapes get rounded corners.
    void Solid(const QPainterPath& path);
    // Coordinates are on the 24 x 24 grid, not in the box's pixels.
    void Line(qreal x1, qreal y1, qreal x2, qreal y2);
    // Joins the points in the given order as one open stroke on the grid.
    void Polyline(std::initializer_list<QPointF> points);

private:
    // Held by reference, so the painter must outlive the canvas.
    QPainter& m_p;
    // Kept so that Stroke, Fill, Solid, Line and Polyline all draw in the one colour the glyph was
    // given.
    QColor m_ink;
    qreal m_penWidth;
};
