/*
 * Tests FormatCard against a card laid out in a temporary folder, with a FakeCardFormatter that
 * records its label and format calls. Each test writes settings files and a recording, then calls
 * FormatCard with the card root, the formatter, a CardSettings, three callbacks that log into
 * steps, and a backup folder outside the card. It then checks the outcome, the formatter's calls,
 * the order of the callbacks, the files written back and the copies kept. Variants of the fake
 * override Format to move the card, block a file, or leave the card unmounted.
 */
#include "settings/FormatCard.h"

#include "tests/settings/DefaultSettings.h"
#include "tests/support/FakeCardFormatter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The password has 19 characters and its encrypted flag is 0; a later case treats a 20-character
// password as too long.
const QByteArray CameraFile = "vk_audio_volume=3\r\nvk_fw_version=1.02.07\r\n"
                              "vk_wifi_ap_pwd=0123456789abcdefghi\r\nvk_wifi_ap_pwd_encript=0\r\n";

class FormatCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The label the card has before each test; a cancelled or failed format must set it back.
        formatter.label = "QX5 CARD";
        Put("Config/setting.ini", CameraFile);
        Put("Config/setting_pcm.ini", DefaultSettingsFile);
        Put("Recordings/20240101_120000_NOR.AVI", "video");
    }

    // Ends in '/', so relative paths are appended to it directly.
    QString Root() const { return m_dir.path() + '/'; }

    void Put(const QString& relativePath, const QByteArray& bytes) const {
        // Creates the parent folders first, so paths under Config can be written into an empty
        // card.
        QDir().mkpath(QFileInfo(Root() + relativePath).path());
        QFile file(Root() + relativePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        // A missing or unreadable file reads as "(missing)", which differs from any content a test
        // expects, including empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    QByteArray Read(const QString& relativePath) const { return ReadFile(Root() + relativePath); }

    // The three callbacks are, in order, the release step, the list step, and the report of a new
    // mount root. The backup folder sits in its own temporary folder, apart from the card that
    // gets formatted.
    FormatReport Format() {
        return FormatCard(Root(), formatter, settings,
                          {[this] { steps.append("release"); }, [this] { steps.append("lists"); },
                           [this](const QString& root) { steps.append("moved to " + root); }},
                          Backup());
    }

    QString Backup() const { return m_backups.path() + "/kept"; }

    QTemporaryDir m_dir;
    QTemporaryDir m_backups;
    // Declared after m_dir, so that folder already exists when the fake is built around its path.
    FakeCardFormatter formatter{m_dir.path() + '/'};
    CardSettings settings;
    QStringList steps;
};

TEST_F(FormatCardTest, KeepsBothSettingsFilesAcrossTheFormat) {
    const FormatReport report = Format();
    EXPECT_EQ(report.outcome, FormatReport::Formatted);
    // The card is relabelled to the new label first and then formatted with it. The root does not
    // change, so no "moved to" step is logged.
    EXPECT_EQ(formatter.calls, (QStringList{"label KARVENNADVR", "format KARVENNADVR"}));
    EXPECT_EQ(formatter.label, "KARVENNADVR");
    EXPECT_EQ(steps, (QStringList{"release", "lists"}));
    EXPECT_FALSE(QFile::exists(Root() + "Recordings"));
    // Back as the camera wrote them, byte for byte: the plain password stays plain.
    EXPECT_EQ(Read("Config/setting_pcm.ini"), QByteArray(DefaultSettingsFile));
    EXPECT_EQ(Read("Config/setting.ini"), CameraFile);
    // Slot Second holds setting.ini, the camera's file, and slot First holds setting_pcm.ini,
    // which here holds the defaults.
    EXPECT_EQ(settings.Record(SettingsSlot::Second).vk_wifi_ap_pwd, "0123456789abcdefghi");
    EXPECT_EQ(settings.Record(SettingsSlot::Second).vk_audio_volume, 3);
    EXPECT_EQ(settings.Record(SettingsSlot::First), DefaultSettings());
    // Copies of what the card held, kept before anything changed on it.
    EXPECT_EQ(report.backupFolder, Backup());
    EXPECT_EQ(ReadFile(Backup() + "/Config/setting.ini"), CameraFile);
    EXPECT_EQ(ReadFile(Backup() + "/Config/setting_pcm.ini"), QByteArray(DefaultSettingsFile));
}

// udisks2 mounts the new file system under its new label: the files go there, and the owner
// learns where the card is now.
TEST_F(FormatCardTest, WritesBackWhereTheFormattedCardIsMountedAndSaysWhere) {
    QTemporaryDir mountedAgain;
    struct Moved : FakeCardFormatter {
        using FakeCardFormatter::FakeCardFormatter;
        // Keeps the fake's status but reports another root and no error, as when a card is mounted
        // again somewhere else.
        FormatResult Format(const QString& root, const QString& label) override {
            return {FakeCardFormatter::Format(root, label).status, newRoot, {}};
        }
        QString newRoot;
    } moved{Root()};
    moved.newRoot = mountedAgain.path() + '/';
    // Only the third callback is given; the first two are left empty.
    const FormatReport report = FormatCard(
        Root(), moved, settings,
        {{}, {}, [this](const QString& root) { steps.append("moved to " + root); }}, Backup());
    EXPECT_EQ(report.outcome, FormatReport::Formatted);
    EXPECT_EQ(report.root, moved.newRoot);
    EXPECT_EQ(steps, QStringList{"moved to " + moved.newRoot});
    EXPECT_EQ(ReadFile(moved.newRoot + "Config/setting.ini"), CameraFile);
    EXPECT_EQ(ReadFile(moved.newRoot + "Config/setting_pcm.ini"), QByteArray(DefaultSettingsFile));
}

TEST_F(FormatCardTest, ACancelOrAFailurePutsTheLabelBackAndTouchesNothing) {
    // One fixture serves both rounds, so calls and steps are cleared each time. The label needs no
    // reset, because FormatCard puts the old one back.
    for (const auto answer : {FormatResult::Cancelled, FormatResult::Failed}) {
        formatter.answer = answer;
        formatter.calls.clear();
        steps.clear();
        const FormatReport report = Format();
        EXPECT_EQ(report.outcome, answer == FormatResult::Cancelled ? FormatReport::Cancelled
                                                                    : FormatReport::Failed);
        // The third call is FormatCard relabelling the card with the label it had before.
        EXPECT_EQ(formatter.calls,
                  (QStringList{"label KARVENNADVR", "format KARVENNADVR", "label QX5 CARD"}));
        EXPECT_EQ(formatter.label, "QX5 CARD");
        // The release step ran before the format was tried, but the list step never ran.
        EXPECT_EQ(steps, QStringList{"release"});
        EXPECT_EQ(Read("Config/setting.ini"), CameraFile);
        EXPECT_EQ(Read("Config/setting_pcm.ini"), QByteArray(DefaultSettingsFile));
        EXPECT_EQ(Read("Recordings/20240101_120000_NOR.AVI"), "video");
    }
}

TEST_F(FormatCardTest, AFileMissingBeforeIsWrittenFromAnEmptyRecord) {
    // With setting_pcm.ini gone, FormatCard writes that file from an empty SettingsRecord. The
    // expected bytes come from writing such a record here.
    QFile::remove(Root() + "Config/setting_pcm.ini");
    EXPECT_EQ(Format().outcome, FormatReport::Formatted);
    SettingsRecord empty;
    ASSERT_EQ(empty.Write(m_dir.path() + "/empty.ini"), SettingsWriteResult::Written);
    EXPECT_EQ(Read("Config/setting_pcm.ini"), Read("empty.ini"));
    EXPECT_TRUE(Read("empty.ini").startsWith("vk_gps_sync_time=0\r\n"));
}

// Settings that could not be put back are never formatted away; a file the program could not
// have written itself (a password too long, one that cannot be decoded) goes back as it was.
TEST_F(FormatCardTest, KeepsWhatTheProgramCannotWriteAndRefusesWhatItCannotRead) {
    const struct {
        const char* name;
        QByteArray contents; // empty: a folder in its place, which cannot be read
        const char* file;
        FormatReport::Outcome outcome;
    } cases[] = {
        {"password too long", "vk_wifi_ap_pwd=0123456789abcdefghij\r\n", "Config/setting.ini",
         FormatReport::Formatted},
        {"undecodable password", "vk_wifi_ap_pwd=12\r\nvk_wifi_ap_pwd_encript=1\r\n",
         "Config/setting_pcm.ini", FormatReport::Formatted},
        {"unreadable", {}, "Config/setting.ini", FormatReport::SettingsNotKeepable},
    };
    // Each round rebuilds the card from nothing: a recording, a Config folder holding only an
    // unrelated file, and the one settings file of the case, or a folder at its path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Root()).removeRecursively();
        Put("Recordings/20240101_120000_NOR.AVI", "video");
        Put("Config/other", "");
        if (c.contents.isEmpty())
            QDir().mkpath(Root() + c.file);
        else
            Put(c.file, c.contents);
        formatter.calls.clear();
        // A formatted round leaves the new label on the fake, so the old label is set again here.
        formatter.label = "QX5 CARD";
        const FormatReport report = Format();
        EXPECT_EQ(report.outcome, c.outcome);
        // A formatted card still holds the file byte for byte as before, while Recordings is gone.
        if (c.outcome == FormatReport::Formatted) {
            EXPECT_EQ(Read(c.file), c.contents);
            EXPECT_FALSE(QFile::exists(Root() + "Recordings"));
            continue;
        }
        // A refusal names the file, never calls the formatter, and leaves the label and the
        // recording as they were.
        EXPECT_EQ(report.files, QStringList{c.file});
        EXPECT_TRUE(formatter.calls.isEmpty());
        EXPECT_EQ(formatter.label, "QX5 CARD");
        EXPECT_EQ(Read("Recordings/20240101_120000_NOR.AVI"), "video");
    }
}

