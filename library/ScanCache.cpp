/*
 * Stores recording summaries on disk so that a scan can reuse those whose files are unchanged. The
 * file starts with a magic number, a version and the event rules in byte form. After them come
 * pairs of entry bytes and the SHA-256 of those bytes. Each entry holds the recording name, three
 * file stamps and the summary fields; the path is not stored, and the start time is worked out
 * from the name on reading. A header mismatch discards the whole file, a bad entry is left out on
 * its own, and a stream error ends reading. Callers compare the stamps from StampsOf with the
 * cached ones.
 */
#include "library/ScanCache.h"

#include "common/LogCategories.h"
#include "common/NativePath.h"
#include "common/WholeFileReader.h"
#include "common/WholeFileWriter.h"
#include "container/RecordingStartTime.h"
#include "telemetry/TelemetryFiles.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Any other value makes ReadScanCache return an empty cache.
constexpr quint32 CacheMagic = 0x4B565343; // "KVSC"
// Raised whenever what a summary holds, or how it is found, changes.
constexpr quint32 CacheVersion = 2;
// These are the bounds used when reading: a kind above Turn's value, or an axis above 2, marks the
// entry as corrupt.
constexpr int MaxEventKind = int(DrivingEventKind::Turn);
constexpr int MaxAxis = 2;

// An empty path (no telemetry file) or a failed stat gives the default stamp with size -1. A file
// that appears later therefore changes the stamps.
FileStamp StampOf(const QString& path) {
    struct stat status;
    if (path.isEmpty() || stat(NativePath(path).constData(), &status) != 0)
        return {};
    // Seconds and nanoseconds are folded into one count: 2 s and 5 ns give 2000000005.
    const auto nanoseconds = [](const timespec& time) {
        return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return {qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim),
            quint64(status.st_ino)};
}

// The field order here must match the reader below, since QDataStream carries no field names.
QDataStream& operator<<(QDataStream& stream, const FileStamp& stamp) {
    return stream << stamp.size << stamp.modifiedNs << stamp.changedNs << stamp.inode;
}
QDataStream& operator>>(QDataStream& stream, FileStamp& stamp) {
    return stream >> stamp.size >> stamp.modifiedNs >> stamp.changedNs >> stamp.inode;
}

QDataStream& operator<<(QDataStream& stream, const TrackPoint& point) {
    return stream << point.latitude << point.longitude;
}
QDataStream& operator>>(QDataStream& stream, TrackPoint& point) {
    return stream >> point.latitude >> point.longitude;
}

// A presence flag comes first, and the value follows only when it is set.
template <typename T> void WriteOptional(QDataStream& stream, const std::optional<T>& value) {
    stream << value.has_value();
    if (value)
        stream << *value;
}
template <typename T> void ReadOptional(QDataStream& stream, std::optional<T>& value) {
    bool present = false;
    stream >> present;
    // The value is reset first so that an absent value reads back as empty.
    value.reset();
    if (present)
        stream >> value.emplace();
}

QDataStream& operator<<(QDataStream& stream, const DrivingEvent& event) {
    stream << qint32(event.kind) << event.atMs << qint32(event.strength);
    WriteOptional(stream, event.speedBeforeKmh);
    WriteOptional(stream, event.speedAfterKmh);
    return stream;
}
QDataStream& operator>>(QDataStream& stream, DrivingEvent& event) {
    qint32 kind = 0, strength = 0;
    stream >> kind >> event.atMs >> strength;
    // An out-of-range kind sets the status to corrupt. It is still assigned, but EntryFromBytes
    // then rejects the whole entry.
    if (kind < 0 || kind > MaxEventKind)
        stream.setStatus(QDataStream::ReadCorruptData);
    event.kind = DrivingEventKind(kind);
    event.strength = strength;
    ReadOptional(stream, event.speedBeforeKmh);
    ReadOptional(stream, event.speedAfterKmh);
    return stream;
}

QDataStream& operator<<(QDataStream& stream, const AxisStray& stray) {
    stream << qint32(stray.axis) << qint32(stray.sign) << stray.startMs << stray.endMs
           << qint32(stray.peak);
    WriteOptional(stream, stray.speedBeforeKmh);
    WriteOptional(stream, stray.speedAfterKmh);
    return stream << stray.atStart << stray.atEnd;
}
QDataStream& operator>>(QDataStream& stream, AxisStray& stray) {
    qint32 axis = 0, sign = 0, peak = 0;
    stream >> axis >> sign >> stray.startMs >> stray.endMs >> peak;
    // The sign must be exactly 1 or -1, and the axis must be between 0 and 2.
    if (axis < 0 || axis > MaxAxis || (sign != 1 && sign != -1))
        stream.setStatus(QDataStream::ReadCorruptData);
    stray.axis = axis;
    stray.sign = sign;
    stray.peak = peak;
    ReadOptional(stream, stray.speedBeforeKmh);
    ReadOptional(stream, stray.speedAfterKmh);
    return stream >> stray.atStart >> stray.atEnd;
}

