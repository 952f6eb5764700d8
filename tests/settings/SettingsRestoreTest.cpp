/*
 * Tests RestoreSettings and the command-line restore, using a backup folder and a card root in two
 * temporary folders. The two kept files and the card's own files hold three different contents, so
 * a read shows which source a card file came from. The cases cover which files are written with
 * and without replace, the failures and their messages, and how the command picks the newest
 * backup unless one is named.
 */
#include "settings/SettingsBackups.h"
#include "tests/support/RunCli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray KeptSetting = "vk_audio_volume=3\r\nvk_wifi_ap_pwd=5820174639\r\n";
const QByteArray KeptPcm = "vk_audio_volume=1\r\n";
const QByteArray OnCard = "vk_audio_volume=2\r\n";

// Creates the parent folders first, so names under Config can be written into an empty folder.
void Put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path) {
    QFile file(path);
    // A missing file reads as "(missing)", which matches none of the three contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class SettingsRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Put(Backup() + "/" + SettingIniName, KeptSetting);
        Put(Backup() + "/" + SettingPcmIniName, KeptPcm);
    }
    // A backup folder under settings-backup in the data home. The command test points
    // XDG_DATA_HOME at m_data so the command finds it there.
    QString Backup() const {
        return m_data.path() + "/karvenna/settings-backup/20261211-010203-004";
    }
    // Ends in '/', so the file names are appended directly.
    QString Card() const { return m_card.path() + '/'; }

    QTemporaryDir m_data;
    QTemporaryDir m_card;
};

TEST_F(SettingsRestoreTest, WritesTheCopiesTheCardLacksAndReplacesOnlyWhenAsked) {
    const struct {
        const char* name;
        QStringList onCard; // files the card has, holding OnCard
        bool replace;
        RestoreReport::Outcome outcome;
        QStringList written;
    } cases[] = {
        {"both missing", {}, false, RestoreReport::Restored, {SettingIniName, SettingPcmIniName}},
        {"one missing", {SettingIniName}, false, RestoreReport::Restored, {SettingPcmIniName}},
        {"both there",
         {SettingIniName, SettingPcmIniName},
         false,
         RestoreReport::AlreadyOnCard,
         {}},
        {"both replaced",
         {SettingIniName, SettingPcmIniName},
         true,
         RestoreReport::Restored,
         {SettingIniName, SettingPcmIniName}},
    };
    // Each round starts by removing the card's Config folder, which removes both files, then
    // writes OnCard into the files the case lists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Card() + "Config").removeRecursively();
        for (const QString& name : c.onCard)
            Put(Card() + name, OnCard);
        // Without replace, only the files the card lacks are written. When both are present,
        // nothing is written and the outcome is AlreadyOnCard.
        const RestoreReport report = RestoreSettings(Backup(), Card(), c.replace);
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(report.files, c.written);
        // A file named in written must hold its kept bytes, and any other file must still hold
        // OnCard.
        for (const QString& name : {SettingIniName, SettingPcmIniName}) {
            const QByteArray kept = name == SettingIniName ? KeptSetting : KeptPcm;
            EXPECT_EQ(Read(Card() + name), c.written.contains(name) ? kept : OnCard)
                << name.toStdString();
        }
    }
}

TEST_F(SettingsRestoreTest, FailsSayingWhyAndWritesNothingItShouldNot) {
    // Nothing kept in the folder given.
    EXPECT_EQ(RestoreSettings(m_data.path(), Card(), false).outcome, RestoreReport::NoCopies);

    // No card where the copies should go: no folder is made there.
    const QString gone = Card() + "gone/";
    // gone ends in '/' and does not exist, and the error quotes the path exactly as given.
    const RestoreReport noCard = RestoreSettings(Backup(), gone, false);
    EXPECT_EQ(noCard.outcome, RestoreReport::Failed);
    EXPECT_EQ(noCard.error, gone + " is not a folder");
    EXPECT_FALSE(QFileInfo::exists(gone));

    // A file where the card's Config folder goes.
    Put(Card() + "Config", "not a folder");
    // Config exists as a file, so neither settings file can go under it. The error names that path
    // and the file is left unchanged.
    const RestoreReport blocked = RestoreSettings(Backup(), Card(), false);
    EXPECT_EQ(blocked.outcome, RestoreReport::Failed);
    EXPECT_TRUE(blocked.error.contains(Card() + "Config")) << blocked.error.toStdString();
    EXPECT_EQ(Read(Card() + "Config"), "not a folder");

    // An empty path is no folder, least of all "/" with the names added.
    for (const auto& [from, to] : {std::pair(QString(), Card()), std::pair(Backup(), QString())}) {
        // Replace is on, so nothing but the empty path stops the write.
        const RestoreReport empty = RestoreSettings(from, to, true);
        EXPECT_EQ(empty.outcome, RestoreReport::Failed);
        EXPECT_EQ(empty.error, "an empty path names no file or folder");
    }
}

TEST_F(SettingsRestoreTest, TheCommandTakesTheNewestCopiesUnlessToldWhich) {
    // An older backup beside the one from SetUp, holding only setting.ini.
    const QString older = m_data.path() + "/karvenna/settings-backup/20261210-235959-999";
    Put(older + "/" + SettingIniName, "older");
    // The command runs as a separate process, so the data home reaches it through its environment.
    const QStringList environment{"XDG_DATA_HOME=" + m_data.path()};

    // The card path is passed without a trailing '/', and the command reports it with one. It
    // picks the folder from SetUp over older.
    const CliResult newest = RunCli({"settings", "restore", m_card.path()}, environment);
    EXPECT_EQ(newest.exitCode, 0) << newest.error.toStdString();
    EXPECT_EQ(newest.Text().trimmed(), "wrote " + SettingIniName + ", " + SettingPcmIniName +
                                           " to " + Card() + " from " + Backup());
    EXPECT_EQ(Read(Card() + SettingIniName), KeptSetting);
    EXPECT_EQ(Read(Card() + SettingPcmIniName), KeptPcm);

    // setting.ini is on the card now, so naming older without --replace is refused with exit code
    // 1 and the card stays unchanged.
    const CliResult refused = RunCli({"settings", "restore", Card(), "--from", older}, environment);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.error.contains("add --replace")) << refused.error.toStdString();
    EXPECT_EQ(Read(Card() + SettingIniName), KeptSetting);

    const CliResult replaced =
        RunCli({"settings", "restore", Card(), "--from", older, "--replace"}, environment);
    EXPECT_EQ(replaced.exitCode, 0) << replaced.error.toStdString();
    EXPECT_EQ(Read(Card() + SettingIniName), "older");
    // older has no setting_pcm.ini, so the card keeps the one written earlier.
    EXPECT_EQ(Read(Card() + SettingPcmIniName), KeptPcm);

    // A data home with no backups at all makes the command fail.
    const CliResult none =
        RunCli({"settings", "restore", Card()}, {"XDG_DATA_HOME=" + m_card.path() + "/no-data"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.error.contains("no settings files were kept")) << none.error.toStdString();
}

} // namespace
