/*
 * Writes a repaired copy of a camera MP4 that was left unfinished, and returns an empty string on
 * success or an error text otherwise. It first checks with UnfinishedMp4Reason that the file is
 * such a recording. It refuses an output that resolves to the recording itself. It then gets a
 * repair from RepairCutMp4 and copies the repaired bytes it reads out into a WholeFileWriter. Only
 * a committed copy sets `recovered` to the repair's summary.
 */
#include "playback/RepairedMp4File.h"

#include "common/NativePath.h"
#include "common/WholeFileWriter.h"
#include "playback/CutMp4.h"
#include "playback/UnfinishedMp4.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Each block copied holds at most 4 MiB; the last holds whatever is left of repair.Size().
constexpr qint64 CopyBlock = 4 * 1024 * 1024;

} // namespace

QString SaveRepairedMp4(const QString& cutPath, const QString& outPath, QString& recovered) {
    QFile cut;
    if (!OpenNativeForReading(cut, cutPath, QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(cutPath, ReadFailureText(errno));
    const QString unfinished = UnfinishedMp4Reason(cut);
    if (unfinished.isEmpty())
        return QStringLiteral("%1 is no MP4 the camera left unfinished: there is nothing to repair")
            .arg(cutPath);
    const QFileInfo out(outPath);
    // canonicalFilePath resolves links and relative parts, so another spelling of the recording's
    // path is refused too; the check needs the output to exist, as the canonical path of a missing
    // file is empty.
    if (out.exists() && out.canonicalFilePath() == QFileInfo(cutPath).canonicalFilePath())
        return QStringLiteral("the repaired file must not replace the recording itself");
    // Stays false for the whole call.
    const std::atomic<bool> never = false;
    const Mp4RepairCheck check = RepairCutMp4(cut, cutPath, never);
    if (!check.repair)
        return QStringLiteral("cannot repair %1: %2, and %3").arg(cutPath, unfinished, check.error);
    const Mp4Repair& repair = *check.repair;
    WholeFileWriter writer(outPath);
    QByteArray block;
    // The loop also ends once the writer holds an error, and the Commit check below reports it.
    for (qint64 at = 0; at < repair.Size() && writer.Error().isEmpty(); at += block.size()) {
        block.resize(std::min(CopyBlock, repair.Size() - at));
        if (repair.Read(cut, at, block.data(), block.size()) != block.size())
            return QStringLiteral("cannot read %1: %2").arg(cutPath, cut.errorString());
        writer.Write(block);
    }
    if (!writer.Commit())
        return writer.Error();
    recovered = repair.Summary();
    return {};
}
