/*
 * Rebuilds the index database from the archive's folders alone. ReindexArchive checks and locks
 * the folder, has Rebuild build a fresh database under RebuildingName, and renames it over the
 * index file only after a clean build. Rebuild walks the folder, lets FindRecordings pick the
 * recording files, then has a Rebuilder add every vehicle folder and every recording in a single
 * transaction before working out trips. Rebuilder carries the vehicle ids and holds that
 * AddVehicles fills and AddRecording reads, so vehicles must be added first, plus a per-day cache
 * of hash lists.
 */
#include "archive/ArchiveReindex.h"

#include "archive/Archive.h"
#include "archive/ArchiveLayout.h"
#include "archive/ArchiveRecordings.h"
#include "archive/ArchiveWalk.h"
#include "archive/DaySums.h"
#include "archive/VehicleFile.h"
#include "archive/VehicleTrips.h"
#include "common/NativePath.h"
#include "common/Sha256.h"
#include "common/WholeFileWriter.h"
#include "library/CardScan.h"
#include "library/RecordingCatalogue.h"
#include "telemetry/TelemetryFiles.h"

#include <QSet>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Recordings are files of at least this size, as on a card.
constexpr qint64 SmallestRecording = 1024;
// The new database is built under this name in the archive folder and takes the index's name only
// once complete.
const QString RebuildingName = QStringLiteral("index.sqlite.rebuilding");

struct FoundRecording {
    QString path; // relative to the archive
    QString vehicleFolder;
    PlaceParts place;
};

// Removes the SQLite side files of a database; unlink results are not checked, so absent files are
// passed over.
void RemoveJournals(const QString& file) {
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        ::unlink(NativePath(file + QLatin1String(suffix)).constData());
}

void RemoveDatabase(const QString& file) {
    ::unlink(NativePath(file).constData());
    RemoveJournals(file);
}

// Builds the index rows of one rebuild; AddVehicles must run before AddRecording, and the first
// failure is kept for Error().
class Rebuilder {
public:
    explicit Rebuilder(Archive& archive) : m_archive(archive) {}

    bool AddVehicles(const ArchiveContents& contents);
    bool AddRecording(const FoundRecording& found);
    const QString& Error() const { return m_error; }
    ReindexReport& Report() { return m_report; }

private:
    ArchivedFile Kept(const QString& relative, const QString& dayFolder, bool& listed);

    Archive& m_archive;
    QHash<QString, qint64> m_vehicles;              // by folder
    QHash<QString, QSet<QString>> m_holds;          // by vehicle folder
    QHash<QString, QHash<QString, QString>> m_sums; // by day folder
    QString m_error;
    ReindexReport m_report;
};

bool Rebuilder::AddVehicles(const ArchiveContents& contents) {
    ArchiveIndex& index = m_archive.Index();
    for (const QString& folder : contents.folders) {
        if (folder.contains(u'/'))
            continue;
        QString unread;
        const std::optional<VehicleRecord> record =
            ReadVehicleFile(m_archive.PathOf(folder + u'/' + VehicleFileName), unread);
        // Without a readable vehicle file the folder's own name is the vehicle's name, and no
        // cards or holds are taken from it.
        QString name = record ? record->name : folder;
        // Two folders may claim one name (one copied beside the other): the second keeps its
        // folder's.
        if (index.Value("SELECT 1 FROM vehicles WHERE name = ?", {name}).isValid())
            name = folder;
        const std::optional<QSqlQuery> added = index.Run(
            "INSERT INTO vehicles (name, folder) VALUES (?, ?)", {name, NameBytes(folder)});
        if (!added) {
            m_error = index.Error();
            return false;
        }
        const qint64 id = added->lastInsertId().toLongLong();
        m_vehicles.insert(folder, id);
        ++m_report.vehicles;
        if (!record)
            continue;
        // Cards without a key are skipped, and ON CONFLICT DO NOTHING leaves a card listed by two
        // vehicles with the first one added.
        for (const CardIdentity& card : record->cards)
            if (!card.Key().isEmpty() &&
                !index.Run("INSERT INTO cards (identity, uuid, label, vehicle_id) "
                           "VALUES (?, ?, ?, ?) ON CONFLICT (identity) DO NOTHING",
                           {card.Key(), card.uuid, card.label, id})) {
                m_error = index.Error();
                return false;
            }
        m_holds.insert(folder, QSet<QString>(record->holds.cbegin(), record->holds.cend()));
    }
    return true;
}

