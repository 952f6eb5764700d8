/*
 * Opens a fresh index and checks that it carries the program's schema version, write-ahead
 * journaling and the track_boxes table. It then stamps the file one version newer and checks that
 * reopening it is refused with an error that names a newer program.
 */
#include "archive/ArchiveIndex.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ArchiveIndex, CarriesItsSchemaVersionAndRefusesANewerOne) {
    QTemporaryDir folder;
    const QString file = folder.filePath("index.sqlite");
    QString error;
    {
        // The block closes this index before the second Open reads the file again.
        std::unique_ptr<ArchiveIndex> index = ArchiveIndex::Open(file, error);
        ASSERT_TRUE(index) << error.toStdString();
        EXPECT_EQ(index->Value("PRAGMA user_version").toInt(), ArchiveIndex::SchemaVersion());
        EXPECT_EQ(index->Value("PRAGMA journal_mode").toString(), "wal");
        EXPECT_TRUE(
            index->Value("SELECT 1 FROM sqlite_master WHERE name = 'track_boxes'").isValid());
        ASSERT_TRUE(index->Run(
            QStringLiteral("PRAGMA user_version = %1").arg(ArchiveIndex::SchemaVersion() + 1)));
    }
    EXPECT_FALSE(ArchiveIndex::Open(file, error));
    EXPECT_TRUE(error.contains("newer version of the program")) << error.toStdString();
}

} // namespace
