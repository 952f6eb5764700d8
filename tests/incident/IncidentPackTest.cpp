/*
 * Tests the incident export end to end. ThePack writes one card with IncidentCard and exports it
 * once through the command-line program into a shared workspace. Most tests only read that pack;
 * two change it in place and put each file back; the rest first copy the card or the pack into
 * their own temporary folders. The checks cover the pack's files and hashes, verify's answers to
 * changed, added, removed and linked files, the overlay rows against frame codes decoded by
 * ffmpeg, the report's text, cleanup of work folders, and what a cancel or a failure leaves.
 */
#include "incident/IncidentExport.h"
#include "incident/IncidentReport.h"
#include "incident/PackHashes.h"
#include "library/CardScan.h"
#include "tests/incident/IncidentCard.h"
#include "tests/support/RunCli.h"
#include "tools/democard/FrameCode.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using IncidentCard::FixDelayMs;

// What one export left: the card it read, the pack folder it was told to write, and its exit code
// and output.
struct Pack {
    QString card;
    QString folder;
    CliResult export_;
};

// Created on first use and shared by every test in the program; TearDownTestSuite removes it
// because its destructor never runs.
QTemporaryDir& Workspace() {
    static QTemporaryDir folder;
    return folder;
}

// The test program leaves without running static destructors.
class IncidentPackTest : public testing::Test {
protected:
    static void TearDownTestSuite() { Workspace().remove(); }
};

// One card and one pack exported through karvenna-cli, from 15:30:01 to 15:30:08: the end of
// the first recording, all of the second, the start of the third.
const Pack& ThePack() {
    // The lambda runs once, on the first call from any test, so the slow encode and export happen
    // only once. A failure there is reported in that first test. Every later test gets the same
    // result, which is why each checks exitCode before using the pack.
    static const Pack pack = [] {
        const QTemporaryDir& folder = Workspace();
        Pack made{folder.path() + "/card", folder.path() + "/pack", {}};
        EXPECT_EQ(IncidentCard::Write(made.card), "");
        // A 7 s span, 15:30:01 to 15:30:08, from 1 s into the first recording to 2 s into the
        // third.
        made.export_ = RunCli({"incident", made.card, "--from", "2013-05-21T15:30:01", "--to",
                               "2013-05-21T15:30:08", "-o", made.folder});
        return made;
    }();
    return pack;
}

// A file that cannot be opened reads as an empty array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// What verify printed but the pack's fingerprint.
QStringList Faults(const CliResult& verified) {
    // Verify prints the fingerprint line every time; dropping it leaves the fault lines, or the
    // intact line when there are none.
    QStringList lines = verified.Lines();
    lines.removeIf([](const QString& line) { return line.startsWith("SHA-256 of SHA256SUMS: "); });
    return lines;
}

void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    // Hidden entries are copied too, so hidden work folders and files take part in the copied
    // cases.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Each entry keeps its path relative to from, so the same tree is rebuilt under to.
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

QStringList Csv(const QString& path) {
    // Splits on newlines, skipping empty lines, then drops the first line, the column header,
    // leaving one row per picture.
    QStringList lines = QString::fromUtf8(ReadAll(path)).split('\n', Qt::SkipEmptyParts);
    lines.removeFirst();
    return lines;
}

// The clip's pictures as ffmpeg decodes them.
QList<QImage> DecodedPictures(const QString& clip) {
    QProcess ffmpeg;
    // passthrough keeps each decoded frame once, neither repeated nor dropped to fit a rate, so
    // pictures line up with overlay rows.
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", clip, "-fps_mode", "passthrough", "-f", "rawvideo",
                            "-pix_fmt", "bgra", "-"});
    ffmpeg.waitForFinished(120000);
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    // 320 * 180 * 4 = 230 400 bytes per BGRA picture.
    const int frameBytes = 320 * 180 * 4;
    QList<QImage> pictures;
    // A partial picture at the end is left out; copy() gives each image its own pixels, because
    // the array it wraps is freed on return.
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
        pictures.append(QImage(reinterpret_cast<const uchar*>(bytes.constData() + at), 320, 180,
                               QImage::Format_ARGB32)
                            .copy());
    return pictures;
}

