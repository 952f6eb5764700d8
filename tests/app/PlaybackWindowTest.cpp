/*
 * Tests the main window's playback controls: the list, the buttons, the keys and the mouse, and
 * the sliders. Each test drives the window with key clicks on the list, mouse clicks, or hScroll
 * signals emitted as a drag would emit them. It then reads back CurrentIndex, GraphState, the
 * labels and tooltips, and the player's position and rate. PlaybackWindow shares a made card.
 * PulledCard uses a copy of its own because it deletes it. WindowWithoutDecoder swaps the playback
 * pieces before the window is built. The fixture's MessageBoxes member records every box a test
 * body brings up.
 */
#include "app/DecoderAlertDialog.h"
#include "app/MainWindowLayout.h"
#include "app/fullscreen/FullScreenLayout.h"
#include "library/ui/DriveDialog.h"
#include "playback/ui/PlaybackCommands.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/SkinButton.h"
#include "skin/SkinLabel.h"
#include "skin/SkinSlider.h"
#include "tests/app/CardWindowFixture.h"
#include "tests/support/InjectedFaults.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ModalAnswer.h"
#include "tools/democard/FrameCode.h"

#include <QPushButton>
#include <QWheelEvent>

namespace {

// Three recordings of one second each, read by all the tests here.
class PlaybackWindow : public CardWindowFixture {
protected:
    PlaybackWindow()
        : CardWindowFixture({.card = CardWindowSetup::MadeCard, .perDay = 3, .seconds = 1}) {}

