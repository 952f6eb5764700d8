#pragma once

#include "archive/TrackPlace.h"
#include "library/Trips.h"
#include "telemetry/DrivingEvents.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Archive;

// What to find. The recordings chosen are those of the vehicle, of the kind and whose track
// passes near the place (each when given); `list` gives those that start within the span, `trips`
// the trips that overlap the span and hold a chosen recording, `events` the events within the
// span in chosen recordings. Times are the camera's, read as UTC as a card's names are.
struct ArchiveFilter {
    QString vehicle;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    std::optional<NearPlace> near;
    QString kind; // "normal", "event", "motion"; empty for all
};

struct ListedRecording {
    qint64 id = 0;
    QString name;
    QString kind;
    QString vehicle;
    QDateTime start; // invalid when the name tells none
    qint64 lengthMs = 0;
    qint64 size = 0;
    QString sha256;
    QString path; // relative to the archive
    int version = 1;
    bool held = false;
};

struct ListedTrip {
    QString vehicle;
    Trip trip; // its recordings left empty: `names` tells them
    QStringList names;
};

struct ListedEvent {
    QString vehicle;
    QString recording;
    DrivingEvent event;
};

// Oldest first, then by vehicle and name; nullopt with the reason in `error`.
std::optional<QList<ListedRecording>> ListArchive(Archive& archive, const ArchiveFilter& filter,
                                                  QString& error);
std::optional<QList<ListedTrip>> ArchiveTrips(Archive& archive, const ArchiveFilter& filter,
                                              QString& error);
std::optional<QList<ListedEvent>> ArchiveEvents(Archive& archive, const ArchiveFilter& filter,
                                                QString& error);
