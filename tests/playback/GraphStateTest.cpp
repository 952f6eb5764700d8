/*
 * Checks the playback graph's state machine: which of Run, Pause and Stop it accepts in each
 * state, what an empty or closed graph reports, how the rate is clamped, and how position, steps
 * and duration behave. It also checks the filter probe and that the demuxer picked for a file
 * depends on the last three characters of its name. Each test builds a player with the support
 * helpers and reads back State, Rate and Position after every call.
 */
#include "playback/FilterCheck.h"
#include "tests/playback/EngineTestSupport.h"
#include "tests/playback/TestClips.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphState, FollowsTheStateTable) {
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(Clips().mp4));
    PlaybackGraph& graph = *player->Graph();
    EXPECT_EQ(graph.State(), GraphState::Stopped);
    // Stop on a graph that is already stopped is refused with WrongState and leaves the state as
    // it was.
    EXPECT_EQ(graph.Stop(), PlaybackResult::WrongState);
    EXPECT_EQ(graph.State(), GraphState::Stopped);

    EXPECT_TRUE(player->Play());
    EXPECT_EQ(graph.State(), GraphState::Running);
    // A second Play while running fails at the engine, and the graph's own Run reports WrongState,
    // so neither call restarts playback.
    EXPECT_FALSE(player->Play()) << "Play while running";
    EXPECT_EQ(graph.Run(), PlaybackResult::WrongState);
    EXPECT_EQ(graph.State(), GraphState::Running);

    EXPECT_EQ(graph.Pause(), PlaybackResult::Done);
    EXPECT_EQ(graph.State(), GraphState::Paused);
    EXPECT_EQ(graph.Stop(), PlaybackResult::Done);
    EXPECT_EQ(graph.State(), GraphState::Stopped);
    // Pause is accepted straight from Stopped as well as from Running.
    EXPECT_EQ(graph.Pause(), PlaybackResult::Done);
    EXPECT_EQ(graph.State(), GraphState::Paused);

    player->Close();
    // Close drops the graph entirely, and the duration reads 0 afterwards.
    EXPECT_EQ(player->Graph(), nullptr);
    EXPECT_EQ(player->DurationMs(), 0);
}

TEST(GraphState, AFreshGraphIsEmptyAndRefusesToRunOrStop) {
    auto player = SilentPlayer();
    ASSERT_NE(player->Graph(), nullptr) << "Attach makes an empty graph";
    EXPECT_EQ(player->CheckFilters(), FilterCheck::AllPresent);
    PlaybackGraph& graph = *player->Graph();
    EXPECT_EQ(graph.State(), GraphState::Empty);
    EXPECT_EQ(graph.Run(), PlaybackResult::WrongState);
    EXPECT_EQ(graph.Stop(), PlaybackResult::WrongState);
    EXPECT_EQ(graph.State(), GraphState::Empty);
    // With nothing opened, seeking still reports success and the duration stays 0, while grabbing
    // a frame fails.
    EXPECT_TRUE(player->SeekMs(1000)) << "seeking an empty graph does nothing, successfully";
    EXPECT_EQ(player->DurationMs(), 0);
    QImage frame;
    EXPECT_FALSE(player->GrabFrame(frame));
}

TEST(GraphState, OpenNeedsAVideoWindowAndAPath) {
    // An engine never attached to a video window refuses to open even a valid clip.
    PlaybackEngine unattached([] { return std::make_unique<NullAudioOutput>(); });
    EXPECT_FALSE(unattached.Open(Clips().avi));
    auto player = SilentPlayer();
    EXPECT_FALSE(player->Open(QString()));
}

TEST(GraphState, CheckFiltersReportsTheFirstMissingPiece) {
    struct Case {
        PlaybackPieces pieces;
        FilterCheck result;
    };
    // Only the decoder flag decides the first result. Without the H.264 decoder the answer is
    // NoH264Decoder whatever the demuxer flag says, and a missing demuxer is reported only when
    // the decoder is present.
    const Case cases[] = {
        {{true, true}, FilterCheck::AllPresent},
        {{false, true}, FilterCheck::NoH264Decoder},
        {{false, false}, FilterCheck::NoH264Decoder},
        {{true, false}, FilterCheck::NoMp4Demuxer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPlaybackPieces(c.pieces), c.result);
    // The pieces probed on the machine running the test must all be there.
    EXPECT_EQ(CheckPlaybackPieces(ProbePlaybackPieces()), FilterCheck::AllPresent);
}

TEST(GraphState, RunClampsTheRateAndKeepsOneExactly) {
    // Pairs of asked rate and the rate the graph runs at. Values below 0.5 are raised to 0.5,
    // values above 2.0 are lowered to 2.0, and values in between, 1.0 included, are kept exactly:
    // 3.0 runs at 2.0 and 0.2 at 0.5.
    const std::pair<float, float> cases[] = {
        {0.2f, 0.5f},   {0.4f, 0.5f}, {0.6f, 0.6f}, {1.0f, 1.0f},
        {1.75f, 1.75f}, {2.0f, 2.0f}, {3.0f, 2.0f},
    };
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(Clips().mp4));
    for (const auto& [asked, runs] : cases) {
        ASSERT_TRUE(player->SetRate(asked)); // stored while paused
        // While paused the asked value is stored unclamped. Clamping happens only when Run starts,
        // or at once on a SetRate while running.
        EXPECT_EQ(player->Graph()->Rate(), asked);
        ASSERT_TRUE(player->Play());
        EXPECT_EQ(player->Graph()->Rate(), runs) << asked;
        ASSERT_TRUE(player->SetRate(asked)); // applied at once while running
        EXPECT_EQ(player->Graph()->State(), GraphState::Running);
        EXPECT_EQ(player->Graph()->Rate(), runs) << asked;
        // Back to paused, so the next case stores its rate without applying it.
        player->Graph()->Pause();
    }
    player->Close();
    EXPECT_FALSE(player->SetRate(1.0f)) << "no graph";
}