    qint64 PositionMs() const { return window->Player().PositionMs(); }
    // Keys are clicked on the list widget, not on the window.
    void Key(Qt::Key key) { QTest::keyClick(List(), key); }
    // As a fixture member it exists for the whole test body, so every box shown is recorded in
    // texts.
    MessageBoxes messages;
};

TEST_F(PlaybackWindow, PlaysTheListToItsEndAndResets) {
    DoubleClickRow(0);
    EXPECT_EQ(window->CurrentIndex(), 0);
    EXPECT_EQ(State(), GraphState::Running);
    EXPECT_EQ(Control(ControlId::PlayPause)->toolTip(), "Pause");
    EXPECT_EQ(Control<SkinLabel>(ControlId::FileName)->text(), List()->ItemText(0, ColumnName));
    EXPECT_EQ(Control<SkinLabel>(ControlId::TotalTime)->text(), "00:00:01");
    // Each one-second recording ends and the next one starts; every step gets up to 5 s. After the
    // last row the index falls to -1.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->CurrentIndex() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->CurrentIndex() == 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->CurrentIndex() == -1; }, 5000));
    // After the list ends, the labels, tooltip and slider are reset and the player holds no graph.
    EXPECT_EQ(Control<SkinLabel>(ControlId::ElapsedTime)->text(), "00:00:00");
    EXPECT_EQ(Control<SkinLabel>(ControlId::TotalTime)->text(), "00:00:00");
    EXPECT_EQ(Control<SkinLabel>(ControlId::FileName)->text(), "");
    EXPECT_EQ(Control(ControlId::PlayPause)->toolTip(), "Play");
    EXPECT_EQ(Control<QAbstractSlider>(ControlId::PositionSlider)->value(), 0);
    EXPECT_EQ(window->Player().Graph(), nullptr);
}

TEST_F(PlaybackWindow, NextAndPreviousAtTheEnds) {
    // Previous with nothing open does nothing; Next with nothing open opens row 0.
    QTest::mouseClick(Control(ControlId::Previous), Qt::LeftButton); // previous with nothing open
    EXPECT_EQ(window->CurrentIndex(), -1);
    QTest::mouseClick(Control(ControlId::Next), Qt::LeftButton); // next from nothing opens row 0
    EXPECT_EQ(window->CurrentIndex(), 0);
    EXPECT_EQ(State(), GraphState::Running);
    QTest::mouseClick(Control(ControlId::Previous), Qt::LeftButton); // previous on row 0
    EXPECT_EQ(window->CurrentIndex(), 0);
    QTest::mouseClick(Control(ControlId::Next), Qt::LeftButton);
    QTest::mouseClick(Control(ControlId::Next), Qt::LeftButton);
    EXPECT_EQ(window->CurrentIndex(), 2);
    QTest::mouseClick(Control(ControlId::Previous), Qt::LeftButton);
    EXPECT_EQ(window->CurrentIndex(), 1);
    QTest::mouseClick(Control(ControlId::Next), Qt::LeftButton);
    // Next on the last row stops instead of wrapping; the index goes to -1 but the selection stays
    // on row 2.
    QTest::mouseClick(Control(ControlId::Next), Qt::LeftButton); // next on the last row stops
    EXPECT_EQ(window->CurrentIndex(), -1);
    EXPECT_EQ(Control(ControlId::PlayPause)->toolTip(), "Play");
    // The last row is still selected: play/pause plays it from its start.
    Key(Qt::Key_Space);
    EXPECT_EQ(window->CurrentIndex(), 2);
    EXPECT_EQ(State(), GraphState::Running);
}

TEST_F(PlaybackWindow, KeysPlayPauseAndStep) {
    List()->SelectRow(1);
    Key(Qt::Key_Space);
    EXPECT_EQ(window->CurrentIndex(), 1);
    EXPECT_EQ(State(), GraphState::Running);
    Key(Qt::Key_Space);
    EXPECT_EQ(State(), GraphState::Paused);
    EXPECT_EQ(Control(ControlId::PlayPause)->toolTip(), "Play");
    // One step forward reaches the end of a one-second recording: the next one plays.
    Key(Qt::Key_Right);
    EXPECT_EQ(window->CurrentIndex(), 2);
    EXPECT_EQ(State(), GraphState::Running);
    // Rewinding to the start while running stays on the recording.
    Key(Qt::Key_Left);
    EXPECT_EQ(window->CurrentIndex(), 2);
    EXPECT_EQ(State(), GraphState::Running);
}

// The habits of desktop players, on a paused recording.
TEST_F(PlaybackWindow, DesktopPlayerKeysAndMouse) {
    DoubleClickRow(0);
    Key(Qt::Key_Space);
    ASSERT_EQ(State(), GraphState::Paused);
    auto* mute = Control<SkinButton>(ControlId::Mute);
    Key(Qt::Key_M);
    EXPECT_TRUE(mute->GetCheck());
    Key(Qt::Key_M);
    EXPECT_FALSE(mute->GetCheck());

    auto* speed = Control<SkinSlider>(ControlId::SpeedSlider);
    // The slider starts at 5 (1x in the rate table), so one ] gives 6; nine [ from 6 would reach
    // -3 but stop at 1.
    Key(Qt::Key_BracketRight);
    EXPECT_EQ(speed->value(), 6);
    for (int i = 0; i < 9; ++i)
        Key(Qt::Key_BracketLeft);
    EXPECT_EQ(speed->value(), 1) << "stops at the slowest";

    // End and Home only seek within the recording while paused; neither opens another row.
    Key(Qt::Key_End);
    EXPECT_GT(PositionMs(), 900);
    Key(Qt::Key_Home);
    EXPECT_LT(PositionMs(), 100);
    EXPECT_EQ(window->CurrentIndex(), 0) << "neither key leaves the recording while paused";
    EXPECT_EQ(State(), GraphState::Paused);

    // The wheel over the video sets the volume; each notch moves the slider a step.
    auto* volume = Control<SkinSlider>(ControlId::VolumeSlider);
    const int before = volume->value();
    const QPoint video = Control(ControlId::VideoWindow)->geometry().center();
    // A delta of -2 * DefaultDeltasPerStep is two notches down (-240), so the volume drops by two
    // VolumeSteps. The event goes to the window at the video's centre.
    QWheelEvent wheel(video, window->mapToGlobal(video), {},
                      {0, -2 * QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &wheel);
    EXPECT_EQ(volume->value(), before - 2 * PlaybackCommands::VolumeStep);

    // `f` and a double-click on the video go full screen and back.
    Key(Qt::Key_F);
    EXPECT_EQ(window->DisplayMode(), MainWindowLayout::FullScreen);
    Key(Qt::Key_F);
    EXPECT_EQ(window->DisplayMode(), MainWindowLayout::Windowed);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, video);
    EXPECT_EQ(window->DisplayMode(), MainWindowLayout::FullScreen);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(window->DisplayMode(), MainWindowLayout::Windowed);

    // F1 shows the key help as a message box, which the fixture's MessageBoxes records.
    Key(Qt::Key_F1);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Keys\nSpace: play or pause")) << "the keys' help";
}

// `.` and `,` step one frame while paused, exactly, and stay on the recording at its first frame.
TEST_F(PlaybackWindow, PeriodAndCommaStepOneFrame) {
    DoubleClickRow(0);
    Key(Qt::Key_Space);
    ASSERT_EQ(State(), GraphState::Paused);
    // Reads the frame number that FrameCode drew into the grabbed image, or -1 when no frame could
    // be grabbed.
    auto shownFrame = [this] {
        QImage frame;
        return window->Player().GrabFrame(frame) ? FrameCode::Read(frame) : -1;
    };
    // Seeking to 500 ms lands mid-recording, so one step either way stays inside it.
    window->Player().SeekMs(500);
    const int start = shownFrame();
    ASSERT_GE(start, 0);
    Key(Qt::Key_Period);
    EXPECT_EQ(shownFrame(), start + 1);
    Key(Qt::Key_Comma);
    EXPECT_EQ(shownFrame(), start);
    Key(Qt::Key_Comma);
    EXPECT_EQ(shownFrame(), start - 1);
    Key(Qt::Key_Home);
    ASSERT_EQ(shownFrame(), 0);
    // A comma on frame 0 stays on frame 0 and on row 0, unlike Left while paused.
    Key(Qt::Key_Comma);
    EXPECT_EQ(shownFrame(), 0);
    EXPECT_EQ(window->CurrentIndex(), 0) << "a step back to the first frame is no rewind";
    EXPECT_EQ(State(), GraphState::Paused);
}

TEST_F(PlaybackWindow, RewindingToTheStartWhilePausedSkipsOn) {
    DoubleClickRow(0);
    Key(Qt::Key_Space);
    ASSERT_EQ(State(), GraphState::Paused);
    window->Player().SeekMs(500);
    // Left while paused at 500 ms moves on to row 1 and runs it, unlike Left while running.
    Key(Qt::Key_Left);
    EXPECT_EQ(window->CurrentIndex(), 1);
    EXPECT_EQ(State(), GraphState::Running);
}

TEST_F(PlaybackWindow, ARecordingGoneFromDiskIsReportedAndTheNextPlays) {
    const QString gone = List()->ItemText(1, ColumnPath);
    const QString kept = gone + ".kept";
    // The file is renamed away only for the open and then put back, so the failure comes from the
    // missing file and later rows are unaffected.
    ASSERT_TRUE(QFile::rename(gone, kept));
    DoubleClickRow(1);
    QFile::rename(kept, gone);
    EXPECT_EQ(messages.texts, QStringList{"Can't play a file."});
    EXPECT_EQ(window->CurrentIndex(), 2);
    EXPECT_EQ(State(), GraphState::Running);
}

TEST_F(PlaybackWindow, ARecordingThatAnswersLateIsReportedWhenItDoes) {
    // Its reads wait until the test lets them go on: the open cannot end before the test says.
    QTemporaryDir folder;
    const QString slow = folder.filePath("slow.AVI");
    QFile file(slow);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 2048 bytes of 'x' make a file the player cannot read as video.
    ASSERT_EQ(file.write(QByteArray(2048, 'x')), 2048); // no AVI
    file.close();
    HeldRead held("/slow.AVI");
    auto* playback = window->findChild<PlaybackCommands*>();
    // OpenRecording returns false while the open is still pending (Opening is true); the failure
    // is only reported after Release lets the reads go on.
    EXPECT_FALSE(playback->OpenRecording(slow));
    EXPECT_TRUE(window->Player().Opening());
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.texts.isEmpty(); }, 10000));
    EXPECT_EQ(messages.texts, QStringList{"Can't play a file."});
    // The file is not in the list, so the failure moves on to row 0.
    EXPECT_EQ(window->CurrentIndex(), 0) << "the next row, as after any failed open";
    EXPECT_EQ(State(), GraphState::Running);
}

