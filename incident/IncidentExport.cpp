/*
 * Builds an evidence pack for a span of camera time. ExportIncident checks the request, scans the
 * card or folder, picks the recordings that overlap the span and opens a PackBuildFolder.
 * WritePack then fills that folder in a fixed order: originals, GPX track, clip with overlay CSV
 * and stills, file hashes, PDF report and hash list. Only after WritePack succeeds does Commit
 * give the folder its final name. Progress is cumulative: copying originals reaches 0.1, the clip
 * spans the next 0.8, and 1.0 is reported after the commit. The cancel flag is passed into the
 * long steps and checked between the others.
 */
#include "incident/IncidentExport.h"

#include "common/NativePath.h"
#include "incident/IncidentReport.h"
#include "incident/PackBuildFolder.h"
#include "incident/PackHashes.h"
#include "incident/SpanTelemetry.h"
#include "library/CardScan.h"
#include "library/RecordingCatalogue.h"
#include "library/SafeFileCopy.h"
#include "telemetry/TelemetryExport.h"
#include "telemetry/TelemetryFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Shares of the progress bar: the clip is most of the work.
constexpr double OriginalsShare = 0.1;
// The last 0.1 after the clip covers hashing and the report, which report no progress of their
// own; the bar jumps to 1.0 at the end.
constexpr double ClipShare = 0.8;

Result<void> CopyOriginals(const QList<SpanRecording>& recordings, const QDir& pack,
                           const std::atomic<bool>& cancel) {
    // mkdir fails when originals/ already exists, so this runs once per fresh pack folder.
    if (!pack.mkdir(QStringLiteral("originals")))
        return Failure{
            QStringLiteral("cannot create %1").arg(pack.filePath(QStringLiteral("originals")))};
    const QDir originals(pack.filePath(QStringLiteral("originals")));
    for (const SpanRecording& recording : recordings) {
        QStringList sources{recording.path};
        // A recording's .gps and .gsf files are copied beside it when FindTelemetryFile finds
        // them. An empty result means that file is absent, and only the others are copied.
        for (QLatin1StringView ending : {GpsEnding, GsfEnding})
            if (QString telemetry = FindTelemetryFile(recording.path, ending); !telemetry.isEmpty())
                sources.append(telemetry);
        for (const QString& source : sources) {
            // Files land flat in originals/ under their own names. The callback returns false once
            // cancel is set, which lets a long copy stop partway.
            const CopyResult copied =
                CopyFileSafely(source, originals.filePath(QFileInfo(source).fileName()), false,
                               [&](qint64) { return !cancel; });
            // A cancelled copy becomes Failure::Cancelled so callers can tell it from an error.
            // Any other status besides Copied carries the copier's message.
            if (copied.status == CopyResult::Cancelled)
                return Failure::Cancelled();
            if (copied.status != CopyResult::Copied)
                return Failure{copied.error};
        }
    }
    return {};
}

Result<void> WriteTrack(const SpanTelemetry& telemetry, const IncidentRequest& request,
                        const QDir& pack) {
    QList<GpsFix> fixes;
    // Only the readings that SpanTelemetry gives for [from, to] go into the track. The track is
    // named by the span's two camera times.
    for (const TimedFix& timed : telemetry.Fixes(request.from, request.to))
        fixes.append(timed.fix);
    const QString name =
        QStringLiteral("%1 to %2").arg(CameraTimeText(request.from), CameraTimeText(request.to));
    return WriteGpxTrack(fixes, name, pack.filePath(QStringLiteral("track.gpx")));
}

