/*
 * Carries the playback window's commands to the PlaybackEngine and keeps the controls in step with
 * it. The window's own sliders, buttons and labels are updated together with a twin set on a
 * control bar once SetControlBar is called, both through ForEachView. m_currentIndex names the
 * list row that plays, or -1. Next, Previous, PlayRow and failed opens move it, and Next stops
 * playback past the last row. A timer, started whenever play starts, polls the engine's position
 * into the sliders and times. A slow open finishes later through the engine's opened signal.
 */
#include "playback/ui/PlaybackCommands.h"

#include "container/RecordingStartTime.h"
#include "library/RecordingList.h"
#include "playback/PlaybackEngine.h"
#include "playback/PlaybackRules.h"
#include "playback/VolumeWord.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/BitmapIds.h"
#include "skin/MessageBox.h"
#include "skin/SkinButton.h"
#include "skin/SkinLabel.h"
#include "skin/SkinSlider.h"

#include <algorithm>

using namespace PlaybackRules;

namespace {

// Relies on SliderCode's order: every code from PageLeft up to Dragging counts as a scroll.
bool IsScrollCode(int code) {
    return code >= SliderCode::PageLeft && code <= SliderCode::Dragging;
}

} // namespace

PlaybackCommands::PlaybackCommands(PlaybackEngine& player, PlaybackControls controls,
                                   RecordingList& list, QWidget* window,
                                   std::function<bool()> decoderCheck,
                                   std::function<bool()> fileNameShown,
                                   std::function<bool()> listGone)
    : QObject(window), m_player(player), m_controls(controls), m_list(list), m_window(window),
      m_decoderCheck(std::move(decoderCheck)), m_fileNameShown(std::move(fileNameShown)),
      m_listGone(std::move(listGone)) {
    // No length until a recording opens; ShowLength sets the range then.
    m_controls.view.position->setRange(0, 0);
    m_controls.speed->setRange(SpeedMinimum, SpeedMaximum);
    m_controls.speed->setValue(SpeedNormal);
    // A volume of 0 shows as muted in OnVolumeScroll.
    m_controls.view.volume->setRange(0, 99);
    m_controls.view.volume->setValue(DefaultVolumeSlider);
    m_controls.brightness->setRange(-150, 150);
    m_controls.brightness->setValue(0);
    m_controls.view.mute->SetCheck(0);
    m_player.SetVolume(VolumeWordFromSlider(m_controls.view.volume->value()));
    m_positionTimer.setInterval(PositionTickMs);
    connect(&m_positionTimer, &QTimer::timeout, this, &PlaybackCommands::PositionTick);
    connect(&m_player, &PlaybackEngine::opened, this, &PlaybackCommands::OnOpened);
    connect(m_controls.speed, &QAbstractSlider::valueChanged, this, &PlaybackCommands::ShowRate);
    // Shown once here, as valueChanged fires only on later changes.
    ShowRate();
}

void PlaybackCommands::SetControlBar(PlaybackView twins) {
    // The bar's sliders take the window's ranges first, so that values copied across mean the same
    // place.
    m_bar = twins;
    // One scale on the twin sliders, so that they always stand at the same place.
    m_bar->volume->setRange(m_controls.view.volume->minimum(), m_controls.view.volume->maximum());
    m_bar->position->setRange(m_controls.view.position->minimum(),
                              m_controls.view.position->maximum());
    // Copies volume, mute and rate; the position follows at the next tick.
    SyncControlBar();
}

void PlaybackCommands::SyncControlBar() {
    if (!m_bar)
        return;
    m_bar->volume->setValue(m_controls.view.volume->value());
    SetMuted(m_controls.view.mute->GetCheck());
    ShowRate();
}

void PlaybackCommands::ForEachView(const std::function<void(const PlaybackView&)>& show) const {
    show(m_controls.view);
    if (m_bar)
        show(*m_bar);
}

// True only when the recording is open and shown now. False both on failure and while a slow open
// runs, so callers go on to play only on true, and OnOpened plays the slow case.
bool PlaybackCommands::OpenRecording(const QString& path) {
    if (!m_decoderCheck()) {
        // Nothing plays, and the next try asks again.
        StopPlayback();
        return false;
    }
    // A failure is told once and moves to the next row.
    if (!m_player.BeginOpen(path)) {
        ReportFailedOpen();
        return false;
    }
    if (m_player.Opening()) {
        // A slow card: the rest follows in OnOpened, as if the open had returned now.
        m_openingPath = path;
        return false;
    }
    ShowOpened(path);
    return true;
}

// The path saved by OpenRecording is the one shown once the open completes.
void PlaybackCommands::OnOpened(bool ok) {
    if (!ok)
        return ReportFailedOpen();
    ShowOpened(m_openingPath);
    // Every open from the window goes on to play.
    StartPlaying();
}

