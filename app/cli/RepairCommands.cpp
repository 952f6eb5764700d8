/*
 * Implements a repair command. It registers the --reference recording for the cut file, saves the
 * repaired copy to -o, and prints the error with exit 1, or "recovered" followed by what was
 * recovered.
 */
#include "app/cli/CliCommand.h"
#include "playback/Mp4Reference.h"
#include "playback/RepairedMp4File.h"

namespace {

int Repair(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString reference = TakePathOption(args, QStringLiteral("--reference"));
    const QString out = TakePathOption(args, QStringLiteral("-o"));
    ExpectPositional(args, 1);
    if (out.isNull())
        throw UsageError{};
    const QString cut = PathArgument(args[0]);
    // The reference is set before the save, and SaveRepairedMp4 here takes no reference argument
    // of its own.
    SetMp4Reference(cut, reference);
    QString recovered;
    if (const QString error = SaveRepairedMp4(cut, out, recovered); !error.isEmpty()) {
        PrintError(error);
        return 1;
    }
    PrintLine(QStringLiteral("recovered %1").arg(recovered));
    return 0;
}

} // namespace

const CliCommand RepairCliCommands[] = {
    {"repair", "repair CUT.MP4 [--reference GOOD.MP4] -o OUT.MP4", Repair},
};
const int RepairCliCommandCount = std::size(RepairCliCommands);
