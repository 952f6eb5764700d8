/*
 * Drives the settings dialog through its controls against a temporary card that holds settings
 * files, and checks what the dialog shows, which messages it raises, what it writes back and
 * whether it stays open. The fixture builds a fresh `MessageBoxes` recorder and then a new
 * `SettingsDialog` on each `Open()`, so the messages a test reads are only those since its last
 * `Open()`. Tests prepare the card's files and their ages first, then open, then act through QTest
 * clicks and keys. A few tests swap in a new `TestCard` per case before opening. The last test
 * builds a dialog with no card root at all.
 */
#include "settings/ui/SettingsDialog.h"

#include "resources/LocalizedStrings.h"
#include "resources/StringTable.h"
#include "settings/ui/SettingsControlIds.h"
#include "settings/ui/SettingsPage.h"
#include "skin/SkinButton.h"
#include "skin/SkinLabel.h"
#include "skin/SkinSlider.h"
#include "tests/settings/DefaultSettings.h"
#include "tests/settings/ui/SettingsUiTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Swaps the value in the default file's brightness line, so `WithBrightness(8)` holds
// `vk_display_brightness=8`; the match needs the exact text `vk_display_brightness=5`, and without
// it the default file comes back unchanged.
QByteArray WithBrightness(int brightness) {
    return QByteArray(DefaultSettingsFile)
        .replace("vk_display_brightness=5",
                 "vk_display_brightness=" + QByteArray::number(brightness));
}

class SettingsDialogTest : public ::testing::Test {
protected:
    // Opens the window on the card, answering its messages with `answer`.
    void Open(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        messages.reset(); // before its successor takes over
        messages = std::make_unique<MessageBoxes>(answer);
        // Assigning the new pointer destroys the previous dialog. The recorder is already in
        // place, so messages raised while the dialog is built and shown reach the new `messages`.
        dialog = std::make_unique<SettingsDialog>(info, card->Root(), nullptr);
        dialog->show();
    }

    // `T` defaults to `QWidget`, so `Find(id)` serves any control; callers name a concrete type
    // only when they need its members.
    template <typename T = QWidget> T* Find(int id) const {
        return FindControl<T>(dialog.get(), id);
    }

    void Click(int id) const { QTest::mouseClick(Find(id), Qt::LeftButton); }

    int Brightness() const { return Find<SkinSlider>(VideoPageId::Brightness)->value(); }

    // Moves the brightness one page up, as a user's Page Up does.
    void ChangeBrightness() const {
        // The slider takes focus first so that the key press reaches it.
        auto* slider = Find<SkinSlider>(VideoPageId::Brightness);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_PageDown);
        // Lets the key's effects settle before the test reads the value.
        QCoreApplication::processEvents();
    }

    // Each fixture starts with an empty card; tests that loop assign a new one per case, which
    // replaces the previous card.
    std::unique_ptr<TestCard> card = std::make_unique<TestCard>();
    CardSettings info;
    std::unique_ptr<MessageBoxes> messages;
    std::unique_ptr<SettingsDialog> dialog;
};