Result<void> WritePack(const IncidentRequest& request, const QList<SpanRecording>& recordings,
                       const QStringList& unreadable, const QDir& pack,
                       const ExportProgress& progress, const std::atomic<bool>& cancel) {
    const auto report = [&](double done) {
        if (progress)
            progress(done);
    };
    // Each step returns its failure at once, leaving the half-built folder to PackBuildFolder in
    // ExportIncident.
    if (Result<void> done = CopyOriginals(recordings, pack, cancel); !done)
        return done;
    report(OriginalsShare);
    const SpanTelemetry telemetry(recordings);
    if (Result<void> done = WriteTrack(telemetry, request, pack); !done)
        return done;
    // A still at each event the clip shows, else at the middle of each quarter.
    const QList<SpanEvent> events = telemetry.Events();
    QList<qint64> stillsAtMs;
    for (const SpanEvent& event : events)
        stillsAtMs.append(event.clipMs);
    // The quarter times of the whole clip stand in only when the span has no event, so event
    // stills and quarter stills are never mixed.
    if (stillsAtMs.isEmpty())
        stillsAtMs = QuarterStillTimes(ClipLengthMs(recordings));
    QList<ClipStill> stills;
    const ClipFiles clip{pack.filePath(QStringLiteral("clip.mp4")),
                         pack.filePath(QStringLiteral("overlay.csv"))};
    if (Result<void> done = WriteClip(
            recordings, telemetry, request.unit, clip, stillsAtMs, stills,
            [&](double done) { report(OriginalsShare + ClipShare * done); }, cancel);
        !done)
        return done;
    // Checked again so that a cancel set as the clip finishes stops the export before the hashing
    // and the report.
    if (cancel)
        return Failure::Cancelled();
    // The report names the hashes of the files it speaks of; the list covers it too.
    const Result<QList<FileHash>> files = HashPackFiles(pack.path());
    if (!files)
        return files.GetFailure();
    // The hashes are taken before report.pdf and SHA256SUMS exist, so the report lists the files
    // it describes but not itself. In folder mode the card root is passed empty, which makes the
    // report print no camera settings.
    const ReportContents contents{request.folderMode ? QString() : request.cardRoot,
                                  request.from,
                                  request.to,
                                  request.unit,
                                  recordings,
                                  unreadable,
                                  &telemetry,
                                  events,
                                  stills,
                                  *files};
    if (Result<void> done =
            WriteIncidentReport(contents, pack.filePath(QStringLiteral("report.pdf")));
        !done)
        return done;
    if (cancel)
        return Failure::Cancelled();
    // SHA256SUMS is written last, once the report exists, from the list hashed before the report.
    return WriteHashList(pack.path(), *files);
}

} // namespace

Result<void> ExportIncident(const IncidentRequest& request, const ExportProgress& progress,
                            const std::atomic<bool>& cancel) {
    // Empty paths are refused before anything touches the disk.
    if (request.cardRoot.isEmpty() || request.packFolder.isEmpty())
        return Failure{EmptyPathError};
    const QFileInfo target(request.packFolder);
    // A dangling symlink makes exists() false, so isSymLink is checked as well; an existing name
    // is never reused.
    if (target.exists() || target.isSymLink())
        return Failure{QStringLiteral("%1 already exists").arg(request.packFolder)};
    if (!target.dir().exists())
        return Failure{QStringLiteral("the folder %1 does not exist").arg(target.dir().path())};
    // A span that is empty or reversed is refused, e.g. one whose to equals its from.
    if (request.to <= request.from)
        return Failure{QStringLiteral("the span ends at %1, not after its start %2")
                           .arg(CameraTimeText(request.to), CameraTimeText(request.from))};
    // The catalogue expects a drive root's trailing '/'.
    const QString root = request.folderMode || request.cardRoot.endsWith(u'/')
                             ? request.cardRoot
                             : request.cardRoot + u'/';
    // The cache path is derived from the normalised root, so a card root given with or without its
    // slash reaches the same cache. An empty result is treated as a cancel.
    const std::optional<CardScan> scan =
        ScanCard(root, request.folderMode, request.scanRules,
                 DefaultScanCachePath(root, request.folderMode), {}, cancel);
    if (!scan)
        return Failure::Cancelled();
    QStringList unreadable;
    // Recordings that overlap the span but cannot be read are named in unreadable rather than
    // dropped, and the report lists them.
    const QList<SpanRecording> recordings =
        FindSpanRecordings(scan->recordings, request.from, request.to, unreadable);
    // With nothing to show, the error names the catalogue's folder and the span, and no pack
    // folder is created.
    if (recordings.isEmpty())
        return Failure{QStringLiteral("no recording of %1 shows %2 to %3")
                           .arg(CatalogueFolder(root, request.folderMode),
                                CameraTimeText(request.from), CameraTimeText(request.to))};
    // The pack is built under the name PackBuildFolder chose; it only takes packFolder's name on
    // Commit, and any return before that skips the rename.
    PackBuildFolder building(request.packFolder);
    if (!building.Error().isEmpty())
        return Failure{building.Error()};
    if (Result<void> written =
            WritePack(request, recordings, unreadable, QDir(building.Path()), progress, cancel);
        !written)
        return written;
    if (Result<void> named = building.Commit(); !named)
        return named;
    // 1.0 is reported only after the commit, so a full bar means the pack carries its final name.
    if (progress)
        progress(1.0);
    return {};
}