TEST_F(PlaybackWindow, SpeedSliderFollowsTheRateTableOnlyWhileRunning) {
    DoubleClickRow(0);
    auto* speed = Control<SkinSlider>(ControlId::SpeedSlider);
    const struct {
        int position;
        float rate;
    } cases[] = {{1, 0.5f},  {2, 0.5f}, {3, 0.6f},  {4, 0.8f}, {5, 1.0f},
                 {6, 1.25f}, {7, 1.5f}, {8, 1.75f}, {9, 2.0f}};
    for (const auto& c : cases) {
        speed->setValue(c.position);
        emit speed->hScroll(ControlId::SpeedSlider, SliderCode::Dragging, c.position);
        EXPECT_FLOAT_EQ(window->Player().Graph()->Rate(), c.rate) << c.position;
    }
    // While paused, moving the slider to 3 leaves the rate at 2.0, from the last case; resuming
    // then applies 0.6.
    Key(Qt::Key_Space);
    speed->setValue(3);
    emit speed->hScroll(ControlId::SpeedSlider, SliderCode::Dragging, 3);
    EXPECT_FLOAT_EQ(window->Player().Graph()->Rate(), 2.0f);
    Key(Qt::Key_Space); // resuming reads the slider
    EXPECT_FLOAT_EQ(window->Player().Graph()->Rate(), 0.6f);
}

