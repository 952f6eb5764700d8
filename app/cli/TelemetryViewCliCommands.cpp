/*
 * Implements map-call, graph and map-page, which run parts of the telemetry display without a
 * window. map-call prints the map script text for the fix at a position. graph saves the G-sensor
 * graph, drawn over its skin bitmap, as a PNG. map-page prints the map page's URL for a language.
 */
#include "app/cli/CliCommand.h"
#include "playback/ImageFile.h"
#include "playback/PlaybackEngine.h"
#include "skin/BitmapIds.h"
#include "skin/SkinBitmaps.h"
#include "telemetry/RecordingTelemetry.h"
#include "telemetry/display/GSensorGraph.h"
#include "telemetry/display/MapPage.h"
#include "telemetry/display/MapScript.h"

#include <QFileInfo>

namespace {

int PrintMapCall(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString at = TakeOption(args, QStringLiteral("--at"));
    ExpectPositional(args, 1);
    bool ok = false;
    // A missing --at is null text, which fails toUInt, so it throws UsageError.
    const quint32 position = at.toUInt(&ok);
    if (!ok)
        throw UsageError{};
    RecordingTelemetry telemetry;
    telemetry.Load(PathArgument(args[0]));
    // When no fix matches the position, nothing is printed and the exit code is still 0.
    if (const std::optional<int> index = MapScript::MapFixIndex(telemetry, position))
        PrintLine(MapScript::DrawCurrentText(telemetry.Fixes()[*index]));
    return 0;
}

int WriteGraph(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString out = TakePathOption(args, QStringLiteral("-o"));
    const QString duration = TakeOption(args, QStringLiteral("--duration-ms"));
    ExpectPositional(args, 1);
    if (out.isNull())
        throw UsageError{};
    const QString recording = PathArgument(args[0]);
    qint64 durationMs = 0;
    // An explicit --duration-ms must be a non-negative integer. Without it, the length comes from
    // opening the recording in an engine attached at an empty size.
    if (!duration.isNull()) {
        bool ok = false;
        durationMs = duration.toLongLong(&ok);
        if (!ok || durationMs < 0)
            throw UsageError{};
    } else {
        PlaybackEngine player(nullptr);
        player.Attach(QSize());
        // A file the engine cannot open asks for --duration-ms instead.
        if (!player.Open(recording)) {
            PrintError(
                QStringLiteral("cannot read the length of %1 (give --duration-ms)").arg(recording));
            return 1;
        }
        durationMs = player.DurationMs();
    }
    RecordingTelemetry telemetry;
    telemetry.Load(recording);
    // The graph is drawn over the skin's G-sensor bitmap, with durationMs as the time span.
    const QImage graph =
        GSensorGraph::Draw(SkinImage(BitmapId::GSensorGraph), telemetry.Samples(), durationMs);
    if (const Result<void> written = WriteImageFile(out, graph, "PNG"); !written) {
        PrintError(written.Reason());
        return 1;
    }
    return 0;
}

int PrintMapPage(const QStringList& args) {
    ExpectPositional(args, 1);
    bool ok = false;
    // The language is parsed as an unsigned 16-bit number and, unlike strings, is not checked
    // against the known languages.
    const quint16 language = quint16(args[0].toUShort(&ok));
    if (!ok)
        throw UsageError{};
    // The page file must exist before its URL is printed.
    if (!QFileInfo::exists(MapPage::PageFile())) {
        PrintError(QStringLiteral("no map page at %1").arg(MapPage::PageFile()));
        return 1;
    }
    PrintLine(MapPage::PageUrl(language).toString());
    return 0;
}

} // namespace

const CliCommand TelemetryViewCliCommands[] = {
    {"map-call", "map-call RECORDING --at MS", PrintMapCall},
    {"graph", "graph RECORDING -o OUT.png [--duration-ms D]", WriteGraph},
    {"map-page", "map-page LANG", PrintMapPage},
};
const int TelemetryViewCliCommandCount = std::size(TelemetryViewCliCommands);
