/*
 * Builds the JSON text that the query commands print. An object is written member by member in the
 * order given, unlike QJsonObject, whose keys come out sorted. An array is printed one object per
 * line.
 */
#include "app/cli/JsonOutput.h"

#include "app/cli/CliCommand.h"

#include <QJsonDocument>
#include <cmath>

namespace {

QJsonValue Speed(const std::optional<double>& kmh) {
    // A missing speed is JSON null, and a known one is rounded to one decimal.
    return kmh ? QJsonValue(Rounded(*kmh, 1)) : QJsonValue(QJsonValue::Null);
}

} // namespace

QString ObjectText(const Members& members) {
    QStringList texts;
    for (const auto& [key, value] : members) {
        // QJsonDocument writes only arrays and objects, so the value is wrapped in a one-element
        // array and the brackets are cut off: [12.5] becomes 12.5. The key is inserted as given,
        // without escaping.
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        texts << QStringLiteral("\"%1\": %2")
                     .arg(QLatin1String(key), QString::fromUtf8(array.mid(1, array.size() - 2)));
    }
    return u'{' + texts.join(QStringLiteral(", ")) + u'}';
}

void PrintArray(const QStringList& objects) {
    if (objects.isEmpty()) {
        // An empty list prints "[]" on one line.
        PrintLine(QStringLiteral("[]"));
        return;
    }
    PrintLine(QStringLiteral("[\n  ") + objects.join(QStringLiteral(",\n  ")) +
              QStringLiteral("\n]"));
}

double Rounded(double value, int decimals) {
    // For example, Rounded(3.14159, 2) scales to 314.159, rounds to 314 and gives 3.14.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

Members TripMembers(const Trip& trip, const QStringList& recordings) {
    // Distance keeps three decimals and speed one. Times use CameraTimeFormat.
    return {{"start", trip.start.toString(CameraTimeFormat)},
            {"end", trip.end.toString(CameraTimeFormat)},
            {"recordings", QJsonArray::fromStringList(recordings)},
            {"distance_km", Rounded(trip.distanceKm, 3)},
            {"max_speed_kmh", Rounded(trip.maxSpeedKmh, 1)},
            {"events", trip.events}};
}

Members EventMembers(const QString& recording, const DrivingEvent& event) {
    return {{"recording", recording},
            {"at_ms", event.atMs},
            {"kind", DrivingEventKindName(event.kind)},
            {"strength", event.strength},
            {"speed_before_kmh", Speed(event.speedBeforeKmh)},
            {"speed_after_kmh", Speed(event.speedAfterKmh)}};
}
