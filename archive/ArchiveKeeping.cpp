/*
 * Holds, releases and prunes archived recordings, changing the files and the index together.
 * Candidates reads the recordings a prune may take (verified, not held, not Event), oldest first,
 * each with its telemetry files and total bytes. PruneArchive walks them while the age or size
 * rule is broken and hands each to Prune, which removes the files, updates the day's hash list,
 * deletes the index rows and marks the vehicle's trips stale. The trips are worked out once at the
 * end. SetHold and HoldPackRecordings each build a per-name query and leave it to HoldEach to set
 * the flag and rewrite the touched vehicles' files.
 */
#include "archive/ArchiveKeeping.h"

#include "archive/Archive.h"
#include "archive/ArchiveLayout.h"
#include "archive/ArchiveVehicles.h"
#include "archive/DaySums.h"
#include "archive/VehicleTrips.h"
#include "common/HashList.h"
#include "common/NativePath.h"
#include "common/ProgramSettings.h"
#include "common/WholeFileReader.h"
#include "library/RecordingCatalogue.h"

#include <QDir>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

// A recording a prune may take. Its paths are relative to the archive; `size` is its own file's as
// indexed, while `bytes` adds its telemetry files'.
struct Candidate {
    qint64 id = 0;
    qint64 vehicleId = 0;
    QString vehicleFolder;
    QString path;
    qint64 size = 0;
    QStringList telemetry;
    qint64 bytes = 0;
    std::optional<qint64> startMs;
};

// Removes the file; gone already counts as removed. Empty on success.
QString RemoveFile(const QString& path) {
    // The name goes to unlink as native bytes. ENOENT is success, so rerunning a prune that
    // stopped partway does not fail on files it already took.
    if (::unlink(NativePath(path).constData()) == 0 || errno == ENOENT)
        return {};
    return QStringLiteral("cannot remove %1: %2")
        .arg(DisplayName(path), QString::fromLocal8Bit(std::strerror(errno)));
}

