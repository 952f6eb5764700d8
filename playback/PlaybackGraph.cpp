/*
 * Holds one recording's playback on the window's thread. Build opens the file through a
 * MediaOpener, FinishBuild wraps it in a PlaybackPipeline, and the transport calls steer that
 * pipeline. Pictures come back through PostPresent, which the pipeline calls, and Present. Present
 * takes the due picture, keeps it as m_shown and rearms a single-shot timer for the next one.
 * Size, brightness and turn form a target with a version number. When the target changes, the
 * pipeline gets the new one and the shown picture is remade if it was made for an older version.
 */
#include "playback/PlaybackGraph.h"

#include "playback/PlaybackPipeline.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The bounds PlayedRate holds a rate to.
constexpr float MinRate = 0.5f;
constexpr float MaxRate = 2.0f;
constexpr int MaxBrightness = 150;
// How long GrabFrame waits for a seek's picture.
constexpr std::chrono::milliseconds GrabWait(200);

} // namespace

PlaybackGraph::PlaybackGraph(QSize clientSize, AudioOutputFactory audio)
    : m_clientSize(clientSize), m_audio(std::move(audio)) {
    // One shot at a time: Present rearms it with the wait until the next picture is due.
    m_presentTimer.setSingleShot(true);
    m_presentTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_presentTimer, &QTimer::timeout, this, &PlaybackGraph::Present);
}

PlaybackGraph::~PlaybackGraph() {
    // Threads first: nothing may post to this object once it starts going.
    m_opener.reset();
    m_pipeline.reset();
}

PlaybackResult PlaybackGraph::Build(const QString& path, const QString& mp4Reference) {
    // The opener's callback only posts, so FinishBuild runs on this object's thread. When Wait
    // below succeeds, FinishBuild runs at once and clears m_opener. The posted call then finds it
    // null, so built() is emitted only for Pending builds.
    m_opener = std::make_unique<MediaOpener>(path, mp4Reference, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_opener)
                    emit built(Succeeded(FinishBuild()));
            },
            Qt::QueuedConnection);
    });
    if (!m_opener->Wait(BuildWait))
        return PlaybackResult::Pending;
    return FinishBuild();
}

PlaybackResult PlaybackGraph::FinishBuild() {
    Result<std::unique_ptr<MediaFile>> opened = m_opener->Take();
    // Clearing the opener ends Building(), whether or not the open worked.
    m_opener.reset();
    if (!opened) {
        m_error = opened.Reason();
        return PlaybackResult::Failed;
    }
    std::unique_ptr<MediaFile> file = std::move(*opened);
    // A sound device is made only for a file with sound and only when a factory was given.
    std::unique_ptr<AudioOutput> output = file->AudioStream() && m_audio ? m_audio() : nullptr;
    const QSize videoSize(file->Info().video.width, file->Info().video.height);
    m_pipeline = std::make_unique<PlaybackPipeline>(std::move(file), std::move(output),
                                                    [this] { PostPresent(); });
    // With an empty client size, pictures are made at the video's own size.
    m_pictureSize = m_clientSize.isEmpty() ? videoSize : m_clientSize;
    // Applies the kept volume to the new pipeline.
    SetVolume(m_volume);
    if (!m_pipeline->Start(Target())) {
        m_pipeline.reset();
        m_error = QStringLiteral("the H.264 decoder cannot be opened");
        return PlaybackResult::Failed;
    }
    // Zero makes Duration ask the file again; the call below fills the cache.
    m_durationCache = 0;
    m_state = GraphState::Stopped;
    // Shows the first picture if the pipeline already has one due.
    Present();
    qint64 duration;
    Duration(duration);
    return PlaybackResult::Done;
}

float PlaybackGraph::PlayedRate(float rate) {
    return std::isnan(rate) ? 1.0f : std::clamp(rate, MinRate, MaxRate);
}

