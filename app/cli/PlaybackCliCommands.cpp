/*
 * Implements the probe, grab, play and snapshot-name commands. Each handler takes its argument
 * list, removes its options, checks how many positionals remain, and returns a process exit code.
 * Each playback command builds its own PlaybackEngine, attaches it at the windowed video area
 * size, and opens the file through OpenOrSay, which prints the reason when opening fails. Grab
 * moves to the wanted picture either by time (seek, pause, wait) or by counting single steps, then
 * writes that picture as a JPEG. Play runs a local event loop that prints the position on a timer
 * until the graph reports its end.
 */
#include "app/MainWindowLayout.h"
#include "app/cli/CliCommand.h"
#include "playback/ImageFile.h"
#include "playback/MediaTime.h"
#include "playback/PictureWait.h"
#include "playback/PlaybackEngine.h"
#include "playback/SnapshotName.h"
#include "playback/VolumeWord.h"

#include <QEventLoop>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

// Pictures are made at the size of the main window's video area.
const QSize VideoAreaSize =
    MainWindowLayout::WindowedVideoRect(MainWindowLayout::WindowedSize).size();
// Play prints one position line per tick, so about five lines a second.
constexpr int PositionPrintMs = 200;
// Limit for each wait on a shown picture after a seek or a step; messages divide it by 1000, so
// they say 10 s.
constexpr int SeekTimeoutMs = 10000;

// Returns true when Open succeeds. Otherwise it prints "cannot play PATH: reason" and returns
// false, and the caller then returns exit code 1. Only Play passes an mp4Reference.
bool OpenOrSay(PlaybackEngine& player, const QString& path, const QString& mp4Reference = {}) {
    // Open gets the PathArgument form, while the message quotes the argument as it was typed.
    const Result<void> opened = player.Open(PathArgument(path), mp4Reference);
    if (opened)
        return true;
    PrintError(QStringLiteral("cannot play %1: %2").arg(path, opened.Reason()));
    return false;
}

// Requires low <= value <= high. Text that is not an integer, or a value outside the range, throws
// UsageError instead of returning. For example, "100" with the range 0..99 throws.
int ToInt(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError{};
    return value;
}

// Prints one compact JSON line with the duration, the filter check and the video and audio stream
// details, and returns 0. Returns 1 when the file cannot be opened.
int Probe(const QStringList& argsIn) {
    QStringList args = argsIn;
    ExpectPositional(args, 1);
    PlaybackEngine player(nullptr);
    player.Attach(VideoAreaSize);
    // The filter check runs before the file is opened, and its enum value is printed as a plain
    // integer under "check".
    const FilterCheck check = player.CheckFilters();
    if (!OpenOrSay(player, args[0]))
        return 1;
    const MediaInfo& info = *player.Info();
    QJsonObject video{{"width", info.video.width},
                      {"height", info.video.height},
                      {"codec", info.video.codec},
                      {"frame_rate", info.video.frameRate}};
    // A file without an audio stream reports "audio": null.
    QJsonValue audio = QJsonValue::Null;
    if (info.audio)
        audio = QJsonObject{{"codec", info.audio->codec},
                            {"sample_rate", info.audio->sampleRate},
                            {"channels", info.audio->channels}};
    // A length the file does not tell is null, not 0.
    const qint64 duration = player.DurationMs();
    // A duration of 0 or less becomes JSON null.
    const QJsonObject probe{{"duration_ms", duration > 0 ? QJsonValue(duration) : QJsonValue()},
                            {"check", int(check)},
                            {"video", video},
                            {"audio", audio}};
    PrintLine(QString::fromUtf8(QJsonDocument(probe).toJson(QJsonDocument::Compact)));
    return 0;
}

// Shows the picture at `ms`; false, having said why, when there is none to grab there.
bool ShowPictureAt(PlaybackEngine& player, int ms) {
    // The end is checked only when a length is known. With DurationMs() at 0, any ms is tried. For
    // example, a duration of 5000 and ms of 6000 fail here.
    if (player.DurationMs() > 0 && ms > player.DurationMs()) {
        PrintError(
            QStringLiteral("%1 ms lies beyond the end (%2 ms)").arg(ms).arg(player.DurationMs()));
        return false;
    }
    // Seeking and then pausing leaves the engine on the picture the seek lands on, and the wait
    // confirms that one was actually shown.
    player.SeekMs(ms);
    player.Pause();
    if (!WaitForShownPicture(*player.Graph(), SeekTimeoutMs)) {
        PrintError(QStringLiteral("cannot grab a picture at %1 ms: none came within %2 s")
                       .arg(ms)
                       .arg(SeekTimeoutMs / 1000));
        return false;
    }
    // ShownPosition is in MediaTime units, so dividing by UnitsPerMs gives ms. A picture that
    // starts at or before ms is accepted. One that starts after ms is refused.
    const qint64 shownMs = player.Graph()->ShownPosition() / MediaTime::UnitsPerMs;
    if (shownMs > ms) {
        PrintError(QStringLiteral("cannot grab a picture at %1 ms: the first one that could be "
                                  "decoded there starts at %2 ms")
                       .arg(ms)
                       .arg(shownMs));
        return false;
    }
    return true;
}

