/*
 * Lists the video recordings of a library's catalogue folder as file-list rows. ListRecordings
 * picks the folder, turns the date filter into text once, and hands it with the kind code to
 * ScanFolder. ScanFolder reads the folder in one readdir pass and tests each name with
 * IsListedName before any file status is fetched. Only then does it drop entries that are not
 * regular files or are under 1 KiB. The rows come back unordered and are sorted by name at the
 * end.
 */
#include "library/RecordingCatalogue.h"

#include "common/LogCategories.h"
#include "common/NativePath.h"
#include "library/RecordingTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Names are read by fixed positions: the date is the first 8 characters and the kind code sits at
// indexes 16 to 18. On a name shorter than 17 characters, mid(16, 3) is shorter than 3, so the
// kind test fails.
constexpr qsizetype DateLength = 8;
constexpr qsizetype KindPosition = 16;
constexpr qsizetype KindLength = 3;
constexpr qsizetype ExtensionLength = 4;
// A shift by 10 divides by 1024 and rounds down: 1023 bytes give 0 and the file is dropped, while
// 2047 bytes give 1.
constexpr int KiBShift = 10;

// Only field is upper-cased, so code must already be upper case. Different lengths fail at once,
// so a name shorter than 4 characters never matches an extension.
bool EqualsUpperCased(QStringView field, QStringView code) {
    if (field.size() != code.size())
        return false;
    for (qsizetype i = 0; i < field.size(); ++i)
        if (field[i].toUpper() != code[i])
            return false;
    return true;
}

// One readdir pass; only names that pass the filter get their one statx.
QList<RecordingEntry> ScanFolder(const QString& folder, const QString& kindCode,
                                 const std::optional<QString>& dateText) {
    QList<RecordingEntry> rows;
    // A missing or unreadable folder is logged at info level only and gives an empty list.
    DIR* dir = opendir(NativePath(folder).constData());
    if (!dir) {
        qCInfo(lcLibrary, "cannot read the folder %s: %s", qUtf8Printable(folder),
               std::strerror(errno));
        return rows;
    }
    const QString pathPrefix = folder.endsWith(u'/') ? folder : folder + u'/';
    while (const dirent* entry = readdir(dir)) {
        // Entries of unknown d_type pass here; the S_ISREG test after statx removes them.
        if (entry->d_type == DT_DIR)
            continue;
        const QString name = PathFromNative(entry->d_name);
        // The name tests need no file status, so they run first and spare the telemetry files a
        // stat.
        if (!IsListedName(name, kindCode, dateText))
            continue;
        struct statx status;
        // The call is relative to the open directory, so it needs no full path. AT_NO_AUTOMOUNT
        // keeps an automount point from being mounted just to be listed.
        if (statx(dirfd(dir), entry->d_name, AT_NO_AUTOMOUNT,
                  STATX_TYPE | STATX_SIZE | STATX_BTIME | STATX_MTIME, &status) != 0)
            continue;
        if (!S_ISREG(status.stx_mode))
            continue;
        const qint64 kib = qint64(status.stx_size >> KiBShift);
        if (kib == 0)
            continue;
        // Some file systems give no birth time; the modification time stands in then.
        const bool hasBirth = status.stx_mask & STATX_BTIME;
        const qint64 created = hasBirth ? status.stx_btime.tv_sec : status.stx_mtime.tv_sec;
        rows.append({pathPrefix + name, name, kib, created});
    }
    closedir(dir);
    return rows;
}

} // namespace

bool IsListedName(QStringView name, const QString& kindCode,
                  const std::optional<QString>& dateText) {
    const QStringView extension = name.right(ExtensionLength);
    if (!EqualsUpperCased(extension, u".AVI") && !EqualsUpperCased(extension, u".MP4"))
        return false;
    // An empty kind code means no kind filter.
    if (!kindCode.isEmpty() && !EqualsUpperCased(name.mid(KindPosition, KindLength), kindCode))
        return false;
    // The date must match the first 8 characters exactly and case-sensitively.
    return !dateText || name.left(DateLength) == *dateText;
}

QString CatalogueFolder(const QString& libraryRoot, bool folderMode) {
    return folderMode ? libraryRoot : libraryRoot + QStringLiteral("Recordings");
}

QList<RecordingEntry> ListRecordings(const QString& libraryRoot, bool folderMode, KindFilter kind,
                                     bool dateFilter, qint64 selectedDate) {
    // An empty root returns before the disk is touched.
    if (libraryRoot.isEmpty())
        return {};
    const std::optional<QString> dateText =
        dateFilter ? std::optional(SelectedDateText(selectedDate)) : std::nullopt;
    QList<RecordingEntry> rows =
        ScanFolder(CatalogueFolder(libraryRoot, folderMode), KindCode(kind), dateText);
    // A case-sensitive comparison puts upper case before lower case: "Z.MP4" sorts before "a.MP4".
    std::sort(rows.begin(), rows.end(), [](const RecordingEntry& a, const RecordingEntry& b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return rows;
}
