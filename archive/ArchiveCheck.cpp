/*
 * Checks an archive against its index. Each recording and telemetry file the index lists is looked
 * up on disk and counted as missing or changed. A walk of the folder then reports files the index
 * does not know. After each listed file, progress receives the number checked so far and the
 * total.
 */
#include "archive/ArchiveCheck.h"

#include "archive/Archive.h"
#include "archive/ArchiveLayout.h"
#include "archive/ArchiveWalk.h"
#include "common/HashList.h"
#include "common/NativePath.h"
#include "common/Sha256.h"

#include <QSet>
#include <sys/stat.h>

namespace {

// What a vehicle's and a day's folder hold of their own.
bool IsSideFile(const QString& path) {
    const QStringList parts = path.split(u'/');
    // Only a vehicle file directly in a vehicle's folder ("v/" plus VehicleFileName) and a hash
    // list one level deeper ("v/d/" plus its name) count.
    return (parts.size() == 2 && parts[1] == VehicleFileName) ||
           (parts.size() == 3 && parts[2] == QLatin1String(HashListFileName));
}

} // namespace

ArchiveCheckReport CheckArchive(Archive& archive, bool full,
                                const std::function<void(int done, int total)>& progress) {
    ArchiveCheckReport report;
    std::optional<QSqlQuery> rows =
        archive.Index().Run("SELECT path, size, sha256 FROM recordings UNION ALL "
                            "SELECT path, size, sha256 FROM telemetry_files ORDER BY 1");
    if (!rows) {
        report.error = archive.Index().Error();
        return report;
    }
    struct Indexed {
        QString path;
        qint64 size;
        QString sha256;
    };
    QList<Indexed> indexed;
    while (rows->next())
        indexed.append({NameFromBytes(rows->value(0)), rows->value(1).toLongLong(),
                        rows->value(2).toString()});
    QSet<QString> known;
    for (const Indexed& file : indexed) {
        known.insert(file.path);
        struct stat status;
        const QString path = archive.PathOf(file.path);
        // lstat does not follow links, so a symbolic link counts as changed, and any lstat failure
        // counts as missing.
        if (::lstat(NativePath(path).constData(), &status) != 0)
            report.missing.append(file.path);
        else if (!S_ISREG(status.st_mode) || qint64(status.st_size) != file.size ||
                 (full && FileSha256(path) != file.sha256))
            report.changed.append(file.path);
        ++report.files;
        if (progress)
            progress(report.files, int(indexed.size()));
    }
    for (const QString& path : WalkArchive(archive.Folder()).files)
        if (!known.contains(path) && !IsSideFile(path))
            report.unindexed.append(path);
    return report;
}
