/*
 * Runs the `import` and `archive` subcommands. Each one first takes its options out of the
 * argument list with the CliCommand helpers. It then calls ExpectPositional, which rejects
 * anything left that starts with "--". Next it opens the archive folder, given or default, with
 * only the access it needs, and runs one archive routine. Results go to standard output, and
 * progress, summaries and errors go to standard error. RunArchive picks Find, Reindex, Check, Hold
 * or Prune by the first argument. The exit code is 0 only when the routine reports neither an
 * error nor a failure.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/JsonOutput.h"
#include "archive/Archive.h"
#include "archive/ArchiveCheck.h"
#include "archive/ArchiveKeeping.h"
#include "archive/ArchiveLayout.h"
#include "archive/ArchiveQuery.h"
#include "archive/ArchiveReindex.h"
#include "archive/CardImport.h"
#include "common/NativePath.h"
#include "library/LinuxDriveProvider.h"

#include <QLocale>
#include <memory>

namespace {

// The archive a command works on: --archive DIR, else the one the user chose.
QString TakeArchiveFolder(QStringList& args) {
    // TakePathOption gives null when --archive is absent, so only a missing option falls back to
    // the default. An empty value has already thrown a usage error.
    const QString given = TakePathOption(args, QStringLiteral("--archive"));
    return given.isNull() ? DefaultArchiveFolder() : given;
}

// On failure it prints the reason from Archive::Open and returns null, and each caller then exits
// with 1.
std::unique_ptr<Archive> OpenArchive(const QString& folder, Archive::Access access) {
    QString error;
    std::unique_ptr<Archive> archive = Archive::Open(folder, access, error);
    if (!archive)
        PrintError(error);
    return archive;
}

QString Percent(qint64 done, qint64 total) {
    // The division truncates, so 1 byte of 3 gives "33%". A total of zero or less counts as
    // finished and gives "100%".
    return QString::number(total > 0 ? done * 100 / total : 100) + u'%';
}

// The card as the system knows it: its volume's UUID and label when it is a drive's root.
CardIdentity IdentityOf(const QString& root) {
    // The global --card option goes to the drive provider, and VolumeUuid supplies the UUID
    // whatever the label turns out to be.
    const LinuxDriveProvider drives(CardOption());
    CardIdentity card{drives.VolumeUuid(root), {}};
    // The label comes from the removable drive whose root matches this root as DriveRootText
    // writes it. When no drive matches, the label stays empty.
    for (const DriveCandidate& drive : drives.RemovableDrives())
        if (drive.root == DriveRootText(root))
            card.label = drive.label;
    return card;
}

int RunImport(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString folder = TakeArchiveFolder(args);
    ImportRequest request;
    request.vehicle = TakeOption(args, QStringLiteral("--vehicle"));
    // A null vehicle, from an absent option, is allowed. A name given as blank, such as "  ", is a
    // usage error.
    if (!request.vehicle.isNull() && request.vehicle.trimmed().isEmpty())
        throw UsageError{QStringLiteral("a vehicle needs a name")};
    ExpectPositional(args, 1);
    request.cardRoot = PathArgument(args[0]);
    // Both checks run before the archive is opened with Create access, so a refused import does
    // not open or create the archive.
    if (!IsNativeFolder(request.cardRoot)) {
        PrintError(QStringLiteral("no card at %1").arg(DisplayName(request.cardRoot)));
        return 1;
    }
    if (const QString error = ArchiveOnCardError(request.cardRoot, folder); !error.isEmpty()) {
        PrintError(error);
        return 1;
    }
    request.card = IdentityOf(request.cardRoot);
    const std::unique_ptr<Archive> archive = OpenArchive(folder, Archive::Access::Create);
    if (!archive)
        return 1;
    // Holds the index of the recording announced last, with -1 before the first. The callback then
    // prints one line per recording, however often it is called for it.
    int shown = -1;
    const ImportReport report = ImportCard(*archive, request, [&](const ImportStep& step) {
        // A line per recording on standard error; standard output tells how each ended.
        if (step.recording == shown)
            return;
        shown = step.recording;
        // For example, recording index 0 of 5 with 40 of 100 bytes done prints "1 of 5 (40%):
        // NAME".
        PrintError(QStringLiteral("%1 of %2 (%3): %4")
                       .arg(step.recording + 1)
                       .arg(step.recordings)
                       .arg(Percent(step.bytesDone, step.bytesTotal), DisplayName(step.name)));
    });
    // Indexed directly by ImportOutcome::status, with one slot each for New, AlreadyKept and
    // Failed.
    int counts[3] = {};
    for (const ImportOutcome& outcome : report.outcomes) {
        ++counts[outcome.status];
        // Only versions above 1 are marked, such as " (version 2)".
        const QString version =
            outcome.version > 1 ? QStringLiteral(" (version %1)").arg(outcome.version) : QString();
        switch (outcome.status) {
        case ImportOutcome::New:
            PrintLine(QStringLiteral("new ") + outcome.name + version);
            break;
        case ImportOutcome::AlreadyKept:
            PrintLine(QStringLiteral("already kept ") + outcome.name + version);
            break;
        case ImportOutcome::Failed:
            PrintLine(QStringLiteral("failed ") + outcome.name + QStringLiteral(": ") +
                      outcome.reason);
            break;
        }
    }
    if (!report.error.isEmpty())
        PrintError(report.error);
    // The summary line is printed only when the report names a vehicle.
    if (!report.vehicle.isEmpty())
        PrintError(QStringLiteral("%1 new, %2 already kept, %3 failed; vehicle \"%4\" in %5")
                       .arg(counts[ImportOutcome::New])
                       .arg(counts[ImportOutcome::AlreadyKept])
                       .arg(counts[ImportOutcome::Failed])
                       .arg(report.vehicle, DisplayName(archive->Folder())));
    return report.Complete() ? 0 : 1;
}

// A day (the whole day) or a moment on the camera's clock, read as UTC as its names are.
std::optional<QDateTime> ParseTime(const QString& text, bool endOfDay) {
    // Accepts exactly 10 characters ("2013-05-21") or exactly 19 with 'T' at index 10. A bare day
    // given as --from starts at 00:00:00, and as --to it ends at 23:59:59.999, so the whole day is
    // included. Any other length leaves QTime() invalid, so "2013-05-21T15:30" is rejected.
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = text.size() == 10 ? (endOfDay ? QTime(23, 59, 59, 999) : QTime(0, 0))
                       : text.size() == 19 && text[10] == u'T'
                           ? QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"))
                           : QTime();
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

std::optional<NearPlace> ParseNear(const QString& text) {
    // "37.55,126.97,200" gives latitude, longitude and metres. A latitude beyond ±90, a longitude
    // beyond ±180, or a radius that is not above zero is refused, and the negated comparison also
    // refuses NaN.
    const QStringList parts = text.split(u',');
    if (parts.size() != 3)
        return std::nullopt;
    bool ok[3] = {};
    const NearPlace place{{parts[0].toDouble(&ok[0]), parts[1].toDouble(&ok[1])},
                          parts[2].toDouble(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2] || std::abs(place.point.latitude) > 90.0 ||
        std::abs(place.point.longitude) > 180.0 || !(place.metres > 0.0))
        return std::nullopt;
    return place;
}

ArchiveFilter TakeFilter(QStringList& args) {
    ArchiveFilter filter;
    filter.vehicle = TakeOption(args, QStringLiteral("--vehicle"));
    // Each tuple holds the option, a pointer to the filter field it fills, and whether a bare day
    // reaches to its end. Only --to sets that last flag.
    for (const auto& [option, time, endOfDay] :
         {std::tuple{"--from", &filter.from, false}, std::tuple{"--to", &filter.to, true}}) {
        const QString text = TakeOption(args, QLatin1String(option));
        if (text.isNull())
            continue;
        *time = ParseTime(text, endOfDay);
        if (!*time)
            throw UsageError{QStringLiteral("%1 takes 2013-05-21 or 2013-05-21T15:30:05")
                                 .arg(QLatin1String(option))};
    }
    if (const QString near = TakeOption(args, QStringLiteral("--near")); !near.isNull()) {
        filter.near = ParseNear(near);
        if (!filter.near)
            throw UsageError{QStringLiteral(
                "--near takes LATITUDE,LONGITUDE,METRES in degrees, such as 37.55,126.97,200")};
    }
    const QString kind = TakeOption(args, QStringLiteral("--kind"), QStringLiteral("all"));
    // The kind must be one of the four words. "all" is stored as a null string, which leaves the
    // kind unfiltered.
    if (!QStringList{"all", "normal", "event", "motion"}.contains(kind))
        throw UsageError{};
    filter.kind = kind == QLatin1String("all") ? QString() : kind;
    return filter;
}

QJsonValue TimeOrNull(const QDateTime& time) {
    // A recording without a valid start prints JSON null rather than an empty string.
    return time.isValid() ? QJsonValue(time.toString(CameraTimeFormat))
                          : QJsonValue(QJsonValue::Null);
}

// Prints the recordings, trips or events that match the filter as a JSON array. Any `what` other
// than "list" or "trips" lists events.
int Find(const QString& what, QStringList& args) {
    const QString folder = TakeArchiveFolder(args);
    const ArchiveFilter filter = TakeFilter(args);
    ExpectPositional(args, 0);
    const std::unique_ptr<Archive> archive = OpenArchive(folder, Archive::Access::Read);
    if (!archive)
        return 1;
    QString error;
    QStringList objects;
    if (what == QLatin1String("list")) {
        const auto recordings = ListArchive(*archive, filter, error);
        // value_or turns a failed query into an empty list, and the error string is checked after
        // the branch.
        for (const ListedRecording& r : recordings.value_or(QList<ListedRecording>{}))
            objects << ObjectText({{"name", r.name},
                                   {"kind", r.kind.isEmpty() ? QJsonValue() : QJsonValue(r.kind)},
                                   {"vehicle", r.vehicle},
                                   {"start", TimeOrNull(r.start)},
                                   {"length_ms", r.lengthMs},
                                   {"size", r.size},
                                   {"sha256", r.sha256},
                                   {"path", archive->PathOf(r.path)}});
    } else if (what == QLatin1String("trips")) {
        const auto trips = ArchiveTrips(*archive, filter, error);
        for (const ListedTrip& trip : trips.value_or(QList<ListedTrip>{}))
            objects << ObjectText(TripMembers(trip.trip, trip.names) +
                                  Members{{"vehicle", trip.vehicle}});
    } else {
        const auto events = ArchiveEvents(*archive, filter, error);
        for (const ListedEvent& event : events.value_or(QList<ListedEvent>{}))
            objects << ObjectText(EventMembers(event.recording, event.event) +
                                  Members{{"vehicle", event.vehicle}});
    }
    // On any error the objects built so far are not printed, and standard output stays empty.
    if (!error.isEmpty()) {
        PrintError(error);
        return 1;
    }
    PrintArray(objects);
    return 0;
}

int Reindex(QStringList& args) {
    const QString folder = TakeArchiveFolder(args);
    ExpectPositional(args, 0);
    int shown = -1;
    // A line is printed only when the whole percent changes. The product is taken in qint64 so
    // that large counts do not overflow int.
    const ReindexReport report = ReindexArchive(folder, [&](int done, int total) {
        if (const int percent = int(qint64(done) * 100 / total); percent != shown)
            PrintError(QString::number(shown = percent) + u'%');
    });
    if (!report.error.isEmpty()) {
        PrintError(report.error);
        return 1;
    }
    PrintLine(QStringLiteral("%1 recordings of %2 vehicles indexed; %3 files not in their day's "
                             "SHA256SUMS were hashed anew")
                  .arg(report.recordings)
                  .arg(report.vehicles)
                  .arg(report.hashed));
    return 0;
}

int Check(QStringList& args) {
    const QString folder = TakeArchiveFolder(args);
    const bool full = TakeFlag(args, QStringLiteral("--full"));
    ExpectPositional(args, 0);
    const std::unique_ptr<Archive> archive = OpenArchive(folder, Archive::Access::Read);
    if (!archive)
        return 1;
    int shown = -1;
    const ArchiveCheckReport report = CheckArchive(*archive, full, [&](int done, int total) {
        // Progress is shown only with --full. The size-only check prints no percentages.
        if (const int percent = int(qint64(done) * 100 / total); full && percent != shown)
            PrintError(QString::number(shown = percent) + u'%');
    });
    // Each problem path is printed on standard output with its kind as a prefix. Missing paths
    // come first, then changed, then unindexed.
    for (const auto& [word, paths] :
         {std::pair{"missing", &report.missing}, std::pair{"changed", &report.changed},
          std::pair{"unindexed", &report.unindexed}})
        for (const QString& path : *paths)
            PrintLine(QLatin1String(word) + QStringLiteral(": ") + path);
    if (!report.error.isEmpty())
        PrintError(report.error);
    // Exits with 1 without the "whole" line whenever Whole() fails. That includes the case where
    // only an error was reported.
    if (!report.Whole())
        return 1;
    PrintLine(QStringLiteral("whole: %1 files, their %2 as kept")
                  .arg(report.files)
                  .arg(full ? QStringLiteral("hashes") : QStringLiteral("sizes")));
    return 0;
}

// Holds or releases the named recordings of an optional vehicle. Holding can instead take, with
// --pack, the recordings of a pack folder.
int Hold(QStringList& args, bool held) {
    const QString folder = TakeArchiveFolder(args);
    const QString vehicle = TakeOption(args, QStringLiteral("--vehicle"));
    const QString pack = held ? TakePathOption(args, QStringLiteral("--pack")) : QString();
    // Exactly one of names or --pack must be given, so both or neither is a usage error. --pack is
    // taken only for hold, so with release a "--pack" stays in args and fails ExpectPositional.
    if (args.isEmpty() == pack.isNull())
        throw UsageError{};
    // Called only for its check, which rejects an empty name.
    for (const QString& name : args)
        PathArgument(name);
    // The count always matches here. The call still rejects any leftover argument that starts with
    // "--", such as an unknown option.
    ExpectPositional(args, args.size());
    const std::unique_ptr<Archive> archive = OpenArchive(folder, Archive::Access::Write);
    if (!archive)
        return 1;
    QString error;
    const QStringList unmatched = pack.isNull() ? SetHold(*archive, args, vehicle, held, error)
                                                : HoldPackRecordings(*archive, pack, error);
    for (const QString& name : unmatched)
        PrintError(QStringLiteral("not in the archive: ") + name);
    if (!error.isEmpty())
        PrintError(error);
    // Every unmatched name, and any error, makes the exit code 1.
    return unmatched.isEmpty() && error.isEmpty() ? 0 : 1;
}

int Prune(QStringList& args) {
    const QString folder = TakeArchiveFolder(args);
    const bool dryRun = TakeFlag(args, QStringLiteral("--dry-run"));
    // The limits come from the settings, and --max-size or --max-age replaces each one. A value
    // that is non-numeric or negative is a usage error.
    PruneRules rules = PruneRulesFromSettings();
    if (const QString bytes = TakeOption(args, QStringLiteral("--max-size")); !bytes.isNull()) {
        bool ok = false;
        rules.maxBytes = bytes.toLongLong(&ok);
        if (!ok || *rules.maxBytes < 0)
            throw UsageError{};
    }
    if (const QString days = TakeOption(args, QStringLiteral("--max-age")); !days.isNull()) {
        bool ok = false;
        rules.maxAgeDays = days.toInt(&ok);
        if (!ok || *rules.maxAgeDays < 0)
            throw UsageError{};
    }
    ExpectPositional(args, 0);
    // With neither limit set, the command exits with 0 before the archive is opened for writing.
    if (!rules.maxBytes && !rules.maxAgeDays) {
        PrintError(QStringLiteral("no size or age set (--max-size, --max-age): nothing is pruned"));
        return 0;
    }
    const std::unique_ptr<Archive> archive = OpenArchive(folder, Archive::Access::Write);
    if (!archive)
        return 1;
    // The current time is the reference point for the age limit.
    const PruneReport report = PruneArchive(*archive, rules, QDateTime::currentDateTime(), dryRun);
    qint64 freed = 0;
    for (const PrunedRecording& pruned : report.pruned) {
        PrintLine((dryRun ? QStringLiteral("would prune ") : QStringLiteral("pruned ")) +
                  pruned.path);
        freed += pruned.bytes;
    }
    // The sizes are formatted with the C locale, so the summary reads the same whatever the user's
    // locale.
    PrintError(QStringLiteral("%1 recordings, %2 of %3 %4")
                   .arg(report.pruned.size())
                   .arg(QLocale::c().formattedDataSize(freed),
                        QLocale::c().formattedDataSize(report.bytesBefore),
                        dryRun ? QStringLiteral("would go") : QStringLiteral("freed")));
    // The error is printed after the summary of what was pruned before it happened.
    if (!report.error.isEmpty()) {
        PrintError(report.error);
        return 1;
    }
    return 0;
}

int RunArchive(const QStringList& argsIn) {
    QStringList args = argsIn;
    if (args.isEmpty())
        throw UsageError{};
    const QString what = args.takeFirst();
    if (what == QLatin1String("list") || what == QLatin1String("trips") ||
        what == QLatin1String("events"))
        return Find(what, args);
    if (what == QLatin1String("reindex"))
        return Reindex(args);
    if (what == QLatin1String("check"))
        return Check(args);
    if (what == QLatin1String("hold") || what == QLatin1String("release"))
        return Hold(args, what == QLatin1String("hold"));
    if (what == QLatin1String("prune"))
        return Prune(args);
    // An unknown archive subcommand is wrong use, just as a missing one is.
    throw UsageError{};
}

} // namespace

// The usage text of `archive` lists every form in one string, with the alternatives separated by "
// | ".
const CliCommand ArchiveCliCommands[] = {
    {"import", "import ROOT [--archive DIR] [--vehicle NAME]", RunImport},
    {"archive",
     "archive list|trips|events [--vehicle NAME] [--from TIME] [--to TIME] "
     "[--near LAT,LON,METRES] [--kind normal|event|motion] [--archive DIR] | "
     "archive reindex [--archive DIR] | archive check [--full] [--archive DIR] | "
     "archive hold|release NAME... [--vehicle NAME] [--archive DIR] | "
     "archive hold --pack DIR [--archive DIR] | "
     "archive prune [--dry-run] [--max-size BYTES] [--max-age DAYS] [--archive DIR]",
     RunArchive},
};
const int ArchiveCliCommandCount = std::size(ArchiveCliCommands);