TEST_F(SettingsDialogTest, OpensOnWhatTheCardHolds) {
    const QByteArray dateAndTime = "vk_date=2012/10/16\r\nvk_time=19:31:01\r\n";
    // `changesWaiting` and `pcmAge` have defaults, so most rows leave them out. With `setting.ini`
    // aged 30 seconds, the default age of 60 makes `setting_pcm.ini` the older file; 10 makes it
    // the newer, as in the second row, where brightness 8 comes from `setting_pcm.ini` and changes
    // are waiting.
    const struct {
        const char* card;
        QByteArray settingIni, settingPcmIni; // empty: no such file
        int loadedFiles;
        QStringList openingMessages;
        int brightness;
        bool clockSet;
        bool closeAsks;
        bool changesWaiting = false;
        int pcmAge = 60; // seconds; setting.ini is 30 seconds old
    } cases[] = {
        {"both files, setting.ini the newer",
         WithBrightness(3),
         WithBrightness(8),
         3,
         {},
         3,
         false,
         false},
        {"both files, setting_pcm.ini the newer",
         WithBrightness(3),
         WithBrightness(8),
         3,
         {},
         8,
         false,
         false,
         true,
         10},
        {"only setting_pcm.ini", {}, WithBrightness(8), 2, {}, 8, false, true},
        {"neither", {}, {}, 0, {"Initialize all settings."}, 5, false, true},
        {"setting.ini with a date and time",
         dateAndTime + DefaultSettingsFile,
         {},
         1,
         {},
         5,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        card = std::make_unique<TestCard>();
        // An empty table entry means the file is not written at all, not written empty.
        if (!c.settingIni.isEmpty()) {
            card->Write("setting.ini", c.settingIni);
            card->Age("setting.ini", 30);
        }
        if (!c.settingPcmIni.isEmpty()) {
            card->Write("setting_pcm.ini", c.settingPcmIni);
            card->Age("setting_pcm.ini", c.pcmAge);
        }
        // Every message is answered Cancel, so the save question at close writes nothing; the end
        // of the loop checks that `setting_pcm.ini` still holds the table's bytes.
        Open(QMessageBox::Cancel);
        EXPECT_EQ(dialog->LoadedFiles(), c.loadedFiles);
        EXPECT_EQ(dialog->ChangesWaiting(), c.changesWaiting);
        const auto* note =
            dialog->findChild<SkinLabel*>(QString::number(SettingsDialogId::PendingChangesNote));
        EXPECT_EQ(note && note->text() == "Changes waiting for the camera", c.changesWaiting);
        EXPECT_EQ(messages->texts, c.openingMessages);
        EXPECT_EQ(Brightness(), c.brightness);
        EXPECT_EQ(Find<SkinButton>(TimePageId::ChangeInputOn)->isChecked(), c.clockSet);

        // Cleared so the check after Close sees only what closing raised.
        messages->texts.clear();
        Click(SettingsDialogId::Close);
        EXPECT_FALSE(dialog->isVisible());
        // Only the rows marked `closeAsks` expect the save question; the first two rows close
        // silently.
        EXPECT_EQ(messages->texts, c.closeAsks ? QStringList{"Save settings?"} : QStringList{});
        // The question was answered Cancel: nothing reached the card->
        EXPECT_EQ(card->Read("setting_pcm.ini"), c.settingPcmIni);
    }
}

// Nothing is written and nothing is asked, either at Save or at the later Close.
TEST_F(SettingsDialogTest, SaveWithoutAChangeWritesNothingAndStaysOpen) {
    card->Write("setting.ini", DefaultSettingsFile);
    Open();
    Click(SettingsDialogId::Save);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(messages->texts.isEmpty());
    EXPECT_FALSE(QFile::exists(card->ConfigFile("setting_pcm.ini")));
    // A direct second save gives the same `NothingWritten` result without a click.
    EXPECT_EQ(dialog->SaveSettings(), SaveSettingsResult::NothingWritten);

    Click(SettingsDialogId::Close);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(messages->texts.isEmpty());
}

// `setting.ini` is aged 30 seconds so that the freshly written `setting_pcm.ini` counts as the
// newer file when the dialog is reopened.
TEST_F(SettingsDialogTest, SaveWritesTheChangeAndTakesItAsTheReference) {
    card->Write("setting.ini", DefaultSettingsFile);
    card->Age("setting.ini", 30);
    Open();
    ChangeBrightness();
    // Kept because later `Open()` calls replace the dialog that `Brightness()` reads from.
    const int saved = Brightness();
    Click(SettingsDialogId::Save);
    EXPECT_EQ(messages->texts, QStringList{"Saved"});
    EXPECT_FALSE(dialog->isVisible());
    // A save with a change closes the dialog as accepted, unlike the unchanged save above, which
    // leaves it open.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(card->Read("setting_pcm.ini"), WithBrightness(Brightness()));
    // The dialog also fills the first record of `info` with the saved values and raises its
    // `pcm_update_flag` to 1.
    EXPECT_EQ(info.Record(SettingsSlot::First).vk_display_brightness, Brightness());
    EXPECT_EQ(info.Record(SettingsSlot::First).pcm_update_flag, 1);

    // Opened again, the window shows what was saved, which the camera has not taken yet; once
    // the camera has written setting.ini anew, setting.ini again.
    Open();
    EXPECT_EQ(Brightness(), saved);
    EXPECT_TRUE(dialog->ChangesWaiting());
    // At 60 seconds `setting_pcm.ini` is older than `setting.ini` (30), so the next open reads
    // `setting.ini` again and shows its default brightness of 5.
    card->Age("setting_pcm.ini", 60);
    Open();
    EXPECT_EQ(Brightness(), 5);
    EXPECT_FALSE(dialog->ChangesWaiting());
}

// Only the program's own categories may speak, and opening the window has nothing to say.
TEST_F(SettingsDialogTest, OpensWithoutAWordOnStandardError) {
    // Static because the handler must be a captureless lambda that converts to the plain
    // `QtMessageHandler` function pointer, so it cannot capture a local.
    static QStringList printed;
    printed.clear();
    card->Write("setting.ini", DefaultSettingsFile);
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            // The test's platform notes what it cannot do (window masks); a desktop's does not.
            if (!text.startsWith("This plugin does not support"))
                printed << text;
        });
    Open();
    QCoreApplication::processEvents();
    // The previous handler is restored before the check, so a failing expectation does not leave
    // this filter in place for later tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(printed, QStringList{});
}

