/*
 * Sums up every recording on a card and groups the recordings into trips, reusing a cached summary
 * while the recording's file stamps stay the same. SummarizeRecording reads one recording's
 * telemetry and works out its length, distance, end points, top speed and events. It holds back
 * the strays at the recording's edges, because they may run on into a neighbouring recording.
 * ScanCard collects the summaries, writes the cache, and then calls JoinEventsAcrossRecordings,
 * which turns those edge strays into events, before GroupTrips. TripFixes reads each listed
 * recording's telemetry from disk again.
 */
#include "library/CardScan.h"

#include "common/LogCategories.h"
#include "container/RecordingLength.h"
#include "container/RecordingStartTime.h"
#include "library/EventsAcrossRecordings.h"
#include "library/RecordingCatalogue.h"
#include "library/ScanCache.h"
#include "telemetry/RecordingTelemetry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Where a recording's telemetry ends: the length of one whose container never got its header.
qint64 TelemetryEndMs(const RecordingTelemetry& telemetry) {
    // Takes the largest offset among the samples and fixes, whatever their order; a recording with
    // no telemetry gets 0.
    qint64 end = 0;
    for (const GSensorSample& sample : telemetry.Samples())
        end = std::max<qint64>(end, sample.offset);
    for (const GpsFix& fix : telemetry.Fixes())
        end = std::max<qint64>(end, fix.offset);
    return end;
}

} // namespace

RecordingSummary SummarizeRecording(const QString& path, const QString& name,
                                    const EventRules& rules) {
    RecordingTelemetry telemetry;
    telemetry.Load(path);
    RecordingSummary summary;
    summary.name = name;
    summary.path = path;
    summary.start = RecordingStartTime(name);
    // The container's own length is used when it gives one. value_or still computes TelemetryEndMs
    // on every call, though it is used only as the fallback.
    summary.lengthMs = RecordingLengthMs(path).value_or(TelemetryEndMs(telemetry));
    summary.hasTelemetry = telemetry.SampleCount() > 0 || telemetry.FixCount() > 0;
    const QList<TrackPoint> track = TrackPoints(telemetry.Fixes());
    summary.distanceKm = TrackLengthKm(track);
    // An empty track leaves firstPoint and lastPoint at their defaults.
    if (!track.isEmpty()) {
        summary.firstPoint = track.first();
        summary.lastPoint = track.last();
    }
    for (const GpsFix& fix : telemetry.Fixes())
        summary.maxSpeedKmh = std::max(summary.maxSpeedKmh, fix.speed);
    // A stray that touches the start or end of a recording may continue in a neighbouring one. It
    // is kept as an edge stray for JoinEventsAcrossRecordings; only the strays inside become
    // events here.
    QList<AxisStray> inside;
    for (const AxisStray& stray : FindAxisStrays(telemetry.Samples(), telemetry.Fixes(), rules))
        (stray.atStart || stray.atEnd ? summary.edgeStrays : inside).append(stray);
    summary.events = JudgeStrays(inside, rules);
    return summary;
}

std::optional<CardScan> ScanCard(const QString& libraryRoot, bool folderMode,
                                 const EventRules& rules, const QString& cachePath,
                                 const ScanProgress& progress, const std::atomic<bool>& cancel) {
    const QList<RecordingEntry> entries =
        ListRecordings(libraryRoot, folderMode, KindAll, false, 0);
    const QHash<QString, CachedSummary> cache =
        cachePath.isEmpty() ? QHash<QString, CachedSummary>{} : ReadScanCache(cachePath, rules);
    CardScan scan;
    QList<CachedSummary> fresh;
    fresh.reserve(entries.size());
    for (const RecordingEntry& entry : entries) {
        // Cancel is checked before each recording; a cancelled scan returns nullopt before any
        // cache is written.
        if (cancel)
            return std::nullopt;
        const RecordingStamps stamps = StampsOf(entry.path);
        const auto cached = cache.constFind(entry.name);
        // A cached summary is reused only when the name is found and the stamps are equal; any
        // change makes the recording be summed up again.
        if (cached != cache.constEnd() && cached->stamps == stamps) {
            fresh.append(*cached);
            ++scan.readFromCache;
        } else {
            fresh.append({stamps, SummarizeRecording(entry.path, entry.name, rules)});
        }
        // The path is set after either branch, so a reused summary carries this scan's entry path.
        fresh.last().summary.path = entry.path;
        scan.recordings.append(fresh.last().summary);
        if (progress)
            progress(int(scan.recordings.size()), int(entries.size()));
    }
    // The cache is written again when any recording was summed up anew or when the cache's size
    // differs from the card's. Example: 10 entries, all read from the cache, with a cache of 12
    // summaries, still rewrites it.
    const bool changed = scan.readFromCache != entries.size() || cache.size() != entries.size();
    if (!cachePath.isEmpty() && changed)
        if (const Result<void> kept = WriteScanCache(cachePath, rules, fresh); !kept)
            qCWarning(lcLibrary, "cannot keep the scan of the card: %s",
                      qUtf8Printable(kept.Reason()));
    // `fresh` holds its own copies, so the cache keeps each summary without the events joined
    // here, which depend on the neighbouring recordings.
    JoinEventsAcrossRecordings(scan.recordings, rules);
    scan.trips = GroupTrips(scan.recordings);
    return scan;
}

QString DefaultScanCachePath(const QString& libraryRoot, bool folderMode) {
    const QString folder = QDir(CatalogueFolder(libraryRoot, folderMode)).absolutePath();
    // The key is the first 32 hex characters of the SHA-256 of the catalogue folder's absolute
    // path, so each folder gets its own cache file name.
    const QByteArray key =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/karvenna/scan-") + QString::fromLatin1(key);
}

QList<GpsFix> TripFixes(const CardScan& scan, int trip) {
    QList<GpsFix> fixes;
    // value() gives a default Trip for an index out of range. Each recording's fixes keep offsets
    // from that recording's own start.
    for (int index : scan.trips.value(trip).recordings) {
        RecordingTelemetry telemetry;
        telemetry.Load(scan.recordings[index].path);
        fixes += telemetry.Fixes();
    }
    return fixes;
}
