/*
 * Draws the speed read-out as a masked pixmap of three skin digit bitmaps, or three dashes with a
 * no-GPS tooltip, from the text SpeedReadout::SpeedText gives for a reading. DrawSpeed rebuilds
 * the pixmap only when that text changes; Clear empties it, so the next reading always draws.
 */
#include "telemetry/ui/SpeedDigitsView.h"

#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/BitmapIds.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinColours.h"

#include <QBitmap>
#include <QPainter>

using namespace SpeedReadout;

SpeedDigitsView::SpeedDigitsView(QWidget* parent) : QWidget(parent) {
    resize(Digits * DigitWidth, DigitHeight);
}

void SpeedDigitsView::DrawSpeed(const SpeedReading& reading) {
    const QString text = SpeedText(reading);
    // The same text would draw the same pixmap, so it is not built again.
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(reading.kmh ? QString() : LoadLangString(StringId::NoGps));
    m_digits = QPixmap(width(), height());
    // The key colour fills everything the digits and dashes leave, and the mask below turns it
    // transparent.
    m_digits.fill(SkinColour::OverlayKey);
    QPainter painter(&m_digits);
    for (int i = 0; i < Digits; ++i) {
        if (!reading.kmh) {
            // A dash where the digits' middle bar stands, in their colour.
            painter.fillRect(QRect(i * DigitWidth + 3, 6, 4, 2), SkinColour::Signal.lighter(112));
            continue;
        }
        // SpeedText pads to three digits, so each character is a digit 0 to 9, used as an offset
        // from the first digit bitmap's id.
        const int digit = text[i].digitValue();
        painter.drawPixmap(
            i * DigitWidth, 0,
            SkinBitmapKeyed(BitmapId::FirstSpeedDigit + digit, SkinColour::OverlayKey));
    }
    // The painter has to end before the mask is set on the pixmap it paints on.
    painter.end();
    m_digits.setMask(m_digits.createMaskFromColor(SkinColour::OverlayKey, Qt::MaskInColor));
    update();
}

void SpeedDigitsView::Clear() {
    // An empty text never equals SpeedText's result, so the next DrawSpeed redraws.
    m_text.clear();
    setToolTip({});
    m_digits = QPixmap();
    update();
}

void SpeedDigitsView::paintEvent(QPaintEvent*) {
    if (m_digits.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_digits);
}
