/*
 * Keeps the window's single PlaybackGraph and passes calls on to it. It replaces the graph with a
 * fresh one on each open or filter check and drops it after a failed open or Close. BeginOpen
 * answers at once, or later through opened(); Open wraps it for callers without a window by
 * running a local event loop. Volume and client size are kept here so that each new graph starts
 * with them. Without a graph, reads give zero or Empty and the picture is drawn black.
 */
#include "playback/PlaybackEngine.h"

#include "common/LogCategories.h"
#include "playback/FilterCheck.h"
#include "playback/MediaTime.h"
#include "playback/PictureWait.h"

#include <QEventLoop>
#include <QPainter>
#include <cmath>

namespace {

// Callers without a window take the first picture as part of the open.
constexpr int FirstPictureTimeoutMs = 10000;

} // namespace

PlaybackEngine::PlaybackEngine(AudioOutputFactory audio) : m_audio(std::move(audio)) {}

PlaybackEngine::~PlaybackEngine() = default;

void PlaybackEngine::Attach(QSize clientSize) {
    m_attached = true;
    // Only the first Attach makes a graph; later ones keep the size for the next graph.
    m_clientSize = clientSize;
    if (!m_graph)
        ReplaceGraph();
}

void PlaybackEngine::ReplaceGraph() {
    // Stops while the old graph still exists and destroys it before the new one is made, so two
    // graphs never live at once; the new one gets the kept volume.
    Stop();
    m_graph.reset();
    m_graph = std::make_unique<PlaybackGraph>(m_clientSize, m_audio);
    m_graph->SetVolume(m_volume);
    connect(m_graph.get(), &PlaybackGraph::pictureChanged, this, &PlaybackEngine::pictureChanged);
}

FilterCheck PlaybackEngine::CheckFilters(const PlaybackPieces& pieces) {
    ReplaceGraph();
    return CheckPlaybackPieces(pieces);
}

Result<void> PlaybackEngine::BeginOpen(const QString& path, const QString& mp4Reference) {
    if (!m_attached || path.isEmpty())
        return Failure{QStringLiteral("no file")};
    ReplaceGraph();
    // Each open takes a new count, so a built() answer posted for an earlier, replaced graph sees
    // a different count in the lambda and is dropped.
    const int openCount = ++m_openCount;
    const PlaybackResult built = m_graph->Build(path, mp4Reference);
    if (!Succeeded(built))
        return Failed(path);
    if (built == PlaybackResult::Pending) {
        // Queued: the graph may not go while it is still telling.
        connect(
            m_graph.get(), &PlaybackGraph::built, this,
            [this, openCount, path](bool ok) {
                if (openCount != m_openCount)
                    return;
                if (!ok)
                    m_lateFailure = Failed(path);
                emit opened(ok);
            },
            Qt::QueuedConnection);
    }
    return {};
}

Result<void> PlaybackEngine::Open(const QString& path, const QString& mp4Reference) {
    if (Result<void> begun = BeginOpen(path, mp4Reference); !begun)
        return begun;
    if (Opening()) {
        // The nested loop keeps events flowing, including the queued built() answer that emits
        // opened(); a null graph afterwards means that answer was a failure.
        QEventLoop loop;
        connect(this, &PlaybackEngine::opened, &loop, &QEventLoop::quit);
        loop.exec();
        if (!m_graph)
            return m_lateFailure;
    }
    WaitForShownPicture(*m_graph, FirstPictureTimeoutMs);
    return {};
}

Failure PlaybackEngine::Failed(const QString& path) {
    // The error is read before the graph that holds it is destroyed; pictureChanged lets the
    // window draw black.
    const Failure failure{m_graph->Error()};
    qCInfo(lcPlayback, "cannot play %s: %s", qUtf8Printable(path), qUtf8Printable(failure.reason));
    m_graph.reset();
    emit pictureChanged();
    return failure;
}

bool PlaybackEngine::Play() {
    return m_graph && Succeeded(m_graph->Run());
}

bool PlaybackEngine::Pause() {
    return m_graph && Succeeded(m_graph->Pause());
}

