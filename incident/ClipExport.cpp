/*
 * Exports a span that crosses one or more recordings as one clip with an overlay CSV and stills.
 * ClipWriter takes the clip's size and frame rate from the first recording that shows pictures. It
 * then decodes each recording's slice in turn. Each picture gets a telemetry overlay, a CSV row
 * and an encoder call. The slice's sound is capped and padded with silence to the slice length, so
 * sound stays aligned with pictures across recordings. m_clipOffsetMs places each slice after the
 * previous ones on the clip's timeline, and stills are taken from encoded pictures as clip time
 * passes the requested times.
 */
#include "incident/ClipExport.h"

#include "incident/ClipEncoder.h"
#include "incident/RecordingFrames.h"
#include "playback/FrameConverter.h"
#include "playback/MediaFile.h"
#include "playback/MediaTime.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// At 48000 samples a second this is 48, so a slice of 2000 ms is owed 96000 frames.
constexpr qint64 SoundFramesPerMs = PcmQueue::SampleRate / 1000;
// Wide enough for a page, small enough that a span of many events keeps them all.
constexpr int StillWidth = 640;

// One pass over the span, writing the clip and its overlay list as it goes.
class ClipWriter {
public:
    ClipWriter(const SpanTelemetry& telemetry, SpeedUnit unit, QFile& csv,
               const QList<qint64>& stillsAtMs, QList<ClipStill>& stills, qint64 lengthMs)
        : m_telemetry(telemetry), m_unit(unit), m_csv(csv), m_stillsAtMs(stillsAtMs),
          m_stills(stills), m_lengthMs(lengthMs) {}

    Result<void> Open(const QString& path, const QString& firstRecording) {
        const Result<std::unique_ptr<MediaFile>> first = MediaFile::Open(firstRecording);
        if (!first)
            return first.GetFailure();
        // x264 wants even sides.
        const VideoInfo& video = (*first)->Info().video;
        // Odd sides lose a pixel, for example 1921 x 1081 becomes 1920 x 1080. Later recordings of
        // other sizes are scaled by the encoder.
        m_size = QSize(video.width & ~1, video.height & ~1);
        return m_encoder.Open(path, m_size, video.frameRate);
    }

    Result<void> Add(int index, const SpanRecording& recording, const ExportProgress& progress,
                     const std::atomic<bool>& cancel) {
        Result<std::unique_ptr<MediaFile>> file = MediaFile::Open(recording.path, &cancel);
        if (!file)
            return file.GetFailure();
        RecordingFrames frames(std::move(*file));
        const qint64 from = recording.fromMs * MediaTime::UnitsPerMs;
        const qint64 to = recording.toMs * MediaTime::UnitsPerMs;
        if (!frames.Start(from))
            return Failure{QStringLiteral("cannot decode the video of %1").arg(recording.path)};
        // The slice's sound budget, which every AddSound call draws down so that no recording adds
        // more sound than its share of the span.
        m_soundLeft = (recording.toMs - recording.fromMs) * SoundFramesPerMs;
        while (std::optional<VideoFrame> picture = frames.NextPicture()) {
            if (cancel)
                return Failure::Cancelled();
            // A picture at or after the slice's end ends this recording.
            if (picture->position >= to)
                break;
            // The picture filmed before the span's start is the one shown at it.
            const qint64 clipUnits =
                m_clipOffsetMs * MediaTime::UnitsPerMs + std::max(picture->position, from) - from;
            const qint64 positionMs = picture->position / MediaTime::UnitsPerMs;
            if (Result<void> done =
                    AddPicture(*picture->source, clipUnits, index, recording, positionMs);
                !done)
                return done;
            // Sound decoded alongside each picture is passed on right away, within the budget, so
            // the two streams advance together.
            if (Result<void> done = AddSound(frames, 0); !done)
                return done;
            if (progress && m_lengthMs > 0)
                progress(double(clipUnits / MediaTime::UnitsPerMs) / double(m_lengthMs));
        }
        // After the last picture, the rest of the slice's owed sound is asked for.
        if (Result<void> done = AddSound(frames, m_soundLeft); !done)
            return done;
        // Silence where the recording's sound ends early or is missing.
        const std::vector<qint16> silence(size_t(m_soundLeft) * PcmQueue::Channels, 0);
        // With nothing left owed, this passes zero frames, which the encoder treats as nothing to
        // do.
        if (Result<void> done = m_encoder.AddSound(silence.data(), int(m_soundLeft)); !done)
            return done;
        // The next recording's pictures and sound start where this slice ends.
        m_clipOffsetMs += recording.toMs - recording.fromMs;
        return {};
    }