ArchivedFile Rebuilder::Kept(const QString& relative, const QString& dayFolder, bool& listed) {
    // Each day folder's hash list is read once; an unreadable list is cached as empty, so every
    // file of that day is then hashed.
    if (!m_sums.contains(dayFolder)) {
        QString unread;
        m_sums.insert(
            dayFolder,
            ReadDaySums(m_archive.PathOf(dayFolder), unread).value_or(QHash<QString, QString>{}));
    }
    const QString path = m_archive.PathOf(relative);
    // The lists key files by their path within the day folder: for relative "van/d/a.mp4" and
    // dayFolder "van/d", mid(6) gives "a.mp4".
    QString sha256 = m_sums.value(dayFolder).value(relative.mid(dayFolder.size() + 1));
    listed = !sha256.isEmpty();
    if (!listed) {
        // A file the list lacks is hashed here and counted in hashed; callers treat an empty hash
        // as an unreadable file.
        sha256 = FileSha256(path);
        ++m_report.hashed;
    }
    return {relative, NativeFileSize(path), sha256};
}

bool Rebuilder::AddRecording(const FoundRecording& found) {
    const QString dayFolder = found.vehicleFolder + u'/' + found.place.day;
    NewRecording recording;
    recording.vehicleId = m_vehicles.value(found.vehicleFolder);
    recording.version = found.place.version;
    bool listed = false;
    recording.video = Kept(found.path, dayFolder, listed);
    // A hash taken from the day's list counts as verified; one computed here does not, since no
    // card copy was compared.
    recording.verified = listed;
    if (recording.video.sha256.isEmpty())
        return true; // unreadable: `archive check` names it
    const QString videoPath = m_archive.PathOf(found.path);
    // Each telemetry ending is looked for beside the video; its relative path is the video's with
    // the trailing characters, as many as the ending has, swapped for those of the file found. An
    // unreadable one is left out.
    for (const QLatin1StringView ending : {GpsEnding, GsfEnding}) {
        const QString telemetry = FindTelemetryFile(videoPath, ending);
        if (telemetry.isEmpty())
            continue;
        bool telemetryListed = false;
        const ArchivedFile file =
            Kept(found.path.chopped(ending.size()) + telemetry.right(ending.size()), dayFolder,
                 telemetryListed);
        if (!file.sha256.isEmpty())
            recording.telemetry.append(file);
    }
    struct stat status;
    // Its name was given when the import finished with it.
    if (::stat(NativePath(videoPath).constData(), &status) == 0)
        recording.importedMs =
            qint64(status.st_ctim.tv_sec) * 1000 + status.st_ctim.tv_nsec / 1000000;
    // The holds list paths relative to the vehicle folder, so the folder name and its slash are
    // cut off before the lookup.
    recording.held =
        m_holds.value(found.vehicleFolder).contains(found.path.mid(found.vehicleFolder.size() + 1));
    recording.summary = SummarizeRecording(videoPath, found.place.name, EventRules{});
    recording.box = BoxOf(RecordingTrack(videoPath));
    // The scope qualifier is needed: inside this member, plain AddRecording would name the member
    // rather than the free function.
    if (m_error = ::AddRecording(m_archive.Index(), recording); !m_error.isEmpty())
        return false;
    ++m_report.recordings;
    return true;
}

