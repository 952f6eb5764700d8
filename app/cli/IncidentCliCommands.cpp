/*
 * Runs the `incident` and `verify` subcommands. incident reads a time window, an output folder and
 * options, and exports the pack through ExportIncident while a percentage is redrawn on standard
 * error. It then prints the pack folder on standard output and the SHA-256 of the pack's hash list
 * on standard error. verify prints each fault VerifyPack finds and the list's fingerprint, and
 * exits with 1 when there is any fault. PaintingCliCommands marks incident as a command that needs
 * a QGuiApplication.
 */
#include "app/cli/CliCommand.h"
#include "incident/IncidentExport.h"
#include "incident/PackHashes.h"

#include <QDir>
#include <cstdio>

namespace {

QString FingerprintLine(const QString& listSha256) {
    return QStringLiteral("SHA-256 of %1: %2").arg(HashListName, listSha256);
}

QDateTime TakeTime(QStringList& args, const QString& option) {
    // A time that ParseCameraTime rejects ends in a usage error.
    const std::optional<QDateTime> time = ParseCameraTime(TakeOption(args, option));
    if (!time)
        throw UsageError{};
    return *time;
}

int ExportPack(const QStringList& argsIn) {
    QStringList args = argsIn;
    IncidentRequest request;
    request.from = TakeTime(args, QStringLiteral("--from"));
    request.to = TakeTime(args, QStringLiteral("--to"));
    request.packFolder = TakePathOption(args, QStringLiteral("-o"));
    if (TakeFlag(args, QStringLiteral("--mph")))
        request.unit = SpeedUnit::MilesPerHour;
    request.folderMode = TakeFlag(args, QStringLiteral("--folder"));
    ExpectPositional(args, 1);
    // -o is checked only after ExpectPositional, so a missing -o is a usage error too.
    if (request.packFolder.isNull())
        throw UsageError{};
    request.cardRoot = PathArgument(args[0]);
    // Nothing in this command sets the flag, so the export runs to its end.
    const std::atomic<bool> cancel = false;
    int shown = -1;
    const Result<void> exported = ExportIncident(
        request,
        [&](double done) {
            // Whole percents on standard error, so that a script's output stays the pack's name.
            if (const int percent = int(done * 100); percent != shown) {
                shown = percent;
                std::fprintf(stderr, "\r%3d %%", percent);
            }
        },
        cancel);
    // Ends the progress line, so the next message starts on its own line.
    std::fputc('\n', stderr);
    if (!exported) {
        PrintError(QStringLiteral("karvenna-cli: ") + exported.Reason());
        return 1;
    }
    PrintLine(request.packFolder);
    // Standard output stays the pack's name alone, as scripts take it.
    PrintError(FingerprintLine(FileSha256(QDir(request.packFolder).filePath(HashListName))));
    return 0;
}

int VerifyPackCommand(const QStringList& args) {
    ExpectPositional(args, 1);
    const PackCheck check = VerifyPack(PathArgument(args[0]));
    for (const QString& fault : check.faults)
        PrintLine(fault);
    // The fingerprint is printed only when VerifyPack gave one.
    if (!check.listSha256.isEmpty())
        PrintLine(FingerprintLine(check.listSha256));
    // Faults go to standard output and the verdict to standard error. Any fault gives exit code 1.
    if (!check.faults.isEmpty()) {
        PrintError(
            QStringLiteral("%1: NOT intact, %2 fault(s)").arg(args[0]).arg(check.faults.size()));
        return 1;
    }
    PrintLine(QStringLiteral("%1: intact").arg(args[0]));
    return 0;
}

} // namespace

const CliCommand IncidentCliCommands[] = {
    {"incident", "incident ROOT --from TIME --to TIME -o DIR [--mph] [--folder]", ExportPack},
    {"verify", "verify DIR", VerifyPackCommand},
};
const int IncidentCliCommandCount = int(std::size(IncidentCliCommands));

const char* const PaintingCliCommands[] = {"incident"};
const int PaintingCliCommandCount = int(std::size(PaintingCliCommands));
