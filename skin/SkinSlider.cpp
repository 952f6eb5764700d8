/*
 * A horizontal slider drawn from skin bitmaps: a channel picture, a fill clipped to the thumb, an
 * optional bracket over a span of values, and a thumb whose picture shows dragging, focus or rest.
 * The mouse, the wheel and the keys all set the value through QAbstractSlider's setValue. Each one
 * then posts a queued hScroll signal carrying the control id, a SliderCode and the value at the
 * moment of posting. SetImages must run before the slider is shown, since the thumb geometry, its
 * travel and its vertical place all come from the normal thumb picture.
 */
#include "skin/SkinSlider.h"

#include "skin/SkinBitmaps.h"
#include "skin/SkinColours.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

// The filled part reaches this far under the thumb, so that no gap shows at its left edge.
static constexpr int FillUnderThumb = 5;
// One wheel notch.
static constexpr int WheelNotch = 120;

// Draws a channel picture across `target`, its rounded ends as drawn and only its middle
// stretched, so that a slider wider than its picture keeps round ends.
static void DrawAcross(QPainter& painter, const QRect& target, const QPixmap& picture) {
    // Each end piece is a square as tall as the picture. A 40x10 picture drawn 100 wide keeps its
    // left and right 10-pixel squares and stretches its 20-pixel middle to 80.
    const int end = picture.height();
    const int middle = picture.width() - 2 * end;
    // The picture is drawn whole, and so scaled, when nothing needs stretching, when it has no
    // middle left over, or when the target has no room for both ends.
    if (target.width() == picture.width() || middle <= 0 || target.width() <= 2 * end) {
        painter.drawPixmap(target, picture);
        return;
    }
    const int top = target.top();
    const int h = target.height();
    painter.drawPixmap(QRect(target.left(), top, end, h), picture, QRect(0, 0, end, end));
    painter.drawPixmap(QRect(target.left() + end, top, target.width() - 2 * end, h), picture,
                       QRect(end, 0, middle, end));
    // right() is one less than left() + width(), so the +1 makes the right end touch the target's
    // last column.
    painter.drawPixmap(QRect(target.right() + 1 - end, top, end, h), picture,
                       QRect(end + middle, 0, end, end));
}

SkinSlider::SkinSlider(QWidget* parent, int controlId, const QRect& rect)
    : QAbstractSlider(parent), m_controlId(controlId) {
    // The numeric id doubles as the object name, so the widget can be found by its control id.
    setObjectName(QString::number(controlId));
    setOrientation(Qt::Horizontal);
    setRange(0, 100);
    setSingleStep(1);
    setPageStep(10);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(rect);
}

void SkinSlider::SetImages(int channel, int fill, int thumbNormal, int thumbDragging,
                           int thumbFocused) {
    // All three thumb pictures share the key colour. Painting places each of them in the normal
    // thumb's rectangle, so a dragging or focused picture of another size is scaled to fit.
    m_channel = SkinBitmap(channel);
    m_fill = SkinBitmap(fill);
    m_thumbNormal = SkinBitmapKeyed(thumbNormal, SkinColour::ThumbKey);
    m_thumbDragging = SkinBitmapKeyed(thumbDragging, SkinColour::ThumbKey);
    m_thumbFocused = SkinBitmapKeyed(thumbFocused, SkinColour::ThumbKey);
    // The thumb travels the whole width; ThumbLeftAt and ApplyPointer both subtract the margin on
    // each side.
    m_margin = 0;
    // The thumb is centred vertically; resizeEvent repeats this because it depends on the height.
    m_thumbY = height() / 2 - m_thumbNormal.height() / 2;
    update();
}

void SkinSlider::SetImages(const SliderLooks& looks) {
    SetImages(looks.channel, looks.fill, looks.thumb, looks.thumbDragging, looks.thumbFocused);
}

int SkinSlider::ThumbLeft() const {
    return ThumbLeftAt(value());
}

// The mapping is linear over the free travel. With a width of 110, a 10-pixel thumb and a range of
// 0-100, travel is 100, so value 37 puts the thumb's left edge at 37; truncation rounds towards
// the left.
int SkinSlider::ThumbLeftAt(int position) const {
    const int range = maximum() - minimum();
    if (range == 0)
        return m_margin; // an empty range has no travel: the thumb rests at the left end
    const double travel = width() - 2 * m_margin - m_thumbNormal.width();
    return m_margin + int(std::trunc(travel / range * (position - minimum())));
}