PlaybackResult PlaybackGraph::Run() {
    // Empty and Running are refused.
    if (m_state != GraphState::Paused && m_state != GraphState::Stopped)
        return PlaybackResult::WrongState;
    qint64 position, duration;
    // A finished recording starts again.
    if (Succeeded(CurrentPosition(position)) && Succeeded(Duration(duration)) &&
        position == duration)
        SetCurrentPosition(0);
    // The stored rate becomes a played one here: 3.0 runs at 2.0 and NaN at 1.0.
    m_rate = PlayedRate(m_rate);
    m_pipeline->SetRate(m_rate);
    m_pipeline->SetPlaying(true);
    m_state = GraphState::Running;
    Present();
    return PlaybackResult::Done;
}

PlaybackResult PlaybackGraph::Pause() {
    // Any state with a pipeline, Stopped included, becomes Paused.
    if (!m_pipeline)
        return PlaybackResult::WrongState;
    m_pipeline->SetPlaying(false);
    m_state = GraphState::Paused;
    Present();
    return PlaybackResult::Done;
}

PlaybackResult PlaybackGraph::Stop() {
    // Works only from Running or Paused; the rewind is left to the caller.
    if (!HasMedia())
        return PlaybackResult::WrongState;
    m_pipeline->SetPlaying(false);
    m_state = GraphState::Stopped;
    return PlaybackResult::Done;
}

bool PlaybackGraph::Ended() const {
    return m_pipeline && m_pipeline->Finished();
}

PlaybackResult PlaybackGraph::CurrentPosition(qint64& position) {
    if (!m_pipeline)
        return PlaybackResult::NoMedia;
    position = m_pipeline->Position();
    return PlaybackResult::Done;
}

PlaybackResult PlaybackGraph::Duration(qint64& duration) {
    if (!m_pipeline)
        return PlaybackResult::NoMedia;
    // Zero stands for not known yet, so a file that reports 0 is asked again on every call.
    if (m_durationCache == 0)
        m_durationCache = m_pipeline->File().Duration();
    duration = m_durationCache;
    return PlaybackResult::Done;
}

PlaybackResult PlaybackGraph::SetCurrentPosition(qint64 position) {
    if (!m_pipeline)
        return PlaybackResult::NoMedia;
    m_pipeline->Seek(position);
    // The timer's wait was set for a picture of the old position.
    m_presentTimer.stop();
    return PlaybackResult::Done;
}

PlaybackResult PlaybackGraph::StepFrame(int direction) {
    if (!m_pipeline)
        return PlaybackResult::NoMedia;
    // Refused while running, while the last seek's picture is still coming, or before any picture
    // is shown.
    if (m_state != GraphState::Paused || FramePending() || !m_shown.source)
        return PlaybackResult::WrongState;
    if (direction != 1 && direction != -1)
        return PlaybackResult::Failed;
    // From the picture itself, not the clock: the position may lie anywhere in its span. The
    // next frame is aimed at halfway into its span, as frame times rounded to 100 ns may start
    // it a unit after this one's end; past the end the seek shows the last frame again. One
    // unit before this frame's start lies in the frame before, however long that one is.
    const qint64 target =
        direction > 0 ? m_shown.position + m_shown.duration * 3 / 2 : m_shown.position - 1;
    // A step back from a frame at 0 changes nothing, yet counts as done.
    if (target < 0)
        return PlaybackResult::Done;
    m_pipeline->SeekToFrameAt(target);
    m_presentTimer.stop();
    return PlaybackResult::Done;
}

void PlaybackGraph::SetVolume(quint32 volume) {
    m_volume = volume;
    if (m_pipeline)
        m_pipeline->SetGains(float(volume & 0xFFFF) / 0xFFFF, float(volume >> 16) / 0xFFFF);
}

void PlaybackGraph::Repaint(QSize clientSize) {
    m_clientSize = clientSize;
    // An empty size keeps the last picture size, and an unchanged one remakes nothing; the window
    // is told to redraw either way.
    if (!clientSize.isEmpty() && clientSize != m_pictureSize) {
        m_pictureSize = clientSize;
        ApplyTarget();
    }
    emit pictureChanged();
}

