/*
 * Runs every karvenna-cli command on a temporary tree holding a card, a backup and a pack. It
 * checks that an empty path argument gets exit code 2. It also checks each file a command reads
 * when that file is turned into a FIFO nobody writes or a link to /dev/zero: the command either
 * refuses it or ends having read nothing. SetUp builds the tree, and each special-file case
 * rebuilds it afterwards.
 */
#include "library/CardScan.h"
#include "tests/support/RunCli.h"
#include "tests/telemetry/InjectedDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

const QString Recording = QStringLiteral("20130521_153000_NOR.AVI");
// The texts looked for in the joined output. EmptyPath goes with exit code 2 and NotRegular with
// exit code 1.
const QString EmptyPath = QStringLiteral("an empty path names no file or folder");
const QString NotRegular = QStringLiteral("not a regular file");

// A card with one recording and its settings, a folder of kept settings and a pack, each with a
// file that a test may put a special file in the place of.
class CliPath : public testing::Test {
protected:
    void SetUp() override {
        // The card holds recordings and settings, the backup holds settings for restore, and the
        // pack's checksum list is what verify reads.
        for (const char* folder : {"card/Recordings", "card/Config", "backup/Config", "pack"})
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        ASSERT_TRUE(InjectedDrive::WriteRecording(Path("card/Recordings"), Recording, 10, {}));
        for (const char* settings : {"card/Config/setting.ini", "backup/Config/setting.ini"})
            ASSERT_TRUE(InjectedDrive::WriteFile(Path(settings), "vk_lcd_brightness=3\r\n"));
        // An empty checksum list, so the verify case can make this very file special.
        ASSERT_TRUE(InjectedDrive::WriteFile(Path("pack/SHA256SUMS"), ""));
    }

    QString Path(const QString& relative) const { return root.filePath(relative); }
    QString Card() const { return Path("card"); }
    QString RecordingPath() const { return Path("card/Recordings/" + Recording); }
    QString Out(const QString& name) const { return Path("out/" + name); }

    // The scan's cache of the card, where karvenna-cli keeps it under XDG_CACHE_HOME.
    QString ScanCachePath() const {
        // Setting the variable in the test process makes DefaultScanCachePath name the same file
        // that Run's child uses, so the events case turns the cache the CLI reads into the special
        // file.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(Path("cache")));
        return DefaultScanCachePath(Card() + '/', false);
    }

    CliResult Run(const QStringList& args) {
        // Passes cache and data homes that point into the temporary root.
        return RunCli(args, {"XDG_CACHE_HOME=" + Path("cache"), "XDG_DATA_HOME=" + Path("data")});
    }

    QTemporaryDir root;
};

enum class Special { Fifo, LinkToDevZero };

// Puts a FIFO nobody writes, or a link to the endless /dev/zero, in the place of a file.
bool MakeSpecial(const QString& path, Special kind) {
    // Removed first, because both mkfifo and QFile::link fail when the path already exists.
    QFile::remove(path);
    // Creates the parent folders, since the scan cache's folder may not exist before any scan.
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray native = QFile::encodeName(path);
    // 0600 gives only the owner access to the FIFO. Reading /dev/zero yields zero bytes without
    // end.
    return kind == Special::Fifo ? mkfifo(native.constData(), 0600) == 0
                                 : QFile::link("/dev/zero", path);
}

