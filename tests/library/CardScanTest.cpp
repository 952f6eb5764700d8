/*
 * Checks that ScanCard turns a folder of recordings and their .gsf telemetry into recordings,
 * events and trips, and keeps per-recording results in a cache that later scans reuse. Each test
 * starts from a fresh temporary card that SetUp fills with three 10 s recordings, and a separate
 * temporary folder for the cache. The Scan helper runs ScanCard in card mode with default rules
 * and that cache path. Tests then alter a .gsf, the cache file or the rules, scan again, and check
 * readFromCache to see which entries were reused and which were read afresh.
 */
#include "library/CardScan.h"

#include "library/ScanCache.h"
#include "tests/telemetry/InjectedDrive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using InjectedDrive::Injected;

const Injected Impact{DrivingEventKind::Impact, 2000, 100, 90};
const Injected Turn{DrivingEventKind::Turn, 5000, 2000, 50};

class CardScanTest : public testing::Test {
protected:
    // The first two recordings are contiguous (15:30:00 for 10 s, then 15:30:10) and the third
    // starts half an hour later, which gives the two trips that later tests expect.
    void SetUp() override {
        ASSERT_TRUE(QDir(card.path()).mkdir("Recordings"));
        ASSERT_TRUE(InjectedDrive::WriteRecording(Folder(), "20130521_153000_NOR.AVI", 10, {}));
        ASSERT_TRUE(
            InjectedDrive::WriteRecording(Folder(), "20130521_153010_EVT.AVI", 10, {Impact}));
        ASSERT_TRUE(InjectedDrive::WriteRecording(Folder(), "20130521_160000_NOR.AVI", 10, {}));
    }

    QString Folder() const { return card.filePath("Recordings"); }
    // The trailing slash marks a card root rather than a folder of recordings, matching the
    // non-folder mode passed to ScanCard.
    QString Root() const { return card.path() + u'/'; }
    QString CachePath() const { return cacheFolder.filePath("cache/scan"); }

    // A scan that returns nothing fails the test, and the empty CardScan it then yields makes the
    // size checks that follow fail instead of crashing.
    CardScan Scan() {
        const std::optional<CardScan> scan =
            ScanCard(Root(), false, EventRules{}, CachePath(), {}, noCancel);
        EXPECT_TRUE(scan);
        return scan.value_or(CardScan{});
    }

    // Gives a .gsf other samples, keeping its size and, when asked, its modification time.
    void ReplaceSamples(const QString& name, const QList<Injected>& events, bool keepTime) {
        const QString pathText = card.filePath("Recordings/" + name);
        const QByteArray path = QFile::encodeName(pathText);
        struct stat before;
        ASSERT_EQ(stat(path.constData(), &before), 0);
        ASSERT_TRUE(InjectedDrive::WriteFile(
            pathText, InjectedDrive::GsfBytes(InjectedDrive::Samples(10, events))));
        // Writing the file and calling utimensat both update the change time, and it cannot be set
        // back, so a restored modification time still differs from what the cache holds.
        timespec times[2] = {before.st_atim, before.st_mtim};
        if (!keepTime)
            times[1].tv_sec += 1;
        ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    }

    QTemporaryDir card;
    QTemporaryDir cacheFolder;
    std::atomic<bool> noCancel{false};
};

int EventCount(const CardScan& scan) {
    int events = 0;
    for (const RecordingSummary& recording : scan.recordings)
        events += int(recording.events.size());
    return events;
}

// The event recording is index 1 because recordings are ordered by start time; the 16:00 one
// starts a second trip.
TEST_F(CardScanTest, SumsUpTheCardIntoTrips) {
    const CardScan scan = Scan();
    ASSERT_EQ(scan.recordings.size(), 3);
    EXPECT_EQ(scan.readFromCache, 0);
    EXPECT_EQ(scan.recordings[1].lengthMs, 10000);
    EXPECT_EQ(scan.recordings[1].path, Folder() + "/20130521_153010_EVT.AVI");
    ASSERT_EQ(scan.recordings[1].events.size(), 1);
    EXPECT_EQ(scan.recordings[1].events[0].kind, DrivingEventKind::Impact);
    EXPECT_NEAR(scan.recordings[0].maxSpeedKmh, InjectedDrive::CruiseKmh, 0.01);
    ASSERT_EQ(scan.trips.size(), 2);
    EXPECT_EQ(scan.trips[0].recordings, (QList<int>{0, 1}));
    EXPECT_EQ(scan.trips[0].events, 1);
    // From the first fix to the last, nineteen seconds at 60 km/h.
    EXPECT_NEAR(scan.trips[0].distanceKm, 19 * InjectedDrive::CruiseKmh / 3600, 0.005);
}

TEST_F(CardScanTest, SecondScanComesFromTheCache) {
    const CardScan first = Scan();
    const CardScan second = Scan();
    EXPECT_EQ(second.readFromCache, 3);
    EXPECT_EQ(second.recordings, first.recordings);
    EXPECT_EQ(EventCount(second), 1);
}

// The two passes inject different kinds, Impact and then Turn, so each pass proves the events were
// read again and not copied from the previous scan's cache.
TEST_F(CardScanTest, AChangedTelemetryFileIsReadAgain) {
    // Also when the modification time was put back (touch -r): the change time tells.
    for (bool keepTime : {false, true}) {
        SCOPED_TRACE(keepTime);
        Scan();
        ReplaceSamples("20130521_153000_NOR.gsf", keepTime ? QList{Turn} : QList{Impact}, keepTime);
        const CardScan scan = Scan();
        // Of the three entries, only the replaced .gsf's recording is read again.
        EXPECT_EQ(scan.readFromCache, 2);
        ASSERT_EQ(scan.recordings[0].events.size(), 1);
        EXPECT_EQ(scan.recordings[0].events[0].kind,
                  keepTime ? DrivingEventKind::Turn : DrivingEventKind::Impact);
    }
    // A removed telemetry file counts as a change too.
    ASSERT_TRUE(QFile::remove(card.filePath("Recordings/20130521_153010_EVT.gsf")));
    const CardScan without = Scan();
    EXPECT_EQ(without.readFromCache, 2);
    EXPECT_TRUE(without.recordings[1].events.isEmpty());
    // The scan just before rewrote the cache, so this one finds every entry unchanged.
    EXPECT_EQ(Scan().readFromCache, 3);
}

