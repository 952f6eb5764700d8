#pragma once

#include "telemetry/DrivingEvents.h"
#include "telemetry/TrackLength.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What trips and events need to know of one recording, gathered once per card (CardScan).
struct RecordingSummary {
    QString name;
    QString path;
    QDateTime start;     // RecordingStartTime of its name
    qint64 lengthMs = 0; // from the container's header, else as far as its telemetry reaches
    bool hasTelemetry = false;
    double distanceKm = 0.0;
    double maxSpeedKmh = 0.0;
    std::optional<TrackPoint> firstPoint;
    std::optional<TrackPoint> lastPoint;
    QList<DrivingEvent> events;
    // The strays at its first and last sample, which may go on in the recording before or after
    // it: they join its events once the card's recordings are known (JoinEventsAcrossRecordings).
    QList<AxisStray> edgeStrays;

    QDateTime End() const { return start.addMSecs(lengthMs); }
    bool operator==(const RecordingSummary&) const = default;
};
