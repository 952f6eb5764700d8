/*
 * Implements telemetry and export. telemetry loads a recording's GPS fixes and G-sensor samples
 * and prints them as one JSON line or, with --at, prints the index of the fix for a position.
 * export writes fixes to GPX and samples to CSV, or passes a trip number to ExportTripTrack.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/TripCliCommands.h"
#include "telemetry/RecordingTelemetry.h"
#include "telemetry/TelemetryExport.h"
#include "telemetry/TelemetryFiles.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

// Each GpsFix member is printed under its own name, and timeStamp is widened to qint64.
QJsonObject FixObject(const GpsFix& fix) {
    return {{"year", fix.year},    {"month", fix.month},       {"day", fix.day},
            {"hour", fix.hour},    {"minute", fix.minute},     {"second", fix.second},
            {"valid", fix.valid},  {"latitude", fix.latitude}, {"longitude", fix.longitude},
            {"speed", fix.speed},  {"course", fix.course},     {"timeStamp", qint64(fix.timeStamp)},
            {"offset", fix.offset}};
}

QJsonObject SampleObject(const GSensorSample& sample) {
    return {{"x", sample.x}, {"y", sample.y}, {"z", sample.z}, {"offset", qint64(sample.offset)}};
}

// The whole telemetry on one line: a ten-hour recording holds a few hundred thousand samples.
void PrintTelemetryJson(const RecordingTelemetry& telemetry) {
    // All fixes come first, then all samples, each kept in the order the telemetry holds them.
    QJsonArray fixes;
    for (const GpsFix& fix : telemetry.Fixes())
        fixes.append(FixObject(fix));
    QJsonArray samples;
    for (const GSensorSample& sample : telemetry.Samples())
        samples.append(SampleObject(sample));
    const QByteArray json = QJsonDocument(QJsonObject{{"fixes", fixes}, {"samples", samples}})
                                .toJson(QJsonDocument::Compact) +
                            '\n';
    // The bytes go to stdout in a single fwrite, with the newline already added, and without
    // passing through a QString.
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
}

int PrintTelemetry(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString at = TakeOption(args, QStringLiteral("--at"));
    ExpectPositional(args, 1);
    RecordingTelemetry telemetry;
    telemetry.Load(PathArgument(args[0]));
    if (at.isNull()) {
        PrintTelemetryJson(telemetry);
        return 0;
    }
    bool ok = false;
    // --at must be an unsigned number, so "-5" or "abc" throws. The output is {"index": N}, or
    // null when no fix matches.
    const quint32 position = at.toUInt(&ok);
    if (!ok)
        throw UsageError{};
    const std::optional<int> index = telemetry.FindFix(position);
    PrintLine(index ? QStringLiteral("{\"index\": %1}").arg(*index)
                    : QStringLiteral("{\"index\": null}"));
    return 0;
}

int ExportTelemetry(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString gpx = TakePathOption(args, QStringLiteral("--gpx"));
    const QString csv = TakePathOption(args, QStringLiteral("--csv"));
    const QString trip = TakeOption(args, QStringLiteral("--trip"));
    ExpectPositional(args, 1);
    // With --trip, the positional is a card root and only --gpx may go with it. Adding --csv is a
    // usage error.
    if (!trip.isNull()) {
        if (!csv.isNull())
            throw UsageError{};
        return ExportTripTrack(args[0], trip, gpx);
    }
    // At least one of --gpx and --csv is required.
    if (gpx.isEmpty() && csv.isEmpty())
        throw UsageError{};
    const QString recording = PathArgument(args[0]);
    // A mistyped recording would otherwise give an empty track without a word.
    for (auto [wanted, ending] :
         {std::pair(!gpx.isEmpty(), GpsEnding), {!csv.isEmpty(), GsfEnding}}) {
        if (wanted && FindTelemetryFile(recording, ending).isEmpty()) {
            PrintError(QStringLiteral("no .%1 file beside %2").arg(ending, recording));
            return 1;
        }
    }
    RecordingTelemetry telemetry;
    telemetry.Load(recording);
    Result<void> written;
    if (!gpx.isEmpty())
        written = WriteGpxTrack(telemetry.Fixes(), QFileInfo(recording).completeBaseName(), gpx);
    // After a GPX failure, the CSV is not attempted.
    if (written && !csv.isEmpty())
        written = WriteGsensorCsv(telemetry.Samples(), csv);
    if (!written) {
        PrintError(written.Reason());
        return 1;
    }
    return 0;
}

} // namespace

const CliCommand TelemetryCliCommands[] = {
    {"telemetry", "telemetry RECORDING [--at MS]", PrintTelemetry},
    {"export", "export RECORDING [--gpx OUT] [--csv OUT] | export ROOT --trip N --gpx OUT",
     ExportTelemetry},
};
const int TelemetryCliCommandCount = std::size(TelemetryCliCommands);