void PlaybackGraph::RepaintInto(QPainter& painter, const QRect& target) const {
    if (m_shown.picture.isNull())
        painter.fillRect(target, Qt::black);
    else
        painter.drawImage(target, m_shown.picture);
}

PlaybackResult PlaybackGraph::SetBrightness(int brightness) {
    PictureLook look = m_look;
    // Held to the range, so 200 becomes 150.
    look.brightness = std::clamp(brightness, -MaxBrightness, MaxBrightness);
    return SetLook(look);
}

PlaybackResult PlaybackGraph::SetTurned(bool turned) {
    PictureLook look = m_look;
    look.turned = turned;
    return SetLook(look);
}

PlaybackResult PlaybackGraph::SetLook(const PictureLook& look) {
    if (!m_pipeline)
        return PlaybackResult::NoMedia;
    // An unchanged look bumps no version and remakes nothing.
    if (look != m_look) {
        m_look = look;
        ApplyTarget();
    }
    return PlaybackResult::Done;
}

bool PlaybackGraph::GrabFrame(QImage& frame) {
    // The picture on screen belongs to another time until that of the last seek is shown: a
    // moment's wait for it, never the old one instead.
    if (FramePending()) {
        m_pipeline->WaitForSeekPicture(GrabWait);
        Present();
    }
    // False without a picture, when the wait ran out, or when the shown picture belongs to an
    // earlier serial than the pipeline's.
    if (!m_shown.source || FramePending() || m_shown.serial != m_pipeline->Serial())
        return false;
    const AVFrame* source = m_shown.source.get();
    // Made at the source frame's own size, not the client size, with the current look.
    QImage grabbed = m_converter.Convert(source, QSize(source->width, source->height), m_look);
    if (grabbed.isNull())
        return false;
    frame = grabbed;
    return true;
}

qint64 PlaybackGraph::ShownPosition() const {
    return m_shown.position;
}

bool PlaybackGraph::FramePending() const {
    return m_pipeline && m_pipeline->SeekPending();
}

const MediaInfo* PlaybackGraph::Info() const {
    return m_pipeline ? &m_pipeline->File().Info() : nullptr;
}

PictureTarget PlaybackGraph::Target() const {
    return {m_pictureSize, m_look, m_lookVersion};
}

void PlaybackGraph::ApplyTarget() {
    // The new version marks every picture made for the old target as stale, both those the
    // pipeline still delivers and the one shown.
    ++m_lookVersion;
    if (m_pipeline)
        m_pipeline->SetTarget(Target());
    RefreshShownPicture();
}

void PlaybackGraph::RefreshShownPicture() {
    // Nothing to do before the first picture, or when the shown one already matches the current
    // version.
    if (!m_shown.source || m_shown.lookVersion == m_lookVersion)
        return;
    m_shown.picture = m_converter.Convert(m_shown.source.get(), m_pictureSize, m_look);
    m_shown.lookVersion = m_lookVersion;
    emit pictureChanged();
}

void PlaybackGraph::PostPresent() {
    // The flag turns any number of calls made before Present runs into a single queued Present.
    if (!m_presentPosted.exchange(true))
        QMetaObject::invokeMethod(this, &PlaybackGraph::Present, Qt::QueuedConnection);
}

void PlaybackGraph::Present() {
    // Cleared first, so a picture announced while Present runs posts a fresh call instead of being
    // missed.
    m_presentPosted = false;
    if (!m_pipeline)
        return;
    // Read before the picture is taken, so seekSettled fires only on the call in which a pending
    // seek ends.
    const bool seekPending = m_pipeline->SeekPending();
    int waitMs = -1;
    std::optional<VideoFrame> due = m_pipeline->TakeDuePicture(waitMs);
    if (due) {
        m_shown = std::move(*due);
        // A picture the pipeline made for an older target is remade for the current one.
        RefreshShownPicture();
        emit pictureChanged();
    }
    // A negative wait arms no timer.
    if (waitMs >= 0)
        m_presentTimer.start(waitMs);
    if (seekPending && !m_pipeline->SeekPending())
        emit seekSettled();
}