// Next opens the following row, which may fail and come back here: each failing row adds a level
// until one opens or the list's end stops playback.
void PlaybackCommands::ReportFailedOpen() {
    // A pulled card fails every row left: it is told once, by whoever let go of it.
    if (m_listGone())
        return;
    MessageBox::Tell(m_window, LoadLangString(StringId::CantPlayFile));
    Next();
}

void PlaybackCommands::ShowOpened(const QString& path) {
    m_openPath = path;
    ShowLength(m_player.DurationMs());
    m_controls.view.fileName->hide();
    // The name after the last '/', e.g. "/card/0001.MP4" shows "0001.MP4"; with no '/' lastIndexOf
    // gives -1 and the whole path is shown.
    ShowFileName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    // The rate stays as the user set it, for the whole list.
    m_controls.brightness->setValue(0);
    // The label hidden above stays hidden unless the callback allows it.
    if (m_fileNameShown())
        m_controls.view.fileName->show();
    emit recordingOpened(path);
}

void PlaybackCommands::PlayPause() {
    if (m_player.Opening())
        return; // it plays once it is open
    // Running pauses and Paused resumes at the speed slider's rate; any other state plays the
    // first selected row.
    const GraphState state = m_player.State();
    if (state == GraphState::Running) {
        m_player.Pause();
        ShowPlayLook(false);
    } else if (state == GraphState::Paused) {
        ShowPlayLook(true);
        m_player.SetRate(RateForSpeedPosition(m_controls.speed->value()));
        m_player.Play();
        m_positionTimer.start();
    } else {
        const int row = m_list.FirstSelectedRow();
        if (m_list.ItemCount() == 0 || row < 0)
            return;
        // A row that is already current is not opened again, only played.
        if (row != m_currentIndex) {
            m_currentIndex = row;
            const QString path = PathOfRow(row);
            // A failed or still-opening open stops here: the slow case plays from OnOpened.
            if (path.isEmpty() || !OpenRecording(path))
                return;
        }
        // StartPlaying repaints the rows itself.
        return StartPlaying();
    }
    m_list.RepaintRows();
}

void PlaybackCommands::StartPlaying() {
    m_player.SetRate(RateForSpeedPosition(m_controls.speed->value()));
    m_player.Play();
    m_positionTimer.start();
    ShowPlayLook(true);
    ShowLength(m_player.DurationMs());
    m_list.RepaintRows();
}

void PlaybackCommands::Rewind() {
    Step(-StepSeconds);
}

void PlaybackCommands::Forward() {
    Step(StepSeconds);
}

void PlaybackCommands::Step(double seconds) {
    if (!m_player.HasMedia())
        return;
    if (seconds < 0)
        m_player.StepBack(-seconds);
    else
        m_player.StepForward(seconds);
    // The new position shows at once rather than at the next tick.
    PositionTick();
}

void PlaybackCommands::GoToStart() {
    // Position 0 while paused counts as the end of the recording: the first frame is shown from
    // just after its start.
    SeekTo(m_player.State() == GraphState::Paused ? 1 : 0);
}

void PlaybackCommands::GoToEnd() {
    // The last frame, which a paused recording then shows; a running one ends and moves on.
    SeekTo(m_player.DurationMs() - 1);
}

void PlaybackCommands::ToggleMute() {
    m_controls.view.mute->SetCheck(!m_controls.view.mute->GetCheck());
    OnMute();
}

void PlaybackCommands::StepVolume(int steps) {
    const SkinSlider* volume = m_controls.view.volume;
    // Clamped to the slider's range, 0 to 99 as the constructor sets it, and applied to both views
    // and the engine.
    OnVolumeScroll(
        std::clamp(volume->value() + steps * VolumeStep, volume->minimum(), volume->maximum()));
}

void PlaybackCommands::StepFrame(int direction) {
    // Frame steps work only while paused, and only when the engine made one.
    if (m_player.State() != GraphState::Paused || !m_player.StepFrame(direction))
        return;
    // Not the tick's way: a paused position of 0 counts there as the end of the recording,
    // and the first frame is where a step back ends.
    const qint64 position = m_player.PositionMs();
    ShowPosition(position, HeldThumb::Stays);
    ShowTimes(position, m_player.DurationMs());
    emit positionShown(position);
}

void PlaybackCommands::StepSpeed(int steps) {
    SkinSlider* speed = m_controls.speed;
    // The slider's valueChanged shows the new rate. The engine gets it now only while running; a
    // resumed play applies it in PlayPause.
    speed->setValue(std::clamp(speed->value() + steps, speed->minimum(), speed->maximum()));
    if (m_player.State() == GraphState::Running)
        m_player.SetRate(RateForSpeedPosition(speed->value()));
}

