/*
 * Implements the repair command. It saves a repaired copy of a cut MP4 to the -o path, optionally
 * guided by a --reference recording and allowed to overwrite with --replace. It then prints what
 * was recovered and which telemetry files came along.
 */
#include "app/cli/CliCommand.h"
#include "container/RepairedMp4File.h"

namespace {

int Repair(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString reference = TakePathOption(args, QStringLiteral("--reference"));
    const QString out = TakePathOption(args, QStringLiteral("-o"));
    const bool replace = TakeFlag(args, QStringLiteral("--replace"));
    ExpectPositional(args, 1);
    if (out.isNull())
        throw UsageError{};
    const QString cut = PathArgument(args[0]);
    // The recovered and telemetry lines print first. Any error follows, with hints chosen by the
    // copy's wantsReference and targetExists flags. An error gives exit 1 even when something was
    // recovered.
    const RepairedCopy copy = SaveRepairedMp4(cut, reference, out, replace);
    if (!copy.recovered.isEmpty())
        PrintLine(QStringLiteral("recovered %1").arg(copy.recovered));
    for (const QString& telemetry : copy.telemetry)
        PrintLine(QStringLiteral("with its telemetry %1").arg(telemetry));
    if (copy.error.isEmpty())
        return 0;
    PrintError(copy.error);
    if (copy.wantsReference)
        PrintError(QStringLiteral("name a finished recording of the same camera with --reference"));
    if (copy.targetExists)
        PrintError(QStringLiteral("--replace replaces it"));
    return 1;
}

} // namespace

const CliCommand RepairCliCommands[] = {
    {"repair", "repair CUT.MP4 [--reference GOOD.MP4] -o OUT.MP4 [--replace]", Repair},
};
const int RepairCliCommandCount = std::size(RepairCliCommands);