void SkinSlider::SetMarkedSpan(int from, int to) {
    m_markedSpan = {from, to};
    update();
}

void SkinSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int thumbX = ThumbLeft();
    if (!m_channel.isNull())
        DrawAcross(painter, QRect(0, (h - m_channel.height()) / 2, w, h), m_channel);
    // The fill runs up to the thumb's left edge plus FillUnderThumb, so at the minimum it is still
    // 5 pixels wide under the thumb.
    const int fillWidth = thumbX + FillUnderThumb;
    if (!m_fill.isNull() && fillWidth > 0) {
        painter.save();
        painter.setClipRect(QRect(0, 0, fillWidth, h));
        DrawAcross(painter, QRect(0, (h - m_fill.height()) / 2, w, h), m_fill);
        painter.restore();
    }
    // A span is drawn only when it is ordered and overlaps the range at least in part; its ends
    // are clamped into the range before they are placed.
    if (const auto [from, to] = m_markedSpan; from <= to && to >= minimum() && from <= maximum()) {
        // A bracket over the channel, light so that it reads over the fill as well.
        const int middle = m_thumbNormal.width() / 2;
        // The bracket spans from thumb centre to thumb centre, so it lines up with where the thumb
        // would stand at each end value.
        const int left = ThumbLeftAt(std::max(from, minimum())) + middle;
        const int right = ThumbLeftAt(std::min(to, maximum())) + middle;
        // It sits 9 pixels above the middle, clamped to 0: a 20-pixel-high slider puts the 2-pixel
        // bar at y=1.
        const int top = std::max(h / 2 - 9, 0);
        painter.fillRect(QRect(left, top, std::max(right - left, 1), 2), SkinColour::Text);
        // An end tick is drawn only for an end inside the range, so a span that reaches past the
        // range shows an open bracket on that side.
        if (from >= minimum())
            painter.fillRect(QRect(left, top, 2, 7), SkinColour::Text);
        if (to <= maximum())
            painter.fillRect(QRect(right - 1, top, 2, 7), SkinColour::Text);
    }
    // Dragging takes priority over focus, and the focused picture is used only while the slider is
    // enabled.
    const QPixmap& thumb = isSliderDown()              ? m_thumbDragging
                           : isEnabled() && hasFocus() ? m_thumbFocused
                                                       : m_thumbNormal;
    if (!thumb.isNull())
        painter.drawPixmap(QRect(thumbX, m_thumbY, m_thumbNormal.width(), m_thumbNormal.height()),
                           thumb);
}

void SkinSlider::resizeEvent(QResizeEvent* event) {
    QAbstractSlider::resizeEvent(event);
    m_thumbY = height() / 2 - m_thumbNormal.height() / 2;
}

bool SkinSlider::ApplyPointer(int x) {
    // The pointer is taken as the thumb's centre, so the offset is measured from where the centre
    // stands at the minimum.
    const int offset = x - m_thumbNormal.width() / 2 - m_margin;
    const int travel = width() - 2 * m_margin - m_thumbNormal.width();
    double position = minimum();
    // With travel 100 over 0-100 and x=50 with a 10-pixel thumb, the offset is 45 and 101/100*45 =
    // 45.45 truncates to 45, the value whose thumb is centred under the pointer. With zero travel
    // the value stays at the minimum.
    if (travel > 0)
        position += std::trunc(double(maximum() + 1 - minimum()) / travel * offset);
    // Past the right end the pointer means the maximum; only a real change counts.
    const int clamped = int(std::clamp(position, double(minimum()), double(maximum())));
    if (clamped == value())
        return false;
    setValue(clamped);
    return true;
}

// The value is captured now rather than when the queued call runs, so each posted code carries the
// position it was posted for, even if later input changes the value first.
void SkinSlider::Post(int code) {
    const int position = value();
    QMetaObject::invokeMethod(
        this, [this, code, position] { emit hScroll(m_controlId, code, position); },
        Qt::QueuedConnection);
}

