/*
 * Implements the `trips` and `events` commands and the trip-track export. Each reads the card
 * through ScanCardRoot; when that finds no recordings folder it prints an error and the caller
 * returns 1, while bad arguments throw UsageError. `trips` prints each trip with its recordings'
 * names. `events` collects every driving event from every recording, orders them by wall-clock
 * time and prints them. The export writes one trip's GPS fixes as a GPX track, and the table at
 * the end registers the two commands.
 */
#include "app/cli/TripCliCommands.h"

#include "app/cli/CliCommand.h"
#include "app/cli/JsonOutput.h"
#include "library/CardScan.h"
#include "library/RecordingCatalogue.h"
#include "telemetry/TelemetryExport.h"

#include <QDir>
#include <algorithm>

namespace {

// The scan of the card at `root`, from the user's cache where the files did not change; nullopt
// with a message when the card has no recordings folder.
std::optional<CardScan> ScanCardRoot(const QString& rootIn, const EventRules& rules) {
    // Appends '/' to the root unless PathArgument's form of it already ends in one, so
    // CatalogueFolder and the cache path get a root ending in '/'.
    const QString root = PathArgument(rootIn).endsWith(u'/') ? rootIn : rootIn + u'/';
    const QString folder = CatalogueFolder(root, false);
    if (!QDir(folder).exists()) {
        PrintError(QStringLiteral("no recordings folder at %1").arg(folder));
        return std::nullopt;
    }
    // Stays false and is passed as ScanCard's last argument; nothing in these commands sets it.
    const std::atomic<bool> never{false};
    return ScanCard(root, false, rules, DefaultScanCachePath(root, false), {}, never);
}

int PrintTrips(const QStringList& args) {
    ExpectPositional(args, 1);
    const std::optional<CardScan> scan = ScanCardRoot(args[0], EventRules{});
    if (!scan)
        return 1;
    QStringList objects;
    for (const Trip& trip : scan->trips) {
        QStringList names;
        // trip.recordings holds indices into scan->recordings, which are turned here into the
        // recordings' names.
        for (int index : trip.recordings)
            names.append(scan->recordings[index].name);
        objects << ObjectText(TripMembers(trip, names));
    }
    PrintArray(objects);
    return 0;
}

int PrintEvents(const QStringList& argsIn) {
    QStringList args = argsIn;
    EventRules rules;
    if (const QString minimum = TakeOption(args, QStringLiteral("--min-strength"));
        !minimum.isNull()) {
        bool ok = false;
        const int strength = minimum.toInt(&ok);
        // A value that is not a whole number or is below 1, such as "0", is a usage error, which
        // the command runner reports with the command's usage and exit code 2.
        if (!ok || strength < 1)
            throw UsageError{};
        rules = EventRules::AtLeast(strength);
    }
    ExpectPositional(args, 1);
    const std::optional<CardScan> scan = ScanCardRoot(args[0], rules);
    if (!scan)
        return 1;
    struct Found {
        const RecordingSummary* recording;
        const DrivingEvent* event;
        QDateTime at;
    };
    QList<Found> found;
    // An event's time is its recording's start plus its offset in milliseconds: a recording
    // starting at 12:00:00 with an event at 90000 ms gives 12:01:30.
    for (const RecordingSummary& recording : scan->recordings)
        for (const DrivingEvent& event : recording.events)
            found.append({&recording, &event, recording.start.addMSecs(event.atMs)});
    // Stable, so events at the same moment keep the order of their recordings and, within each, of
    // their events; the pointers stay valid while scan lives.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.at < b.at; });
    QStringList objects;
    for (const auto& [recording, event, at] : found)
        objects << ObjectText(EventMembers(recording->name, *event));
    PrintArray(objects);
    return 0;
}

} // namespace

int ExportTripTrack(const QString& root, const QString& trip, const QString& gpxPath) {
    bool ok = false;
    const int index = trip.toInt(&ok);
    if (!ok || index < 0 || gpxPath.isNull())
        throw UsageError{};
    const std::optional<CardScan> scan = ScanCardRoot(root, EventRules{});
    if (!scan)
        return 1;
    // Trips are numbered from 0 to the count minus one: with 3 trips, asking for trip 3 gives this
    // message and exit code 1.
    if (index >= scan->trips.size()) {
        PrintError(QStringLiteral("the card holds %1 trips (0 the oldest); there is no trip %2")
                       .arg(scan->trips.size())
                       .arg(index));
        return 1;
    }
    const QList<GpsFix> fixes = TripFixes(*scan, index);
    if (fixes.isEmpty()) {
        PrintError(QStringLiteral("trip %1 holds no GPS fix").arg(index));
        return 1;
    }
    const QString name =
        QStringLiteral("Trip of %1").arg(scan->trips[index].start.toString(CameraTimeFormat));
    if (const Result<void> written = WriteGpxTrack(fixes, name, gpxPath); !written) {
        PrintError(written.Reason());
        return 1;
    }
    return 0;
}

const CliCommand TripCliCommands[] = {
    {"trips", "trips ROOT", PrintTrips},
    {"events", "events ROOT [--min-strength S]", PrintEvents},
};
const int TripCliCommandCount = std::size(TripCliCommands);