TEST(GraphState, ThePositionMovesAtTheRateWithAndWithoutSound) {
    for (bool withSound : {true, false}) {
        for (float rate : {0.5f, 2.0f}) {
            auto player = withSound ? SilentPlayer() : DeviceLessPlayer();
            ASSERT_TRUE(player->Open(Clips().avi));
            player->Graph()->SetRate(rate);
            ASSERT_TRUE(player->Play());
            // Once the clock runs, 600 ms of real time are 600 * rate of the recording.
            ASSERT_TRUE(QTest::qWaitFor([&] { return Position(*player) > 0; }, 2000));
            const qint64 start = Position(*player);
            QElapsedTimer timer;
            timer.start();
            QTest::qWait(600);
            const double played = double(Position(*player) - start) / MediaTime::UnitsPerMs;
            const double expected = timer.elapsed() * rate;
            // The tolerance grows with the rate: 75 ms of recording time at rate 0.5, 300 ms at
            // rate 2.0.
            EXPECT_NEAR(played, expected, 150 * rate) << "sound " << withSound << " rate " << rate;
        }
    }
}

TEST(GraphState, StepsStopAtTheBounds) {
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(Clips().avi));
    // Right after Open the graph is neither running nor paused, so both steps are refused.
    EXPECT_FALSE(player->StepBack(1.0)) << "only while running or paused";
    EXPECT_FALSE(player->StepForward(1.0));
    player->Graph()->Pause();

    ASSERT_TRUE(SeekAndWait(*player, 400));
    // One second back from 400 ms stops at 0 instead of going negative.
    EXPECT_TRUE(player->StepBack(1.0));
    EXPECT_EQ(Position(*player), 0);

    ASSERT_TRUE(SeekAndWait(*player, ClipMs - 500));
    // Half a second before the end, a one-second step forward stops at the duration.
    EXPECT_TRUE(player->StepForward(1.0));
    EXPECT_EQ(Position(*player), Duration(*player));

    ASSERT_TRUE(SeekAndWait(*player, 1500));
    EXPECT_TRUE(player->StepForward(1.0));
    // Away from the bounds a step of 1.0 moves exactly 1000 ms each way: from 1500 to 2500 and
    // back to 1500.
    EXPECT_EQ(Position(*player), 2500 * MediaTime::UnitsPerMs);
    EXPECT_TRUE(player->StepBack(1.0));
    EXPECT_EQ(Position(*player), 1500 * MediaTime::UnitsPerMs);
}

TEST(GraphState, RunAtTheVeryEndStartsAgainAndJustBeforeItGoesOn) {
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(Clips().mp4));
    PlaybackGraph& graph = *player->Graph();
    const qint64 duration = Duration(*player);
    graph.Pause();

    // One unit before the duration, Run carries on from where the position is.
    ASSERT_EQ(graph.SetCurrentPosition(duration - 1), PlaybackResult::Done);
    ASSERT_EQ(graph.Run(), PlaybackResult::Done);
    EXPECT_GE(Position(*player), duration - 1);
    graph.Pause();

    // At exactly the duration, Run starts over, so the position drops below 500 ms.
    ASSERT_EQ(graph.SetCurrentPosition(duration), PlaybackResult::Done);
    ASSERT_EQ(Position(*player), duration);
    ASSERT_EQ(graph.Run(), PlaybackResult::Done);
    EXPECT_LT(Position(*player), 500 * MediaTime::UnitsPerMs);
}

TEST(GraphState, DurationMsIsTruncated) {
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(Clips().oddLength));
    // DurationMs drops the fraction instead of rounding, so 3000.792 ms reads as 3000.
    EXPECT_EQ(Duration(*player), 30007920) << "3.000792 s";
    EXPECT_EQ(player->DurationMs(), 3000);
}

TEST(GraphState, TheDemuxerFollowsTheLastThreeCharactersOfTheName) {
    struct Case {
        QString source;
        const char* name;
        bool opens;
    };
    // The MP4 demuxer is picked when the name ends in mp4 in any letter case, with or without a
    // dot, so "dmp4" opens. Other names go to the AVI reader. An MP4 copied as .avi or with no
    // extension therefore fails, an AVI named .mp4 fails, and an AVI named .mov or without an
    // extension opens.
    const Case cases[] = {
        {Clips().mp4, "a.MP4", true},  {Clips().mp4, "b.mp4", true},  {Clips().mp4, "c.Mp4", true},
        {Clips().mp4, "dmp4", true},   {Clips().mp4, "e.avi", false}, {Clips().mp4, "f", false},
        {Clips().avi, "g.avi", true},  {Clips().avi, "clip", true},   {Clips().avi, "h.mov", true},
        {Clips().avi, "i.mp4", false},
    };
    // One device-less player opens every copy in turn.
    auto player = DeviceLessPlayer();
    for (const Case& c : cases)
        EXPECT_EQ(bool(player->Open(CopyClip(c.source, c.name))), c.opens) << c.name;
}

} // namespace