TEST_F(PlaybackWindow, VolumeZeroMutesAndUnmutingKeepsTheSlider) {
    auto* volume = Control<SkinSlider>(ControlId::VolumeSlider);
    auto* mute = Control<SkinButton>(ControlId::Mute);
    // Volume 0 checks Mute and 30 unchecks it; toggling Mute twice leaves the slider at 30.
    volume->setValue(0);
    emit volume->hScroll(ControlId::VolumeSlider, SliderCode::Dragging, 0);
    EXPECT_TRUE(mute->GetCheck());
    volume->setValue(30);
    emit volume->hScroll(ControlId::VolumeSlider, SliderCode::Dragging, 30);
    EXPECT_FALSE(mute->GetCheck());
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_TRUE(mute->GetCheck());
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_FALSE(mute->GetCheck());
    EXPECT_EQ(volume->value(), 30);
}

TEST_F(PlaybackWindow, OpeningResetsTheBrightnessAndKeepsTheRate) {
    Control<QAbstractSlider>(ControlId::SpeedSlider)->setValue(8);
    Control<QAbstractSlider>(ControlId::BrightnessSlider)->setValue(-100);
    // Opening a row puts the brightness back to 0 but keeps the speed slider at 8.
    DoubleClickRow(2);
    EXPECT_EQ(Control<QAbstractSlider>(ControlId::SpeedSlider)->value(), 8);
    EXPECT_EQ(Control<QAbstractSlider>(ControlId::BrightnessSlider)->value(), 0);
}

TEST_F(PlaybackWindow, KindButtonsFilterTheList) {
    // Of the three recordings only one is an EVT. The kind buttons check one at a time, and
    // KindAll brings back all three rows.
    QTest::mouseClick(Control(ControlId::KindEvent), Qt::LeftButton);
    ASSERT_EQ(List()->ItemCount(), 1);
    EXPECT_TRUE(List()->ItemText(0, ColumnName).contains("EVT"));
    EXPECT_TRUE(Control<SkinButton>(ControlId::KindEvent)->GetCheck());
    EXPECT_FALSE(Control<SkinButton>(ControlId::KindAll)->GetCheck());
    QTest::mouseClick(Control(ControlId::KindAll), Qt::LeftButton);
    EXPECT_EQ(List()->ItemCount(), 3);
}

TEST_F(PlaybackWindow, DraggingThePositionThumbSeeksAndTicksLeaveItAlone) {
    DoubleClickRow(0);
    Key(Qt::Key_Space);
    auto* position = Control<SkinSlider>(ControlId::PositionSlider);
    // With the thumb held down, the drag seeks to about 600 ms (within 100 ms). The thumb then
    // shows 300 while the player is at 500 and running, and the 250 ms of ticks must not move it.
    position->setSliderDown(true);
    position->setValue(600);
    emit position->hScroll(ControlId::PositionSlider, SliderCode::Dragging, 600);
    EXPECT_NEAR(PositionMs(), 600, 100);
    position->setValue(300);
    window->Player().SeekMs(500);
    Key(Qt::Key_Space);
    QTest::qWait(250); // a tick or more while running
    EXPECT_EQ(position->value(), 300);
    // Releasing the thumb leaves the slider in its normal state.
    position->setSliderDown(false);
}

