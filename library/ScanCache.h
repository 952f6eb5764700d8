#pragma once

#include "common/Result.h"
#include "library/RecordingSummary.h"
#include "telemetry/DrivingEvents.h"

#include <QHash>
#include <QList>
#include <QString>

// What tells one state of a file from another: a program can put the modification time back
// after changing a file in place, but not its change time, and a file put in the place of
// another has another inode. A missing file has size -1.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

// What tells that a recording's summary is still right: its video and its telemetry files
// unchanged.
struct RecordingStamps {
    FileStamp video;
    FileStamp gps;
    FileStamp gsf;
    bool operator==(const RecordingStamps&) const = default;
};
RecordingStamps StampsOf(const QString& recordingPath);

struct CachedSummary {
    RecordingStamps stamps;
    RecordingSummary summary; // without its path, which the card gives
};

// The summaries a cache file holds by recording name; none when the file is missing, of another
// version or made under other event rules. Each entry carries its own checksum: a damaged one is
// left out, and its recording is summed up again.
QHash<QString, CachedSummary> ReadScanCache(const QString& path, const EventRules& rules);
// Writes the whole cache (common/WholeFileWriter).
Result<void> WriteScanCache(const QString& path, const EventRules& rules,
                            const QList<CachedSummary>& summaries);
