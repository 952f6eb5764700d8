/*
 * Checks ReadWholeFile against a table of paths and limits. Only a regular file no larger than its
 * limit yields its bytes; every other case yields an error naming the path and the reason, with no
 * bytes.
 */
#include "common/WholeFileReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(WholeFileReader, ReadsOnlyARegularFileWithinItsLimit) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("setting.ini");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    ASSERT_EQ(written.write("0123456789"), 10);
    written.close();
    const QString fifo = folder.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeros = folder.filePath("zeros");
    // The link is followed to /dev/zero, which never ends when read, and the device behind it must
    // be refused as not a regular file.
    ASSERT_TRUE(QFile::link("/dev/zero", zeros));
    struct Case {
        const char* what;
        QString path;
        qint64 limit;
        QString error; // empty when the bytes come
    };
    // A limit equal to the file's ten bytes is accepted and nine is refused, so the limit is
    // inclusive.
    const Case cases[] = {
        {"a file at its limit", file, 10, {}},
        {"a file past its limit", file, 9,
         "cannot read " + file + ": it holds 10 bytes, more than such a file can (9)"},
        {"a FIFO nobody writes", fifo, SettingsFileLimit,
         "cannot read " + fifo + ": not a regular file"},
        {"a link to a device", zeros, SettingsFileLimit,
         "cannot read " + zeros + ": not a regular file"},
        {"a folder", folder.path(), SettingsFileLimit,
         "cannot read " + folder.path() + ": not a regular file"},
        {"nothing", folder.filePath("missing"), SettingsFileLimit,
         "cannot read " + folder.filePath("missing") + ": No such file or directory"},
        {"an empty path", "", SettingsFileLimit, "an empty path names no file or folder"},
    };
    for (const Case& c : cases) {
        const Result<QByteArray> bytes = ReadWholeFile(c.path, c.limit);
        EXPECT_EQ(bytes.Reason(), c.error) << c.what;
        // Bytes are expected only in the cases with no error, and each failing case must carry no
        // value.
        EXPECT_EQ(bytes ? *bytes : QByteArray(), c.error.isEmpty() ? "0123456789" : "") << c.what;
    }
}

} // namespace