TEST_F(CardScanTest, ADamagedCacheEntryOrOtherRulesMeanAFreshScan) {
    const CardScan first = Scan();
    QFile cache(CachePath());
    ASSERT_TRUE(cache.open(QIODevice::ReadWrite));
    // Cutting 5 bytes damages only the last entry, so the two before it are still read from the
    // cache.
    ASSERT_TRUE(cache.resize(cache.size() - 5));
    cache.close();
    const CardScan second = Scan();
    EXPECT_EQ(second.readFromCache, 2); // the last entry lost its end
    EXPECT_EQ(second.recordings, first.recordings);
    // Cached entries hold results made under particular rules, so other rules make every entry
    // stale; under these rules the injected impact no longer counts as an event.
    const std::optional<CardScan> stricter =
        ScanCard(Root(), false, EventRules::AtLeast(100), CachePath(), {}, noCancel);
    ASSERT_TRUE(stricter);
    EXPECT_EQ(stricter->readFromCache, 0);
    EXPECT_EQ(EventCount(*stricter), 0);
}

TEST_F(CardScanTest, NoFlippedBitOfTheCacheChangesWhatItGives) {
    Scan();
    const QHash<QString, CachedSummary> intact = ReadScanCache(CachePath(), EventRules{});
    ASSERT_EQ(intact.size(), 3);
    QFile file(CachePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    qsizetype leftOut = 0;
    // Every flip starts from the intact bytes, so each pass tests exactly one flipped bit.
    for (qsizetype bit = 0; bit < bytes.size() * 8; ++bit) {
        QByteArray damaged = bytes;
        damaged[bit / 8] = char(damaged[bit / 8] ^ (1 << bit % 8));
        ASSERT_TRUE(InjectedDrive::WriteFile(CachePath(), damaged));
        const QHash<QString, CachedSummary> read = ReadScanCache(CachePath(), EventRules{});
        for (auto entry = read.cbegin(); entry != read.cend(); ++entry) {
            ASSERT_TRUE(intact.contains(entry.key())) << bit;
            ASSERT_EQ(entry->stamps, intact[entry.key()].stamps) << bit;
            ASSERT_EQ(entry->summary, intact[entry.key()].summary) << bit;
        }
        // A damaged entry may be dropped but never altered; leftOut above zero shows that some
        // flips were detected and dropped.
        leftOut += intact.size() - read.size();
    }
    EXPECT_GT(leftOut, 0);
}

// A brake from 59.3 s of one recording to 0.7 s of the next, which the camera began at once.
TEST_F(CardScanTest, ABrakeAcrossTwoRecordingsIsOneEvent) {
    ASSERT_TRUE(InjectedDrive::WriteRecording(Folder(), "20130521_170000_NOR.AVI", 60,
                                              {{DrivingEventKind::Brake, 59300, 1500, 50}}));
    // The second brake starts 700 ms before this recording, at 59300 ms of the one before, so both
    // describe one brake.
    ASSERT_TRUE(InjectedDrive::WriteRecording(Folder(), "20130521_170100_NOR.AVI", 60,
                                              {{DrivingEventKind::Brake, -700, 1500, 50}}));
    // The first pass writes the cache, so the second shows the merged event survives reading from
    // it.
    for (int run = 0; run < 2; ++run) { // fresh, then from the cache
        SCOPED_TRACE(run);
        const CardScan scan = Scan();
        ASSERT_EQ(scan.recordings.size(), 5);
        // The event is kept on the earlier recording, where it starts, and the later one reports
        // none.
        const QList<DrivingEvent>& events = scan.recordings[3].events;
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].kind, DrivingEventKind::Brake);
        EXPECT_LE(std::abs(events[0].atMs - 59300), 100);
        EXPECT_NEAR(events[0].speedBeforeKmh.value_or(0), 60.0, 0.01);
        // From the next recording's fixes.
        EXPECT_NEAR(events[0].speedAfterKmh.value_or(0), 40.0, 0.01);
        EXPECT_TRUE(scan.recordings[4].events.isEmpty());
        EXPECT_EQ(scan.trips.last().events, 1);
    }
}

TEST_F(CardScanTest, ReportsProgressAndStopsWhenCancelled) {
    QList<std::pair<int, int>> steps;
    std::atomic<bool> cancel{false};
    const auto progress = [&](int done, int total) {
        steps.append({done, total});
        // Setting the flag during step 2 stops the scan before step 3, so ScanCard returns
        // nothing.
        cancel = done == 2;
    };
    EXPECT_FALSE(ScanCard(Root(), false, EventRules{}, CachePath(), progress, cancel));
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 3}, {2, 3}}));
    // A cancelled scan writes no cache file.
    EXPECT_FALSE(QFile::exists(CachePath()));
    steps.clear();
    // An empty cache path still gives a full scan that reports every step.
    const std::optional<CardScan> scan =
        ScanCard(Root(), false, EventRules{}, QString(), progress, noCancel);
    ASSERT_TRUE(scan);
    EXPECT_EQ(steps.last(), std::pair(3, 3));
}

} // namespace
