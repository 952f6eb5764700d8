/*
 * Checks that seeking shows the right frame and reports the requested position for AVI and MP4
 * clips, with and without B-frames, in every graph state, and under rapid repeated seeks and rate
 * changes. Each test opens a clip in a silent player and usually pauses so the pictures stay
 * still. It then seeks through SeekAndWait and compares the frame number read from the shown
 * picture with the number expected for the target time. One test re-encodes a clip with ffmpeg to
 * put a gap into its timestamps.
 */
#include "tests/playback/EngineTestSupport.h"
#include "tests/playback/TestClips.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Gives the expected frame for a target: the frame whose start lies at or before it. Targets at or
// past the clip end are clamped to its last millisecond, so a target of ClipMs gives the last
// frame, not one past it.
int FrameAt(int ms) {
    return std::min(ms, ClipMs - 1) / FrameMs;
}

TEST(Seek, ShowsTheFrameAtOrJustBeforeTheTarget) {
    // The targets sit on, just before and just after frame starts, and include 0 and the clip end
    // itself.
    const int targets[] = {0,    1,    99,   100,  101,  950,  999,
                           1000, 1234, 2999, 3050, 3950, 3999, ClipMs};
    for (const QString& clip : {Clips().avi, Clips().mp4, Clips().aviBFrames, Clips().mp4BFrames}) {
        auto player = SilentPlayer();
        ASSERT_TRUE(player->Open(clip));
        EXPECT_EQ(ShownFrame(*player), 0) << "the first frame is shown after open";
        player->Graph()->Pause();
        for (int ms : targets) {
            ASSERT_TRUE(SeekAndWait(*player, ms)) << ms;
            EXPECT_EQ(ShownFrame(*player), FrameAt(ms)) << clip.toStdString() << " at " << ms;
            // The position must be the requested time itself, not the start of the frame shown,
            // even for the clamped target ClipMs.
            EXPECT_EQ(Position(*player), ms * MediaTime::UnitsPerMs);
        }
    }
}

// With B-frames the pictures shown just before a key frame are decoded before it: a seek there
// must start at the key frame before.
TEST(Seek, ReachesEveryFrameOfAClipWithBFrames) {
    for (const QString& clip : {Clips().aviBFrames, Clips().mp4BFrames}) {
        auto player = SilentPlayer();
        ASSERT_TRUE(player->Open(clip));
        player->Graph()->Pause();
        // Seeks to every frame start, including the pictures just before key frames that the
        // comment above describes.
        for (int frame = 0; frame < ClipMs / FrameMs; ++frame) {
            ASSERT_TRUE(SeekAndWait(*player, frame * FrameMs)) << frame;
            EXPECT_EQ(ShownFrame(*player), frame) << clip.toStdString();
        }
    }
}

// Half a second missing after frame 12, a B-frame no other refers to: a seek into the gap shows
// frame 12, though the pictures on the way to a target need not all be decoded.
TEST(Seek, ATargetInAGapOfTheTimesShowsTheFrameBeforeIt) {
    const QString clip = Clips().folder + "/gap.MP4";
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The filter adds half a second to the timestamps of frames numbered 13 and later. Two
    // B-frames and a key frame every 10 frames make frames near the gap depend on others, and
    // passthrough keeps the timestamps as set, with no frames added or dropped.
    ffmpeg.start("ffmpeg", {"-hide_banner",
                            "-loglevel",
                            "error",
                            "-y",
                            "-i",
                            Clips().mp4,
                            "-an",
                            "-vf",
                            "setpts=PTS+gte(N\\,13)*0.5/TB",
                            "-fps_mode",
                            "passthrough",
                            "-c:v",
                            "libx264",
                            "-preset",
                            "fast",
                            "-bf",
                            "2",
                            "-g",
                            "10",
                            "-crf",
                            "12",
                            clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0);
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(clip));
    player->Graph()->Pause();
    const struct {
        int ms;
        int frame;
    } cases[] = {{1250, 12}, {1500, 12}, {1799, 12}, {1800, 13}, {1100, 11}, {1950, 14}};
    for (const auto& test : cases) {
        ASSERT_TRUE(SeekAndWait(*player, test.ms)) << test.ms;
        EXPECT_EQ(ShownFrame(*player), test.frame) << "at " << test.ms;
    }
}