// Only the writer exists, because the rules are compared as raw bytes. A change in any of the five
// values discards the whole cache.
QDataStream& operator<<(QDataStream& stream, const EventRules& rules) {
    return stream << qint32(rules.brakeStrength) << qint32(rules.accelerationStrength)
                  << qint32(rules.turnStrength) << qint32(rules.impactStrength)
                  << rules.brakeSpeedDropKmh;
}

QByteArray RulesBytes(const EventRules& rules) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << rules;
    return bytes;
}

template <typename T> void WriteList(QDataStream& stream, const QList<T>& list) {
    stream << qint32(list.size());
    for (const T& item : list)
        stream << item;
}
template <typename T> void ReadList(QDataStream& stream, QList<T>& list) {
    qint32 count = 0;
    stream >> count;
    // The loop stops once a read fails, so a damaged count does not keep appending items. Items
    // are appended, so the list is expected to start empty.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i)
        stream >> list.emplaceBack();
}

QByteArray EntryBytes(const CachedSummary& cached) {
    // The field order must match EntryFromBytes exactly.
    const auto& [stamps, summary] = cached;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << summary.name << stamps.video << stamps.gps << stamps.gsf << summary.lengthMs
           << summary.hasTelemetry << summary.distanceKm << summary.maxSpeedKmh;
    WriteOptional(stream, summary.firstPoint);
    WriteOptional(stream, summary.lastPoint);
    WriteList(stream, summary.events);
    WriteList(stream, summary.edgeStrays);
    return bytes;
}

std::optional<CachedSummary> EntryFromBytes(const QByteArray& bytes) {
    QDataStream stream(bytes);
    CachedSummary cached;
    RecordingSummary& summary = cached.summary;
    stream >> summary.name >> cached.stamps.video >> cached.stamps.gps >> cached.stamps.gsf >>
        summary.lengthMs >> summary.hasTelemetry >> summary.distanceKm >> summary.maxSpeedKmh;
    ReadOptional(stream, summary.firstPoint);
    ReadOptional(stream, summary.lastPoint);
    ReadList(stream, summary.events);
    ReadList(stream, summary.edgeStrays);
    // Trailing bytes left after the last field also reject the entry.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    // The start time is worked out again from the name rather than stored.
    summary.start = RecordingStartTime(summary.name);
    return cached;
}

QByteArray Checksum(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

RecordingStamps StampsOf(const QString& recordingPath) {
    return {StampOf(recordingPath), StampOf(FindTelemetryFile(recordingPath, GpsEnding)),
            StampOf(FindTelemetryFile(recordingPath, GsfEnding))};
}

QHash<QString, CachedSummary> ReadScanCache(const QString& path, const EventRules& rules) {
    // The read is capped at ScanCacheLimit. Any failure is logged at info level, and an empty
    // cache makes every recording be summed up again.
    const Result<QByteArray> bytes = ReadWholeFile(path, ScanCacheLimit);
    if (!bytes) {
        qCInfo(lcLibrary, "%s", qUtf8Printable(bytes.Reason()));
        return {};
    }
    QDataStream stream(*bytes);
    quint32 magic = 0, version = 0;
    QByteArray cachedRules;
    stream >> magic >> version >> cachedRules;
    if (magic != CacheMagic || version != CacheVersion || cachedRules != RulesBytes(rules))
        return {};
    QHash<QString, CachedSummary> cache;
    while (!stream.atEnd()) {
        QByteArray entry, checksum;
        stream >> entry >> checksum;
        // Past a damaged length the entries no longer line up: what is left is read anew.
        if (stream.status() != QDataStream::Ok)
            break;
        std::optional<CachedSummary> cached;
        // Bytes whose checksum fails are not parsed at all.
        if (checksum == Checksum(entry))
            cached = EntryFromBytes(entry);
        if (cached)
            cache.insert(cached->summary.name, *cached);
        else
            qCInfo(lcLibrary, "%s: a damaged entry is left out", qUtf8Printable(path));
    }
    return cache;
}

Result<void> WriteScanCache(const QString& path, const EventRules& rules,
                            const QList<CachedSummary>& summaries) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The header is written in the same order ReadScanCache reads it.
    stream << CacheMagic << CacheVersion << RulesBytes(rules);
    for (const CachedSummary& cached : summaries) {
        const QByteArray entry = EntryBytes(cached);
        stream << entry << Checksum(entry);
    }
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also creates any missing parent folders.
    if (!QDir().mkpath(folder))
        return Failure{QStringLiteral("cannot create the folder %1").arg(folder)};
    return WriteWholeFile(path, bytes);
}