// Shows frame `number` (0 the first) in presentation order, counted one step at a time so that
// every frame counts whatever its time says; false, having said why, past the last frame.
bool ShowFrameNumber(PlaybackEngine& player, int number) {
    // The picture shown after opening counts as frame 0, so frame 3 takes three steps from it.
    player.Pause();
    PlaybackGraph& graph = *player.Graph();
    for (int shown = 0; shown < number; ++shown) {
        const qint64 from = graph.ShownPosition();
        // Fails when the engine refuses the step, or when no picture arrives within SeekTimeoutMs.
        if (!player.StepFrame(+1) || !WaitForShownPicture(graph, SeekTimeoutMs)) {
            PrintError(QStringLiteral("cannot grab frame %1: the frame after frame %2 did not "
                                      "come within %3 s")
                           .arg(number)
                           .arg(shown)
                           .arg(SeekTimeoutMs / 1000));
            return false;
        }
        // A step that leaves the shown position unchanged means there is no later frame. `shown`
        // is then the number of the last frame reached.
        if (graph.ShownPosition() == from) {
            PrintError(QStringLiteral("frame %1 lies beyond the last frame (frame %2)")
                           .arg(number)
                           .arg(shown));
            return false;
        }
    }
    return true;
}

// Exactly one of --at and --frame must be given: comparing their isEmpty() values throws both when
// both are given and when neither is. The -o option is required too.
int Grab(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString at = TakeOption(args, QStringLiteral("--at"));
    const QString frameNumber = TakeOption(args, QStringLiteral("--frame"));
    const QString out = TakePathOption(args, QStringLiteral("-o"));
    ExpectPositional(args, 1);
    if (at.isEmpty() == frameNumber.isEmpty() || out.isNull())
        throw UsageError{};
    // Both --at and --frame accept 0 up to INT_MAX.
    const int limit = std::numeric_limits<int>::max();
    const int ms = at.isEmpty() ? 0 : ToInt(at, 0, limit);
    const int number = frameNumber.isEmpty() ? 0 : ToInt(frameNumber, 0, limit);
    // `what` is used only in the message printed when GrabFrame fails.
    const QString what = at.isEmpty() ? QStringLiteral("frame %1").arg(number)
                                      : QStringLiteral("a picture at %1 ms").arg(ms);
    PlaybackEngine player(nullptr);
    player.Attach(VideoAreaSize);
    if (!OpenOrSay(player, args[0]))
        return 1;
    // An empty --at means --frame was the option given.
    if (!(at.isEmpty() ? ShowFrameNumber(player, number) : ShowPictureAt(player, ms)))
        return 1;
    QImage frame;
    if (!player.GrabFrame(frame)) {
        PrintError(QStringLiteral("cannot grab %1: none could be decoded").arg(what));
        return 1;
    }
    // The format is passed as JPEG whatever ending `out` has.
    if (const Result<void> written = WriteImageFile(out, frame, "JPEG"); !written) {
        PrintError(written.Reason());
        return 1;
    }
    return 0;
}

// Plays a file to its end, printing the position every PositionPrintMs. Returns 1 when the file
// cannot be opened, does not start, or never decoded a picture.
int Play(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString rate = TakeOption(args, QStringLiteral("--rate"));
    const QString volume = TakeOption(args, QStringLiteral("--volume"));
    const QString reference = TakePathOption(args, QStringLiteral("--reference"));
    ExpectPositional(args, 1);
    bool rateOk = true;
    // The rate defaults to 1. Text that does not parse, 0 and negative values throw, and so does
    // NaN, because !(NaN > 0) is true.
    const float rateValue = rate.isEmpty() ? 1.0f : rate.toFloat(&rateOk);
    if (!rateOk || !(rateValue > 0))
        throw UsageError{};
    // The volume is a slider position from 0 to 99, turned into the engine's volume word before
    // Attach.
    const int slider = volume.isEmpty() ? DefaultVolumeSlider : ToInt(volume, 0, 99);

    // Unlike Probe and Grab, this engine is built without the explicit nullptr argument.
    PlaybackEngine player;
    player.SetVolume(VolumeWordFromSlider(slider));
    player.Attach(VideoAreaSize);
    if (!OpenOrSay(player, args[0], reference))
        return 1;
    // A recording the camera did not finish: what was rebuilt and whether its sound was lost.
    if (const QString& note = player.Info()->repairNote; !note.isEmpty())
        PrintError(note);
    // The rate is set after the file is opened and before Play starts.
    player.Graph()->SetRate(rateValue);
    if (!player.Play()) {
        PrintError(QStringLiteral("cannot play %1: it does not start").arg(args[0]));
        return 1;
    }
    // exec() blocks until the tick lambda calls quit(). The lambda captures the loop and the
    // player by reference, and both live on this stack frame past the loop.
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        PrintLine(QString::number(player.PositionMs()));
        // Also where the file does not tell its length.
        if (player.Graph()->Ended())
            loop.quit();
    });
    tick.start(PositionPrintMs);
    loop.exec();
    // A file whose pictures all fail to decode runs its clock to the end all the same.
    QImage shown;
    // A grab after the end checks that at least one picture was decoded.
    if (!player.GrabFrame(shown)) {
        PrintError(QStringLiteral("cannot play %1: no picture could be decoded").arg(args[0]));
        return 1;
    }
    return 0;
}

// Takes two positionals, FOLDER and RECORDING_NAME, and prints the suggested snapshot name.
int PrintSnapshotName(const QStringList& args) {
    ExpectPositional(args, 2);
    PrintLine(SuggestSnapshotName(PathArgument(args[0]), args[1]));
    return 0;
}

} // namespace

// Each entry holds the command name, its usage text and its handler. The count comes from
// std::size, so it stays in step with the array.
const CliCommand PlaybackCliCommands[] = {
    {"probe", "probe FILE", Probe},
    {"grab", "grab FILE (--at MS | --frame N) -o OUT.jpg", Grab},
    {"play", "play FILE [--rate R] [--volume P] [--reference GOOD.MP4]", Play},
    {"snapshot-name", "snapshot-name FOLDER RECORDING_NAME", PrintSnapshotName},
};
const int PlaybackCliCommandCount = std::size(PlaybackCliCommands);