// Takes the recording's files off the disk and its day's list, then its row off the index: a
// prune stopped between leaves a row whose files are missing, which the next prune takes.
QString Prune(Archive& archive, const Candidate& candidate) {
    // For example, with vehicle folder "Car 1" and path "Car 1/2013-05-21/version-2/X.MP4",
    // inVehicle is "2013-05-21/version-2/X.MP4" and day is "2013-05-21".
    const QString inVehicle = candidate.path.mid(candidate.vehicleFolder.size() + 1);
    const QString day = inVehicle.section(u'/', 0, 0);
    const QString dayFolder = archive.PathOf(candidate.vehicleFolder + u'/' + day);
    QStringList listed;
    // Telemetry goes first and the recording last. A failure returns before the index is touched,
    // so the row stays for the next prune.
    for (const QString& file : candidate.telemetry + QStringList{candidate.path}) {
        if (const QString error = RemoveFile(archive.PathOf(file)); !error.isEmpty())
            return error;
        // Names are made relative to the day folder, e.g. "version-2/X.MP4": the vehicle folder,
        // the day and their two slashes are cut off.
        listed.append(file.mid(candidate.vehicleFolder.size() + day.size() + 2));
    }
    if (const QString error = UpdateDaySums(dayFolder, {}, listed); !error.isEmpty())
        return error;
    ArchiveIndex& index = archive.Index();
    // The box, the row and the stale mark commit together. trips_stale makes UpdateStaleTrips work
    // out that vehicle's trips again.
    IndexTransaction transaction(index);
    if (!index.Run("DELETE FROM track_boxes WHERE id = ?", {candidate.id}) ||
        !index.Run("DELETE FROM recordings WHERE id = ?", {candidate.id}) ||
        !index.Run("UPDATE vehicles SET trips_stale = 1 WHERE id = ?", {candidate.vehicleId}) ||
        !transaction.Commit())
        return index.Error();
    // A version's folder, and a day left with nothing but its empty list, go too.
    QDir(archive.PathOf(candidate.path.left(candidate.path.lastIndexOf(u'/')))).rmdir(".");
    // The day goes only when its sole entry, hidden files counted, is the hash list and that list
    // is empty.
    if (QDir(dayFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
            QStringList{QLatin1String(HashListFileName)} &&
        QFileInfo(dayFolder + u'/' + QLatin1String(HashListFileName)).size() == 0) {
        RemoveFile(dayFolder + u'/' + QLatin1String(HashListFileName));
        QDir(dayFolder).rmdir(".");
    }
    return {};
}

// Oldest first: by camera start, else by import time, with ties broken by id. A NULL kind counts
// as not an event.
std::optional<QList<Candidate>> Candidates(ArchiveIndex& index, QString& error) {
    std::optional<QSqlQuery> rows = index.Run(
        "SELECT recordings.id, vehicle_id, vehicles.folder, path, size, start_ms FROM recordings "
        "JOIN vehicles ON vehicles.id = recordings.vehicle_id "
        "WHERE verified = 1 AND held = 0 AND (kind IS NULL OR kind <> 'event') "
        "ORDER BY COALESCE(start_ms, imported_ms), recordings.id");
    std::optional<QSqlQuery> telemetry =
        index.Run("SELECT recording_id, path, size FROM telemetry_files");
    if (!rows || !telemetry) {
        error = index.Error();
        return std::nullopt;
    }
    // All telemetry is read in one query and grouped by recording id, rather than queried once per
    // candidate.
    QHash<qint64, QList<std::pair<QString, qint64>>> files;
    while (telemetry->next())
        files[telemetry->value(0).toLongLong()].append(
            {NameFromBytes(telemetry->value(1)), telemetry->value(2).toLongLong()});
    QList<Candidate> candidates;
    while (rows->next()) {
        Candidate candidate;
        candidate.id = rows->value(0).toLongLong();
        candidate.vehicleId = rows->value(1).toLongLong();
        candidate.vehicleFolder = NameFromBytes(rows->value(2));
        candidate.path = NameFromBytes(rows->value(3));
        candidate.size = rows->value(4).toLongLong();
        candidate.bytes = candidate.size;
        if (!rows->value(5).isNull())
            candidate.startMs = rows->value(5).toLongLong();
        for (const auto& [path, size] : files.value(candidate.id)) {
            candidate.telemetry.append(path);
            candidate.bytes += size;
        }
        candidates.append(candidate);
    }
    return candidates;
}

// Sets the hold of the recordings `choose` picks for each name in turn (a query of their id and
// vehicle_id), and writes their vehicles' files; the names that picked none.
QStringList HoldEach(Archive& archive, const QStringList& names, bool held,
                     const std::function<std::optional<QSqlQuery>(qsizetype)>& choose,
                     QString& error) {
    ArchiveIndex& index = archive.Index();
    QStringList unmatched;
    QSet<qint64> vehicles;
    for (qsizetype i = 0; i < names.size(); ++i) {
        std::optional<QSqlQuery> chosen = choose(i);
        bool any = false;
        // A failed update resets `chosen`, which ends this loop and takes the error path below.
        // Rows already updated keep their new hold.
        while (chosen && chosen->next()) {
            any = true;
            vehicles.insert(chosen->value(1).toLongLong());
            if (!index.Run("UPDATE recordings SET held = ? WHERE id = ?",
                           {int(held), chosen->value(0)}))
                chosen.reset();
        }
        // A null `chosen` means the select or an update failed. This returns the unmatched names
        // found so far, without writing any vehicle file.
        if (!chosen) {
            error = index.Error();
            return unmatched;
        }
        if (!any)
            unmatched.append(names[i]);
    }
    // Each touched vehicle's file is written once, after all names. The loop stops at the first
    // file that cannot be written.
    for (qint64 id : vehicles)
        if (error = UpdateVehicleFile(archive, id); !error.isEmpty())
            break;
    return unmatched;
}

} // namespace

QStringList SetHold(Archive& archive, const QStringList& names, const QString& vehicle, bool held,
                    QString& error) {
    // A null text would be bound as NULL, which equals nothing.
    const QString anyVehicle = vehicle.isEmpty() ? QStringLiteral("") : vehicle;
    // A name with a '/' is matched on its path, otherwise on recordings.name. The empty vehicle
    // makes "? = ''" true, so "X.MP4" with no vehicle matches every version in every vehicle. The
    // column is chosen by the code, never taken from the name.
    return HoldEach(
        archive, names, held,
        [&](qsizetype i) {
            return archive.Index().Run(
                QStringLiteral("SELECT recordings.id, vehicle_id FROM recordings JOIN vehicles "
                               "ON vehicles.id = vehicle_id WHERE %1 = ? AND "
                               "(? = '' OR vehicles.name = ?)")
                    .arg(names[i].contains(u'/') ? "path" : "recordings.name"),
                {NameBytes(names[i]), anyVehicle, vehicle});
        },
        error);
}

