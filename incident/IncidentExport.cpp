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
constexpr double ClipShare = 0.8;

QString CopyOriginals(const QList<SpanRecording>& recordings, const QDir& pack,
                      const std::atomic<bool>& cancel) {
    if (!pack.mkdir(QStringLiteral("originals")))
        return QStringLiteral("cannot create %1").arg(pack.filePath(QStringLiteral("originals")));
    const QDir originals(pack.filePath(QStringLiteral("originals")));
    for (const SpanRecording& recording : recordings) {
        QStringList sources{recording.path};
        for (QLatin1StringView ending : {GpsEnding, GsfEnding})
            if (QString telemetry = FindTelemetryFile(recording.path, ending); !telemetry.isEmpty())
                sources.append(telemetry);
        for (const QString& source : sources) {
            const CopyResult copied =
                CopyFileSafely(source, originals.filePath(QFileInfo(source).fileName()), false,
                               [&](qint64) { return !cancel; });
            if (copied.status == CopyResult::Cancelled)
                return CancelledText;
            if (copied.status != CopyResult::Copied)
                return copied.error;
        }
    }
    return {};
}

QString WriteTrack(const SpanTelemetry& telemetry, const IncidentRequest& request,
                   const QDir& pack) {
    QList<GpsFix> fixes;
    for (const TimedFix& timed : telemetry.Fixes(request.from, request.to))
        fixes.append(timed.fix);
    const QString name =
        QStringLiteral("%1 to %2").arg(CameraTimeText(request.from), CameraTimeText(request.to));
    return WriteGpxTrack(fixes, name, pack.filePath(QStringLiteral("track.gpx")));
}

QString WritePack(const IncidentRequest& request, const QList<SpanRecording>& recordings,
                  const QStringList& unreadable, const QDir& pack, const ExportProgress& progress,
                  const std::atomic<bool>& cancel) {
    const auto report = [&](double done) {
        if (progress)
            progress(done);
    };
    if (QString error = CopyOriginals(recordings, pack, cancel); !error.isEmpty())
        return error;
    report(OriginalsShare);
    const SpanTelemetry telemetry(recordings);
    if (QString error = WriteTrack(telemetry, request, pack); !error.isEmpty())
        return error;
    // A still at each event the clip shows, else at the middle of each quarter.
    const QList<SpanEvent> events = telemetry.Events();
    QList<qint64> stillsAtMs;
    for (const SpanEvent& event : events)
        stillsAtMs.append(event.clipMs);
    if (stillsAtMs.isEmpty())
        stillsAtMs = QuarterStillTimes(ClipLengthMs(recordings));
    QList<ClipStill> stills;
    const ClipFiles clip{pack.filePath(QStringLiteral("clip.mp4")),
                         pack.filePath(QStringLiteral("overlay.csv"))};
    if (QString error = WriteClip(
            recordings, telemetry, request.unit, clip, stillsAtMs, stills,
            [&](double done) { report(OriginalsShare + ClipShare * done); }, cancel);
        !error.isEmpty())
        return error;
    if (cancel)
        return CancelledText;
    // The report names the hashes of the files it speaks of; the list covers it too.
    QString error;
    const QList<FileHash> files = HashPackFiles(pack.path(), error);
    if (!error.isEmpty())
        return error;
    const ReportContents contents{request.folderMode ? QString() : request.cardRoot,
                                  request.from,
                                  request.to,
                                  request.unit,
                                  recordings,
                                  unreadable,
                                  &telemetry,
                                  events,
                                  stills,
                                  files};
    if (error = WriteIncidentReport(contents, pack.filePath(QStringLiteral("report.pdf")));
        !error.isEmpty())
        return error;
    if (cancel)
        return CancelledText;
    return WriteHashList(pack.path(), files);
}

} // namespace

QString ExportIncident(const IncidentRequest& request, const ExportProgress& progress,
                       const std::atomic<bool>& cancel) {
    if (request.cardRoot.isEmpty() || request.packFolder.isEmpty())
        return EmptyPathError;
    const QFileInfo target(request.packFolder);
    if (target.exists() || target.isSymLink())
        return QStringLiteral("%1 already exists").arg(request.packFolder);
    if (!target.dir().exists())
        return QStringLiteral("the folder %1 does not exist").arg(target.dir().path());
    if (request.to <= request.from)
        return QStringLiteral("the span ends at %1, not after its start %2")
            .arg(CameraTimeText(request.to), CameraTimeText(request.from));
    // The catalogue expects a drive root's trailing '/'.
    const QString root = request.folderMode || request.cardRoot.endsWith(u'/')
                             ? request.cardRoot
                             : request.cardRoot + u'/';
    const std::optional<CardScan> scan =
        ScanCard(root, request.folderMode, request.scanRules,
                 DefaultScanCachePath(root, request.folderMode), {}, cancel);
    if (!scan)
        return CancelledText;
    QStringList unreadable;
    const QList<SpanRecording> recordings =
        FindSpanRecordings(scan->recordings, request.from, request.to, unreadable);
    if (recordings.isEmpty())
        return QStringLiteral("no recording of %1 shows %2 to %3")
            .arg(CatalogueFolder(root, request.folderMode), CameraTimeText(request.from),
                 CameraTimeText(request.to));
    PackBuildFolder building(request.packFolder);
    if (!building.Error().isEmpty())
        return building.Error();
    QString error;
    if (error = WritePack(request, recordings, unreadable, QDir(building.Path()), progress, cancel);
        !error.isEmpty())
        return error;
    if (error = building.Commit(); !error.isEmpty())
        return error;
    if (progress)
        progress(1.0);
    return {};
}