// An empty card raises the initialize message on opening; Save then writes the defaults, which
// include the access point entry.
TEST_F(SettingsDialogTest, CardWithNeitherFileGetsTheDefaultsWrittenWithItsConfigFolder) {
    Open();
    EXPECT_EQ(messages->texts, QStringList{"Initialize all settings."});
    Click(SettingsDialogId::Save);
    EXPECT_EQ(messages->texts, (QStringList{"Initialize all settings.", "Saved"}));
    EXPECT_EQ(card->Read("setting_pcm.ini"), DefaultSettingsFileWithAccessPoint());
}

// QTest's click delivers the press and the release together, as synthetic clicks and touchpad
// taps may: Save comes before the check of the field the press left.
TEST_F(SettingsDialogTest, SaveRefusesAPasswordOfTheWrongLengthStraightFromItsField) {
    // The expected refusal text; it must match the dialog's message exactly.
    const QString rule =
        "Your name must be 9-24 characters and password must be 8-16 numbers or characters.";
    Open();
    // The field only gets and keeps focus in an active window, so the test waits for activation
    // first.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    Click(SettingsDialogId::TabDevice);
    auto* password = Find<QLineEdit>(DevicePageId::PasswordField);
    password->setFocus(Qt::MouseFocusReason);
    password->selectAll();
    // Five characters are below the eight the rule asks for, so Save must refuse.
    QTest::keyClicks(password, "12345");
    Click(SettingsDialogId::Save);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages->texts, (QStringList{"Initialize all settings.", rule}));
    EXPECT_TRUE(dialog->isVisible());
    // After the refusal, focus goes back to the password field, and no file exists yet.
    EXPECT_TRUE(password->hasFocus());
    EXPECT_FALSE(QFile::exists(card->ConfigFile("setting_pcm.ini")));

    // The typing continues in the refocused field, giving `12345678`, eight characters, which Save
    // accepts.
    QTest::keyClicks(password, "678");
    Click(SettingsDialogId::Save);
    EXPECT_EQ(messages->texts, (QStringList{"Initialize all settings.", rule, "Saved"}));
    // The file holds the encoded form of the password, not the typed text.
    EXPECT_TRUE(card->Read("setting_pcm.ini")
                    .contains("vk_wifi_ap_pwd=" + EncodeWifiPassword("12345678")->toLatin1()));
}

