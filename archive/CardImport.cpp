/*
 * Imports a card's recordings into a vehicle's folder of the archive. CardRecordings lists the
 * card's recordings by name; ImportCard finds or makes the vehicle and remembers the card, then
 * hands each recording to Importer::Prepare, which hashes and copies the video and its telemetry.
 * FinishCopies checks those copies on another thread while the next recording is prepared, and
 * Enter then writes the day's hash list and the index entry. Prepare and Enter alternate on the
 * calling thread, so each recording is entered in card order and only after its copies are
 * checked. Stale trips are worked out before the copying and after it.
 */
#include "archive/CardImport.h"

#include "archive/Archive.h"
#include "archive/ArchiveLayout.h"
#include "archive/ArchiveRecordings.h"
#include "archive/ArchiveVehicles.h"
#include "archive/ArchiveWalk.h"
#include "archive/DaySums.h"
#include "archive/VehicleTrips.h"
#include "archive/VerifiedCopy.h"
#include "common/NativePath.h"
#include "common/Sha256.h"
#include "container/RecordingStartTime.h"
#include "library/CardScan.h"
#include "library/RecordingCatalogue.h"
#include "telemetry/TelemetryFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <vector>

namespace {

// The list shows no file shorter than this; it holds no recording.
constexpr qint64 SmallestRecording = 1024;

// One recording as listed from the card; its bytes go into the total the progress reports against.
struct CardRecording {
    QString name;
    QString path;
    qint64 bytes = 0; // its video's and telemetry's; 0 for what is no regular file
};

// Every entry of the card's Recordings folder named as a recording, in name order: regular
// files as the file list takes them, and links and special files, which the import refuses by
// name rather than pass over.
std::optional<QList<CardRecording>> CardRecordings(const QString& folder, QString& error) {
    // A card folder that cannot be read ends the whole import before the archive is touched.
    DIR* dir = ::opendir(NativePath(folder).constData());
    if (!dir) {
        error = QStringLiteral("cannot read the card's folder %1: %2")
                    .arg(DisplayName(folder), QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    QList<CardRecording> recordings;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = PathFromNative(entry->d_name);
        // Names the list would not show are passed over.
        if (!IsListedName(name, {}, std::nullopt))
            continue;
        struct stat status;
        // A folder, or an entry whose stat fails, is skipped. A link is stat'ed itself, so it
        // stays in the list with 0 bytes.
        if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISDIR(status.st_mode))
            continue;
        // Only regular files below 1024 bytes are dropped; a link or FIFO stays whatever its size.
        if (S_ISREG(status.st_mode) && status.st_size < SmallestRecording)
            continue;
        const QString path = folder + u'/' + name;
        qint64 bytes = S_ISREG(status.st_mode) ? qint64(status.st_size) : 0;
        for (const QLatin1StringView ending : {GpsEnding, GsfEnding})
            bytes += std::max<qint64>(0, NativeFileSize(FindTelemetryFile(path, ending)));
        recordings.append({name, path, bytes});
    }
    ::closedir(dir);
    // A case-sensitive compare gives an order that does not hang on the locale. It is the order of
    // the report's outcomes.
    std::sort(recordings.begin(), recordings.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return recordings;
}

// A file of a recording on its way into the archive.
struct IncomingFile {
    ArchivedFile file;
    std::optional<VerifiedCopy> copy; // none when the archive holds it whole already
};

// A recording whose files are copied, waiting for them to be checked (FinishCopies, on any
// thread) and for its entry in the index (Enter).
struct PreparedRecording {
    ImportOutcome outcome;
    QString place;                       // relative to the archive
    std::vector<IncomingFile> telemetry; // named before the video, whose name completes the set
    std::optional<IncomingFile> video;
};

// A file the archive already held has no copy, so there is nothing to check and no error.
QString FinishCopy(IncomingFile& file) {
    return file.copy ? file.copy->Finish() : QString();
}

// Stops at the first telemetry file that fails its check. The video is checked last.
QString FinishCopies(PreparedRecording& prepared) {
    for (IncomingFile& file : prepared.telemetry)
        if (const QString error = FinishCopy(file); !error.isEmpty())
            return error;
    return prepared.video ? FinishCopy(*prepared.video) : QString();
}

// Prepares and enters the recordings for one vehicle and card. It shares `step` with ImportCard,
// which sets bytesDone before each Prepare; Prepare keeps that value so BytesRead can report
// progress within the recording.
class Importer {
public:
    Importer(Archive& archive, qint64 vehicleId, const QString& vehicleFolder,
             std::optional<qint64> cardId, const ImportProgress& progress, ImportStep& step)
        : m_archive(archive), m_vehicleId(vehicleId), m_vehicleFolder(vehicleFolder),
          m_cardId(cardId), m_progress(progress), m_step(step) {}

    std::unique_ptr<PreparedRecording> Prepare(const CardRecording& recording);
    ImportOutcome Enter(PreparedRecording& prepared, const QString& copyError);

private:
    // The video's bytes read (to hash it or to copy it), after those of the recordings before.
    ReadProgress BytesRead() {
        return [this](qint64 read) {
            // Capped at the total because a video may be read twice, once to hash it and once to
            // copy it. With 1000 bytes before, 700 read and a total of 1500, this reports 1500.
            m_step.bytesDone = std::min(m_step.bytesTotal, m_bytesBefore + read);
            if (m_progress)
                m_progress(m_step);
        };
    }
    bool PrepareTelemetry(const QString& cardVideo, const QString& target,
                          PreparedRecording& prepared, QString& error);

    Archive& m_archive;
    qint64 m_vehicleId;
    QString m_vehicleFolder;
    std::optional<qint64> m_cardId;
    // Held by reference: the callback and the step must outlive the Importer, as they do in
    // ImportCard.
    const ImportProgress& m_progress;
    ImportStep& m_step;
    qint64 m_bytesBefore = 0;
};

// Returns AlreadyKept when a kept version of the name has the same size and hash. Otherwise it
// picks a version and its place, copies the telemetry and then the video, and returns the copies
// unchecked. Any failure returns Failed with no files, so Enter passes it through.
std::unique_ptr<PreparedRecording> Importer::Prepare(const CardRecording& recording) {
    m_bytesBefore = m_step.bytesDone;
    auto prepared = std::make_unique<PreparedRecording>();
    ImportOutcome& outcome = prepared->outcome;
    outcome.name = recording.name;
    // Dropping the files means Enter finds no video and returns this outcome as it stands.
    const auto failed = [&](const QString& reason) {
        outcome.status = ImportOutcome::Failed;
        outcome.reason = reason;
        prepared->telemetry.clear();
        prepared->video.reset();
        return std::move(prepared);
    };
    QString error;
    const std::optional<CardFile> video = CardFile::Open(recording.path, error);
    if (!video)
        return failed(error);
    const std::optional<QList<KeptVersion>> kept =
        KeptVersions(m_archive.Index(), m_vehicleId, recording.name);
    if (!kept)
        return failed(m_archive.Index().Error());

    // The card's hash is made at most once, and only when some size matches.
    std::optional<QString> cardHash;
    const auto hashOfCard = [&]() -> const std::optional<QString>& {
        if (!cardHash)
            cardHash = HashCardFile(*video, BytesRead(), error);
        return cardHash;
    };
    QSet<int> versions;
    for (const KeptVersion& version : *kept) {
        versions.insert(version.version);
        // Only a kept version of the same size can be the same file; the others are told apart
        // without reading the card.
        if (version.size != video->Size())
            continue;
        if (!hashOfCard())
            return failed(error);
        if (*cardHash == version.sha256) {
            outcome.status = ImportOutcome::AlreadyKept;
            outcome.version = version.version;
            outcome.path = version.path;
            return prepared;
        }
    }

    // The first version the index does not hold whose place is free, or holds this very file
    // whole: an import stopped after naming it, before its entry in the index.
    const QDateTime start = RecordingStartTime(recording.name);
    bool adopted = false;
    // Example: the index holds versions 1 and 3, so 2 is tried first. If 2's place holds a file of
    // another size or hash, 4 is tried next. Versions of any size are skipped.
    for (outcome.version = 1;; ++outcome.version) {
        if (versions.contains(outcome.version))
            continue;
        prepared->place =
            m_vehicleFolder + u'/' + PlaceInVehicle(start, recording.name, outcome.version);
        const QString target = m_archive.PathOf(prepared->place);
        // A free place ends the search with adopted false, and the video is copied there.
        if (!NativePathExists(target))
            break;
        // A file of the same size and hash at the place is taken as it stands, with nothing
        // copied.
        if (NativeFileSize(target) == video->Size()) {
            if (!hashOfCard())
                return failed(error);
            if ((adopted = FileSha256(target) == *cardHash))
                break;
        }
    }
    const QString target = m_archive.PathOf(prepared->place);
    // The place's folder is made when it is missing; mkpath also succeeds when it exists.
    const QString folder = target.left(target.lastIndexOf(u'/'));
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("cannot make the folder %1").arg(DisplayName(folder)));
    // The telemetry is copied first, so a failure here returns before any video is copied.
    if (!PrepareTelemetry(recording.path, target, *prepared, error))
        return failed(error);
    // The hash is empty unless some size matched; for a copied video it is filled in below.
    IncomingFile incoming{{prepared->place, video->Size(), cardHash.value_or(QString())}, {}};
    if (!adopted) {
        // The video's place was found free or the video was adopted, whereas the telemetry's copy
        // replaces what lies at its place.
        incoming.copy = CopyCardFile(*video, target, WholeFileWriter::Existing::Keep, BytesRead());
        if (!incoming.copy->Error().isEmpty())
            return failed(incoming.copy->Error());
        // The index and the day's list record the copy's CardHash.
        incoming.file.sha256 = incoming.copy->CardHash();
    }
    prepared->video = std::move(incoming);
    return prepared;
}

// For each of .gps and .gsf found beside the card's video, a file already at the target with the
// same size and hash is kept as it is; anything else there is replaced by a copy. The first
// failure returns false with the reason, and Prepare's failure then drops what was gathered.
bool Importer::PrepareTelemetry(const QString& cardVideo, const QString& target,
                                PreparedRecording& prepared, QString& error) {
    for (const QLatin1StringView ending : {GpsEnding, GsfEnding}) {
        const QString path = FindTelemetryFile(cardVideo, ending);
        if (path.isEmpty())
            continue;
        const std::optional<CardFile> file = CardFile::Open(path, error);
        if (!file)
            return false;
        // The card's own spelling of the ending: the recording's files keep their names.
        const QString into = target.chopped(ending.size()) + path.right(ending.size());
        IncomingFile incoming{
            {prepared.place.chopped(ending.size()) + path.right(ending.size()), file->Size(), {}},
            {}};
        if (NativeFileSize(into) == file->Size()) {
            // No progress is reported while telemetry is read; its bytes show only when the next
            // recording starts.
            const std::optional<QString> hash = HashCardFile(*file, {}, error);
            if (!hash)
                return false;
            if (FileSha256(into) == *hash) {
                incoming.file.sha256 = *hash;
                prepared.telemetry.push_back(std::move(incoming));
                continue;
            }
        }
        // Nothing the index knows lies there: the place's video is not in it.
        incoming.copy = CopyCardFile(*file, into, WholeFileWriter::Existing::Replace, {});
        if (!incoming.copy->Error().isEmpty()) {
            error = incoming.copy->Error();
            return false;
        }
        incoming.file.sha256 = incoming.copy->CardHash();
        prepared.telemetry.push_back(std::move(incoming));
    }
    return true;
}

// Runs on the calling thread once FinishCopies has returned `copyError`. A recording that failed
// or was already kept comes back unchanged, and a failed check fails it. Otherwise the day's hash
// list is written, then the recording goes into the index with its summary and its track's box.
ImportOutcome Importer::Enter(PreparedRecording& prepared, const QString& copyError) {
    ImportOutcome outcome = prepared.outcome;
    if (!prepared.video)
        return outcome;
    const auto failed = [&](const QString& reason) {
        outcome.status = ImportOutcome::Failed;
        outcome.reason = reason;
        return outcome;
    };
    if (!copyError.isEmpty())
        return failed(copyError);
    const QString videoPath = m_archive.PathOf(prepared.place);
    NewRecording recording;
    recording.vehicleId = m_vehicleId;
    recording.cardId = m_cardId;
    recording.version = outcome.version;
    recording.video = prepared.video->file;
    for (const IncomingFile& file : prepared.telemetry)
        recording.telemetry.append(file.file);
    recording.importedMs = QDateTime::currentMSecsSinceEpoch();
    // Copies were read back by FinishCopies; adopted files matched the card's hash.
    recording.verified = true;
    recording.summary = SummarizeRecording(videoPath, outcome.name, EventRules{});
    recording.box = BoxOf(RecordingTrack(videoPath));

    // The day's list of hashes before the index: a file the index holds is always listed.
    const QString inVehicle = prepared.place.mid(m_vehicleFolder.size() + 1);
    // Example: with vehicle folder "Car 1" and place "Car 1/DAY/version-2/NAME", inVehicle is
    // "DAY/version-2/NAME" and daySlash is 3. Each name is then taken from position 5 + 3 + 2 =
    // 10, after "Car 1/DAY/", which gives "version-2/NAME".
    const qsizetype daySlash = inVehicle.indexOf(u'/');
    QHash<QString, QString> sums;
    for (const ArchivedFile& file : QList<ArchivedFile>{recording.video} + recording.telemetry)
        sums.insert(file.path.mid(m_vehicleFolder.size() + daySlash + 2), file.sha256);
    const QString dayFolder = m_archive.PathOf(m_vehicleFolder + u'/' + inVehicle.left(daySlash));
    // A failure here leaves the checked files on disk but out of the index; the next import adopts
    // them by size and hash.
    if (const QString error = UpdateDaySums(dayFolder, sums); !error.isEmpty())
        return failed(error);
    if (const QString error = AddRecording(m_archive.Index(), recording); !error.isEmpty())
        return failed(error);
    outcome.status = ImportOutcome::New;
    outcome.path = prepared.place;
    return outcome;
}

} // namespace

