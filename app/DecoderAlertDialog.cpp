#include "app/DecoderAlertDialog.h"

#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/SkinLabel.h"

#include <QPushButton>
#include <algorithm>

namespace {

// The dialog's places are given in dialog units of its 8-point font.
QRect FromDialogUnits(int x, int y, int width, int height) {
    auto across = [](int units) { return units * 6 / 4; };
    auto down = [](int units) { return units * 13 / 8; };
    return {across(x), down(y), across(width), down(height)};
}

// The designed places, made for English; longer texts push what follows down and out.
const QRect DialogRect = FromDialogUnits(0, 0, 311, 97);
const QRect MessageRect = FromDialogUnits(7, 7, 297, 36);
const QRect CautionRect = FromDialogUnits(7, 53, 297, 21);
const QRect OkRect = FromDialogUnits(57, 76, 137, 14);
const QRect CancelRect = FromDialogUnits(204, 76, 50, 14);

SkinLabel* AddText(QWidget* dialog, int id, int stringId, const QColor& colour) {
    auto* text = new SkinLabel(dialog, id, {}, LoadLangString(stringId));
    text->SetFontHeight(15);
    text->textColour = colour;
    text->setWordWrap(true);
    return text;
}

QPushButton* AddButton(QWidget* dialog, int id, int stringId) {
    auto* button = new QPushButton(LoadLangString(stringId), dialog);
    button->setObjectName(QString::number(id));
    return button;
}

// Places `text` at `top`, as tall as its lines; returns where the next control may start.
int PlaceText(SkinLabel* text, int top, int height) {
    const int needed =
        QFontMetrics(text->font())
            .boundingRect(QRect(0, 0, MessageRect.width(), 1000), Qt::TextWordWrap, text->text())
            .height();
    text->setGeometry(MessageRect.x(), top, MessageRect.width(), std::max(height, needed));
    return text->geometry().bottom() + 1;
}

} // namespace

DecoderAlertDialog::DecoderAlertDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadLangString(StringId::InstallDecoder));
    // The look's own text colour, which it makes readable on its ground (the dark one too).
    SkinLabel* message = AddText(this, MessageId, StringId::DecoderRecommendation,
                                 palette().color(QPalette::WindowText));
    SkinLabel* caution =
        AddText(this, CautionId, StringId::ExternalProgramCaution, QColor(255, 128, 0));
    QPushButton* ok = AddButton(this, OkId, StringId::DecoderSiteShortcut);
    QPushButton* cancel = AddButton(this, CancelId, StringId::Cancel);

    const int gap = CautionRect.top() - MessageRect.bottom() - 1;
    const int belowMessage = PlaceText(message, MessageRect.top(), MessageRect.height());
    const int belowCaution = PlaceText(caution, belowMessage + gap, CautionRect.height());
    // Each button as wide as its words need; the two stay centred together under the texts.
    const int buttonsTop = belowCaution + OkRect.top() - CautionRect.bottom() - 1;
    const int okWidth = std::max(OkRect.width(), ok->sizeHint().width());
    const int cancelWidth = std::max(CancelRect.width(), cancel->sizeHint().width());
    const int buttonHeight = std::max(OkRect.height(), ok->sizeHint().height());
    const int buttonGap = CancelRect.left() - OkRect.right() - 1;
    const int rowWidth = okWidth + buttonGap + cancelWidth;
    const int width = std::max(DialogRect.width(), rowWidth + 2 * MessageRect.x());
    const int left = (width - rowWidth) / 2;
    ok->setGeometry(left, buttonsTop, okWidth, buttonHeight);
    cancel->setGeometry(left + okWidth + buttonGap, buttonsTop, cancelWidth, buttonHeight);
    setFixedSize(width, buttonsTop + buttonHeight + DialogRect.bottom() - OkRect.bottom());

    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
