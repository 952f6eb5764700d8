/*
 * Drives the command-line import end to end against sample cards and temporary archives, checking
 * the results through the CLI's own list, check, trips and events output and through file hashes.
 * Snapshot and CardHashes record a card's state before an import, so later comparisons show that
 * the card never changed and that each archived file matches the card's byte for byte. Import runs
 * one import and checks its exit code. The tests cover a repeated import, changed contents under
 * kept names, entries that are not recordings, read faults, bad archive locations and imports
 * killed at random points.
 */
#include "tests/archive/ArchiveCard.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace {

using namespace ArchiveCard;

QString TestCard() {
    // Path of the sample card the first test reads, taken from the environment.
    return qEnvironmentVariable("KARVENNA_TEST_CARD");
}

// What tells any change of a folder's entries: names, sizes, modification and change times.
QStringList Snapshot(const QString& folder) {
    QStringList lines;
    // Adding "." takes in the folder's own entry, whose times change when an entry is added,
    // removed or renamed.
    for (const QString& entry : FilesUnder(folder) + QStringList{"."}) {
        struct stat status;
        // lstat describes a link itself rather than its target, and an entry that cannot be
        // stat'ed is left out. The inode number goes into the line too, so a file replaced under
        // the same name shows up even with equal size and times.
        if (::lstat(QFile::encodeName(folder + u'/' + entry).constData(), &status) == 0)
            lines << QStringLiteral("%1 %2 %3.%4 %5.%6 %7")
                         .arg(entry)
                         .arg(status.st_size)
                         .arg(status.st_mtim.tv_sec)
                         .arg(status.st_mtim.tv_nsec)
                         .arg(status.st_ctim.tv_sec)
                         .arg(status.st_ctim.tv_nsec)
                         .arg(status.st_ino);
    }
    return lines;
}

// The SHA-256 of every recording of the card (the files the list shows) and of its telemetry,
// by name.
QHash<QString, QString> CardHashes(const QString& card) {
    QHash<QString, QString> hashes;
    const QDir folder(card + "/Recordings");
    for (const QFileInfo& video : folder.entryInfoList({"*.AVI", "*.MP4"}, QDir::Files)) {
        // Videos under 1024 bytes are skipped together with their .gps and .gsf, matching the
        // recordings the archive lists.
        if (video.size() < 1024)
            continue;
        // Each kept video yields up to three entries, the video and the two telemetry files
        // sharing its base name, and any that the card lacks are skipped.
        for (const QString& name : {video.fileName(), video.completeBaseName() + ".gps",
                                    video.completeBaseName() + ".gsf"})
            if (folder.exists(name))
                hashes.insert(name, FileSha256(folder.filePath(name)));
    }
    return hashes;
}

// Returns the lines that Run gives back after checking the exit code. In these tests there is one
// line per recording, and the default 0 is the exit code of an import where nothing failed.
QStringList Import(const QString& card, const QString& archive, int expectedExit = 0) {
    CliResult result;
    const QStringList lines = Run({"import", card, "--archive", archive}, &result);
    EXPECT_EQ(result.exitCode, expectedExit) << result.error.toStdString();
    return lines;
}