// Resolves the nearest existing folder of the archive's path through its links, adds back the part
// not made yet, and compares the result with the card's resolved root. For example, an archive at
// "/mnt/card/arch" that does not exist yet, with the card at "/mnt/card", gives the error.
QString ArchiveOnCardError(const QString& cardRoot, const QString& archiveFolder) {
    // The folder the archive will be, through the links of the part that is there already.
    QString missing;
    QFileInfo existing(QDir::cleanPath(QFileInfo(archiveFolder).absoluteFilePath()));
    // Climbs until something exists, stopping at the root.
    while (!existing.exists() && !existing.isRoot()) {
        missing = u'/' + existing.fileName() + missing;
        existing.setFile(existing.path());
    }
    const QString archive = existing.canonicalFilePath() + missing;
    const QString card = QFileInfo(cardRoot).canonicalFilePath();
    // A card root that does not resolve never blocks. The slash keeps "/mnt/card2" from counting
    // as inside "/mnt/card".
    if (card.isEmpty() || (archive != card && !archive.startsWith(card + u'/')))
        return {};
    return QStringLiteral("the archive %1 would lie on the card %2, which an import never writes")
        .arg(DisplayName(archiveFolder), DisplayName(cardRoot));
}

// Complete only when nothing stopped the import and no recording failed; a recording kept already
// counts as done.
bool ImportReport::Complete() const {
    return error.isEmpty() && std::none_of(outcomes.cbegin(), outcomes.cend(), [](const auto& o) {
               return o.status == ImportOutcome::Failed;
           });
}