void PlaybackCommands::Next() {
    // From -1, when nothing plays, this opens row 0.
    const int row = m_currentIndex + 1;
    if (row >= m_list.ItemCount()) {
        StopPlayback();
        return;
    }
    m_currentIndex = row;
    OpenRow(row);
}

void PlaybackCommands::Previous() {
    const int row = m_currentIndex - 1;
    // Nothing before row 0; a list that has shrunk below the current row also leaves things as
    // they are.
    if (m_currentIndex <= 0 || row >= m_list.ItemCount())
        return;
    m_currentIndex = row;
    OpenRow(row);
}

QString PlaybackCommands::PathOfRow(int row) const {
    const RecordingEntry* entry = m_list.Row(row);
    return entry ? entry->path : QString();
}

const RecordingEntry* PlaybackCommands::PlayingRecording() const {
    // Without media no row counts as playing, whatever m_currentIndex holds.
    return m_player.HasMedia() ? m_list.Row(m_currentIndex) : nullptr;
}

std::optional<QDateTime> PlaybackCommands::PlayingCameraTime() const {
    const RecordingEntry* playing = PlayingRecording();
    // The start time read from the recording's name plus the played milliseconds; nullopt when
    // nothing plays or the name yields no valid time.
    const QDateTime start = playing ? RecordingStartTime(playing->name) : QDateTime();
    if (!start.isValid())
        return std::nullopt;
    return start.addMSecs(m_player.PositionMs());
}

void PlaybackCommands::OpenRow(int row) {
    const QString path = PathOfRow(row);
    if (path.isEmpty())
        return;
    m_list.ShowRow(row);
    // Only an open completed at once goes on to PlayPause; a slow one plays from OnOpened.
    if (OpenRecording(path))
        PlayPause();
}

void PlaybackCommands::PlayRow(int row) {
    const QString path = PathOfRow(row);
    if (path.isEmpty())
        return;
    m_currentIndex = row;
    // A failed open has moved on to the next row already; the index then names the row that
    // plays, or -1 when none does.
    if (!OpenRecording(path))
        return;
    m_list.ShowRow(row);
    PlayPause();
}

void PlaybackCommands::OnMute() {
    SetMuted(m_controls.view.mute->GetCheck());
}

void PlaybackCommands::OnBarMute() {
    // Called only with a control bar set: m_bar is dereferenced as it is.
    const bool muted = m_bar->mute->GetCheck();
    // Sound comes back at the bar's volume, which the window's slider then shows too.
    if (!muted)
        m_controls.view.volume->setValue(m_bar->volume->value());
    SetMuted(muted);
}

void PlaybackCommands::SetMuted(bool muted) {
    // Unmuting sets the engine back to the window slider's volume, mapped by VolumeWordFromSlider.
    m_player.SetVolume(muted ? 0 : VolumeWordFromSlider(m_controls.view.volume->value()));
    ShowMuted(muted);
}

void PlaybackCommands::OnVolumeScroll(int position) {
    ForEachView([position](const PlaybackView& view) { view.volume->setValue(position); });
    // Scrolling to 0 shows muted; any other value shows unmuted, and the engine follows the slider
    // either way.
    ShowMuted(position == 0);
    m_player.SetVolume(VolumeWordFromSlider(position));
}

void PlaybackCommands::OnSliderScroll(int controlId, int code, int position) {
    bool onPosition = false, onVolume = false;
    // A slider of either view counts, as both are checked by control id.
    ForEachView([&](const PlaybackView& view) {
        onPosition = onPosition || controlId == view.position->ControlId();
        onVolume = onVolume || controlId == view.volume->ControlId();
    });
    if (onPosition) {
        // The position slider seeks only on page steps and drags. Its other codes do nothing and
        // never reach the checks below.
        if (code == SliderCode::PageLeft || code == SliderCode::PageRight ||
            code == SliderCode::Dragging) {
            m_player.SeekMs(position);
            PositionTick();
        }
    } else if (!IsScrollCode(code)) {
        return;
    } else if (controlId == m_controls.speed->ControlId()) {
        // The speed slider reaches the engine only while running.
        if (m_player.State() == GraphState::Running)
            m_player.SetRate(RateForSpeedPosition(position));
    } else if (onVolume) {
        OnVolumeScroll(position);
    } else if (controlId == m_controls.brightness->ControlId()) {
        // The brightness position, -150 to 150, goes to the engine as it is.
        m_player.SetBrightness(position);
    }
}

void PlaybackCommands::PositionTick() {
    const GraphState state = m_player.State();
    if (state == GraphState::Empty)
        return;
    const qint64 position = m_player.PositionMs();
    const qint64 length = m_player.DurationMs();
    if (state == GraphState::Running) {
        // A negative position counts as the end too.
        if (position < 0 || position >= length)
            return AtEndOfRecording(position, length);
        // While the user drags a thumb it stays where the pointer put it.
        ShowPosition(position, HeldThumb::Stays);
    } else {
        // Any state but Running and Empty is paused here on every tick.
        m_player.Pause();
        // Position 0 while paused counts as the end: rewinding to the start skips on.
        if (position <= 0 || position >= length)
            return AtEndOfRecording(position, length);
        ShowPosition(position, HeldThumb::Stays);
    }
    ShowTimes(position, length);
    emit positionShown(position);
}

