/*
 * Builds a temporary card and checks how ListRecordings picks, filters, orders and fills rows, and
 * how RecordingTexts formats sizes, dates and kind codes. The Card fixture fills a Recordings
 * folder with files named date_time_kind, plus files that must not show: sidecars, a text file, a
 * file under 1 KiB, a folder named like a recording and a file in a subfolder. Dates turn to text
 * in the local time zone, so the tests that depend on them first set TZ through SetTimeZone, which
 * holds for the whole process.
 */
#include "library/RecordingCatalogue.h"

#include "library/RecordingTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// resize sets the exact length; the default 2048 bytes is 2 KiB, above the 1024 bytes the shortest
// listed recording here has.
void MakeFile(const QString& path, qint64 size = 2048) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_TRUE(file.resize(size));
}

QStringList Names(const QList<RecordingEntry>& rows) {
    QStringList names;
    for (const RecordingEntry& row : rows)
        names << row.Text(ColumnName);
    return names;
}

void SetTimeZone(const char* zone) {
    // tzset makes the C library read the new TZ at once; the zone stays set for later tests, so
    // the date tests end on UTC.
    setenv("TZ", zone, 1);
    tzset();
}

// A card with recordings of every kind and the files a card also holds that are none.
class Card : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Recordings/Backup")));
        // Kind codes differ in case ("MOT.avi", "nor.Mp4") and the filters still match them;
        // "SHORT" has no time or kind and shows under KindAll only.
        for (const char* name :
             {"20240105_101010_NOR.AVI", "20240105_111111_EVT.MP4", "20240106_121212_MOT.avi",
              "20240106_131313_nor.Mp4", "20240105_SHORT.AVI", "20240105_151515_EVT.AVI"})
            MakeFile(Recording(name));
        // 1023 bytes, one short of a KiB, so it is not listed.
        MakeFile(Recording("20240105_141414_NOR.AVI"), 1023);
        // Sidecars share the recording's name with another extension; they and notes.txt are no
        // recordings.
        MakeFile(Recording("20240105_101010_NOR.gps"));
        MakeFile(Recording("20240105_101010_NOR.gsf"));
        MakeFile(Recording("notes.txt"));
        // Card mode reads Recordings itself only, so this file shows only in folder mode.
        MakeFile(Recording("Backup/20240105_161616_NOR.AVI"));
        // A folder with a recording's name must not be listed.
        ASSERT_TRUE(QDir().mkdir(Recording("20240105_171717_NOR.AVI")));
    }

    QString Recording(const char* name) const {
        return root.filePath(QStringLiteral("Recordings/") + QString::fromUtf8(name));
    }
    // The root ends in '/' because ListRecordings joins it straight to "Recordings".
    QString CardRoot() const { return root.path() + u'/'; }

    QTemporaryDir root;
};

