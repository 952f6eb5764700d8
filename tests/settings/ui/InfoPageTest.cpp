/*
 * Tests the information page of the settings dialog against a card in a temporary folder, with a
 * FakeCardFormatter behind it. SetUp points the data home at a test folder and writes the camera's
 * settings file, the program's settings file and one large recording. Open builds a new dialog
 * each time, and Format arms an answer for the confirmation before clicking through to it. The
 * tests check the readouts, the confirmation text, what a format keeps and reports, where Save
 * writes after the card moves, and how Initialization resets the pages.
 */
#include "settings/ui/FormatDialog.h"
#include "settings/ui/InformationPage.h"
#include "settings/ui/SettingsControlIds.h"
#include "settings/ui/SettingsDialog.h"
#include "skin/SkinSlider.h"
#include "tests/settings/DefaultSettings.h"
#include "tests/settings/ui/SettingsUiTestSupport.h"
#include "tests/support/FakeCardFormatter.h"
#include "tests/support/ModalAnswer.h"

#include <QLabel>
#include <QTest>

namespace {

using namespace InfoPageId;

// Firmware 0.9 here and 1.02.07 in ProgramFile, so the readout shows which of the two files it
// used.
const QByteArray CameraFile = "vk_audio_volume=3\r\nvk_fw_version=0.9\r\n";
const QByteArray ProgramFile = QByteArray(DefaultSettingsFile)
                                   .replace("vk_fw_version=", "vk_fw_version=1.02.07")
                                   .replace("vk_build_number=", "vk_build_number=B20240101");

// A settings file whose brightness of 3 differs from the default of 5.
QByteArray WithBrightnessThree() {
    return QByteArray(DefaultSettingsFile)
        .replace("vk_display_brightness=5", "vk_display_brightness=3");
}

class InfoPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Copies of the settings go to the program's data folder, here a folder of the test's.
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        card.Write("setting.ini", CameraFile);
        card.Write("setting_pcm.ini", ProgramFile);
        QDir(card.Root()).mkpath("Recordings/NOR");
        QFile video(card.Root() + "Recordings/NOR/20240101_120000_NOR.AVI");
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        // The expected "2.0 GB" fits 1024³ bytes to the GB: 2,097,152,000 / 1,073,741,824 ≈ 1.95.
        ASSERT_TRUE(video.resize(2'097'152'000));
    }

    void Open() {
        // Gives the dialog the release and list steps but no moved-to callback. Each Open replaces
        // the previous dialog.
        dialog = std::make_unique<SettingsDialog>(
            info, card.Root(), nullptr, &formatter,
            FormatSteps{[this] { steps.append("release"); }, [this] { steps.append("lists"); }});
        dialog->show();
    }

    // Controls are found by their numeric ids.
    template <typename T = QWidget> T* Find(int id) const {
        return FindControl<T>(dialog.get(), id);
    }
    QString Text(int id) const { return Find<SkinLabel>(id)->text(); }
    void Click(int id) const { QTest::mouseClick(Find(id), Qt::LeftButton); }

    // Presses Formatting and answers the confirmation; its message is kept.
    void Format(bool confirm) {
        // The answer is armed before the clicks because the confirmation opens during
        // Click(FormatButton). The message label is found by its object name, which is its id
        // written as a number.
        AnswerModal<FormatDialog>([this, confirm](FormatDialog* alert) {
            confirmation =
                alert->findChild<QLabel*>(QString::number(FormatDialogId::Message))->text();
            title = alert->windowTitle();
            confirm ? alert->accept() : alert->reject();
        });
        Click(TabInformation());
        Click(FormatButton);
    }
    static int TabInformation() { return SettingsDialogId::TabInformation; }

    QTemporaryDir dataHome;
    TestCard card;
    CardSettings info;
    FakeCardFormatter formatter{card.Root()};
    QStringList steps;
    // Records the texts of the message boxes the dialog shows.
    std::unique_ptr<MessageBoxes> messages = std::make_unique<MessageBoxes>();
    std::unique_ptr<SettingsDialog> dialog;
    QString confirmation, title;
};

TEST_F(InfoPage, ShowsTheCardTheRecordingsAndTheVersions) {
    Open();
    EXPECT_EQ(Text(NormalReadout), "2.0 GB");
    EXPECT_EQ(Text(EventReadout), "0.0 GB");
    EXPECT_EQ(Text(MotionReadout), "0.0 GB");
    EXPECT_TRUE(Text(TotalReadout).endsWith(" GB"));
    EXPECT_TRUE(Text(FreeReadout).endsWith(" GB"));
    // The firmware is the program's file's, not the camera's.
    EXPECT_EQ(Text(FirmwareReadout), "1.02.07");
    EXPECT_EQ(Text(BuildReadout), "B20240101");
    EXPECT_EQ(Text(ProgramVersionReadout), "1.1.5");
    EXPECT_EQ(Find<SkinButton>(FormatButton)->text(), "Formatting");
    EXPECT_EQ(Find<SkinButton>(InitializeButton)->text(), "Initialization");
}

// udisks2 mounts a formatted card under its new label: Save writes there, not to the old place.
TEST_F(InfoPage, SaveAfterAFormatWritesWhereTheCardIsNow) {
    QTemporaryDir mountedAgain;
    // Makes the fake report this folder as the card's new root after formatting.
    formatter.mountedAgainAt = mountedAgain.path() + '/';
    Open();
    Format(true);
    ASSERT_TRUE(QFile::exists(formatter.mountedAgainAt + "Config/setting.ini"));
    // The old root is left behind as an empty folder, so Save would succeed there too if it still
    // wrote to it.
    QDir(card.Root()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(card.Root())) << "an empty mount point is left behind";
    // A changed value gives Save something to write.
    Find<SkinSlider>(VideoPageId::Brightness)->setValue(2);
    EXPECT_EQ(dialog->SaveSettings(), SaveSettingsResult::Saved);
    EXPECT_TRUE(QFile::exists(formatter.mountedAgainAt + "Config/setting_pcm.ini"));
    EXPECT_FALSE(QFile::exists(card.Root() + "Config/setting_pcm.ini"));
}

TEST_F(InfoPage, ConfirmationNamesTheCardAndItsLabel) {
    // An empty label is shown as "Portable Disk", and the dialog is rebuilt for each label.
    for (const char* label : {"", "QX5 CARD"}) {
        formatter.label = label;
        Open();
        Format(false);
        const QString shown = *label ? label : "Portable Disk";
        EXPECT_EQ(confirmation, "Warning: Formatting will erase all data on the disk.(" +
                                    card.Root() + ", " + shown +
                                    ")\nSelect [OK] to format the disk and [No] to cancel.\n\n- "
                                    "Caution -\nFormatting will erase all data saved in Karvenna.");
        EXPECT_EQ(title, "Confirm Memory Format");
        // Declined: nothing happened to the card.
        EXPECT_TRUE(formatter.calls.isEmpty());
        EXPECT_TRUE(steps.isEmpty());
    }
}

TEST_F(InfoPage, FormattingKeepsBothFilesAndEmptiesTheLists) {
    Open();
    Format(true);
    EXPECT_EQ(formatter.calls, (QStringList{"label KARVENNADVR", "format KARVENNADVR"}));
    EXPECT_EQ(steps, (QStringList{"release", "lists"}));
    // A successful format shows no message box.
    EXPECT_TRUE(messages->texts.isEmpty());
    EXPECT_FALSE(QFile::exists(card.Root() + "Recordings"));
    EXPECT_EQ(card.Read("setting_pcm.ini"), ProgramFile);
    EXPECT_EQ(card.Read("setting.ini"), CameraFile);
    // The window now compares against the program's file.
    EXPECT_EQ(info.Record(SettingsSlot::First).vk_fw_version, "1.02.07");
    EXPECT_EQ(info.Record(SettingsSlot::Second).vk_audio_volume, 3);
}

TEST_F(InfoPage, CancellingTheFormatKeepsLabelAndFiles) {
    formatter.label = "QX5 CARD";
    formatter.answer = FormatResult::Cancelled;
    Open();
    Format(true);
    EXPECT_EQ(formatter.label, "QX5 CARD");
    EXPECT_TRUE(messages->texts.isEmpty());
    EXPECT_EQ(card.Read("setting.ini"), CameraFile);
    EXPECT_EQ(card.Read("setting_pcm.ini"), ProgramFile);
    // The release step ran, but the list step did not.
    EXPECT_EQ(steps, QStringList{"release"});
}

TEST_F(InfoPage, TellsWhatWasNotKeptOrNotFormatted) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    } cases[] = {
        {"a file that cannot be read",
         [this] {
             QFile::remove(card.Root() + "Config/setting.ini");
             QDir().mkpath(card.Root() + "Config/setting.ini");
         },
         "The card was not formatted: the settings the camera keeps on it cannot be kept "
         "(Config/setting.ini)."},
        {"a write-back that fails",
         [this] {
             formatter.afterFormat = [this] { QDir().mkpath(card.Root() + "Config/setting.ini"); };
         },
         "The card was formatted, but these settings files could not be written back to it: "
         "Config/setting.ini"},
        {"a format the system refuses", [this] { formatter.answer = FormatResult::Failed; },
         "The card could not be formatted: not formatted"},
    };
    // Each round restores Config, runs its arrange step, reopens the dialog and clears earlier
    // messages, so the one message expected belongs to this round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(card.Root() + "Config").removeRecursively();
        card.Write("setting.ini", CameraFile);
        card.Write("setting_pcm.ini", ProgramFile);
        c.arrange();
        Open();
        messages->texts.clear();
        Format(true);
        ASSERT_EQ(messages->texts.size(), 1);
        // The first line is the case's message. A second line appears only when files were
        // formatted away without being written back, and it names where the copies are and the
        // restore command.
        const QStringList lines = messages->texts[0].split(u'\n');
        EXPECT_EQ(lines[0], c.message);
        // Where the settings that did not reach the card again are kept.
        if (lines.size() > 1) {
            EXPECT_TRUE(lines[1].startsWith("Copies of them are kept in " + dataHome.path()))
                << lines[1].toStdString();
            EXPECT_TRUE(lines[1].contains("karvenna-cli settings restore "))
                << lines[1].toStdString();
        }
        EXPECT_EQ(lines.size(), QString(c.message).contains("written back") ? 2 : 1);
        // Resets the fake so that the next case formats normally.
        formatter.afterFormat = nullptr;
        formatter.answer = FormatResult::Formatted;
    }
}

TEST_F(InfoPage, InitializationPutsThePagesToTheirDefaultsOnOk) {
    // The card's setting.ini has brightness 3, against a default of 5.
    card.Write("setting.ini", WithBrightnessThree());
    // The fixture's recorder is released so that the local one, answering Cancel and then Ok,
    // receives the boxes.
    messages.reset();
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        MessageBoxes answers(answer);
        Open();
        Click(TabInformation());
        Click(InitializeButton);
        EXPECT_EQ(answers.texts, QStringList{"Initialize settings?"});
        const int brightness = Find<SkinSlider>(VideoPageId::Brightness)->value();
        // Ok sets the slider to the default of 5; Cancel leaves the card's 3.
        EXPECT_EQ(brightness, answer == QMessageBox::Ok ? 5 : 3);
        // Nothing reaches the card until Save; closing asks when the defaults differ.
        EXPECT_EQ(card.Read("setting.ini"), WithBrightnessThree());
        answers.texts.clear();
        Click(SettingsDialogId::Close);
        // Only after Ok does the page differ from the card, so only then does closing ask.
        EXPECT_EQ(answers.texts.size(), answer == QMessageBox::Ok ? 1 : 0);
    }
}

} // namespace