void PlaybackEngine::Stop() {
    // Does nothing when already stopped or empty; the graph only stops, so the rewind to 0 is done
    // here.
    if (!HasMedia())
        return;
    m_graph->Stop();
    m_graph->SetCurrentPosition(0);
}

bool PlaybackEngine::SetRate(float rate) {
    if (!m_graph)
        return false;
    // The graph only stores a rate and applies it in Run. A running graph is therefore paused and
    // run again so the rate takes effect; a paused one gets it at the next Play.
    const bool wasRunning = m_graph->State() == GraphState::Running;
    m_graph->Pause();
    m_graph->SetRate(rate);
    if (wasRunning)
        m_graph->Run();
    return true;
}

bool PlaybackEngine::SeekMs(int ms) {
    // No recording counts as success. The milliseconds are widened to 64 bits before scaling, so
    // long positions do not overflow int.
    if (!m_graph || m_graph->State() == GraphState::Empty)
        return true;
    return Succeeded(m_graph->SetCurrentPosition(qint64(ms) * MediaTime::UnitsPerMs));
}

bool PlaybackEngine::StepBack(double seconds) {
    qint64 position;
    if (!HasMedia() || !Succeeded(m_graph->CurrentPosition(position)))
        return false;
    // Rounded to the nearest unit and held at 0, so stepping back 2.5 s from 1 s lands at the
    // start.
    const qint64 target = position - qint64(std::llround(seconds * MediaTime::UnitsPerSecond));
    return Succeeded(m_graph->SetCurrentPosition(std::max<qint64>(target, 0)));
}

bool PlaybackEngine::StepForward(double seconds) {
    qint64 position, duration;
    if (!HasMedia() || !Succeeded(m_graph->CurrentPosition(position)) ||
        !Succeeded(m_graph->Duration(duration)))
        return false;
    const qint64 target = position + qint64(std::llround(seconds * MediaTime::UnitsPerSecond));
    // Held at the duration, so a step past the end lands on the end.
    return Succeeded(m_graph->SetCurrentPosition(std::min(target, duration)));
}

bool PlaybackEngine::StepFrame(int direction) {
    return m_graph && Succeeded(m_graph->StepFrame(direction));
}

qint64 PlaybackEngine::PositionMs() {
    qint64 position = 0;
    if (!m_graph || !Succeeded(m_graph->CurrentPosition(position)))
        return 0;
    // Truncates toward zero; 0 when the position cannot be read.
    return position / MediaTime::UnitsPerMs;
}

qint64 PlaybackEngine::DurationMs() {
    qint64 duration = 0;
    if (!m_graph || !Succeeded(m_graph->Duration(duration)))
        return 0;
    return duration / MediaTime::UnitsPerMs;
}

bool PlaybackEngine::GrabFrame(QImage& frame) {
    return m_graph && m_graph->GrabFrame(frame);
}

void PlaybackEngine::Close() {
    m_graph.reset();
    emit pictureChanged();
}

GraphState PlaybackEngine::State() const {
    return m_graph ? m_graph->State() : GraphState::Empty;
}

void PlaybackEngine::SetBrightness(int brightness) {
    if (!m_graph)
        return;
    m_graph->SetBrightness(brightness);
}

void PlaybackEngine::SetTurned(bool turned) {
    if (m_graph)
        m_graph->SetTurned(turned);
}

void PlaybackEngine::SetVolume(quint32 volume) {
    // Kept so that ReplaceGraph gives the next graph the same volume.
    m_volume = volume;
    if (m_graph)
        m_graph->SetVolume(volume);
}

void PlaybackEngine::Repaint(QSize clientSize) {
    m_clientSize = clientSize;
    // Without a graph the window is still told to redraw, which RepaintInto does in black.
    if (m_graph)
        m_graph->Repaint(clientSize);
    else
        emit pictureChanged();
}

void PlaybackEngine::RepaintInto(QPainter& painter, const QRect& target) const {
    if (m_graph)
        m_graph->RepaintInto(painter, target);
    else
        painter.fillRect(target, Qt::black);
}