// Any error before the loop returns the report with no outcomes.
ImportReport ImportCard(Archive& archive, const ImportRequest& request,
                        const ImportProgress& progress) {
    ImportReport report;
    if (request.cardRoot.isEmpty()) {
        report.error = EmptyPathError;
        return report;
    }
    // The root is given a trailing slash before CatalogueFolder looks in it.
    const QString root =
        request.cardRoot.endsWith(u'/') ? request.cardRoot : request.cardRoot + u'/';
    const std::optional<QList<CardRecording>> recordings =
        CardRecordings(CatalogueFolder(root, false), report.error);
    if (!recordings)
        return report;

    // What a stopped import left: its temporaries, and the trips it did not work out.
    RemoveArchiveLeftovers(archive.Folder());
    // Leftovers are cleared only after the card's list was read, so an unreadable card leaves the
    // archive as it was.
    if (report.error = UpdateStaleTrips(archive.Index()); !report.error.isEmpty())
        return report;

    report.vehicle = request.vehicle;
    if (report.vehicle.isEmpty())
        report.vehicle = VehicleOfCard(archive, request.card);
    if (report.vehicle.isEmpty())
        report.vehicle = DefaultVehicleName;
    const std::optional<qint64> vehicleId = EnsureVehicle(archive, report.vehicle, report.error);
    if (!vehicleId)
        return report;
    // A nullopt card id is not a failure by itself, since a card without identity has none; only
    // `error` stops the import.
    const std::optional<qint64> cardId =
        AttachCard(archive, request.card, *vehicleId, report.error);
    if (!report.error.isEmpty())
        return report;
    // The vehicle's folder, relative to the archive, as the index names it.
    const QString vehicleFolder = NameFromBytes(
        archive.Index().Value("SELECT folder FROM vehicles WHERE id = ?", {*vehicleId}));

    ImportStep step;
    // The total covers videos and telemetry as listed before anything is read.
    step.recordings = int(recordings->size());
    for (const CardRecording& recording : *recordings)
        step.bytesTotal += recording.bytes;
    Importer importer(archive, *vehicleId, vehicleFolder, cardId, progress, step);

    // The copies of one recording are checked on a thread of their own while the next recording
    // is read from the card: the disk's work beside the processor's.
    std::unique_ptr<PreparedRecording> checking;
    std::future<QString> checked;
    qint64 bytesBefore = 0;
    // In each pass this recording is read and copied while the previous one's check runs; only
    // then is the previous one waited for and entered.
    for (const CardRecording& recording : *recordings) {
        step.name = recording.name;
        step.bytesDone = bytesBefore;
        if (progress)
            progress(step);
        std::unique_ptr<PreparedRecording> prepared = importer.Prepare(recording);
        bytesBefore += recording.bytes;
        // get() waits for the check. The PreparedRecording it works on stays alive in `checking`
        // until it returns.
        if (checking)
            report.outcomes.append(importer.Enter(*checking, checked.get()));
        checking = std::move(prepared);
        // std::ref hands FinishCopies the object `checking` owns, which is neither moved nor freed
        // until get() has returned.
        checked = std::async(std::launch::async, FinishCopies, std::ref(*checking));
        ++step.recording;
    }
    if (checking)
        report.outcomes.append(importer.Enter(*checking, checked.get()));
    // Recomputed after every entry; its error is the report's only error at this point.
    report.error = UpdateStaleTrips(archive.Index());
    return report;
}