TEST_F(SettingsDialogTest, CloseAsksAboutAChangeAndSavesOnlyOnOk) {
    // Each answer gets a new card and dialog, so a file written in one round cannot leak into the
    // next.
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        card = std::make_unique<TestCard>();
        card->Write("setting.ini", DefaultSettingsFile);
        Open(answer);
        ChangeBrightness();
        Click(SettingsDialogId::Close);
        EXPECT_EQ(messages->texts, QStringList{"Save settings?"}) << answer;
        EXPECT_FALSE(dialog->isVisible());
        // Closing counts as rejected even when the answer Ok saves the change.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(QFile::exists(card->ConfigFile("setting_pcm.ini")), answer == QMessageBox::Ok);
    }
}

TEST_F(SettingsDialogTest, AFailedWriteLeavesTheWindowOpenWithoutAMessage) {
    // The dialog opens with `setting.ini` present, so no initialize message is raised, and the
    // message list stays empty through the failed save.
    card->Write("setting.ini", DefaultSettingsFile);
    // A folder where the file should be: it cannot be replaced.
    QDir().mkpath(card->ConfigFile("setting_pcm.ini"));
    Open();
    ChangeBrightness();
    Click(SettingsDialogId::Save);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(messages->texts.isEmpty());
}

TEST_F(SettingsDialogTest, TabsStandInTheirOrderAndShowTheirPages) {
    card->Write("setting.ini", DefaultSettingsFile);
    Open();
    // The window has the size of the class constants, which the tab positions below are measured
    // against.
    EXPECT_EQ(dialog->size(), QSize(SettingsDialog::Width, SettingsDialog::Height));
    using namespace SettingsDialogId;
    const struct {
        int tab;
        const char* title;
        int controlOnPage; // 0: the page is still empty
    } tabs[] = {
        {TabDateTime, "Date/Time Settings", TimePageId::DateField},
        {TabVideo, "Video Settings", VideoPageId::Brightness},
        {TabAudio, "Audio Settings", AudioPageId::Volume},
        {TabRecording, "Recording Settings", RecordingPageId::DeletingOrder},
        {TabDevice, "Device Settings", DevicePageId::Channel},
        {TabInformation, "Information", 0},
    };
    EXPECT_EQ(Find<SkinLabel>(PageTitle)->text(), "Date/Time Settings");
    EXPECT_TRUE(Find<SkinButton>(TabDateTime)->isChecked());
    // Positions are checked in table order, so the table's order is the order the tabs must stand
    // in.
    for (int position = 0; position < int(std::size(tabs)); ++position) {
        const auto& tab = tabs[position];
        SCOPED_TRACE(tab.title);
        // Tabs are 67 by 54 and touch edge to edge from x = 2 at y = 46; the fourth, at position
        // 3, starts at 2 + 67 × 3 = 203.
        EXPECT_EQ(Find(tab.tab)->geometry(), QRect(2 + 67 * position, 46, 67, 54));
        Click(tab.tab);
        EXPECT_EQ(Find<SkinLabel>(PageTitle)->text(), tab.title);
        for (const auto& other : tabs) {
            // Exactly one tab is checked, the one just clicked, and only its page's control is
            // visible; the Information row has no control to check.
            EXPECT_EQ(Find<SkinButton>(other.tab)->isChecked(), other.tab == tab.tab);
            if (other.controlOnPage != 0) {
                EXPECT_EQ(Find(other.controlOnPage)->isVisible(), &other == &tab);
            }
        }
        // When the screenshots variable names a folder that exists or can be made, a picture of
        // each page is saved there.
        const QString screenshots = qEnvironmentVariable("KARVENNA_SCREENSHOTS");
        if (!screenshots.isEmpty() && QDir().mkpath(screenshots))
            dialog->grab().save(
                QStringLiteral("%1/settings-%2.png").arg(screenshots).arg(position));
    }
}