TEST_F(IncidentPackTest, ThePackHoldsTheOriginalsByteForByteAndEveryPart) {
    const Pack& pack = ThePack();
    ASSERT_EQ(pack.export_.exitCode, 0) << pack.export_.error.toStdString();
    // On success the command prints only the pack folder on standard output.
    EXPECT_EQ(pack.export_.Lines(), QStringList{pack.folder});
    QStringList originals;
    for (int recording = 0; recording < IncidentCard::Recordings; ++recording) {
        const QString name = IncidentCard::RecordingName(recording);
        // Each recording's video and its two telemetry files, named from the video's stem.
        for (const QString& file : {name, name.chopped(3) + "gps", name.chopped(3) + "gsf"}) {
            originals << "originals/" + file;
            EXPECT_EQ(ReadAll(pack.folder + "/originals/" + file),
                      ReadAll(pack.card + "/Recordings/" + file))
                << file.toStdString();
        }
    }
    QStringList files;
    // Files only, hidden ones included, so any stray hidden file inside the pack breaks the
    // equality.
    QDirIterator it(pack.folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(pack.folder).relativeFilePath(it.next());
    files.sort();
    // Beside the originals the pack holds exactly five files: the hash list, the clip, the overlay
    // rows, the report and the GPS track.
    QStringList expected =
        originals + QStringList{"SHA256SUMS", "clip.mp4", "overlay.csv", "report.pdf", "track.gpx"};
    expected.sort();
    EXPECT_EQ(files, expected);
    // Nothing of the work is left beside the pack.
    EXPECT_EQ(
        QDir(pack.folder + "/..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({"card", "pack"}));
    // The track holds the span's fixes only: 15:30:01.250 to 15:30:07.250.
    EXPECT_EQ(ReadAll(pack.folder + "/track.gpx").count("<trkpt"), 7);
}

TEST_F(IncidentPackTest, TheHashesPassSha256sumAndVerify) {
    const Pack& pack = ThePack();
    ASSERT_EQ(pack.export_.exitCode, 0);
    // Runs only where sha256sum is installed; --strict makes any line it cannot parse a failure.
    if (!QStandardPaths::findExecutable("sha256sum").isEmpty()) {
        QProcess check;
        check.setWorkingDirectory(pack.folder);
        check.start("sha256sum", {"--strict", "-c", "SHA256SUMS"});
        check.waitForFinished(60000);
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
    // The list's own hash, the pack's fingerprint, is told on export and on every check.
    const QString fingerprint = "SHA-256 of SHA256SUMS: " + FileSha256(pack.folder + "/SHA256SUMS");
    // The fingerprint goes to the error stream on export, since standard output holds only the
    // folder.
    EXPECT_TRUE(pack.export_.error.contains(fingerprint.toUtf8())) << pack.export_.error.data();
    const CliResult verified = RunCli({"verify", pack.folder});
    EXPECT_EQ(verified.exitCode, 0) << verified.Text().toStdString();
    // On an intact pack verify prints exactly two lines: the fingerprint, then the folder marked
    // intact.
    EXPECT_EQ(verified.Lines(), QStringList({fingerprint, pack.folder + ": intact"}));
    // VerifyPack must take a relative path as well as the absolute one the command got.
    const PackCheck check = VerifyPack(QDir::current().relativeFilePath(pack.folder));
    EXPECT_EQ(check.faults, QStringList());
    EXPECT_EQ(check.listSha256, FileSha256(pack.folder + "/SHA256SUMS"));
}

TEST_F(IncidentPackTest, VerifyRefusesAPackWithOneByteChangedInAnyKindOfFile) {
    const Pack& pack = ThePack();
    ASSERT_EQ(pack.export_.exitCode, 0);
    // One file of each kind: clip, report, track, overlay, hash list, a video from originals and a
    // text telemetry file from originals.
    const QString gps = "originals/" + IncidentCard::RecordingName(1).chopped(3) + "gps";
    const QStringList files = {"clip.mp4",   "report.pdf",
                               "track.gpx",  "overlay.csv",
                               "SHA256SUMS", "originals/" + IncidentCard::RecordingName(0),
                               gps};
    for (const QString& file : files) {
        const QString path = pack.folder + "/" + file;
        const QByteArray original = ReadAll(path);
        QByteArray changed = original;
        // Flips the lowest bit of the middle byte, so 0x41 becomes 0x40; the size stays the same,
        // so only the hash can show the change.
        changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
        {
            // The inner scope closes the file before verify runs, so the change is on disk when
            // verify reads it.
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(changed);
        }
        const CliResult verified = RunCli({"verify", pack.folder});
        EXPECT_EQ(verified.exitCode, 1) << file.toStdString();
        // A changed list no longer vouches for the files it names.
        if (file != HashListName)
            EXPECT_EQ(Faults(verified), QStringList{"changed: " + file});
        else
            EXPECT_FALSE(Faults(verified).isEmpty());
        // The shared pack is put back before the next file, so each check sees a single change and
        // later tests see the pack as exported.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(original);
    }
    // A pass after the last restore shows that the loop left no change behind.
    EXPECT_EQ(RunCli({"verify", pack.folder}).exitCode, 0);
}

TEST_F(IncidentPackTest, VerifyNamesAFileAddedOrRemoved) {
    const Pack& pack = ThePack();
    ASSERT_EQ(pack.export_.exitCode, 0);
    // An empty file under originals is not in the list, so it is reported as added, with its path
    // inside the pack.
    const QString added = pack.folder + "/originals/extra.txt";
    QFile extra(added);
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.close();
    CliResult verified = RunCli({"verify", pack.folder});
    EXPECT_EQ(verified.exitCode, 1);
    EXPECT_EQ(Faults(verified), QStringList{"added: originals/extra.txt"});
    ASSERT_TRUE(QFile::remove(added));

    const QString removed = pack.folder + "/track.gpx";
    // Kept so the track can be written back once the missing case has been checked.
    const QByteArray track = ReadAll(removed);
    ASSERT_TRUE(QFile::remove(removed));
    verified = RunCli({"verify", pack.folder});
    EXPECT_EQ(verified.exitCode, 1);
    EXPECT_EQ(Faults(verified), QStringList{"missing: track.gpx"});
    QFile back(removed);
    ASSERT_TRUE(back.open(QIODevice::WriteOnly));
    back.write(track);
    back.close();
    EXPECT_EQ(RunCli({"verify", pack.folder}).exitCode, 0);
    // The pack's own subfolder, given as if it were a pack, fails.
    EXPECT_EQ(RunCli({"verify", pack.folder + "/originals"}).exitCode, 1);
}

// A pack made to pass for intact is refused, and a list written by another program in a form
// `sha256sum -c` reads is taken. Each case works on a copy of the pack, with an identical copy
// of it beside, where an attacker's links point.
TEST_F(IncidentPackTest, VerifyRefusesHostilePacksAndTakesWhatSha256sumTakes) {
    const Pack& pack = ThePack();
    ASSERT_EQ(pack.export_.exitCode, 0);
    // Each rewrite starts from this list as exported, not from the copy's current list.
    const QByteArray list = ReadAll(pack.folder + "/SHA256SUMS");
    // Every line of the list ends in a newline, so a list of n lines has n newlines and an
    // appended line is line n + 1.
    const int nextLine = int(list.count('\n')) + 1;
    const QString recording = "originals/" + IncidentCard::RecordingName(0);
    const QString clipHash = FileSha256(pack.folder + "/clip.mp4");
    QStringList originalsGone;
    for (const QByteArray& line : list.split('\n'))
        if (line.contains("  originals/"))
            originalsGone << "missing: " + QString::fromUtf8(line.mid(66));
    // With the originals folder replaced by a link, each listed file in it is missing and the link
    // itself is named last.
    originalsGone << "symbolic link: originals";
    const auto append = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // Append mode keeps the list as exported and adds lines after its last newline.
        file.open(QIODevice::Append);
        file.write(bytes);
    };
    const auto rewriteList = [&](const QString& folder,
                                 const std::function<QByteArray(QByteArray)>& change) {
        QFile file(folder + "/SHA256SUMS");
        file.open(QIODevice::WriteOnly);
        file.write(change(list));
    };
    const struct {
        const char* name;
        std::function<void(const QString& folder, const QString& outside)> change;
        QStringList faults; // none: intact
    } cases[] = {
        {"a line naming a file beside the pack",
         [&](const QString& folder, const QString& outside) {
             // The hash is right for the file outside, so only the path can give it away.
             append(folder + "/SHA256SUMS",
                    FileSha256(outside + "/clip.mp4").toLatin1() + "  ../outside/clip.mp4\n");
         },
         {QString("SHA256SUMS line %1 names a file outside the pack: ../outside/clip.mp4")
              .arg(nextLine)}},
        {"a line naming an absolute path",
         [&](const QString& folder, const QString&) {
             append(folder + "/SHA256SUMS",
                    FileSha256("/etc/passwd").toLatin1() + "  /etc/passwd\n");
         },
         {QString("SHA256SUMS line %1 names a file outside the pack: /etc/passwd").arg(nextLine)}},
        {"an original replaced by a link to an identical file",
         [&](const QString& folder, const QString& outside) {
             QFile::remove(folder + "/" + recording);
             // The link's target has the same bytes as the removed file, so only the link itself
             // can give it away.
             QFile::link(outside + "/" + recording, folder + "/" + recording);
         },
         {"symbolic link: " + recording}},
        {"the originals' folder replaced by a link to an identical one",
         [&](const QString& folder, const QString& outside) {
             QDir(folder + "/originals").removeRecursively();
             QFile::link(outside + "/originals", folder + "/originals");
         },
         originalsGone},
        {"an added link to a folder outside",
         [&](const QString& folder, const QString& outside) {
             QFile::link(outside, folder + "/more");
         },
         {"symbolic link: more"}},
        {"an added empty folder",
         [&](const QString& folder, const QString&) { QDir(folder).mkdir("notes"); },
         {"added: notes/"}},
        {"a name listed twice, first with a wrong hash",
         [&](const QString& folder, const QString&) {
             rewriteList(folder, [](QByteArray text) {
                 // A wrong hash listed first for clip.mp4 is still reported, even though a right
                 // one follows it.
                 return QByteArray(64, '0') + "  clip.mp4\n" + text;
             });
         },
         {"changed: clip.mp4"}},
        {"a name listed twice, both right",
         [&](const QString& folder, const QString&) {
             // A second, matching line for clip.mp4 is accepted without a fault.
             append(folder + "/SHA256SUMS", clipHash.toLatin1() + "  clip.mp4\n");
         },
         {}},
        {"CRLF line ends",
         [&](const QString& folder, const QString&) {
             rewriteList(folder, [](QByteArray text) { return text.replace("\n", "\r\n"); });
         },
         {}},
        {"upper-case hex, binary markers, ./ names and a comment",
         [&](const QString& folder, const QString&) {
             rewriteList(folder, [](const QByteArray& text) {
                 QByteArray changed = "# made elsewhere\n";
                 // Each line of hash, two spaces and name becomes the upper-cased hash, a space,
                 // the binary marker * and ./ before the name, e.g. *./clip.mp4.
                 for (const QByteArray& line : text.split('\n'))
                     if (!line.isEmpty())
                         changed += line.left(64).toUpper() + " *./" + line.mid(66) + '\n';
                 return changed;
             });
         },
         {}},
        {"the tagged form",
         [&](const QString& folder, const QString&) {
             rewriteList(folder, [](const QByteArray& text) {
                 QByteArray changed;
                 // The tagged form puts the name first, in brackets, and the hash after an equals
                 // sign.
                 for (const QByteArray& line : text.split('\n'))
                     if (!line.isEmpty())
                         changed += "SHA256 (" + line.mid(66) + ") = " + line.left(64) + '\n';
                 return changed;
             });
         },
         {}},
    };
    for (const auto& c : cases) {
        // A fresh temporary folder for each case, removed when the iteration ends, so no case sees
        // another's changes.
        const QTemporaryDir work;
        const QString folder = work.filePath("pack"), outside = work.filePath("outside");
        CopyFolder(pack.folder, folder);
        // The outside copy is identical, so links and outside paths point to files whose hashes
        // match the list.
        CopyFolder(pack.folder, outside);
        c.change(folder, outside);
        const CliResult verified = RunCli({"verify", folder});
        EXPECT_EQ(verified.exitCode, c.faults.isEmpty() ? 0 : 1) << c.name;
        // Intact cases print the intact line once the fingerprint is dropped; refused ones print
        // exactly their faults.
        EXPECT_EQ(Faults(verified),
                  c.faults.isEmpty() ? QStringList{folder + ": intact"} : c.faults)
            << c.name;
        // The fingerprint is the hash of the list as changed, and it is printed even for a refused
        // pack.
        EXPECT_TRUE(verified.Lines().contains("SHA-256 of SHA256SUMS: " +
                                              FileSha256(folder + "/SHA256SUMS")))
            << c.name;
        // What is taken here, sha256sum takes too.
        if (c.faults.isEmpty() && !QStandardPaths::findExecutable("sha256sum").isEmpty()) {
            QProcess check;
            check.setWorkingDirectory(folder);
            check.start("sha256sum", {"--strict", "-c", "SHA256SUMS"});
            check.waitForFinished(60000);
            EXPECT_EQ(check.exitCode(), 0) << c.name;
        }
    }
}

// An export killed part-way (kill -9) leaves its hidden folder; the next export beside it
// removes it, but not the folder of an export still running, which holds its lock.
TEST_F(IncidentPackTest, TheNextExportRemovesWhatAKilledOneLeft) {
    const Pack& pack = ThePack();
    QTemporaryDir out;
    const QDir folder(out.path());
    // A hidden work folder with the same prefix and a file inside, as a killed export would leave
    // it.
    ASSERT_TRUE(folder.mkpath(".karvenna-pack-Ab12Cd/originals"));
    QFile leftover(folder.filePath(".karvenna-pack-Ab12Cd/originals/clip.mp4"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    // Three more that must stay: a locked work folder, one whose name differs after the prefix,
    // and one without the leading dot and prefix.
    for (const char* other : {".karvenna-pack-Runnin", ".karvenna-pack-notes", "pack-Ab12Cd"})
        ASSERT_TRUE(folder.mkdir(other));
    // A directory opened read-only only to hold an exclusive flock on it, standing for an export
    // still running.
    const int running =
        ::open(QFile::encodeName(folder.filePath(".karvenna-pack-Runnin")).constData(),
               O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    const std::atomic<bool> cancel = false;
    // A one-second span, 15:30:04 to 15:30:05, keeps this export short.
    const IncidentRequest request{pack.card, IncidentCard::Start.addSecs(4),
                                  IncidentCard::Start.addSecs(5), folder.filePath("pack"),
                                  SpeedUnit::KilometresPerHour};
    EXPECT_TRUE(ExportIncident(request, {}, cancel));
    ::close(running);
    // Only .karvenna-pack-Ab12Cd is gone; the new pack sits beside the three kept folders, listed
    // by name.
    EXPECT_EQ(
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
        QStringList({".karvenna-pack-Runnin", ".karvenna-pack-notes", "pack", "pack-Ab12Cd"}));
}

// Every picture of the clip shows the speed of the last fix taken at or before the moment it
// was filmed: the frame code read back from the decoded clip tells that moment.
TEST_F(IncidentPackTest, EveryPictureShowsTheTelemetryOfItsOwnTime) {
    const Pack& pack = ThePack();
    ASSERT_EQ(pack.export_.exitCode, 0);
    const QList<QImage> pictures = DecodedPictures(pack.folder + "/clip.mp4");
    const QStringList rows = Csv(pack.folder + "/overlay.csv");
    ASSERT_EQ(pictures.size(), 70); // 7 s at 10 frames a second
    ASSERT_EQ(rows.size(), pictures.size());
    int off = 0;
    for (int i = 0; i < pictures.size(); ++i) {
        // The code at the top is read whole: the overlay keeps off the camera's stamp.
        const int code = FrameCode::Read(pictures[i].mirrored(false, true));
        ASSERT_GE(code, 0) << "picture " << i;
        // Codes are 100 * recording + frame, so code 215 is recording 2, frame 15, filmed at 1500
        // ms.
        const int recording = code / 100;
        const int filmedMs = code % 100 * 1000 / IncidentCard::FramesPerSecond;
        // GPS lines are written 250 ms into each second, so a picture before 250 ms has none yet:
        // code 102, at 200 ms, expects --- and no GPS.
        const bool noFix = filmedMs < FixDelayMs;
        // From 250 ms on, the latest line is that of second (filmedMs - 250) / 1000: 1500 ms gives
        // second 1.
        const QString expected =
            noFix ? QString("---")
                  : IncidentCard::ShownSpeed(recording, (filmedMs - FixDelayMs) / 1000);
        const QStringList fields = rows[i].split(',');
        // Field 2 is the recording, 3 the time into it in ms, 6 the speed, 7 its unit and 8 the
        // G-sensor x for that tenth: 10 * 2 + 15 = 35 for code 215.
        if (fields[6] != expected || fields[7] != (noFix ? "no GPS" : "km/h") ||
            fields[2] != IncidentCard::RecordingName(recording) || fields[3].toInt() != filmedMs ||
            fields[8].toInt() != 10 * recording + filmedMs / 100)
            ++off;
    }
    // Mismatches are counted rather than asserted one by one, so a bad clip gives one failure
    // instead of seventy.
    EXPECT_EQ(off, 0);
}

TEST_F(IncidentPackTest, TheClipDecodesWithoutError) {
    const Pack& pack = ThePack();
    ASSERT_EQ(pack.export_.exitCode, 0);
    QProcess ffmpeg;
    // Decoding to the null muxer runs every frame through the decoder; any message on the error
    // stream fails the test, even with exit code 0.
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", pack.folder + "/clip.mp4", "-f", "null", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000));
    EXPECT_EQ(ffmpeg.exitCode(), 0);
    EXPECT_EQ(ffmpeg.readAllStandardError(), "");
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                            pack.folder + "/clip.mp4"});
    probe.waitForFinished(60000);
    // Exactly one video stream and one audio stream, in that order; the AVI's PCM audio ends up as
    // AAC too.
    EXPECT_EQ(probe.readAllStandardOutput(), "h264\naac\n");
}

// The report's text as pdftotext reads it, its white space made single.
QString ReportText(const QString& pdf) {
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    text.waitForFinished(60000);
    // simplified() turns runs of white space and line breaks into single spaces, so expected lines
    // match whatever the PDF's layout.
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

TEST_F(IncidentPackTest, TheReportRendersAndSaysOnlyWhatTheCardHolds) {
    const Pack& pack = ThePack();
    ASSERT_EQ(pack.export_.exitCode, 0);
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    // Kept for people to look at.
    const QString pages =
        qEnvironmentVariable("KARVENNA_SCREENSHOTS", QDir::tempPath()) + "/incident-report";
    QDir(pages).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(pages));
    QProcess render;
    render.start("pdftoppm", {"-r", "60", "-png", pack.folder + "/report.pdf", pages + "/page"});
    ASSERT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    // At least three pages must be rendered.
    EXPECT_GE(QDir(pages).entryList({"page-*.png"}).size(), 3);
    const QString report = ReportText(pack.folder + "/report.pdf");
    // The fixes are stamped nine hours behind the camera, as its time zone says: its clock was
    // right. The settings are those the card's file holds, in the settings window's words; the
    // report names the hash of each file it speaks of.
    const QStringList said = {
        "Camera time: 2013-05-21 15:30:01 to 2013-05-21 15:30:08",
        "GPS time (UTC): 2013-05-21 06:30:01 to 2013-05-21 06:30:08",
        "Camera clock minus GPS time: +09:00:00",
        "Time zone set on the camera: +09:00, so the camera clock's error was +00:00:00",
        "Recorded: 7.0 s of the span, the clip's length; no gap",
        "Pictures of the clip, at the middle of each quarter",
        "Date/Time Settings External GPS time synchronization: ON",
        "Audio Settings Sound Recording: ON",
        "QX5 firmware version: 1.02.07",
        FileSha256(pack.folder + "/clip.mp4") + " clip.mp4",
        FileSha256(pack.folder + "/originals/" + IncidentCard::RecordingName(0)) + " originals/" +
            IncidentCard::RecordingName(0),
    };
    // GPS times run 9 h behind camera times, as the card was written; 7.0 s with no gap is the
    // whole span recorded; each hash is followed by the file's path in the pack.
    for (const QString& line : said)
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << " in\n" << report.toStdString();
    // Keys the file does not hold are not made up as 0 or empty, nor shown by their raw names.
    for (const char* unsaid : {"Brightness", "Volume", "vk_", "Not recorded"})
        EXPECT_FALSE(report.contains(unsaid)) << unsaid;
}

// A span across a gap between recordings (one that cannot be read), starting before the first:
// the clip holds what was recorded, and the report says so, naming every gap on both clocks and
// the recording it could not read.
TEST_F(IncidentPackTest, TheReportSaysTheTimeRecordedAndEveryGap) {
    const Pack& pack = ThePack();
    QTemporaryDir out;
    const QString card = out.filePath("card");
    // Works on a copy so the shared card stays whole for other tests.
    CopyFolder(pack.card, card);
    // The middle recording's telemetry is gone and its video cannot be read.
    const QString name = IncidentCard::RecordingName(1);
    for (const char* ending : {"gps", "gsf"})
        ASSERT_TRUE(QFile::remove(card + "/Recordings/" + name.chopped(3) + ending));
    QFile broken(card + "/Recordings/" + name);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // 4096 bytes of x, which no reader takes for a recording.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    // 15:29:55 to 15:30:08: 5 s before the first recording, recording 0 from 15:30:00 to 15:30:03,
    // the unreadable recording 1 until 15:30:06, then 2 s of recording 2.
    const CliResult made = RunCli({"incident", card, "--from", "2013-05-21T15:29:55", "--to",
                                   "2013-05-21T15:30:08", "-o", out.filePath("pack")});
    ASSERT_EQ(made.exitCode, 0) << made.error.toStdString();
    EXPECT_EQ(Csv(out.filePath("pack/overlay.csv")).size(), 50); // 3 s and 2 s at 10 a second
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString report = ReportText(out.filePath("pack/report.pdf"));
    for (const char* line :
         {"Camera time: 2013-05-21 15:29:55 to 2013-05-21 15:30:08 (13 s)",
          "Recorded: 5.0 s of the span, the clip's length; 2 gap(s) the clip passes over",
          "Not recorded: 2013-05-21 15:29:55 to 2013-05-21 15:30:00 camera time, 2013-05-21 "
          "06:29:55 to 2013-05-21 06:30:00 UTC (5.0 s)",
          "Not recorded: 2013-05-21 15:30:03 to 2013-05-21 15:30:06 camera time, 2013-05-21 "
          "06:30:03 to 2013-05-21 06:30:06 UTC (3.0 s)",
          "20130521_153003_NOR.AVI cannot be read, so the clip lacks its time:"})
        EXPECT_TRUE(report.contains(line)) << line << " in\n" << report.toStdString();
}

// A recording rebuilt from an MP4 the camera never finished is marked as such beside its name,
// with what the rebuild says; the others are not.
TEST_F(IncidentPackTest, TheReportMarksARecordingRebuiltFromACutMp4) {
    const Pack& pack = ThePack();
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const std::atomic<bool> never = false;
    // Scans the card directly, with a cancel flag that is never set, to get the recordings the
    // export would use.
    const std::optional<CardScan> scan = ScanCard(pack.card + "/", false, {}, {}, {}, never);
    ASSERT_TRUE(scan);
    QStringList unreadable;
    // 15:30:01 to 15:30:05 covers recording 0 from 1 s in and recording 1 up to 2 s in, so there
    // are two recordings.
    QList<SpanRecording> recordings =
        FindSpanRecordings(scan->recordings, IncidentCard::Start.addSecs(1),
                           IncidentCard::Start.addSecs(5), unreadable);
    ASSERT_EQ(recordings.size(), 2);
    // Only the second recording is marked as rebuilt, so exactly one line may carry the marking.
    recordings[1].repairNote = "rebuilt from 12 of 30 pictures";
    const SpanTelemetry telemetry(recordings);
    const ReportContents contents{pack.card,
                                  IncidentCard::Start.addSecs(1),
                                  IncidentCard::Start.addSecs(5),
                                  SpeedUnit::KilometresPerHour,
                                  recordings,
                                  {},
                                  &telemetry,
                                  {},
                                  {},
                                  {}};
    QTemporaryDir out;
    // The report is written straight from the contents, without an export, so the note can be set
    // by hand.
    ASSERT_TRUE(WriteIncidentReport(contents, out.filePath("report.pdf")));
    const QString report = ReportText(out.filePath("report.pdf"));
    // Shown from 0.0 s to 2.0 s because recording 1 starts at 15:30:03 and the span ends at
    // 15:30:05.
    const QString rebuilt = IncidentCard::RecordingName(1) +
                            " 3.0 s, starts 2013-05-21 15:30:03, shown from 0.0 s to 2.0 s rebuilt "
                            "from an MP4 the camera never finished: rebuilt from 12 of 30 pictures";
    EXPECT_TRUE(report.contains(rebuilt)) << report.toStdString();
    EXPECT_EQ(report.count("rebuilt from an MP4"), 1);
}

// A folder of recordings chosen in the window (here the card's own) makes the same pack, without
// the settings of a card it does not know.
TEST_F(IncidentPackTest, AFolderOfRecordingsMakesAPackWithoutACardsSettings) {
    const Pack& pack = ThePack();
    QTemporaryDir out;
    // --folder takes the path as a folder of recordings rather than a card's root.
    const CliResult made =
        RunCli({"incident", pack.card + "/Recordings", "--folder", "--from", "2013-05-21T15:30:01",
                "--to", "2013-05-21T15:30:08", "-o", out.path() + "/pack"});
    ASSERT_EQ(made.exitCode, 0) << made.error.toStdString();
    // Same recordings and the same span, so the overlay rows must match byte for byte.
    EXPECT_EQ(ReadAll(out.path() + "/pack/overlay.csv"), ReadAll(pack.folder + "/overlay.csv"));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString report = ReportText(out.path() + "/pack/report.pdf");
    EXPECT_TRUE(report.contains("Camera time: 2013-05-21 15:30:01 to 2013-05-21 15:30:08"));
    EXPECT_TRUE(report.contains("unknown: the recordings came from a folder, not a card"))
        << report.toStdString();
}

TEST_F(IncidentPackTest, MilesPerHourAreDrawnWhenAskedFor) {
    const Pack& pack = ThePack();
    QTemporaryDir out;
    const std::atomic<bool> cancel = false;
    // A one-second span from 15:30:04, so ten pictures and ten rows.
    const IncidentRequest request{pack.card, IncidentCard::Start.addSecs(4),
                                  IncidentCard::Start.addSecs(5), out.path() + "/mph",
                                  SpeedUnit::MilesPerHour};
    ASSERT_TRUE(ExportIncident(request, {}, cancel));
    const QStringList rows = Csv(out.path() + "/mph/overlay.csv");
    ASSERT_EQ(rows.size(), 10);
    // 15:30:04.500 is 1.5 s into the second recording: its fix of second 1 is shown.
    const QStringList fields = rows[5].split(',');
    // SpeedKnots(1, 1) = 50 knots, which is 92.6 km/h or about 57.5 mph, shown as 57.
    EXPECT_EQ(fields[6], IncidentCard::ShownSpeed(1, 1, true));
    EXPECT_EQ(fields[7], "mph");
}

TEST_F(IncidentPackTest, ACancelOrAFailureLeavesNoPackAndNothingBeside) {
    const Pack& pack = ThePack();
    QTemporaryDir out;
    std::atomic<bool> cancel = false;
    IncidentRequest request{pack.card, IncidentCard::Start, IncidentCard::Start.addSecs(9),
                            out.path() + "/pack", SpeedUnit::KilometresPerHour};
    // The progress callback sets the cancel flag once more than 30% is done, and the export must
    // then report itself cancelled.
    EXPECT_TRUE(ExportIncident(
                    request, [&](double done) { cancel = done > 0.3; }, cancel)
                    .Cancelled());
    // Nothing at all is left in the output folder, hidden work folders included.
    EXPECT_TRUE(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // A name already taken is never written into.
    cancel = false;
    ASSERT_TRUE(QDir(out.path()).mkdir("pack"));
    // An existing folder at the target makes the export refuse, and that folder stays empty.
    EXPECT_TRUE(ExportIncident(request, {}, cancel).Reason().contains("already exists"));
    EXPECT_TRUE(QDir(out.path() + "/pack").isEmpty());

    // A time with a space instead of T is refused as bad usage, with exit code 2.
    const CliResult wrong = RunCli({"incident", pack.card, "--from", "2013-05-21 15:30:01", "--to",
                                    "2013-05-21T15:30:08", "-o", out.path() + "/other"});
    EXPECT_EQ(wrong.exitCode, 2);
    // A span in which the card has no recording is a failure, with exit code 1.
    const CliResult empty = RunCli({"incident", pack.card, "--from", "2014-01-01T00:00:00", "--to",
                                    "2014-01-01T00:01:00", "-o", out.path() + "/other"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.error.contains("no recording")) << empty.error.toStdString();
    // Neither refused command created its output folder.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"pack"});
}

} // namespace