void PlaybackCommands::SeekTo(qint64 positionMs) {
    if (!m_player.HasMedia())
        return;
    // Clamped to 0 through the length, e.g. GoToEnd on a 60 000 ms recording seeks to 59 999.
    m_player.SeekMs(int(std::clamp<qint64>(positionMs, 0, m_player.DurationMs())));
    PositionTick();
}

void PlaybackCommands::AtEndOfRecording(qint64 positionMs, qint64 lengthMs) {
    // The thumb moves even under the pointer, then is let go, so a drag does not carry over into
    // the next recording.
    ShowPosition(positionMs, HeldThumb::Moves);
    ShowTimes(positionMs, lengthMs);
    // The next recording starts with the thumb let go.
    ForEachView([](const PlaybackView& view) {
        view.position->setSliderDown(false);
        view.position->releaseMouse();
    });
    Next();
}

void PlaybackCommands::ShowPosition(qint64 positionMs, HeldThumb held) const {
    ForEachView([positionMs, held](const PlaybackView& view) {
        if (held == HeldThumb::Stays && view.position->isSliderDown())
            return;
        view.position->setValue(int(positionMs));
        view.position->RedrawNow();
    });
}

void PlaybackCommands::FollowOpenRecording() {
    // While an open is still running, the path it opens counts as the open recording.
    const QString& open = m_player.Opening() ? m_openingPath : m_openPath;
    m_currentIndex = -1;
    // The first row with that path wins; -1 remains when no row matches or nothing is open.
    for (int row = 0; row < m_list.ItemCount() && m_currentIndex < 0 && !open.isEmpty(); ++row)
        if (m_list.Row(row)->path == open)
            m_currentIndex = row;
    m_list.RepaintRows();
}

void PlaybackCommands::StopPlayback() {
    // Closes the engine and resets every view, the index and the play look, then tells listeners
    // that playback stopped.
    m_player.Stop();
    m_player.Close();
    m_positionTimer.stop();
    ShowPosition(0, HeldThumb::Moves);
    ShowTimes(0, 0);
    ShowFileName(QString());
    m_openPath.clear();
    m_currentIndex = -1;
    ShowPlayLook(false);
    // No row plays any more; the panel's list is a window of its own and repaints apart.
    m_list.RepaintRows();
    emit playbackStopped();
}

// Unlike StopPlayback, leaves the controls and list as they are and emits nothing.
void PlaybackCommands::Shutdown() {
    m_positionTimer.stop();
    m_player.Stop();
    m_player.Close();
}

void PlaybackCommands::ShowPlayLook(bool playing) const {
    ForEachView([playing](const PlaybackView& view) {
        view.playPause->SetImages(playing ? ButtonLook::Pause : ButtonLook::Play);
        view.playPause->SetTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
        view.playPause->update();
    });
}

void PlaybackCommands::ShowMuted(bool muted) const {
    ForEachView([muted](const PlaybackView& view) {
        view.mute->SetCheck(muted);
        // Each view has its own muted and volume images.
        view.mute->SetImages(muted ? view.mutedLook : view.volumeLook);
        view.mute->update();
    });
}

void PlaybackCommands::ShowLength(qint64 lengthMs) const {
    ForEachView([lengthMs](const PlaybackView& view) {
        // The range is in milliseconds, cast to int, so position values set on the slider are
        // milliseconds too.
        view.position->setRange(0, int(lengthMs));
        view.total->setText(TimeText(lengthMs));
    });
}

void PlaybackCommands::ShowTimes(qint64 positionMs, qint64 lengthMs) const {
    ForEachView([positionMs, lengthMs](const PlaybackView& view) {
        // Only a changed text is set, so an unchanged label is not set again on every tick.
        for (auto [text, value] : {std::pair{view.elapsed, positionMs}, {view.total, lengthMs}})
            if (const QString shown = TimeText(value); text->text() != shown)
                text->setText(shown);
    });
}

void PlaybackCommands::ShowFileName(const QString& name) const {
    ForEachView([&name](const PlaybackView& view) { view.fileName->setText(name); });
}

void PlaybackCommands::ShowRate() const {
    // What the engine plays at: it takes the slowest positions no slower than its least rate.
    const QString rate = QString::number(PlaybackGraph::PlayedRate(
                             RateForSpeedPosition(m_controls.speed->value()))) +
                         QChar(0x00D7);
    ForEachView([&rate](const PlaybackView& view) { view.rate->setText(rate); });
}