// Each path a command takes, given empty in turn (the others sound), and each file a command
// reads, made a FIFO nobody writes and a link to /dev/zero in turn.
TEST_F(CliPath, EmptyPathsAndSpecialFilesAreRefusedByEveryCommand) {
    // For a case with a special file, exitCode and said must hold for both kinds of special file.
    // For a case with none, they hold for the one run with the empty argument.
    struct Case {
        QStringList args;
        QString special; // the file made special, or none: an argument is empty
        int exitCode;
        QString said; // on standard output or standard error
    };
    const QString out = Out("x");
    const QString at = QStringLiteral("2013-05-21T15:30:02");
    const QString settings = Path("card/Config/setting.ini");
    const QString video = Path("special.MP4");
    // An empty QString, so isEmpty picks the empty-argument form of a case.
    const QString none;
    // Some special-file rows expect exit 0 because the command goes on without the file's content.
    // For example, telemetry prints an empty samples list when its .gsf is special, and settings
    // show reports -1 read.
    const Case cases[] = {
        {{"--card", "", "drives"}, none, 2, EmptyPath},
        {{"list", ""}, none, 2, EmptyPath},
        {{"list", "", "--folder"}, none, 2, EmptyPath},
        {{"save", "", Recording, "--to", Path("out")}, none, 2, EmptyPath},
        {{"save", Card(), Recording, "--to", ""}, none, 2, EmptyPath},
        {{"telemetry", ""}, none, 2, EmptyPath},
        {{"telemetry", RecordingPath()},
         Path("card/Recordings/20130521_153000_NOR.gsf"),
         0,
         "\"samples\":[]"},
        {{"export", "", "--gpx", out}, none, 2, EmptyPath},
        {{"export", RecordingPath(), "--gpx", ""}, none, 2, EmptyPath},
        {{"export", RecordingPath(), "--csv", ""}, none, 2, EmptyPath},
        {{"export", Card(), "--trip", "0", "--gpx", ""}, none, 2, EmptyPath},
        {{"trips", ""}, none, 2, EmptyPath},
        {{"events", ""}, none, 2, EmptyPath},
        {{"events", Card()}, ScanCachePath(), 0, "[]"},
        {{"map-call", "", "--at", "0"}, none, 2, EmptyPath},
        {{"graph", "", "-o", out, "--duration-ms", "1000"}, none, 2, EmptyPath},
        {{"graph", RecordingPath(), "-o", "", "--duration-ms", "1000"}, none, 2, EmptyPath},
        {{"incident", "", "--from", at, "--to", at, "-o", out}, none, 2, EmptyPath},
        {{"incident", Card(), "--from", at, "--to", at, "-o", ""}, none, 2, EmptyPath},
        {{"verify", ""}, none, 2, EmptyPath},
        {{"verify", Path("pack")}, Path("pack/SHA256SUMS"), 1, NotRegular},
        {{"settings", "show", ""}, none, 2, EmptyPath},
        {{"settings", "show", settings}, settings, 0, "\"read\": -1"},
        {{"settings", "write", "", out}, none, 2, EmptyPath},
        {{"settings", "write", settings, ""}, none, 2, EmptyPath},
        {{"settings", "write", settings, out}, settings, 1, "cannot read"},
        {{"settings", "diff", "", settings}, none, 2, EmptyPath},
        {{"settings", "diff", settings, ""}, none, 2, EmptyPath},
        {{"settings", "init", ""}, none, 2, EmptyPath},
        {{"settings", "restore", "", "--from", Path("backup")}, none, 2, EmptyPath},
        {{"settings", "restore", Card(), "--from", ""}, none, 2, EmptyPath},
        {{"settings", "restore", Card(), "--from", Path("backup"), "--replace"},
         Path("backup/Config/setting.ini"),
         1,
         NotRegular},
        {{"card-info", ""}, none, 2, EmptyPath},
        {{"card-info", Card()}, settings, 0, "\"version\""},
        {{"format", "", "--yes"}, none, 2, EmptyPath},
        {{"probe", ""}, none, 2, EmptyPath},
        {{"probe", video}, video, 1, NotRegular},
        {{"grab", "", "--at", "0", "-o", out}, none, 2, EmptyPath},
        {{"grab", RecordingPath(), "--at", "0", "-o", ""}, none, 2, EmptyPath},
        {{"grab", video, "--at", "0", "-o", Out("x.jpg")}, video, 1, NotRegular},
        {{"play", ""}, none, 2, EmptyPath},
        {{"play", RecordingPath(), "--reference", ""}, none, 2, EmptyPath},
        {{"play", video}, video, 1, NotRegular},
        {{"snapshot-name", "", Recording}, none, 2, EmptyPath},
        {{"repair", "", "-o", out}, none, 2, EmptyPath},
        {{"repair", RecordingPath(), "-o", ""}, none, 2, EmptyPath},
        {{"repair", RecordingPath(), "--reference", "", "-o", out}, none, 2, EmptyPath},
        {{"repair", video, "-o", Out("x.MP4")}, video, 1, NotRegular},
        {{"import", "", "--archive", Out("archive")}, none, 2, EmptyPath},
        {{"import", Card(), "--archive", ""}, none, 2, EmptyPath},
        {{"import", Card(), "--archive", Path("archive")}, RecordingPath(), 1, NotRegular},
        {{"archive", "list", "--archive", ""}, none, 2, EmptyPath},
        {{"archive", "reindex", "--archive", ""}, none, 2, EmptyPath},
        {{"archive", "check", "--archive", ""}, none, 2, EmptyPath},
        {{"archive", "hold", "", "--archive", Path("archive")}, none, 2, EmptyPath},
        {{"archive", "hold", "--pack", "", "--archive", Path("archive")}, none, 2, EmptyPath},
        {{"archive", "prune", "--max-size", "0", "--archive", ""}, none, 2, EmptyPath},
    };
    for (const Case& c : cases) {
        // An empty-argument case runs once with no kind; a special-file case runs twice, once per
        // Special.
        const QList<std::optional<Special>> kinds =
            c.special.isEmpty()
                ? QList<std::optional<Special>>{std::nullopt}
                : QList<std::optional<Special>>{Special::Fifo, Special::LinkToDevZero};
        for (const std::optional<Special> kind : kinds) {
            const char* made = !kind                    ? ""
                               : *kind == Special::Fifo ? " (a FIFO)"
                                                        : " (a link to /dev/zero)";
            SCOPED_TRACE(c.args.join(' ').toStdString() + made);
            // The || short-circuits, so MakeSpecial runs only when there is a kind.
            ASSERT_TRUE(!kind || MakeSpecial(c.special, *kind));
            const CliResult result = Run(c.args);
            EXPECT_EQ(result.exitCode, c.exitCode) << result.error.toStdString();
            // Joining the streams means a case need not say which one carries its text.
            const QString said = QString::fromUtf8(result.out + result.error);
            EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
            // The special file is removed before SetUp runs again. SetUp's writes then make a
            // regular file instead of opening the FIFO or the link, and the next case starts from
            // the sound tree.
            if (kind) {
                ASSERT_TRUE(QFile::remove(c.special));
                SetUp();
            }
        }
    }
    // Nothing was written.
    EXPECT_FALSE(QFileInfo::exists(Path("out")));
}

} // namespace