QStringList HoldPackRecordings(Archive& archive, const QString& packFolder, QString& error) {
    const QString listPath = packFolder + u'/' + QLatin1String(HashListFileName);
    const Result<QByteArray> list = ReadWholeFile(listPath, HashListLimit);
    if (!list) {
        error = list.Reason();
        return {};
    }
    const QString originals = QStringLiteral("originals/");
    QStringList names, hashes;
    // Lines ending "\r\n" are read as well as "\n" ones.
    for (QByteArray line : list->split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const std::optional<ListedFile> listed = ParseHashListLine(line);
        const QString path = listed ? PathFromNative(listed->name) : QString();
        const QString name = path.mid(originals.size());
        // Only lines under originals/ whose remaining name IsListedName accepts are kept. A line
        // that does not parse gives an empty path, which fails the prefix test before `listed` is
        // used.
        if (!path.startsWith(originals) || !IsListedName(name, {}, std::nullopt))
            continue;
        names.append(name);
        hashes.append(QString::fromLatin1(listed->sha256));
    }
    return HoldEach(
        archive, names, true,
        [&](qsizetype i) {
            // Name and hash must both match, so a different recording that happens to share the
            // name is not held.
            return archive.Index().Run(
                "SELECT id, vehicle_id FROM recordings WHERE name = ? AND sha256 = ?",
                {NameBytes(names[i]), hashes[i]});
        },
        error);
}

// A value that is zero, negative or not a number leaves its rule off.
PruneRules PruneRulesFromSettings() {
    const QSettings settings = ProgramSettings();
    PruneRules rules;
    bool ok = false;
    if (const qint64 bytes = settings.value(PruneMaxBytesKey).toLongLong(&ok); ok && bytes > 0)
        rules.maxBytes = bytes;
    if (const int days = settings.value(PruneMaxAgeDaysKey).toInt(&ok); ok && days > 0)
        rules.maxAgeDays = days;
    return rules;
}

// bytesBefore is the index's total for recordings and telemetry, not what the disk holds.
PruneReport PruneArchive(Archive& archive, const PruneRules& rules, const QDateTime& now,
                         bool dryRun) {
    PruneReport report;
    ArchiveIndex& index = archive.Index();
    report.bytesBefore = index
                             .Value("SELECT (SELECT COALESCE(SUM(size), 0) FROM recordings) + "
                                    "(SELECT COALESCE(SUM(size), 0) FROM telemetry_files)")
                             .toLongLong();
    const std::optional<QList<Candidate>> candidates = Candidates(index, report.error);
    if (!candidates)
        return report;
    // The camera's clock read as UTC, as the recordings' times are.
    const qint64 ageLimitMs = rules.maxAgeDays ? QDateTime(now.date(), now.time(), Qt::UTC)
                                                     .addDays(-*rules.maxAgeDays)
                                                     .toMSecsSinceEpoch()
                                               : 0;
    // `bytes` is the index total less what has been taken, and the size rule is tested again for
    // each candidate. For example, with a 10 GB limit, 12 GB held and candidates of 1.5 and 1 GB:
    // the first goes (12 > 10, leaving 10.5), the second goes too (leaving 9.5), and later ones go
    // only if too old.
    qint64 bytes = report.bytesBefore;
    for (const Candidate& candidate : *candidates) {
        // A recording with no camera time is never too old.
        const bool tooOld =
            rules.maxAgeDays && candidate.startMs && *candidate.startMs < ageLimitMs;
        const bool tooBig = rules.maxBytes && bytes > *rules.maxBytes;
        if (!tooOld && !tooBig)
            continue;
        // A negative size is not compared, so such a recording is still pruned and its row taken.
        const qint64 onDisk = NativeFileSize(archive.PathOf(candidate.path));
        // A file changed since it was kept is left for `archive check` to show.
        if (onDisk >= 0 && onDisk != candidate.size)
            continue;
        if (!dryRun)
            if (report.error = Prune(archive, candidate); !report.error.isEmpty())
                return report;
        // A dry run records and subtracts the same way, so it names what a real run would take.
        report.pruned.append({candidate.path, candidate.bytes});
        bytes -= candidate.bytes;
    }
    // Trips are worked out once, for every vehicle marked stale, after all the prunes.
    if (!dryRun)
        report.error = UpdateStaleTrips(index);
    return report;
}
