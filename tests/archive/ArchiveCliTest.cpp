/*
 * Runs the archive's command line end to end over an archive that the fixture builds from two
 * vehicles' cards. It checks list, trips and events with their filters, reindex after a lost or
 * damaged index, check by sizes and by hashes, prune with its holds, and holds taken from an
 * incident pack. Each test has its own temporary work folder, so SetUp's imports, the second
 * version of minute 1 and the hold on minute 10 are fresh every time.
 */
#include "tests/archive/ArchiveCard.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ArchiveCard;
using InjectedDrive::Injected;

// Two vehicles: "Car 1" with a trip of five recordings (a brake, an impact in the Event
// recording, a brake that runs on from one recording into the next), a second version of one of
// them and a later trip; "Van/2" with a trip of its own.
class ArchiveCli : public testing::Test {
protected:
    // Order matters: the first import takes minute 1 as written with its brake. Minute 1 is then
    // rewritten without events and padded to 5000 bytes, so the second import keeps it as another
    // version. Minutes 3 and 4 carry the brake that runs on from one into the next.
    void SetUp() override {
        const QString car = work.filePath("car"), van = work.filePath("van");
        ASSERT_TRUE(WriteRecording(car, Name(0)));
        ASSERT_TRUE(WriteRecording(car, Name(1), {{DrivingEventKind::Brake, 20000, 1500, 50}}));
        ASSERT_TRUE(
            WriteRecording(car, Name(2, "EVT"), {{DrivingEventKind::Impact, 3000, 100, 110}}));
        ASSERT_TRUE(WriteRecording(car, Name(3), {{DrivingEventKind::Brake, 59000, 1000, 50}}));
        ASSERT_TRUE(WriteRecording(car, Name(4), {{DrivingEventKind::Brake, 0, 1500, 50}}));
        ASSERT_TRUE(WriteRecording(car, Name(10)));
        ASSERT_TRUE(WriteRecording(van, Name(20), {{DrivingEventKind::Turn, 5000, 2000, -45}}));
        ASSERT_TRUE(WriteRecording(van, Name(21)));
        Import({car});
        ASSERT_TRUE(WriteRecording(car, Name(1), {}, 5000));
        Import({car});
        // The vehicle name holds a slash; the tests expect its folder to be Van_2 while listings
        // still give Van/2.
        Import({van, "--vehicle", "Van/2"});
        // Holding minute 10 keeps it out of prune until it is released.
        ASSERT_EQ(RunCli({"archive", "hold", Name(10), "--archive", Archive()}).exitCode, 0);
    }

    QString Archive() const { return work.filePath("archive"); }
    // Folder of the one day all these recordings fall on, under a vehicle's folder name, which is
    // Van_2 for Van/2.
    QString Day(const QString& vehicleFolder = "Car 1") const {
        return Archive() + u'/' + vehicleFolder + "/2013-05-21";
    }

    // Asserts success, so a failed import stops SetUp; Archived below only returns the result for
    // the test to judge.
    void Import(const QStringList& args) {
        const CliResult result =
            RunCli(QStringList{"import"} + args + QStringList{"--archive", Archive()});
        ASSERT_EQ(result.exitCode, 0) << result.Text().toStdString() << result.error.toStdString();
    }

    CliResult Archived(const QStringList& args) {
        return RunCli(QStringList{"archive"} + args + QStringList{"--archive", Archive()});
    }

    QTemporaryDir work;
};

