/*
 * Writes a repaired copy of a cut MP4, with its telemetry files beside it. SaveRepairedMp4 first
 * makes sure the file really is unfinished and that the output is not the input. It asks
 * RepairCutMp4 for a repair plan, then checks every target before writing anything. It streams the
 * plan's bytes into a WholeFileWriter. The .gps and .gsf files are copied only after the MP4 has
 * been committed.
 */
#include "container/RepairedMp4File.h"

#include "common/NativePath.h"
#include "common/WholeFileWriter.h"
#include "container/CutMp4.h"
#include "container/UnfinishedMp4.h"
#include "telemetry/TelemetryFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 CopyBlock = 4 * 1024 * 1024;

struct TelemetryCopy {
    QString source;
    QString target;
};

WholeFileWriter::Existing ExistingFile(bool replace) {
    return replace ? WholeFileWriter::Existing::Replace : WholeFileWriter::Existing::Keep;
}

// The path beside `outPath` with the telemetry's ending in place of its extension.
QString TelemetryPath(const QString& outPath, QLatin1StringView ending) {
    const QFileInfo out(outPath);
    return out.path() + u'/' + out.completeBaseName() + u'.' + ending;
}

// Copies the file as far as it was long when opened: a file that grows is no telemetry.
QString CopyTelemetry(const QString& source, const QString& target, bool replace) {
    QFile in;
    if (!OpenNativeForReading(in, source, QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(source, ReadFailureText(errno));
    WholeFileWriter writer(target);
    for (qint64 left = in.size(); left > 0 && writer.Error().isEmpty();) {
        const QByteArray block = in.read(std::min(left, CopyBlock));
        // An empty read before the counted bytes are done means a read error, or a file that
        // shrank.
        if (block.isEmpty())
            return QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
        writer.Write(block);
        left -= block.size();
    }
    // Nothing appears at target unless Commit succeeds.
    return writer.Commit(ExistingFile(replace)) ? QString() : writer.Error();
}

RepairedCopy NotWritten(const QString& error) {
    RepairedCopy copy;
    copy.error = error;
    return copy;
}

} // namespace

RepairedCopy SaveRepairedMp4(const QString& cutPath, const QString& reference,
                             const QString& outPath, bool replace) {
    QFile cut;
    if (!OpenNativeForReading(cut, cutPath, QIODevice::ReadOnly))
        return NotWritten(
            QStringLiteral("cannot read %1: %2").arg(cutPath, ReadFailureText(errno)));
    // An empty reason means the file is not a cut MP4, so there is nothing to rebuild.
    const QString unfinished = UnfinishedMp4Reason(cut);
    if (unfinished.isEmpty())
        return NotWritten(
            QStringLiteral("%1 is no MP4 the camera left unfinished: there is nothing to repair")
                .arg(cutPath));
    const QFileInfo out(outPath);
    // Compares resolved paths, so a link or a different spelling of the recording's own path is
    // also refused.
    if (out.exists() && out.canonicalFilePath() == QFileInfo(cutPath).canonicalFilePath())
        return NotWritten(
            QStringLiteral("the repaired file must not replace the recording itself"));
    // This call cannot be cancelled, so the flag RepairCutMp4 polls stays false.
    const std::atomic<bool> never = false;
    const Mp4RepairCheck check = RepairCutMp4(cut, cutPath, reference, never);
    if (!check.repair) {
        RepairedCopy failed = NotWritten(
            QStringLiteral("cannot repair %1: %2, and %3").arg(cutPath, unfinished, check.error));
        // Passes on whether naming a reference by hand could help.
        failed.wantsReference = check.wantsReference;
        return failed;
    }
    const Mp4Repair& repair = *check.repair;
    QList<TelemetryCopy> telemetry;
    QStringList targets{outPath};
    // Only endings that FindTelemetryFile finds for the recording are copied. Each copy takes the
    // output's base name.
    for (const QLatin1StringView ending : {GpsEnding, GsfEnding}) {
        if (const QString source = FindTelemetryFile(cutPath, ending); !source.isEmpty()) {
            telemetry.append({source, TelemetryPath(outPath, ending)});
            targets.append(telemetry.last().target);
        }
    }
    // Checks every target before writing any of them, so a target that exists leaves all files
    // untouched rather than half written.
    for (const QString& target : targets) {
        if (!replace && QFileInfo::exists(target)) {
            RepairedCopy kept = NotWritten(QStringLiteral("%1 exists: it is kept").arg(target));
            kept.targetExists = true;
            return kept;
        }
    }
    WholeFileWriter writer(outPath);
    QByteArray block;
    // Copies in 4 MiB blocks. Reading through repair.Read joins the cut file's own bytes with the
    // rebuilt parts. The loop stops early once the writer reports an error, and Commit then fails.
    for (qint64 at = 0; at < repair.Size() && writer.Error().isEmpty(); at += block.size()) {
        block.resize(std::min(CopyBlock, repair.Size() - at));
        if (repair.Read(cut, at, block.data(), block.size()) != block.size())
            return NotWritten(QStringLiteral("cannot read %1: %2").arg(cutPath, cut.errorString()));
        writer.Write(block);
    }
    if (!writer.Commit(ExistingFile(replace)))
        return NotWritten(writer.Error());
    RepairedCopy copy;
    copy.recovered = repair.Summary();
    // A telemetry failure after the MP4 is written still returns recovered, plus the telemetry
    // files already copied, along with the error.
    for (const TelemetryCopy& file : telemetry) {
        if (const QString error = CopyTelemetry(file.source, file.target, replace);
            !error.isEmpty()) {
            copy.error =
                QStringLiteral("%1 is written, but not its telemetry: %2").arg(outPath, error);
            return copy;
        }
        copy.telemetry.append(file.target);
    }
    return copy;
}