void SkinSlider::mousePressEvent(QMouseEvent* event) {
    // Other buttons, and a second press while a drag is running, go to the base class and do not
    // restart the drag.
    if (event->button() != Qt::LeftButton || isSliderDown()) {
        QAbstractSlider::mousePressEvent(event);
        return;
    }
    setSliderDown(true);
    // m_moved records whether this drag posted any Dragging code; only then does the release post
    // DragFinished.
    m_moved = false;
    setFocus(Qt::MouseFocusReason);
    if (ApplyPointer(event->position().toPoint().x())) {
        m_moved = true;
        Post(SliderCode::Dragging);
    }
    // repaint rather than update, so the dragging thumb shows before the event returns.
    repaint();
}

void SkinSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) {
        QAbstractSlider::mouseMoveEvent(event);
        return;
    }
    if (ApplyPointer(event->position().toPoint().x())) {
        m_moved = true;
        Post(SliderCode::Dragging);
        repaint();
    }
}

void SkinSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isSliderDown()) {
        QAbstractSlider::mouseReleaseEvent(event);
        return;
    }
    // The slider is released before the last pointer position is applied, so the final repaint
    // shows the normal or focused thumb.
    setSliderDown(false);
    if (ApplyPointer(event->position().toPoint().x())) {
        Post(SliderCode::Dragging);
        m_moved = true;
    }
    if (m_moved) {
        Post(SliderCode::DragFinished);
        m_moved = false;
    }
    repaint();
}

void SkinSlider::wheelEvent(QWheelEvent* event) {
    update();
    // Only vertical wheel turns move the slider; a purely horizontal delta goes to the base class.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QAbstractSlider::wheelEvent(event);
        return;
    }
    // The event is accepted even when the wheel is disabled, so it is not passed to a parent.
    event->accept();
    if (!wheelEnabled)
        return;
    // Partial deltas add up across events: two turns of 60 make one step, and +60 followed by -120
    // leaves -60 with no step.
    m_wheelRemainder += delta;
    while (std::abs(m_wheelRemainder) >= WheelNotch) {
        const bool up = m_wheelRemainder > 0;
        // Each notch taken off brings the remainder towards zero and moves by one singleStep, so a
        // delta of 360 moves three lines and posts three codes.
        m_wheelRemainder -= up ? WheelNotch : -WheelNotch;
        // As on every slider of this desktop, turning the wheel up moves towards the maximum.
        MoveBy(up ? singleStep() : -singleStep(),
               up ? SliderCode::LineRight : SliderCode::LineLeft);
    }
}

void SkinSlider::MoveBy(int step, int code) {
    // The new value is clamped into the range. The code is still posted at either end, even when
    // the value has not changed.
    setValue(std::clamp(value() + step, minimum(), maximum()));
    RedrawNow();
    Post(code);
}

void SkinSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Page Up moves towards the minimum, like Left.
    case Qt::Key_PageUp:
        MoveBy(-pageStep(), SliderCode::PageLeft);
        break;
    case Qt::Key_PageDown:
        MoveBy(pageStep(), SliderCode::PageRight);
        break;
    case Qt::Key_End:
        // End goes straight to the maximum and posts End rather than a line or page code.
        setValue(maximum());
        RedrawNow();
        Post(SliderCode::End);
        break;
    case Qt::Key_Home:
        setValue(minimum());
        RedrawNow();
        Post(SliderCode::Home);
        break;
    // A horizontal slider takes Up and Down as the desktop's trackbars do: Up is a line back,
    // Down a line on.
    case Qt::Key_Left:
    case Qt::Key_Up:
        MoveBy(-singleStep(), SliderCode::LineLeft);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        MoveBy(singleStep(), SliderCode::LineRight);
        break;
    // Other keys skip QAbstractSlider's own key handling, so it cannot move the value without
    // posting a code.
    default:
        QWidget::keyPressEvent(event); // left to the owner, e.g. the main window's Space
    }
}

void SkinSlider::keyReleaseEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Auto-repeat releases are skipped, so holding a key down posts KeyReleased once, when the
        // key is finally let go.
        if (!event->isAutoRepeat())
            Post(SliderCode::KeyReleased);
        break;
    default:
        QWidget::keyReleaseEvent(event);
    }
}

void SkinSlider::focusOutEvent(QFocusEvent* event) {
    QAbstractSlider::focusOutEvent(event);
    // Losing focus ends the down state, so a later release of the button goes to the base class
    // and posts no DragFinished.
    setSliderDown(false);
}