TEST_F(ArchiveCli, ListsTripsAndEventsAcrossCardsWithTheirVehicle) {
    const QJsonArray listed = Json({"archive", "list", "--archive", Archive()});
    // Six recordings of Car 1, the second version of minute 1 and two of Van/2 make 9. The list is
    // in time order, so index 2 is minute 1's second version and index 3 the Event recording.
    ASSERT_EQ(listed.size(), 9);
    EXPECT_EQ(listed[0].toObject().keys(), QStringList({"kind", "length_ms", "name", "path",
                                                        "sha256", "size", "start", "vehicle"}));
    EXPECT_EQ(listed[0]["start"], "2013-05-21T15:30:00");
    EXPECT_EQ(listed[0]["length_ms"], 60000);
    EXPECT_EQ(listed[3]["kind"], "event");
    EXPECT_EQ(listed[2]["path"], Day() + "/version-2/" + Name(1));
    EXPECT_EQ(listed[8]["vehicle"], "Van/2");
    EXPECT_EQ(listed[8]["path"], Day("Van_2") + u'/' + Name(21));

    const QJsonArray trips = Json({"archive", "trips", "--archive", Archive()});
    // Car 1's minutes 0 to 4, with both versions of minute 1, make one trip of 6. It ends at
    // 15:35, when minute 4's 60 seconds are over. Minute 10 is a trip of its own, and Van/2's is
    // the third.
    ASSERT_EQ(trips.size(), 3);
    EXPECT_EQ(trips[0]["recordings"].toArray().size(), 6);
    EXPECT_EQ(trips[0]["vehicle"], "Car 1");
    EXPECT_EQ(trips[0]["end"], "2013-05-21T15:35:00");
    EXPECT_EQ(trips[2]["vehicle"], "Van/2");
    EXPECT_EQ(trips[2]["events"], 1);

    const QJsonArray events = Json({"archive", "events", "--archive", Archive()});
    QStringList seen;
    for (const QJsonValue event : events)
        seen << event["recording"].toString() + u' ' + event["kind"].toString() + u' ' +
                    event["vehicle"].toString();
    // The brake that runs from one recording into the next counts once, where it began.
    EXPECT_EQ(seen, QStringList({Name(1) + " brake Car 1", Name(2, "EVT") + " impact Car 1",
                                 Name(3) + " brake Car 1", Name(20) + " turn Van/2"}));
}