TEST_F(Card, KindAndDateFiltersReadTheName) {
    SetTimeZone("UTC0");
    // 23:00 UTC on 5 January; with TZ at UTC the date filter keeps names dated 20240105, while all
    // the files were made today, so the filter reads the name's date, not the file times.
    const qint64 jan5 = QDateTime(QDate(2024, 1, 5), QTime(23, 0), Qt::UTC).toSecsSinceEpoch();
    struct Case {
        KindFilter kind;
        bool dateFilter;
        QStringList names;
    };
    // Rows come sorted by name; KindFilter(0) must list just what KindAll lists.
    const Case cases[] = {
        {KindAll,
         false,
         {"20240105_101010_NOR.AVI", "20240105_111111_EVT.MP4", "20240105_151515_EVT.AVI",
          "20240105_SHORT.AVI", "20240106_121212_MOT.avi", "20240106_131313_nor.Mp4"}},
        {KindNormal, false, {"20240105_101010_NOR.AVI", "20240106_131313_nor.Mp4"}},
        {KindEvent, false, {"20240105_111111_EVT.MP4", "20240105_151515_EVT.AVI"}},
        {KindMotion, false, {"20240106_121212_MOT.avi"}},
        {KindFilter(0), false, Names(ListRecordings(CardRoot(), false, KindAll, false, 0))},
        {KindAll,
         true,
         {"20240105_101010_NOR.AVI", "20240105_111111_EVT.MP4", "20240105_151515_EVT.AVI",
          "20240105_SHORT.AVI"}},
        {KindEvent, true, {"20240105_111111_EVT.MP4", "20240105_151515_EVT.AVI"}},
        {KindMotion, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(ListRecordings(CardRoot(), false, c.kind, c.dateFilter, jan5)), c.names)
            << "kind " << c.kind << " date filter " << c.dateFilter;
}

TEST_F(Card, RowsHoldTheFiveColumns) {
    // Sizes show in whole KiB rounded down: 1024 bytes is "1", 999 KiB plus 1023 bytes is "999",
    // 1000 KiB is "1,000".
    MakeFile(Recording("20240107_000000_NOR.AVI"), 1024);
    MakeFile(Recording("20240107_000001_NOR.AVI"), 999 * 1024 + 1023);
    MakeFile(Recording("20240107_000002_NOR.AVI"), 1000 * 1024);
    // The birth time is the creation date where the file system keeps one; a later change of
    // the modification time must not show.
    const QDateTime september2001(QDate(2001, 9, 9), QTime(12, 0));
    QFile changed(Recording("20240107_000002_NOR.AVI"));
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(september2001, QFileDevice::FileModificationTime));
    // Where the file system keeps no birth time, the date column falls back to the modification
    // time set above, shown as yy.mm.dd "01.09.09".
    const bool keepsBirth = QFileInfo(changed).birthTime().isValid();
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // Noon on 7 January selects only the three files made in this test.
    const QList<RecordingEntry> rows =
        ListRecordings(CardRoot(), false, KindNormal, true,
                       QDateTime(QDate(2024, 1, 7), QTime(12, 0)).toSecsSinceEpoch());
    // Two texts are allowed because the clock may pass midnight between the two readings.
    const QStringList today = {CreationDateText(before),
                               CreationDateText(QDateTime::currentSecsSinceEpoch())};
    const QStringList sizes = {"1", "999", "1,000"};
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].Text(ColumnData),
              keepsBirth ? rows[0].Text(ColumnData) : QStringLiteral("01.09.09"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(i == 2 || today.contains(rows[i].Text(ColumnData)))
            << rows[i].Text(ColumnData).toStdString();
        EXPECT_EQ(rows[i].Text(ColumnSize), sizes[i]);
        EXPECT_EQ(rows[i].Text(ColumnCheck), "0");
        // The path is the card root, "Recordings/" and the name, with no doubled slash.
        EXPECT_EQ(rows[i].Text(ColumnPath), CardRoot() + "Recordings/" + rows[i].Text(ColumnName));
    }
}

TEST_F(Card, FolderModeListsTheFolderItselfOnly) {
    // In folder mode the given folder is read as it is, with no Recordings added, so the root
    // lists only the file placed there.
    MakeFile(root.filePath("20240108_000000_NOR.AVI"));
    EXPECT_EQ(Names(ListRecordings(CardRoot(), true, KindAll, false, 0)),
              QStringList{"20240108_000000_NOR.AVI"});
    const QString folder = root.filePath("Recordings/Backup");
    const QList<RecordingEntry> rows = ListRecordings(folder, true, KindAll, false, 0);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Text(ColumnPath), folder + "/20240105_161616_NOR.AVI");
    // A trailing slash gives the same path, with no doubled separator.
    EXPECT_EQ(ListRecordings(folder + u'/', true, KindAll, false, 0)[0].Text(ColumnPath),
              rows[0].Text(ColumnPath));
}

TEST_F(Card, AnEmptyRootGivesNoRowsEvenWhereTheCurrentFolderIsACard) {
    const QString before = QDir::currentPath();
    // An empty root is not taken as the current folder, even when that folder holds a Recordings
    // folder.
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    for (bool folderMode : {false, true})
        EXPECT_TRUE(ListRecordings(QString(), folderMode, KindAll, false, 0).isEmpty())
            << folderMode;
    ASSERT_TRUE(QDir::setCurrent(before));
}

TEST_F(Card, MissingFolderGivesNoRows) {
    EXPECT_TRUE(ListRecordings(root.filePath("gone/"), false, KindAll, false, 0).isEmpty());
    EXPECT_TRUE(ListRecordings(root.filePath("gone"), true, KindAll, false, 0).isEmpty());
    // Without a trailing '/' the card root and "Recordings" run together, as the list always did.
    EXPECT_TRUE(ListRecordings(root.path(), false, KindAll, false, 0).isEmpty());
}

