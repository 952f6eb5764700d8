/*
 * Reads and rewrites a day folder's list of file hashes. ReadDaySums reads the list whole up to a
 * fixed size and parses each line, dropping lines it cannot read. UpdateDaySums reads the list,
 * applies the removals and then the new hashes, and writes every entry back in name order through
 * the whole-file writer. A list that fails to read stops the update before anything is written.
 */
#include "archive/DaySums.h"

#include "common/HashList.h"
#include "common/NativePath.h"
#include "common/WholeFileReader.h"
#include "common/WholeFileWriter.h"

#include <algorithm>

namespace {

// A day of a camera recording without a pause, three files a minute, from several cards.
constexpr qint64 DaySumsLimit = qint64(16) << 20;

QString ListPath(const QString& dayFolder) {
    return dayFolder + u'/' + QLatin1String(HashListFileName);
}

} // namespace

std::optional<QHash<QString, QString>> ReadDaySums(const QString& dayFolder, QString& error) {
    QHash<QString, QString> sums;
    const QString path = ListPath(dayFolder);
    // A missing list is an empty set rather than an error, so a new day starts with none.
    if (!NativePathExists(path))
        return sums;
    const Result<QByteArray> list = ReadWholeFile(path, DaySumsLimit);
    if (!list) {
        error = list.Reason();
        return std::nullopt;
    }
    for (QByteArray line : list->split('\n')) {
        // A line ending in CR LF loses the CR before it is parsed.
        if (line.endsWith('\r'))
            line.chop(1);
        if (const std::optional<ListedFile> listed = ParseHashListLine(line))
            sums.insert(PathFromNative(listed->name), QString::fromLatin1(listed->sha256));
    }
    return sums;
}

QString UpdateDaySums(const QString& dayFolder, const QHash<QString, QString>& set,
                      const QStringList& removed) {
    QString error;
    std::optional<QHash<QString, QString>> read = ReadDaySums(dayFolder, error);
    if (!read)
        return error;
    QHash<QString, QString>& sums = *read;
    // Removals come first, so a name both removed and set keeps its new hash.
    for (const QString& name : removed)
        sums.remove(name);
    sums.insert(set);
    QStringList names = sums.keys();
    // Sorted names give the same file for the same hashes, whatever order the hash table holds
    // them in.
    std::sort(names.begin(), names.end());
    QByteArray list;
    for (const QString& name : names)
        list += HashListLine(sums.value(name).toLatin1(), NativePath(name));
    return WriteWholeFile(ListPath(dayFolder), list).Reason();
}