// The recordings the folders hold where the archive lays them out.
QList<FoundRecording> FindRecordings(const QString& folder, const ArchiveContents& contents) {
    QList<FoundRecording> found;
    for (const QString& path : contents.files) {
        const qsizetype slash = path.indexOf(u'/');
        const std::optional<PlaceParts> place = ParsePlaceInVehicle(path.mid(slash + 1));
        if (slash < 0 || !place || !IsListedName(place->name, {}, std::nullopt))
            continue;
        struct stat status;
        // lstat does not follow links, so a symbolic link fails S_ISREG and is skipped, as is any
        // file under SmallestRecording bytes.
        if (::lstat(NativePath(folder + u'/' + path).constData(), &status) != 0 ||
            !S_ISREG(status.st_mode) || status.st_size < SmallestRecording)
            continue;
        found.append({path, path.left(slash), *place});
    }
    return found;
}

ReindexReport Rebuild(const QString& folder, const QString& file,
                      const std::function<void(int, int)>& progress) {
    ReindexReport report;
    std::unique_ptr<ArchiveIndex> index = ArchiveIndex::Open(file, report.error);
    if (!index)
        return report;
    const std::unique_ptr<Archive> archive = Archive::OnIndex(folder, std::move(index));
    RemoveArchiveLeftovers(folder);
    const ArchiveContents contents = WalkArchive(folder);
    Rebuilder rebuilder(*archive);
    const QList<FoundRecording> found = FindRecordings(folder, contents);
    // The new index counts only once complete: one commit for all.
    IndexTransaction transaction(archive->Index());
    bool built = rebuilder.AddVehicles(contents);
    for (qsizetype i = 0; built && i < found.size(); ++i) {
        built = rebuilder.AddRecording(found[i]);
        if (progress)
            progress(int(i + 1), int(found.size()));
    }
    report = rebuilder.Report();
    // Every AddRecording flagged its vehicle's trips stale, so UpdateStaleTrips works out all
    // trips inside the same transaction; after a failure the Rebuilder's error is kept instead.
    report.error = built ? UpdateStaleTrips(archive->Index()) : rebuilder.Error();
    if (report.error.isEmpty() && !transaction.Commit())
        report.error = archive->Index().Error();
    return report;
}

} // namespace

ReindexReport ReindexArchive(const QString& folderIn,
                             const std::function<void(int done, int total)>& progress) {
    ReindexReport report;
    if (folderIn.isEmpty()) {
        report.error = EmptyPathError;
        return report;
    }
    const QString folder = ArchiveFolderText(folderIn);
    if (!IsNativeFolder(folder)) {
        report.error =
            NativePathExists(folder)
                ? QStringLiteral("the archive %1 is not a folder").arg(DisplayName(folder))
                : QStringLiteral("no archive at %1").arg(DisplayName(folder));
        return report;
    }
    // A negative descriptor means LockFolder failed and set report.error; otherwise it stays open
    // until the end.
    const int lock = Archive::LockFolder(folder, report.error);
    if (lock < 0)
        return report;
    const QString rebuilding = folder + u'/' + RebuildingName;
    // A database left under RebuildingName by an earlier run is removed so that the rebuild starts
    // from no file.
    RemoveDatabase(rebuilding);
    report = Rebuild(folder, rebuilding, progress);
    const QString index = folder + u'/' + IndexFileName;
    // The old index's journal goes with it: beside the new file it would be read into it.
    if (report.error.isEmpty()) {
        RemoveJournals(index);
        // rename replaces the old index in one step, so the index's name never points at a partial
        // build.
        if (::rename(NativePath(rebuilding).constData(), NativePath(index).constData()) != 0)
            report.error =
                QStringLiteral("cannot give the new index its name %1").arg(DisplayName(index));
        else
            report.error = SyncFolderOf(index).Reason();
    }
    // After a successful rename this clears only journals left under the rebuilding name; after a
    // failure it also removes the partial build.
    RemoveDatabase(rebuilding);
    ::close(lock);
    return report;
}