    Result<void> Finish() { return m_encoder.Finish(); }

private:
    Result<void> AddPicture(const AVFrame& decoded, qint64 clipUnits, int index,
                            const SpanRecording& recording, qint64 positionMs) {
        // The telemetry is looked up by the recording's index in the span and its own position,
        // not by clip time.
        const FrameOverlay overlay = MakeFrameOverlay(m_telemetry.At(index, positionMs), m_unit);
        const qint64 clipMs = clipUnits / MediaTime::UnitsPerMs;
        // One CSV row for each encoded picture. m_frame counts across all recordings.
        const QByteArray line = OverlayCsvLine(
            m_frame++, clipMs, QFileInfo(recording.path).fileName(), positionMs, overlay);
        if (m_csv.write(line) != line.size())
            return Failure{
                QStringLiteral("cannot write %1: %2").arg(m_csv.fileName(), m_csv.errorString())};
        if (Result<void> done =
                m_encoder.AddPicture(decoded, RenderFrameOverlay(overlay, m_size), clipUnits);
            !done)
            return done;
        // Stills are at most 640 wide and keep the aspect ratio, for example 1920 x 1080 gives 640
        // x 360. A narrower clip keeps its own size.
        const QSize stillSize = m_size.scaled(std::min(StillWidth, m_size.width()), m_size.height(),
                                              Qt::KeepAspectRatio);
        // One picture can fill several requested times that it has reached. Stills come in the
        // order of m_stillsAtMs, so it must be ascending.
        while (m_stills.size() < m_stillsAtMs.size() && clipMs >= m_stillsAtMs[m_stills.size()])
            m_stills.append(
                {m_stillConverter.Convert(&m_encoder.LastPicture(), stillSize, {}).copy(),
                 recording.start.addMSecs(positionMs)});
        return {};
    }

    // Hands on what has been decoded, but never more than the recording's part of the span.
    Result<void> AddSound(RecordingFrames& frames, qint64 wantedFrames) {
        std::vector<qint16> sound;
        frames.TakeSound(sound, wantedFrames);
        // Decoded sound beyond the slice's budget is dropped here.
        const qint64 take =
            std::min<qint64>(m_soundLeft, qint64(sound.size()) / PcmQueue::Channels);
        m_soundLeft -= take;
        return take > 0 ? m_encoder.AddSound(sound.data(), int(take)) : Result<void>();
    }

    const SpanTelemetry& m_telemetry;
    SpeedUnit m_unit;
    QFile& m_csv;
    const QList<qint64>& m_stillsAtMs;
    QList<ClipStill>& m_stills;
    qint64 m_lengthMs;
    ClipEncoder m_encoder;
    FrameConverter m_stillConverter;
    QSize m_size;
    qint64 m_clipOffsetMs = 0;
    qint64 m_soundLeft = 0;
    int m_frame = 0;
};

} // namespace

// These are the middles of the four quarters. For example, 8000 ms gives 1000, 3000, 5000 and
// 7000.
QList<qint64> QuarterStillTimes(qint64 clipLengthMs) {
    QList<qint64> times;
    for (int quarter = 0; quarter < 4; ++quarter)
        times.append((2 * quarter + 1) * clipLengthMs / 8);
    return times;
}

Result<void> WriteClip(const QList<SpanRecording>& recordings, const SpanTelemetry& telemetry,
                       SpeedUnit unit, const ClipFiles& files, const QList<qint64>& stillsAtMs,
                       QList<ClipStill>& stills, const ExportProgress& progress,
                       const std::atomic<bool>& cancel) {
    // Recordings with an empty slice are skipped. The shown indices keep the original positions
    // that telemetry lookups use.
    QList<int> shown;
    for (int i = 0; i < recordings.size(); ++i)
        if (recordings[i].toMs > recordings[i].fromMs)
            shown.append(i);
    if (shown.isEmpty())
        return Failure{QStringLiteral("the span holds no picture")};
    QFile csv(files.overlayCsv);
    if (!csv.open(QIODevice::WriteOnly) || csv.write(OverlayCsvHeader()) < 0)
        return Failure{
            QStringLiteral("cannot write %1: %2").arg(files.overlayCsv, csv.errorString())};
    ClipWriter writer(telemetry, unit, csv, stillsAtMs, stills, ClipLengthMs(recordings));
    // The first recording with pictures fixes the clip's size and frame rate.
    if (Result<void> done = writer.Open(files.clip, recordings[shown.first()].path); !done)
        return done;
    for (int index : shown)
        if (Result<void> done = writer.Add(index, recordings[index], progress, cancel); !done)
            return done;
    if (Result<void> done = writer.Finish(); !done)
        return done;
    // The CSV is flushed only after the clip is complete, so a failure in either is reported
    // before success.
    if (!csv.flush())
        return Failure{
            QStringLiteral("cannot write %1: %2").arg(files.overlayCsv, csv.errorString())};
    return {};
}
