#include "library/CardScan.h"
#include "tests/support/RunCli.h"
#include "tests/telemetry/InjectedDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString Recording = QStringLiteral("20130521_153000_NOR.AVI");
const QString EmptyPath = QStringLiteral("an empty path names no file or folder");
const QString NotRegular = QStringLiteral("not a regular file");

// A card with one recording and its settings, a folder of kept settings and a pack, each with a
// file that a test may put a special file in the place of.
class CliPath : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"card/Recordings", "card/Config", "backup/Config", "pack"})
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        ASSERT_TRUE(InjectedDrive::WriteRecording(Path("card/Recordings"), Recording, 10, {}));
        for (const char* settings : {"card/Config/setting.ini", "backup/Config/setting.ini"})
            ASSERT_TRUE(InjectedDrive::WriteFile(Path(settings), "vk_lcd_brightness=3\r\n"));
        ASSERT_TRUE(InjectedDrive::WriteFile(Path("pack/SHA256SUMS"), ""));
    }

    QString Path(const QString& relative) const { return root.filePath(relative); }
    QString Card() const { return Path("card"); }
    QString RecordingPath() const { return Path("card/Recordings/" + Recording); }
    QString Out(const QString& name) const { return Path("out/" + name); }

    // The scan's cache of the card, where karvenna-cli keeps it under XDG_CACHE_HOME.
    QString ScanCachePath() {
        qputenv("XDG_CACHE_HOME", NativeCache());
        return DefaultScanCachePath(Card() + '/', false);
    }
    QByteArray NativeCache() const { return QFile::encodeName(Path("cache")); }

    CliResult Run(const QStringList& args) {
        return RunCli(args, {"XDG_CACHE_HOME=" + Path("cache"), "XDG_DATA_HOME=" + Path("data")});
    }

    QTemporaryDir root;
};

enum class Special { Fifo, LinkToDevZero };

// Puts a FIFO nobody writes, or a link to the endless /dev/zero, in the place of a file.
bool MakeSpecial(const QString& path, Special kind) {
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray native = QFile::encodeName(path);
    return kind == Special::Fifo ? mkfifo(native.constData(), 0600) == 0
                                 : QFile::link("/dev/zero", path);
}

TEST_F(CliPath, EveryCommandRefusesAnEmptyPath) {
    const QString out = Out("x");
    const QString at = QStringLiteral("2013-05-21T15:30:02");
    // Each path a command takes, given empty in turn; the others are sound.
    const QStringList cases[] = {
        {"--card", "", "drives"},
        {"list", ""},
        {"list", "", "--folder"},
        {"save", "", Recording, "--to", Path("out")},
        {"save", Card(), Recording, "--to", ""},
        {"telemetry", ""},
        {"export", "", "--gpx", out},
        {"export", RecordingPath(), "--gpx", ""},
        {"export", RecordingPath(), "--csv", ""},
        {"export", Card(), "--trip", "0", "--gpx", ""},
        {"trips", ""},
        {"events", ""},
        {"map-call", "", "--at", "0"},
        {"graph", "", "-o", out, "--duration-ms", "1000"},
        {"graph", RecordingPath(), "-o", "", "--duration-ms", "1000"},
        {"incident", "", "--from", at, "--to", at, "-o", out},
        {"incident", Card(), "--from", at, "--to", at, "-o", ""},
        {"verify", ""},
        {"settings", "show", ""},
        {"settings", "write", "", out},
        {"settings", "write", Path("card/Config/setting.ini"), ""},
        {"settings", "diff", "", Path("card/Config/setting.ini")},
        {"settings", "diff", Path("card/Config/setting.ini"), ""},
        {"settings", "init", ""},
        {"settings", "restore", "", "--from", Path("backup")},
        {"settings", "restore", Card(), "--from", ""},
        {"card-info", ""},
        {"format", "", "--yes"},
        {"probe", ""},
        {"grab", "", "--at", "0", "-o", out},
        {"grab", RecordingPath(), "--at", "0", "-o", ""},
        {"play", ""},
        {"play", RecordingPath(), "--reference", ""},
        {"snapshot-name", "", Recording},
        {"repair", "", "-o", out},
        {"repair", RecordingPath(), "-o", ""},
        {"repair", RecordingPath(), "--reference", "", "-o", out},
    };
    for (const QStringList& args : cases) {
        const CliResult result = Run(args);
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(QString::fromUtf8(result.error).contains(EmptyPath))
            << result.error.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // Nothing was written anywhere, least of all at the root of the file system.
    EXPECT_FALSE(QFileInfo::exists(Path("out")));
    EXPECT_FALSE(QFileInfo::exists("/Config/setting_pcm.ini"));
}

TEST_F(CliPath, SpecialFilesAreRefusedWithoutWaitingOrFillingTheMemory) {
    struct Case {
        const char* what;
        QString special;  // the file made special
        QStringList args; // the command that reads it
        int exitCode;
        QString said;
    };
    const QString settings = Path("card/Config/setting.ini");
    const QString video = Path("special.MP4");
    const Case cases[] = {
        {"the list of a pack", Path("pack/SHA256SUMS"), {"verify", Path("pack")}, 1, NotRegular},
        {"a kept settings file",
         Path("backup/Config/setting.ini"),
         {"settings", "restore", Card(), "--from", Path("backup"), "--replace"},
         1,
         NotRegular},
        {"a settings file shown", settings, {"settings", "show", settings}, 0, "\"read\": -1"},
        {"a settings file written",
         settings,
         {"settings", "write", settings, Out("x")},
         1,
         "cannot read"},
        {"the card's settings", settings, {"card-info", Card()}, 0, "\"version\""},
        {"a telemetry file",
         Path("card/Recordings/20130521_153000_NOR.gsf"),
         {"telemetry", RecordingPath()},
         0,
         "\"samples\":[]"},
        {"a recording probed", video, {"probe", video}, 1, NotRegular},
        {"a recording grabbed",
         video,
         {"grab", video, "--at", "0", "-o", Out("x.jpg")},
         1,
         NotRegular},
        {"a recording played", video, {"play", video}, 1, NotRegular},
        {"a recording repaired", video, {"repair", video, "-o", Out("x.MP4")}, 1, NotRegular},
    };
    for (Special kind : {Special::Fifo, Special::LinkToDevZero}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == Special::Fifo ? " (FIFO)" : " (zeros)"));
            ASSERT_TRUE(MakeSpecial(c.special, kind));
            const CliResult result = Run(c.args);
            EXPECT_EQ(result.exitCode, c.exitCode) << result.error.toStdString();
            const QByteArray said = result.out + result.error;
            EXPECT_TRUE(QString::fromUtf8(said).contains(c.said)) << said.toStdString();
            ASSERT_TRUE(QFile::remove(c.special));
            SetUp();
        }
    }
}

TEST_F(CliPath, ASpecialFileAsTheScanCacheIsScannedPast) {
    const QByteArray expected = Run({"events", Card()}).out;
    for (Special kind : {Special::Fifo, Special::LinkToDevZero}) {
        ASSERT_TRUE(MakeSpecial(ScanCachePath(), kind));
        const CliResult result = Run({"events", Card()});
        EXPECT_EQ(result.exitCode, 0) << result.error.toStdString();
        EXPECT_EQ(result.out, expected);
    }
}

} // namespace