TEST(ImportCli, KeepsEachRecordingOnceAndNeverWritesToTheCard) {
    QTemporaryDir work;
    const QString archive = work.filePath("archive");
    // Taken before any import, so the final comparison shows that neither import changed anything
    // on the card, not even times or inodes.
    const QStringList card = Snapshot(TestCard());
    const QHash<QString, QString> hashes = CardHashes(TestCard());

    const QStringList first = Import(TestCard(), archive);
    // The card holds six recordings, each reported once as new.
    ASSERT_EQ(first.size(), 6);
    for (const QString& line : first)
        EXPECT_TRUE(line.startsWith("new 2026120")) << line.toStdString();
    // Every file of every recording under VEHICLE/YYYY-MM-DD/, byte for byte.
    int kept = 0;
    for (const QString& name : hashes.keys()) {
        // Characters 0–3, 4–5 and 6–7 of the name are joined with hyphens to give the day folder
        // the file is expected under.
        const QString day = name.left(4) + u'-' + name.mid(4, 2) + u'-' + name.mid(6, 2);
        EXPECT_EQ(FileSha256(archive + "/Car 1/" + day + u'/' + name), hashes.value(name))
            << name.toStdString();
        ++kept;
    }
    // Six recordings, each with a video and both telemetry files, make 18 files.
    EXPECT_EQ(kept, 18);
    const QJsonArray listed = Json({"archive", "list", "--archive", archive});
    ASSERT_EQ(listed.size(), 6);
    for (const QJsonValue recording : listed) {
        EXPECT_EQ(recording["sha256"], hashes.value(recording["name"].toString()));
        EXPECT_EQ(recording["vehicle"], "Car 1");
        // Each listed path is read back, so the indexed hash must match the file on disk and not
        // only the card.
        EXPECT_EQ(FileSha256(recording["path"].toString()), recording["sha256"].toString());
    }
    // Each day's list checks as `sha256sum -c` checks it.
    QProcess sums;
    // Only this one day folder is checked, and --strict also fails on any malformed line in
    // SHA256SUMS.
    sums.setWorkingDirectory(archive + "/Car 1/2026-12-01");
    sums.start("sha256sum", {"--check", "--strict", "SHA256SUMS"});
    ASSERT_TRUE(sums.waitForFinished());
    EXPECT_EQ(sums.exitCode(), 0) << sums.readAllStandardError().toStdString();

    // Taken before the second import; an equal snapshot afterwards shows that nothing in the
    // vehicle folder was rewritten, renamed or touched.
    const QStringList archived = Snapshot(archive + "/Car 1");
    const QStringList second = Import(TestCard(), archive);
    ASSERT_EQ(second.size(), 6);
    for (const QString& line : second)
        EXPECT_TRUE(line.startsWith("already kept ")) << line.toStdString();
    EXPECT_EQ(Snapshot(archive + "/Car 1"), archived);
    EXPECT_EQ(Snapshot(TestCard()), card);
}

TEST(ImportCli, NewContentsUnderAKeptNameBecomeASecondVersionBesideTheFirst) {
    QTemporaryDir work;
    const QString card = work.filePath("card"), archive = work.filePath("archive");
    for (int minute = 0; minute < 3; ++minute)
        ASSERT_TRUE(WriteRecording(card, Name(minute)));
    Import(card, archive);
    const QString day = archive + "/Car 1/2013-05-21/";
    // Hash of the first version, which must still be in place after the changed file is imported.
    const QString firstHash = FileSha256(day + Name(0));

    // The same size with a byte changed, and a longer file, under names the archive keeps.
    QFile changed(card + "/Recordings/" + Name(0));
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    // Overwrites one byte at offset 3000 and keeps the size, so only the contents differ from the
    // kept file.
    changed.seek(3000);
    changed.write("!");
    changed.close();
    // Rewrites the second recording longer, so its size no longer matches the kept one.
    ASSERT_TRUE(WriteRecording(card, Name(1), {}, 9000));
    EXPECT_EQ(Import(card, archive),
              QStringList({"new " + Name(0) + " (version 2)", "new " + Name(1) + " (version 2)",
                           "already kept " + Name(2)}));
    EXPECT_EQ(FileSha256(day + Name(0)), firstHash);
    // The second version goes into a version-2 folder inside the same day folder, and the first
    // stays where it was.
    EXPECT_EQ(FileSha256(day + "version-2/" + Name(0)),
              FileSha256(card + "/Recordings/" + Name(0)));
    // chopped(3) drops the three-letter extension, so the telemetry of the second version is
    // looked up under its .gps name.
    EXPECT_TRUE(QFileInfo::exists(day + "version-2/" + Name(1).chopped(3) + "gps"));
    // Three first versions plus two second versions make five listed recordings.
    EXPECT_EQ(Json({"archive", "list", "--archive", archive}).size(), 5);
    // A third import finds both second versions and the unchanged third recording already kept,
    // and adds nothing.
    EXPECT_EQ(Import(card, archive),
              QStringList({"already kept " + Name(0) + " (version 2)",
                           "already kept " + Name(1) + " (version 2)", "already kept " + Name(2)}));
}

