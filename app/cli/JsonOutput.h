#pragma once

#include "library/Trips.h"
#include "telemetry/DrivingEvents.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The camera's time as the commands print and take it.
inline const QString CameraTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Members in the order a reader of the output expects them, each value as JSON writes it.
using Members = QList<std::pair<const char*, QJsonValue>>;
QString ObjectText(const Members& members);

// One object a line, so that a person can read the array too.
void PrintArray(const QStringList& objects);

double Rounded(double value, int decimals);

// A trip and an event as `trips` and `events` print them.
Members TripMembers(const Trip& trip, const QStringList& recordings);
Members EventMembers(const QString& recording, const DrivingEvent& event);