TEST_F(PlaybackWindow, ARecordingAfterTheCardCameBackIsSeen) {
    const QString root = window->LibraryRoot();
    // Removing the drive hides the video; the card is then offered again as removable, and the
    // dialog is answered with its button named "1".
    window->OnDriveRemoved(root);
    EXPECT_FALSE(Control(ControlId::VideoWindow)->isVisible());
    drives.SetRemovableDrives({{root, {}}});
    AnswerModal<DriveDialog>(
        [](DriveDialog* dialog) { dialog->findChild<QPushButton*>("1")->click(); });
    QTest::mouseClick(Control(ControlId::KindAll), Qt::LeftButton);
    ASSERT_EQ(List()->ItemCount(), 3);
    DoubleClickRow(0);
    EXPECT_EQ(State(), GraphState::Running);
    EXPECT_TRUE(Control(ControlId::VideoWindow)->isVisible());
}

TEST_F(PlaybackWindow, LoadsTheTelemetryOfTheOpenedRecording) {
    DoubleClickRow(1);
    // Row 1 must load exactly 10 samples; the wait then scans them for the largest |x|.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Telemetry().SampleCount() == 10; }));
    int strongest = 0;
    for (const GSensorSample& sample : window->Telemetry().Samples())
        strongest = std::max(strongest, std::abs(sample.x));
    EXPECT_EQ(strongest, 120); // the Event recording's jolt, clamped
}

TEST_F(PlaybackWindow, ThePlayingRowFollowsItsRecordingAcrossTheKindTabs) {
    // rowOf finds a row by its full path and rowNamed by a part of its name; either gives -1 when
    // nothing matches.
    const auto rowOf = [this](const QString& path) {
        for (int row = 0; row < List()->ItemCount(); ++row)
            if (Path(row) == path)
                return row;
        return -1;
    };
    const auto rowNamed = [this](const char* code) {
        for (int row = 0; row < List()->ItemCount(); ++row)
            if (Name(row).contains(code))
                return row;
        return -1;
    };
    const int eventRow = rowNamed("_EVT.");
    const QString event = Path(eventRow);
    const QString normal = Path(rowNamed("_NOR."));
    DoubleClickRow(eventRow);
    Key(Qt::Key_Space);
    ASSERT_EQ(State(), GraphState::Paused);

    Click(ControlId::KindEvent);
    // The Event tab still lists the paused recording, so the index follows it to its row there.
    EXPECT_EQ(window->CurrentIndex(), rowOf(event));
    Click(ControlId::KindNormal);
    // The Normal tab does not list it, so the index is -1, yet the player stays paused on it and
    // its name stays shown.
    EXPECT_EQ(window->CurrentIndex(), -1) << "the paused recording is not listed here";
    EXPECT_EQ(State(), GraphState::Paused);
    EXPECT_EQ(Control<SkinLabel>(ControlId::FileName)->text(), QFileInfo(event).fileName());

    // Next from -1 opens row 0 of the filtered list, a normal recording.
    Click(ControlId::Next);
    EXPECT_EQ(window->CurrentIndex(), 0);
    EXPECT_EQ(Path(0), normal);
    EXPECT_EQ(Control<SkinLabel>(ControlId::FileName)->text(), Name(0));
    Key(Qt::Key_Space);
    Click(ControlId::KindAll);
    // After Space pauses it, switching back to All makes the index follow the normal recording's
    // row.
    EXPECT_EQ(window->CurrentIndex(), rowOf(normal));
}