TEST(ImportCli, RefusesWhatIsNoRecordingFileAndKeepsTheRest) {
    QTemporaryDir work;
    const QString card = work.filePath("card"), archive = work.filePath("archive");
    for (int minute = 0; minute < 2; ++minute)
        ASSERT_TRUE(WriteRecording(card, Name(minute)));
    // A FIFO nobody writes and a link out of the card, named as recordings.
    ASSERT_EQ(::mkfifo(QFile::encodeName(card + "/Recordings/" + Name(2)).constData(), 0600), 0);
    // Name(3) is a symbolic link to Name(0), and it is refused even though its target is a real
    // recording.
    ASSERT_TRUE(QFile::link(card + "/Recordings/" + Name(0), card + "/Recordings/" + Name(3)));
    // Exit code 1 because two entries failed, while the two real recordings are still kept.
    const QStringList lines = Import(card, archive, 1);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "new " + Name(0));
    EXPECT_EQ(lines[1], "new " + Name(1));
    EXPECT_TRUE(lines[2].startsWith("failed " + Name(2)) && lines[2].endsWith("not a regular file"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("failed " + Name(3)) && lines[3].contains("symbolic link"))
        << lines[3].toStdString();
    // Only the two real recordings reach the index.
    EXPECT_EQ(Json({"archive", "list", "--archive", archive}).size(), 2);

    // A card that fails while it is read: nothing of that recording under a name, the next
    // import takes it.
    ASSERT_TRUE(WriteRecording(card, Name(4), {}, 20 << 20));
    // The read fault is injected for this one file, and the output must report it with the
    // system's own error text.
    const CliResult failing = RunCli({"import", card, "--archive", archive},
                                     InjectedFaultEnvironment("read:5:/Recordings/" + Name(4)));
    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_TRUE(failing.Text().contains("failed " + Name(4) + ": cannot read"))
        << failing.Text().toStdString();
    EXPECT_TRUE(failing.Text().contains("Input/output error"));
    // chopped(4) strips the four-character extension, so no file of any kind named after the
    // failed recording may remain in the archive.
    for (const QString& file : FilesUnder(archive))
        EXPECT_FALSE(file.contains(Name(4).chopped(4))) << file.toStdString();
    // The exit code stays 1 because the FIFO and the link still fail, yet the recording whose read
    // failed before is now imported as new.
    EXPECT_TRUE(Import(card, archive, 1).contains("new " + Name(4)));

    // An archive that is a file is left as it was.
    const QString notFolder = work.filePath("file");
    // Its contents are read back afterwards and must still be exactly "keep".
    ASSERT_TRUE(InjectedDrive::WriteFile(notFolder, "keep"));
    const CliResult onFile = RunCli({"import", card, "--archive", notFolder});
    EXPECT_EQ(onFile.exitCode, 1);
    EXPECT_TRUE(onFile.error.contains("is not a folder")) << onFile.error.toStdString();
    QFile kept(notFolder);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");
    // An archive on the card itself, which is only read.
    const CliResult onCard = RunCli({"import", card, "--archive", card + "/Recordings/../kept"});
    EXPECT_EQ(onCard.exitCode, 1);
    EXPECT_TRUE(onCard.error.contains("which an import never writes"))
        << onCard.error.toStdString();
    // The refusal happens before any folder is made on the card.
    EXPECT_FALSE(QFileInfo::exists(card + "/kept"));
    // A card that is not there.
    EXPECT_EQ(RunCli({"import", work.filePath("none"), "--archive", archive}).exitCode, 1);
}

