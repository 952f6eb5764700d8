#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Archive;

// Holds (or releases) the recordings of each name: every version of a recording name
// ("20130521_153000_NOR.MP4"), of the vehicle when one is given, or the one recording at a path
// relative to the archive ("Car 1/2013-05-21/version-2/20130521_153000_NOR.MP4"). The holds are
// kept in the vehicles' vehicle.json too. Returns the names that matched no recording; `error`
// tells when the index or a vehicle's file could not be written.
QStringList SetHold(Archive& archive, const QStringList& names, const QString& vehicle, bool held,
                    QString& error);

// Holds the recordings an incident pack holds in its originals/ folder, as its SHA256SUMS lists
// them: each archived recording of that name and hash. Returns the pack's recordings the
// archive does not hold; `error` tells when the list cannot be read or the index written.
QStringList HoldPackRecordings(Archive& archive, const QString& packFolder, QString& error);

// When the archive is pruned: once it holds more bytes than maxBytes, or for recordings older
// than maxAgeDays; neither when not given.
struct PruneRules {
    std::optional<qint64> maxBytes;
    std::optional<int> maxAgeDays;
};

// The settings keys of the rules the user chose; both off by default.
inline const QString PruneMaxBytesKey = QStringLiteral("archive/max-size-bytes");
inline const QString PruneMaxAgeDaysKey = QStringLiteral("archive/max-age-days");
PruneRules PruneRulesFromSettings();

struct PrunedRecording {
    QString path;     // relative to the archive
    qint64 bytes = 0; // with its telemetry
};

struct PruneReport {
    qint64 bytesBefore = 0;
    QList<PrunedRecording> pruned; // oldest first
    QString error;
};

// Prunes (or with dryRun only names) recordings oldest first, by the camera's time, until the
// rules hold. Kept whatever the rules: Event recordings, held ones, and any whose copy was not
// read back whole from a card or whose file no longer has the size it was kept with.
PruneReport PruneArchive(Archive& archive, const PruneRules& rules, const QDateTime& now,
                         bool dryRun);