TEST_F(FormatCardTest, ReportsAFileThatCouldNotBeWrittenBack) {
    // A formatted card whose new file system holds a folder where setting_pcm.ini goes.
    struct Obstructed : FakeCardFormatter {
        using FakeCardFormatter::FakeCardFormatter;
        // Formats as the fake does and then puts a folder where setting_pcm.ini goes, so only that
        // file fails to be written.
        FormatResult Format(const QString& root, const QString& label) override {
            FormatResult result = FakeCardFormatter::Format(root, label);
            QDir().mkpath(root + "Config/setting_pcm.ini");
            return result;
        }
    } obstructed{Root()};
    const FormatReport report = FormatCard(Root(), obstructed, settings, {}, Backup());
    EXPECT_EQ(report.outcome, FormatReport::WriteBackFailed);
    EXPECT_EQ(report.files, QStringList{"Config/setting_pcm.ini"});
    // setting.ini still goes back, so one failed file does not stop the other from being written.
    EXPECT_EQ(Read("Config/setting.ini"), CameraFile);

    // Formatted but not mounted again: nothing could be written, and both are named.
    QDir(Root() + "Config").removeRecursively();
    // Config was removed above, so neither file is on the card before this run. With no root
    // returned, both files are named, and the fake's error text becomes report.error.
    struct Unmounted : FakeCardFormatter {
        using FakeCardFormatter::FakeCardFormatter;
        FormatResult Format(const QString& root, const QString& label) override {
            FormatResult result = FakeCardFormatter::Format(root, label);
            return {result.status, {}, "not mounted"};
        }
    } unmounted{Root()};
    // A second backup folder, separate from the one the first run used.
    const FormatReport lost = FormatCard(Root(), unmounted, settings, {}, Backup() + "2");
    EXPECT_EQ(lost.outcome, FormatReport::WriteBackFailed);
    EXPECT_EQ(lost.files, (QStringList{"Config/setting.ini", "Config/setting_pcm.ini"}));
    EXPECT_EQ(lost.error, "not mounted");
    // The window names this folder for the files it could not put back.
    EXPECT_EQ(lost.backupFolder, Backup() + "2");
}

TEST_F(FormatCardTest, RefusesWhenTheSettingsCannotBeCopiedAside) {
    // A file named blocked stands where the backup folder's parent would go, so the copies cannot
    // be made and the formatter is never called.
    Put("blocked", "a file where the copies' folder would go");
    const FormatReport report =
        FormatCard(Root(), formatter, settings, {}, Root() + "blocked/kept");
    EXPECT_EQ(report.outcome, FormatReport::SettingsNotKeepable);
    EXPECT_TRUE(formatter.calls.isEmpty());
    EXPECT_EQ(Read("Recordings/20240101_120000_NOR.AVI"), "video");
}

TEST_F(FormatCardTest, LeavesAFixedDiskAlone) {
    // An empty root and the system's temporary folder both count as not removable. The release
    // callback never runs, and the backup argument is left out.
    for (const QString& root : {QString(), QDir::tempPath() + '/'}) {
        const FormatReport report =
            FormatCard(root, formatter, settings, {[this] { steps.append("release"); }, {}});
        EXPECT_EQ(report.outcome, FormatReport::NotRemovable);
    }
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(formatter.calls.isEmpty());
}

} // namespace