// Where a label's text is drawn, in its page's coordinates; taller than the label when cut.
QRect DrawnText(const SkinLabel* label) {
    // Lays the text out word-wrapped in the label's contents rectangle, with the label's
    // alignment, then moves it by the label's position into the page's coordinates. A result
    // taller than the label means some lines fall outside it.
    return QFontMetrics(label->font())
        .boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap,
                      label->text())
        .translated(label->pos());
}

// Each language reopens the dialog, so every page is built with that language's texts.
TEST_F(SettingsDialogTest, TextsStandWholeAndClearOfOtherControlsInEveryLanguage) {
    card->Write("setting.ini", DefaultSettingsFile);
    const QString screenshots = qEnvironmentVariable("KARVENNA_SCREENSHOTS");
    for (const quint16 language :
         {StringTable::English, StringTable::Japanese, StringTable::Korean, StringTable::Russian}) {
        // The language is set before `Open()` because the dialog takes its texts when it is built.
        SetUILanguage(language);
        Open();
        for (const int tab : {SettingsDialogId::TabDateTime, SettingsDialogId::TabVideo,
                              SettingsDialogId::TabAudio, SettingsDialogId::TabRecording,
                              SettingsDialogId::TabDevice, SettingsDialogId::TabInformation}) {
            Click(tab);
            if (!screenshots.isEmpty() && QDir().mkpath(screenshots))
                dialog->grab().save(QStringLiteral("%1/settings-%2-%3.png")
                                        .arg(screenshots)
                                        .arg(language)
                                        .arg(tab));
        }
        // Only direct children are compared, since `DrawnText` and `geometry()` are both in the
        // page's own coordinates.
        for (const SettingsPage* page : dialog->findChildren<SettingsPage*>()) {
            const QList<QWidget*> controls =
                page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (const SkinLabel* label :
                 page->findChildren<SkinLabel*>(Qt::FindDirectChildrenOnly)) {
                // Hidden and empty labels draw nothing, so they can neither be cut nor overlap.
                if (label->isHidden() || label->text().isEmpty())
                    continue;
                const QRect text = DrawnText(label);
                const std::string name =
                    QStringLiteral("%1 \"%2\"").arg(language).arg(label->text()).toStdString();
                EXPECT_LE(text.height(), label->height()) << name << " is cut";
                for (const QWidget* control : controls) {
                    if (control == label || control->isHidden())
                        continue;
                    // Another label is compared by where its text is drawn, not by its whole box,
                    // so labels whose boxes overlap pass as long as their texts stay apart.
                    const auto* other = qobject_cast<const SkinLabel*>(control);
                    const QRect area = other ? DrawnText(other) : control->geometry();
                    EXPECT_FALSE(text.intersects(area))
                        << name << " runs into " << control->objectName().toStdString() << " at "
                        << QStringLiteral("%1,%2 %3x%4")
                               .arg(area.x())
                               .arg(area.y())
                               .arg(area.width())
                               .arg(area.height())
                               .toStdString();
                }
            }
        }
    }
    // Restores English for the tests that follow, whose expected texts are English.
    SetUILanguage(StringTable::English);
}

TEST_F(SettingsDialogTest, WithoutACardOpensEmptyAndSavesNothing) {
    // An empty root stands for no card.
    dialog = std::make_unique<SettingsDialog>(info, QString(), nullptr);
    // Without a card no tab is created, and saving reports `NoCard`.
    EXPECT_EQ(dialog->findChild<QWidget*>(QString::number(SettingsDialogId::TabDateTime)), nullptr);
    EXPECT_EQ(dialog->SaveSettings(), SaveSettingsResult::NoCard);
}

} // namespace