TEST_F(ArchiveCli, FiltersChooseTheRecordingsTheirTripsAndEvents) {
    // Gives each item's string under key, or the size of the array there, so trips can be compared
    // by how many recordings they hold.
    const auto names = [](const QJsonArray& array, const char* key) {
        QStringList found;
        for (const QJsonValue item : array)
            found << (item[key].isArray() ? QString::number(item[key].toArray().size())
                                          : item[key].toString());
        return found;
    };
    const auto list = [&](const QStringList& filter) {
        return names(Json(QStringList{"archive", "list", "--archive", Archive()} + filter), "name");
    };
    // Minute 10, starting exactly at --to 15:40:00, is kept, while minute 3, starting before
    // --from, is not. A bare date as --to takes in all 9 of that day.
    EXPECT_EQ(list({"--vehicle", "Van/2"}), QStringList({Name(20), Name(21)}));
    EXPECT_EQ(list({"--kind", "event"}), QStringList({Name(2, "EVT")}));
    EXPECT_EQ(list({"--from", "2013-05-21T15:34:00", "--to", "2013-05-21T15:40:00"}),
              QStringList({Name(4), Name(10)}));
    EXPECT_EQ(list({"--from", "2013-05-22"}), QStringList());
    EXPECT_EQ(list({"--to", "2013-05-21"}).size(), 9);

    // The drive heads north at 60 km/h from 37° at midnight along 127° E: minute 1 of 15:30
    // covers the kilometre north of this point.
    const double metresPerDegree = 6371008.8 * M_PI / 180.0;
    // Latitude where minute 1 begins: 15:31 is 55,860 s after midnight, which at 60/3.6 ≈ 16.67
    // m/s is about 931 km. Taken as 111,320 m a degree, that is about 8.36° north of 37°.
    const double startOfMinute1 = 37.0 + (15 * 3600 + 31 * 60) * 60 / 3.6 / 111320.0;
    // Turns metres north and east of that point into a latitude,longitude,radius argument,
    // shrinking the east degree by the cosine of the latitude.
    const auto near = [&](double northMetres, double eastMetres, double radius) {
        const double latitude = startOfMinute1 + northMetres / metresPerDegree;
        const double longitude =
            127.0 + eastMetres / (metresPerDegree * std::cos(latitude * M_PI / 180.0));
        return QStringLiteral("%1,%2,%3")
            .arg(latitude, 0, 'f', 9)
            .arg(longitude, 0, 'f', 9)
            .arg(radius);
    };
    // Both versions of minute 1 match 500 m into it; 150 m east lies outside a 100 m radius but
    // inside 200 m.
    EXPECT_EQ(list({"--near", near(500, 0, 100)}), QStringList({Name(1), Name(1)}));
    EXPECT_EQ(list({"--near", near(500, 150, 100)}), QStringList());
    EXPECT_EQ(list({"--near", near(500, 150, 200), "--vehicle", "Car 1"}),
              QStringList({Name(1), Name(1)}));
    // Between two fixes 17 m apart, 8 m from the nearest: the line between them passes.
    EXPECT_EQ(list({"--near", near(500 + 16.67 / 2, 1, 2)}), QStringList({Name(1), Name(1)}));

    // The kind filter picks the trip holding the Event recording, yet that trip still lists all 6
    // of its recordings.
    EXPECT_EQ(
        names(Json({"archive", "trips", "--archive", Archive(), "--kind", "event"}), "recordings"),
        QStringList({"6"}));
    EXPECT_EQ(
        names(Json({"archive", "trips", "--archive", Archive(), "--from", "2013-05-21T15:36:00"}),
              "start"),
        QStringList({"2013-05-21T15:40:00", "2013-05-21T15:50:00"}));
    EXPECT_EQ(
        names(Json({"archive", "events", "--archive", Archive(), "--near", near(500, 0, 100)}),
              "kind"),
        QStringList({"brake"}));
    // --to 15:32:02 keeps minute 1's brake, given 20000 ms into a recording starting at 15:31. It
    // leaves out the impact given 3000 ms into the recording starting at 15:32.
    EXPECT_EQ(
        names(Json({"archive", "events", "--archive", Archive(), "--to", "2013-05-21T15:32:02"}),
              "kind"),
        QStringList({"brake"}));

    // Each malformed filter must exit with 2 and print nothing on standard output: a date not in
    // ISO form, latitude 91, two parts instead of three, a negative radius, an unknown kind, or
    // hour 25.
    for (const QStringList& wrong : {QStringList{"--from", "21.05.2013"},
                                     {"--near", "91,0,10"},
                                     {"--near", "1,2"},
                                     {"--near", "1,2,-5"},
                                     {"--kind", "fast"},
                                     {"--to", "2013-05-21T25:00:00"}}) {
        const CliResult result = Archived(QStringList{"list"} + wrong);
        EXPECT_EQ(result.exitCode, 2) << wrong.join(' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
}

// The files are the truth: the index rebuilt from them answers as the one that was lost,
// vehicle names and holds included.
TEST_F(ArchiveCli, ReindexGivesBackWhatTheLostIndexAnswered) {
    // Answers from the index as built. The dry-run prune's output also shows whether the hold on
    // minute 10 survives the rebuild.
    const QList<QStringList> questions = {{"list"},
                                          {"trips"},
                                          {"events"},
                                          {"list", "--vehicle", "Van/2"},
                                          {"prune", "--dry-run", "--max-size", "0"}};
    QList<QByteArray> answers;
    for (const QStringList& question : questions)
        answers.append(Archived(question).out);
    ASSERT_TRUE(answers[4].contains(Name(0).toUtf8()));
    ASSERT_FALSE(answers[4].contains(Name(10).toUtf8())); // held

    // Removes the SQLite database with its write-ahead log and shared-memory files, so nothing of
    // the old index remains.
    for (const char* file : {"index.sqlite", "index.sqlite-wal", "index.sqlite-shm"})
        QFile::remove(Archive() + u'/' + QLatin1String(file));
    const CliResult lost = Archived({"list"});
    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_TRUE(lost.error.contains("archive reindex")) << lost.error.toStdString();
    const CliResult reindexed = Archived({"reindex"});
    EXPECT_EQ(reindexed.exitCode, 0) << reindexed.error.toStdString();
    EXPECT_TRUE(reindexed.Text().startsWith("9 recordings of 2 vehicles"))
        << reindexed.Text().toStdString();
    for (qsizetype i = 0; i < questions.size(); ++i)
        EXPECT_EQ(Archived(questions[i]).out, answers[i]) << questions[i].join(' ').toStdString();

    // A damaged index says so, and is rebuilt the same.
    ASSERT_TRUE(InjectedDrive::WriteFile(Archive() + "/index.sqlite", QByteArray(8192, 'x')));
    // A file of 8192 'x' bytes where the database was is reported like a missing one, with the
    // hint to run archive reindex.
    const CliResult damaged = Archived({"trips"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.error.contains("archive reindex")) << damaged.error.toStdString();
    EXPECT_EQ(Archived({"reindex"}).exitCode, 0);
    EXPECT_EQ(Archived({"trips"}).out, answers[1]);
    EXPECT_EQ(Archived({"check", "--full"}).exitCode, 0);
}

TEST_F(ArchiveCli, CheckNamesWhatIsMissingChangedOrUnindexed) {
    // An untouched archive passes the full check with every hash as recorded.
    EXPECT_EQ(Archived({"check", "--full"}).Lines(),
              QStringList({"whole: 27 files, their hashes as kept"}));
    struct Case {
        const char* what;
        std::function<bool(const QString& day)> change;
        QString sizes; // what the check of sizes says, empty when whole
        QString hashes;
    };
    const QString video = Name(0), gps = Name(0).chopped(3) + "gps";
    const Case cases[] = {
        {"removed", [&](const QString& day) { return QFile::remove(day + u'/' + gps); },
         "missing: Car 1/2013-05-21/" + gps, "missing: Car 1/2013-05-21/" + gps},
        {"grown",
         [&](const QString& day) {
             QFile file(day + u'/' + video);
             return file.open(QIODevice::Append) && file.write("x") == 1;
         },
         "changed: Car 1/2013-05-21/" + video, "changed: Car 1/2013-05-21/" + video},
        {"a byte changed",
         [&](const QString& day) {
             QFile file(day + u'/' + video);
             // Same size, one byte changed at offset 3000 inside the 4096-byte video. Only the
             // check with --full, which compares hashes, sees it, so its sizes entry is empty.
             return file.open(QIODevice::ReadWrite) && file.seek(3000) && file.write("!") == 1;
         },
         {},
         "changed: Car 1/2013-05-21/" + video},
        {"a link in its place",
         [&](const QString& day) {
             // The same bytes reached through a symbolic link still count as changed in both
             // checks.
             return QFile::rename(day + u'/' + video, day + "/moved") &&
                    QFile::link(day + "/moved", day + u'/' + video);
         },
         "changed: Car 1/2013-05-21/" + video, "changed: Car 1/2013-05-21/" + video},
        {"a file added",
         [&](const QString& day) { return InjectedDrive::WriteFile(day + "/notes.txt", "hi"); },
         "unindexed: Car 1/2013-05-21/notes.txt", "unindexed: Car 1/2013-05-21/notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on its own copy made with cp -a, so one change never reaches the next
        // case or the fixture's archive.
        QTemporaryDir copy;
        ASSERT_EQ(QProcess::execute("cp", {"-a", Archive() + "/.", copy.path()}), 0);
        ASSERT_TRUE(c.change(copy.path() + "/Car 1/2013-05-21"));
        for (const bool full : {false, true}) {
            const QStringList args = {"archive", "check", "--archive", copy.path()};
            const CliResult result = RunCli(full ? args + QStringList{"--full"} : args);
            const QString expected = full ? c.hashes : c.sizes;
            // An empty expectation means the check must pass with exit 0. Otherwise it must exit
            // with 1 and print the named line.
            if (expected.isEmpty()) {
                EXPECT_EQ(result.exitCode, 0) << result.Text().toStdString();
                continue;
            }
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.Lines().contains(expected)) << result.Text().toStdString();
        }
    }
}

TEST_F(ArchiveCli, PruneKeepsEventsHoldsAndCopiesNotCheckedAgainstACard) {
    const auto prunable = [&](const QStringList& rules) {
        QStringList paths;
        for (const QString& line : Archived(QStringList{"prune", "--dry-run"} + rules).Lines())
            paths << line.section(u'/', -1);
        return paths;
    };
    // Oldest first, by the camera's time; the Event recording and the held one stay.
    const QStringList all = {Name(0), Name(1), Name(1), Name(3), Name(4), Name(20), Name(21)};
    // Oldest first: the Event recording and held minute 10 are left out, while both versions of
    // minute 1 appear.
    EXPECT_EQ(prunable({"--max-size", "0"}), all);
    // 36500 days reaches back past 2013, so nothing is old enough, while one day makes everything
    // prunable.
    EXPECT_EQ(prunable({"--max-age", "36500"}), QStringList());
    EXPECT_EQ(prunable({"--max-age", "1"}), all);
    // Dry runs remove nothing: all 9 are still listed.
    EXPECT_EQ(Json({"archive", "list", "--archive", Archive()}).size(), 9);

    const CliResult unknown = Archived({"hold", "20130521_000000_NOR.AVI"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.error.contains("not in the archive: 20130521_000000_NOR.AVI"));
    // A hold can name one version by its path. After that hold and the release of minute 10, only
    // one minute 1 remains prunable, and minute 10 joins in time order.
    EXPECT_EQ(Archived({"hold", "Car 1/2013-05-21/version-2/" + Name(1)}).exitCode, 0);
    EXPECT_EQ(Archived({"release", Name(10)}).exitCode, 0);
    EXPECT_EQ(prunable({"--max-size", "0"}),
              QStringList({Name(0), Name(1), Name(3), Name(4), Name(10), Name(20), Name(21)}));

    // A day whose list of hashes is gone holds copies nobody checked against a card.
    ASSERT_TRUE(QFile::remove(Day("Van_2") + "/SHA256SUMS"));
    // With Van_2's SHA256SUMS gone, the rebuilt index treats that day's copies as unchecked, so
    // prune no longer offers them.
    EXPECT_EQ(Archived({"reindex"}).exitCode, 0);
    EXPECT_EQ(prunable({"--max-size", "0"}),
              QStringList({Name(0), Name(1), Name(3), Name(4), Name(10)}));

    // Only the size that is too much goes: the oldest recording with its telemetry.
    const qint64 total = [&] {
        qint64 bytes = 0;
        for (const QString& file : FilesUnder(Archive()))
            if (file.contains("/2013-05-21/") && !file.endsWith("SHA256SUMS"))
                bytes += QFileInfo(Archive() + u'/' + file).size();
        return bytes;
    }();
    // Total bytes of the day folders without their hash lists, kept and held recordings included.
    // A limit one byte below it needs only the oldest recording, minute 0, to go.
    EXPECT_EQ(prunable({"--max-size", QString::number(total - 1)}), QStringList({Name(0)}));

    const CliResult pruned = Archived({"prune", "--max-size", "0"});
    EXPECT_EQ(pruned.exitCode, 0) << pruned.error.toStdString();
    // One line each for minutes 0, 1 (first version), 3, 4 and 10.
    EXPECT_EQ(pruned.Lines().size(), 5);
    EXPECT_FALSE(QFileInfo::exists(Day() + u'/' + Name(0)));
    EXPECT_FALSE(QFileInfo::exists(Day() + u'/' + Name(0).chopped(3) + "gps"));
    EXPECT_TRUE(QFileInfo::exists(Day() + "/version-2/" + Name(1)));
    QStringList left;
    for (const QJsonValue recording : Json({"archive", "list", "--archive", Archive()}))
        left << recording["path"].toString().mid(Archive().size() + 1);
    EXPECT_EQ(left, QStringList({"Car 1/2013-05-21/version-2/" + Name(1),
                                 "Car 1/2013-05-21/" + Name(2, "EVT"),
                                 "Van_2/2013-05-21/" + Name(20), "Van_2/2013-05-21/" + Name(21)}));
    EXPECT_EQ(Archived({"check", "--full"}).exitCode, 0);
    QProcess sums;
    sums.setWorkingDirectory(Day());
    // The standard sha256sum tool, run in Car 1's day folder, must accept its SHA256SUMS. Pruning
    // must therefore have left that list naming only the files that remain, each with a matching
    // hash.
    sums.start("sha256sum", {"--check", "--strict", "SHA256SUMS"});
    ASSERT_TRUE(sums.waitForFinished());
    EXPECT_EQ(sums.exitCode(), 0) << sums.readAllStandardError().toStdString();
    // What is left is still one trip with its events.
    EXPECT_EQ(Json({"archive", "trips", "--archive", Archive(), "--vehicle", "Car 1"}).size(), 1);
}

// The recordings a pack was made of are kept as long as the pack may be asked about.
TEST_F(ArchiveCli, HoldsWhatAnIncidentPackHolds) {
    QHash<QString, QString> hashes;
    for (const QJsonValue recording : Json({"archive", "list", "--archive", Archive()}))
        hashes.insert(recording["name"].toString(), recording["sha256"].toString());
    const QString pack = work.filePath("pack");
    ASSERT_TRUE(QDir().mkpath(pack));
    // The pack's list names minute 3 under originals with its true hash, a clip with the same
    // hash, and minute 4 under originals with minute 3's hash.
    ASSERT_TRUE(InjectedDrive::WriteFile(pack + "/SHA256SUMS",
                                         (hashes.value(Name(3)) + "  originals/" + Name(3) + "\n" +
                                          hashes.value(Name(3)) + "  clip.mp4\n" +
                                          hashes.value(Name(3)) + "  originals/" + Name(4) + "\n")
                                             .toUtf8()));
    const CliResult held = Archived({"hold", "--pack", pack});
    EXPECT_EQ(held.exitCode, 1);
    // Another recording's hash under a kept name is not that recording.
    EXPECT_EQ(held.error.trimmed(), "not in the archive: " + Name(4));
    const QByteArray prunable = Archived({"prune", "--dry-run", "--max-size", "0"}).out;
    // Minute 3 is held despite the failure for minute 4, which stays prunable.
    EXPECT_FALSE(prunable.contains(Name(3).toUtf8()));
    EXPECT_TRUE(prunable.contains(Name(4).toUtf8()));
    // A pack folder that does not exist also exits with 1.
    EXPECT_EQ(Archived({"hold", "--pack", work.filePath("none")}).exitCode, 1);
}

} // namespace