// Sound that outlasts the pictures by more than a second holds the length to the pictures; their
// last frames, shown after the last one decoded with B-frames, stay within it.
TEST(Seek, ReachesTheLastFrameWhenTheSoundOutlastsThePictures) {
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(Clips().mp4ThirtyFpsLongerSound));
    player->Graph()->Pause();
    // DurationMs minus one is the last millisecond of the reported length. Showing frame ClipMs /
    // FrameMs - 1 there proves the length follows the pictures and that their last frame is
    // reachable.
    ASSERT_TRUE(SeekAndWait(*player, int(player->DurationMs()) - 1));
    EXPECT_EQ(ShownFrame(*player), ClipMs / FrameMs - 1);
}

TEST(Seek, WorksInEveryStateAndKeepsIt) {
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(Clips().mp4));
    PlaybackGraph& graph = *player->Graph();

    // A seek while stopped still puts up the picture at the target but does not start the graph.
    ASSERT_TRUE(SeekAndWait(*player, 2150)); // stopped
    EXPECT_EQ(ShownFrame(*player), 21);
    EXPECT_EQ(graph.State(), GraphState::Stopped);

    graph.Pause();
    ASSERT_TRUE(SeekAndWait(*player, 1720));
    EXPECT_EQ(ShownFrame(*player), 17);
    EXPECT_EQ(graph.State(), GraphState::Paused);

    ASSERT_TRUE(player->Play());
    // A seek while running must leave the graph running, not pause it at the target.
    ASSERT_TRUE(SeekAndWait(*player, 630));
    EXPECT_EQ(ShownFrame(*player), 6);
    EXPECT_EQ(graph.State(), GraphState::Running);
    // and plays on from there
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownFrame(*player) >= 9; }, 3000));
}

TEST(Seek, PauseFromStoppedShowsTheFirstFrame) {
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(Clips().avi));
    player->Graph()->Pause();
    // No frame may still be pending once Pause returns from stopped: the first picture is already
    // shown by then.
    EXPECT_FALSE(player->Graph()->FramePending());
    EXPECT_EQ(ShownFrame(*player), 0);
}

TEST(Seek, AStormOfSeeksAndRateChangesEndsOnTheLastTarget) {
    for (const QString& clip : {Clips().avi, Clips().mp4}) {
        auto player = SilentPlayer();
        ASSERT_TRUE(player->Open(clip));
        ASSERT_TRUE(player->Play());
        // The fixed seed makes the 300 targets the same on every run.
        QRandomGenerator random(7);
        int last = 0;
        for (int i = 0; i < 300; ++i) {
            last = random.bounded(ClipMs);
            player->SeekMs(last);
            // Every seventh iteration changes the rate: to 2.0 on odd iterations such as 7 and 21,
            // and to 0.5 on even ones such as 0 and 14.
            if (i % 7 == 0)
                player->SetRate(i % 2 ? 2.0f : 0.5f);
            // A one-millisecond wait every 50 iterations lets queued events run, so seeks arrive
            // both while earlier ones are pending and after they are handled.
            if (i % 50 == 0)
                QTest::qWait(1);
        }
        // After the pause only the last target may count: its frame is shown and the position
        // equals that target exactly.
        player->Graph()->Pause();
        ASSERT_TRUE(WaitForShownPicture(*player->Graph(), 5000));
        EXPECT_EQ(ShownFrame(*player), FrameAt(last)) << clip.toStdString();
        EXPECT_EQ(Position(*player), last * MediaTime::UnitsPerMs);
    }
}

} // namespace