TEST_F(PlaybackWindow, TheRateStandsBesideItsSliderAndStaysForTheNextRecording) {
    auto* speed = Control<SkinSlider>(ControlId::SpeedSlider);
    auto* rate = Control<SkinLabel>(ControlId::Rate);
    auto* barRate = Control<SkinLabel>(ControlBarId::Rate);
    int barWidth = 0;
    // The width of the full-screen bar's rate label comes from its placement at 1280x720.
    for (const auto& placement : FullScreenLayout::ControlBarPlacements(QSize(1280, 720)))
        if (placement.controlId == ControlBarId::Rate)
            barWidth = placement.rect.width();
    EXPECT_EQ(rate->text(), "1×");
    const std::pair<int, const char*> cases[] = {{1, "0.5×"}, {2, "0.5×"},  {3, "0.6×"},
                                                 {4, "0.8×"}, {5, "1×"},    {6, "1.25×"},
                                                 {7, "1.5×"}, {8, "1.75×"}, {9, "2×"}};
    for (const auto& [position, shown] : cases) {
        // setValue alone updates both rate labels; each text must fit its label's width.
        speed->setValue(position);
        EXPECT_EQ(rate->text(), shown);
        EXPECT_EQ(barRate->text(), shown);
        EXPECT_LE(QFontMetrics(rate->font()).horizontalAdvance(rate->text()), rate->width())
            << shown;
        EXPECT_LE(QFontMetrics(barRate->font()).horizontalAdvance(barRate->text()), barWidth)
            << shown;
    }
    EXPECT_FALSE(rate->geometry().intersects(speed->geometry()));

    // Position 7 (1.5x) is applied on open and kept when Next opens row 1.
    speed->setValue(7);
    DoubleClickRow(0);
    EXPECT_FLOAT_EQ(window->Player().Graph()->Rate(), 1.5f);
    Click(ControlId::Next);
    EXPECT_EQ(window->CurrentIndex(), 1);
    EXPECT_EQ(speed->value(), 7);
    EXPECT_EQ(rate->text(), "1.5×");
    EXPECT_FLOAT_EQ(window->Player().Graph()->Rate(), 1.5f);
}

// A card of the test's own, which it pulls.
class PulledCard : public CardWindowFixture {
protected:
    // A copy of the made card, because the test deletes it.
    PulledCard()
        : CardWindowFixture({.card = CardWindowSetup::CopyOfMadeCard, .perDay = 3, .seconds = 1}) {}
};

TEST_F(PulledCard, StopsOnceSaysWhichCardWentAndEmptiesTheList) {
    MessageBoxes messages;
    const QString root = window->LibraryRoot();
    // The card's whole folder is deleted before the open, so the double-click finds the library
    // gone.
    ASSERT_TRUE(QDir(root).removeRecursively());
    DoubleClickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.texts.isEmpty(); }));
    // One message names the lost root; the list, the index, the library root and the graph are
    // then all emptied.
    EXPECT_EQ(messages.texts, QStringList{LoadLangString(StringId::LibraryGone).arg(root)});
    EXPECT_EQ(List()->ItemCount(), 0);
    EXPECT_EQ(window->CurrentIndex(), -1);
    EXPECT_TRUE(window->LibraryRoot().isEmpty());
    EXPECT_EQ(State(), GraphState::Empty);
}

// An installation without the H.264 decoder.
class WindowWithoutDecoder : public PlaybackWindow {
protected:
    WindowWithoutDecoder() {
        // Set in the constructor, which gtest runs before SetUp, so these pieces are in place for
        // the window's setup.
        playbackPieces = [] { return PlaybackPieces{false, true}; };
    }
};

TEST_F(WindowWithoutDecoder, ARefusedOpenLeavesNothingPlayingAndAsksAgain) {
    int asked = 0;
    // Counts each decoder dialog and cancels it; it is registered again before the second try.
    const auto cancel = [&asked](DecoderAlertDialog* dialog) {
        ++asked;
        dialog->reject();
    };
    AnswerModal<DecoderAlertDialog>(cancel);
    DoubleClickRow(1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->CurrentIndex(), -1);
    EXPECT_EQ(State(), GraphState::Empty);
    EXPECT_EQ(Control(ControlId::PlayPause)->toolTip(), "Play");

    AnswerModal<DecoderAlertDialog>(cancel);
    Key(Qt::Key_Space);
    // The second cancel also leaves nothing playing, and neither dialog is recorded as a message
    // box.
    EXPECT_EQ(asked, 2) << "Space on the selected row tries to open it again";
    EXPECT_EQ(window->CurrentIndex(), -1);
    EXPECT_EQ(Control(ControlId::PlayPause)->toolTip(), "Play");
    EXPECT_TRUE(messages.texts.isEmpty());
}

} // namespace
