#pragma once

#include "archive/TrackPlace.h"
#include "library/RecordingSummary.h"

#include <QList>
#include <QString>
#include <optional>

class ArchiveIndex;

// A file of the archive as the index keeps it.
struct ArchivedFile {
    QString path; // relative to the archive's folder
    qint64 size = 0;
    QString sha256;
};

// A recording to add to the index, its files already whole under their names.
struct NewRecording {
    qint64 vehicleId = 0;
    std::optional<qint64> cardId;
    int version = 1;
    ArchivedFile video;
    QList<ArchivedFile> telemetry;
    qint64 importedMs = 0;
    bool verified = false; // read back and found equal to the card
    bool held = false;
    RecordingSummary summary; // its name, start, length, track and events
    std::optional<TrackBox> box;
};

// Adds the recording with its files, events and track box in one transaction, and marks its
// vehicle's trips to be worked out again (UpdateStaleTrips). Empty on success, else why not.
QString AddRecording(ArchiveIndex& index, const NewRecording& recording);

// Adds events of the recording `id`: its own, or those its edge strays make with the recordings
// beside it (fromEdge). False when the index failed (its Error()).
bool AddEvents(ArchiveIndex& index, qint64 id, const QList<DrivingEvent>& events, bool fromEdge);

// The versions of a name the vehicle keeps; nullopt when the index cannot tell (its Error()).
struct KeptVersion {
    int version = 1;
    qint64 size = 0;
    QString sha256;
    QString path;
};
std::optional<QList<KeptVersion>> KeptVersions(ArchiveIndex& index, qint64 vehicleId,
                                               const QString& name);

// The kind of event DrivingEventKindName names; nullopt for another name.
std::optional<DrivingEventKind> EventKindNamed(const QString& name);

// "normal", "event" or "motion" from the kind code a recording's name carries; empty for none.
QString KindOfName(const QString& name);
