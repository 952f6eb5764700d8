#include "incident/IncidentExport.h"
#include "incident/SpanRecordings.h"
#include "library/CardScan.h"
#include "tests/incident/IncidentCard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QTemporaryDir& Workspace() {
    static QTemporaryDir folder;
    return folder;
}

QString Card() {
    static const QString error = IncidentCard::Write(Workspace().path());
    EXPECT_EQ(error, "");
    return Workspace().path();
}

// The test program leaves without running static destructors.
class IncidentSpanTest : public testing::Test {
protected:
    static void TearDownTestSuite() { Workspace().remove(); }
};

QDateTime At(int seconds) {
    return IncidentCard::Start.addSecs(seconds);
}

// The recordings of a card or folder as its scan finds them.
QList<RecordingSummary> Scanned(const QString& root, bool folderMode) {
    const std::atomic<bool> never = false;
    const std::optional<CardScan> scan =
        ScanCard(folderMode ? root : root + "/", folderMode, {}, {}, {}, never);
    return scan ? scan->recordings : QList<RecordingSummary>();
}

TEST_F(IncidentSpanTest, CameraTimesAreReadOnlyInTheirOwnForm) {
    EXPECT_EQ(ParseCameraTime("2013-05-21T15:30:05"), At(5));
    for (const char* wrong : {"2013-05-21 15:30:05", "2013-05-21T15:30", "2013-02-30T15:30:05",
                              "2013-05-21T24:00:00", "", "21.05.2013T15:30:05"})
        EXPECT_FALSE(ParseCameraTime(wrong)) << wrong;
}

struct SpanCase {
    int from, to; // seconds after the card's first recording starts
    QList<int> recordings;
    QList<std::pair<qint64, qint64>> parts; // each one's part of the clip, ms from its start
};

TEST_F(IncidentSpanTest, ASpanTakesEveryRecordingItTouchesAndEachMomentOnce) {
    const SpanCase cases[] = {
        {1, 8, {0, 1, 2}, {{1000, 3000}, {0, 3000}, {0, 2000}}},
        {3, 6, {1}, {{0, 3000}}},
        {2, 4, {0, 1}, {{2000, 3000}, {0, 1000}}},
        {8, 20, {2}, {{2000, 3000}}},
    };
    // The card, and its Recordings folder chosen as a folder of recordings.
    for (const bool folderMode : {false, true})
        for (const SpanCase& span : cases) {
            QStringList unreadable;
            const QString root = folderMode ? Card() + "/Recordings" : Card();
            const QList<SpanRecording> found = FindSpanRecordings(
                Scanned(root, folderMode), At(span.from), At(span.to), unreadable);
            ASSERT_EQ(found.size(), span.recordings.size()) << folderMode << " " << span.from;
            for (int i = 0; i < found.size(); ++i) {
                EXPECT_EQ(QFileInfo(found[i].path).fileName(),
                          IncidentCard::RecordingName(span.recordings[i]));
                EXPECT_EQ(found[i].lengthMs, IncidentCard::Seconds * 1000);
                EXPECT_EQ(std::pair(found[i].fromMs, found[i].toMs), span.parts[i]) << span.from;
            }
        }
}

TEST_F(IncidentSpanTest, AnEventThatRepeatsAMomentAddsOnlyWhatLiesBeyondIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Recordings"));
    const QDir recordings(Card() + "/Recordings");
    // The event starts 1 s into the normal recording and lasts 3 s: 2 s repeated, 1 s new.
    ASSERT_TRUE(QFile::copy(recordings.filePath(IncidentCard::RecordingName(0)),
                            folder.path() + "/Recordings/20130521_153000_NOR.MP4"));
    ASSERT_TRUE(QFile::copy(recordings.filePath(IncidentCard::RecordingName(2)),
                            folder.path() + "/Recordings/20130521_153001_EVT.MP4"));
    QStringList unreadable;
    const QList<SpanRecording> found =
        FindSpanRecordings(Scanned(folder.path(), false), At(0), At(10), unreadable);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(std::pair(found[0].fromMs, found[0].toMs), std::pair(0LL, 3000LL));
    EXPECT_EQ(std::pair(found[1].fromMs, found[1].toMs), std::pair(2000LL, 3000LL));
}

// A finished recording's start and length come from the card's scan; it is not opened to learn
// them, so that a span of a full card costs no more than its own recordings.
TEST_F(IncidentSpanTest, AFinishedRecordingIsTakenAsTheScanFoundIt) {
    QList<RecordingSummary> card(3);
    for (int i = 0; i < card.size(); ++i) {
        card[i].name = QStringLiteral("20130521_15300%1_NOR.MP4").arg(2 * i);
        card[i].path = "/nonexistent/" + card[i].name;
        card[i].start = At(2 * i);
        card[i].lengthMs = 2500;
    }
    QStringList unreadable;
    const QList<SpanRecording> found = FindSpanRecordings(card, At(1), At(3), unreadable);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].path, card[0].path);
    EXPECT_EQ(std::pair(found[0].fromMs, found[0].toMs), std::pair(1000LL, 2500LL));
    EXPECT_EQ(std::pair(found[1].fromMs, found[1].toMs), std::pair(500LL, 1000LL));
    EXPECT_TRUE(unreadable.isEmpty());
}

// One whose length the scan could not tell is opened: when it cannot be, it is named.
TEST_F(IncidentSpanTest, ARecordingOfUnknownLengthIsOpenedAndNamedWhenItCannotBe) {
    QTemporaryDir folder;
    QFile broken(folder.filePath("20130521_153001_NOR.AVI"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    QStringList unreadable;
    EXPECT_TRUE(
        FindSpanRecordings(Scanned(folder.path(), true), At(0), At(5), unreadable).isEmpty());
    ASSERT_EQ(unreadable.size(), 1);
    EXPECT_TRUE(unreadable[0].startsWith("20130521_153001_NOR.AVI: "))
        << unreadable[0].toStdString();
}

TEST_F(IncidentSpanTest, ASpanWithoutRecordingsOrBackwardsSaysSo) {
    QTemporaryDir out;
    const std::atomic<bool> never = false;
    IncidentRequest request{Card(), At(-60), At(-1), out.filePath("pack")};
    EXPECT_TRUE(ExportIncident(request, {}, never).Reason().contains("no recording"));
    request.from = request.to = At(5);
    EXPECT_TRUE(ExportIncident(request, {}, never).Reason().contains("not after its start"));
    EXPECT_FALSE(QFileInfo::exists(out.filePath("pack")));
}

} // namespace