TEST(RecordingOrder, ComparesUtf16CodeUnits) {
    QTemporaryDir folder;
    // Order is by UTF-16 code units: "." (0x2E) before "b", uppercase before lowercase, a name
    // before a longer one it begins, é (0xE9) before the emoji whose first unit is a surrogate
    // (0xD83D), and that before fullwidth Ａ (0xFF21) though its code point is lower.
    const QStringList ordered = {"A.AVI",
                                 "A.AVI.AVI",
                                 "Ab.AVI",
                                 "aa.AVI",
                                 "z.AVI",
                                 QString::fromUtf8("é.AVI"),
                                 QString::fromUtf8("😀.AVI"),
                                 QString::fromUtf8("Ａ.AVI")};
    // Made in reverse so that creation order cannot pass for the sort.
    for (auto name = ordered.rbegin(); name != ordered.rend(); ++name)
        MakeFile(folder.filePath(*name));
    EXPECT_EQ(Names(ListRecordings(folder.path(), true, KindAll, false, 0)), ordered);
}

TEST(RecordingTexts, SizeHasOneThousandsGroup) {
    // Only the last three digits get a comma: 1234567 becomes "1234,567".
    const std::pair<qint64, const char*> cases[] = {
        {1, "1"},
        {999, "999"},
        {1000, "1,000"},
        {1001, "1,001"},
        {57344, "57,344"},
        {999999, "999,999"},
        {1000000, "1000,000"},
        {1234567, "1234,567"},
        {4294967296, "4294967,296"},
    };
    for (const auto& [kib, text] : cases)
        EXPECT_EQ(SizeText(kib), text) << kib;
}

TEST(RecordingTexts, DatesAreLocal) {
    const qint64 may13Utc = QDateTime(QDate(2021, 5, 13), QTime(20, 0), Qt::UTC).toSecsSinceEpoch();
    struct Case {
        const char* zone;
        qint64 time;
        const char* created;
        const char* selected;
    };
    // CreationDateText gives yy.mm.dd and SelectedDateText yyyymmdd in local time: second 0 is 31
    // December 1969 at UTC-5, 20:00 UTC on 13 May is already 14 May at UTC+9, and 2100 shows as
    // year "00".
    const Case cases[] = {
        {"UTC0", 0, "70.01.01", "19700101"},
        {"EST5", 0, "69.12.31", "19691231"},
        {"UTC0", may13Utc, "21.05.13", "20210513"},
        {"JST-9", may13Utc, "21.05.14", "20210514"},
        {"UTC0", QDateTime(QDate(2100, 2, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch(), "00.02.01",
         "21000201"},
    };
    for (const Case& c : cases) {
        SetTimeZone(c.zone);
        EXPECT_EQ(CreationDateText(c.time), c.created) << c.zone << " " << c.time;
        EXPECT_EQ(SelectedDateText(c.time), c.selected) << c.zone << " " << c.time;
    }
    SetTimeZone("UTC0");
    // The last second whose year still fits tm_year: the year itself does not fit an int.
    EXPECT_EQ(CreationDateText(67768036191676799), "47.12.31");
    // tm_year counts from 1900, so the year here is INT_MAX plus 1900, 2147485547, printed in full
    // in the selected text.
    EXPECT_EQ(SelectedDateText(67768036191676799), "21474855471231");
    // Past that the conversion fails and both texts fall back to zeros.
    EXPECT_EQ(CreationDateText(std::numeric_limits<qint64>::max()), "00.00.00");
    EXPECT_EQ(SelectedDateText(std::numeric_limits<qint64>::max()), "00000000");
}

TEST(RecordingTexts, KindCodes) {
    EXPECT_EQ(KindCode(KindAll), "");
    EXPECT_EQ(KindCode(KindNormal), "NOR");
    EXPECT_EQ(KindCode(KindEvent), "EVT");
    EXPECT_EQ(KindCode(KindMotion), "MOT");
    // A value outside the known kinds gives no code, like KindAll.
    EXPECT_EQ(KindCode(KindFilter(5)), "");
}

} // namespace
