/*
 * Checks the decoder alert dialog in each UI language. Its texts must come from the string table,
 * and its two labels and two buttons must reach a contrast of at least 4.5 and show their whole
 * text. They must also lie inside the dialog without overlapping, and OK and Cancel must set the
 * matching result. Each language test switches back to English at its end, so later tests start
 * from it.
 */
#include "app/DecoderAlertDialog.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "skin/DarkLook.h"
#include "skin/SkinLabel.h"
#include "tests/support/FindControl.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The dialog is shown under the program's dark look, set once for the whole program.
class DecoderDialog : public ::testing::Test {
protected:
    // The look is applied to the whole application, so once per suite is enough.
    static void SetUpTestSuite() { ApplyDarkLook(*qApp, {}); }
};

double Luminance(const QColor& colour) {
    // Turns a gamma-encoded channel in 0..1 into linear light. For example, 0.5 gives (0.555 /
    // 1.055)^2.4 ≈ 0.214.
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so white gives 1 and black gives 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// As the web's accessibility guidelines measure it: 4.5 is their least for normal text.
double Contrast(const QColor& a, const QColor& b) {
    const double first = Luminance(a), second = Luminance(b);
    // Ordering the two makes the ratio at least 1. The added 0.05 keeps black from dividing by
    // zero: white on black gives 1.05 / 0.05 = 21.
    const auto [dark, light] = std::minmax(first, second);
    return (light + 0.05) / (dark + 0.05);
}

TEST_F(DecoderDialog, ShowsTheRecommendationInTheUiLanguage) {
    // A new dialog is built after each switch, so it loads its strings in that language.
    for (quint16 language : {1033, 1049}) {
        SetUILanguage(language);
        DecoderAlertDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), LoadLangString(StringId::InstallDecoder));
        EXPECT_EQ(FindControl<QLabel>(&dialog, DecoderAlertDialog::MessageId)->text(),
                  LoadLangString(StringId::DecoderRecommendation));
        EXPECT_EQ(FindControl<QLabel>(&dialog, DecoderAlertDialog::CautionId)->text(),
                  LoadLangString(StringId::ExternalProgramCaution));
        auto* ok = FindControl<QPushButton>(&dialog, DecoderAlertDialog::OkId);
        EXPECT_EQ(ok->text(), LoadLangString(StringId::DecoderSiteShortcut));
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(FindControl<QPushButton>(&dialog, DecoderAlertDialog::CancelId)->text(),
                  LoadLangString(StringId::Cancel));
    }
    // English is set again so that the recommendation checked for the bracketed address is the
    // English one.
    SetUILanguage(StringTable::English);
    EXPECT_TRUE(LoadLangString(StringId::DecoderRecommendation)
                    .endsWith(QString("(%1)").arg(DecoderAlertDialog::DownloadAddress)));
}

TEST_F(DecoderDialog, EveryTextIsReadableAndWholeInEveryLanguage) {
    for (const quint16 language :
         {StringTable::English, StringTable::Japanese, StringTable::Korean, StringTable::Russian}) {
        SetUILanguage(language);
        DecoderAlertDialog dialog;
        // Polished so that the palette and fonts read below are the styled ones.
        dialog.ensurePolished();
        // When KARVENNA_SCREENSHOTS names a folder, each language's dialog is saved there as a
        // PNG.
        if (const QString screenshots = qEnvironmentVariable("KARVENNA_SCREENSHOTS");
            !screenshots.isEmpty() && QDir().mkpath(screenshots))
            dialog.grab().save(QStringLiteral("%1/decoder-%2.png").arg(screenshots).arg(language));
        const QColor ground = dialog.palette().color(QPalette::Window);
        QList<QRect> taken;
        for (const int id : {DecoderAlertDialog::MessageId, DecoderAlertDialog::CautionId}) {
            const auto* text = FindControl<SkinLabel>(&dialog, id);
            const std::string name =
                QStringLiteral("%1 text %2").arg(language).arg(id).toStdString();
            EXPECT_GE(Contrast(text->textColour, ground), 4.5) << name;
            // The word-wrapped text's box within the label's contents rectangle. If the box spills
            // past that rectangle, the text would be cut.
            const QRect drawn =
                QFontMetrics(text->font())
                    .boundingRect(text->contentsRect(), Qt::TextWordWrap, text->text());
            EXPECT_TRUE(text->contentsRect().contains(drawn)) << name << " is cut";
            taken << text->geometry();
        }
        for (const int id : {DecoderAlertDialog::OkId, DecoderAlertDialog::CancelId}) {
            const auto* button = FindControl<QPushButton>(&dialog, id);
            const std::string name =
                QStringLiteral("%1 button \"%2\"").arg(language).arg(button->text()).toStdString();
            // A button narrower than its size hint would clip its caption.
            EXPECT_GE(button->width(), button->sizeHint().width()) << name << " is cut";
            EXPECT_GE(Contrast(button->palette().color(QPalette::ButtonText),
                               button->palette().color(QPalette::Button)),
                      4.5)
                << name;
            taken << button->geometry();
        }
        // Each control must lie inside the dialog, and each pair i < j is checked once for
        // overlap.
        for (qsizetype i = 0; i < taken.size(); ++i) {
            EXPECT_TRUE(dialog.rect().contains(taken[i])) << language << " control " << i;
            for (qsizetype j = i + 1; j < taken.size(); ++j)
                EXPECT_FALSE(taken[i].intersects(taken[j])) << language << " " << i << "/" << j;
        }
    }
    SetUILanguage(StringTable::English);
}

TEST_F(DecoderDialog, OkAcceptsAndCancelRejects) {
    DecoderAlertDialog dialog;
    // One dialog takes both clicks, so the second result shows that OK overwrites Cancel's.
    FindControl<QPushButton>(&dialog, DecoderAlertDialog::CancelId)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    FindControl<QPushButton>(&dialog, DecoderAlertDialog::OkId)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