// Imports killed at random points each leave only whole files under final names and an index
// that names only whole files; the next import finishes, with every hash right, the trips and
// events of an import never stopped, and no temporary left.
TEST(ImportCli, AnImportKilledAtAnyPointIsFinishedByTheNext) {
    QTemporaryDir work;
    const QString card = work.filePath("card");
    // Six recordings of 3 MiB each, each holding one Brake event; the third takes "EVT" in its
    // name where the others take "NOR".
    for (int minute = 0; minute < 6; ++minute)
        ASSERT_TRUE(WriteRecording(card, Name(minute, minute == 2 ? "EVT" : "NOR"),
                                   {{DrivingEventKind::Brake, 55000, 1500, 50}}, 3 << 20));
    const QHash<QString, QString> hashes = CardHashes(card);

    const QString whole = work.filePath("whole");
    QElapsedTimer timer;
    timer.start();
    // An uninterrupted import into its own archive sets the time scale and the trips and events
    // output that every killed run must end up with.
    Import(card, whole);
    const qint64 importNs = timer.nsecsElapsed();
    const QByteArray trips = RunCli({"archive", "trips", "--archive", whole}).out;
    const QByteArray events = RunCli({"archive", "events", "--archive", whole}).out;
    // One event in each of six recordings makes six.
    ASSERT_TRUE(trips.contains("\"events\": 6")) << trips.toStdString();

    // The fixed seed makes every run of the test draw the same kill points.
    std::mt19937 random(20130521);
    // Kill points reach up to 5/4 of the whole import's time, so some land after the import could
    // already be done; a 800 ms import gives kills anywhere from 0 to 1000 ms.
    std::uniform_int_distribution<qint64> killAt(0, importNs * 5 / 4);
    for (int run = 0; run < 24; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const QString archive = work.filePath(QStringLiteral("archive%1").arg(run));
        QProcess import;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the child's configuration folder into the temporary folder.
        environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
        import.setProcessEnvironment(environment);
        import.start(qEnvironmentVariable("KARVENNA_CLI"), {"import", card, "--archive", archive});
        ASSERT_TRUE(import.waitForStarted());
        const qint64 wait = killAt(random);
        // Splits the drawn nanoseconds into seconds and the remainder, so 1'250'000'000 becomes 1
        // s and 250'000'000 ns.
        timespec pause{time_t(wait / 1'000'000'000), long(wait % 1'000'000'000)};
        ::nanosleep(&pause, nullptr);
        import.kill();
        import.waitForFinished();

        // Whatever lies under a recording's name is the card's file whole.
        for (const QString& file : FilesUnder(archive)) {
            const QString name = QFileInfo(file).fileName();
            // Only files under a card recording's name are hashed; other files, such as
            // index.sqlite and temporaries, are skipped.
            if (hashes.contains(name)) {
                EXPECT_EQ(FileSha256(archive + u'/' + file), hashes.value(name))
                    << file.toStdString();
            }
        }
        // The index names no file that is not whole.
        if (QFileInfo::exists(archive + "/index.sqlite")) {
            const CliResult check = RunCli({"archive", "check", "--full", "--archive", archive});
            EXPECT_FALSE(check.Text().contains("missing:")) << check.Text().toStdString();
            EXPECT_FALSE(check.Text().contains("changed:")) << check.Text().toStdString();
        }

        // Each recording was either kept by the killed import or is kept by this one, so each of
        // the six gets one of the two lines.
        const QStringList finished = Import(card, archive);
        EXPECT_EQ(finished.size(), 6);
        for (const QString& line : finished)
            EXPECT_TRUE(line.startsWith("new ") || line.startsWith("already kept "))
                << line.toStdString();
        const QJsonArray listed = Json({"archive", "list", "--archive", archive});
        EXPECT_EQ(listed.size(), 6);
        for (const QJsonValue recording : listed)
            EXPECT_EQ(FileSha256(recording["path"].toString()),
                      hashes.value(recording["name"].toString()));
        // ".karvenna-" is the prefix of unfinished temporaries, and the finishing import must have
        // removed every one.
        for (const QString& file : FilesUnder(archive))
            EXPECT_FALSE(file.contains(".karvenna-")) << file.toStdString();
        const CliResult check = RunCli({"archive", "check", "--full", "--archive", archive});
        EXPECT_EQ(check.exitCode, 0) << check.Text().toStdString();
        // Byte-equal trips and events output shows that a killed and then finished import indexes
        // the same as one never stopped.
        EXPECT_EQ(RunCli({"archive", "trips", "--archive", archive}).out, trips);
        EXPECT_EQ(RunCli({"archive", "events", "--archive", archive}).out, events);
    }
}

} // namespace
