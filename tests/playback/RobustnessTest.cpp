/*
 * Drives the playback engine through inputs it must survive: files that are not recordings,
 * corrupted bytes, files that shrink or vanish during play, reads that stall, closes at any moment
 * and a reopen over a playing graph. The helpers write fixture files into the clip folder next to
 * the real test clips. Each test builds its own silent player, so state carries over only within a
 * test. Every case checks that the engine ends in a defined state: either no graph after a failed
 * open or a close, or a graph that plays to its end and still answers seeks.
 */
#include "tests/playback/EngineTestSupport.h"
#include "tests/playback/TestClips.h"
#include "tests/support/InjectedFaults.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Writes the bytes under the given name into the clip folder and returns the full path. WriteOnly
// truncates any earlier file of that name, and the QFile closes on return, so the bytes are on
// disk before the path is used.
QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = Clips().folder + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Reads a whole file so the tests can build truncated or corrupted copies of the real clips.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(Robustness, FilesThatAreNoRecordingsDoNotOpen) {
    // Each entry is meant to fail a different check: text behind a recording extension, zero
    // bytes, a real header cut after 2000 or 3000 bytes, a path that does not exist, and a
    // directory.
    const QString names[] = {
        WriteFile("notes.AVI", "Recordings of the QX5 demo card.\n"),
        WriteFile("notes.MP4", "Recordings of the QX5 demo card.\n"),
        WriteFile("empty.AVI", {}),
        WriteFile("head-only.MP4", Bytes(Clips().mp4).left(2000)),
        WriteFile("head-only.AVI", Bytes(Clips().avi).left(3000)),
        Clips().folder + "/missing.AVI",
        Clips().folder,
    };
    // One player serves all entries, so each failed open must also leave no graph behind for the
    // next one.
    auto player = SilentPlayer();
    for (const QString& name : names) {
        EXPECT_FALSE(player->Open(name)) << name.toStdString();
        EXPECT_EQ(player->Graph(), nullptr);
    }
}

TEST(Robustness, GarbageInTheMiddlePlaysThroughToTheEnd) {
    for (const QString& clip : {Clips().avi, Clips().mp4}) {
        QByteArray bytes = Bytes(clip);
        // The fixed seed gives the same garbage on every run, so a failure reproduces.
        QRandomGenerator random(11);
        // Overwrites the bytes from 40% to 60% of the file, e.g. bytes 40,000 to 59,999 of a
        // 100,000-byte clip, leaving the start and end untouched so that the open still succeeds.
        for (qsizetype i = bytes.size() * 4 / 10; i < bytes.size() * 6 / 10; ++i)
            bytes[i] = char(random.bounded(256));
        auto player = SilentPlayer();
        ASSERT_TRUE(player->Open(WriteFile("garbage." + clip.right(3), bytes)));
        // Playback starts at one second and must get across the damaged bytes and still reach the
        // end within eight seconds.
        player->SeekMs(1000);
        ASSERT_TRUE(player->Play());
        EXPECT_TRUE(PlaysToTheEnd(*player, 8000)) << clip.toStdString();
    }
}

TEST(Robustness, AFileThatVanishesWhilePlayingEnds) {
    // Removed: the open file stays readable. Cut short, as a card pulled out: reading ends early.
    for (bool removed : {true, false}) {
        const QString path = CopyClip(Clips().avi, removed ? "removed.AVI" : "cut.AVI");
        auto player = SilentPlayer();
        ASSERT_TRUE(player->Open(path));
        player->SeekMs(2000);
        ASSERT_TRUE(player->Play());
        // The file is changed only after Play, so the engine already has it open.
        if (removed)
            QFile::remove(path);
        else
            QFile::resize(path, 10000);
        EXPECT_TRUE(PlaysToTheEnd(*player, 5000)) << removed;
        // and seeking afterwards finds nothing to crash on
        player->Graph()->Pause();
        player->SeekMs(500);
        QTest::qWait(50);
        player->SeekMs(3900);
        WaitForShownPicture(*player->Graph(), 2000);
    }
}

TEST(Robustness, AFileThatDoesNotAnswerNeverHoldsTheCaller) {
    // Their reads wait until the test lets them go on: the open cannot end before the test says.
    const QString slow = Clips().folder + "/slow.AVI";
    const QString hung = Clips().folder + "/hung.AVI";
    for (const QString& path : {slow, hung}) {
        // Both files hold 2048 bytes of filler, so any open of them fails once its reads are
        // allowed to go on.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(2048, 'x')), 2048); // no AVI
    }
    auto player = SilentPlayer();
    // held is an optional so that reset releases the reads at a chosen moment and emplace holds
    // another file.
    std::optional<HeldRead> held(std::in_place, "/slow.AVI");
    // BeginOpen must return while the first read is still held, so the open runs without blocking
    // the caller and leaves the state Empty until it ends.
    ASSERT_TRUE(player->BeginOpen(slow));
    EXPECT_TRUE(player->Opening());
    EXPECT_EQ(player->State(), GraphState::Empty);
    // Attaching the spy after BeginOpen cannot miss the signal, because the held read keeps the
    // open from finishing.
    QSignalSpy opened(player.get(), &PlaybackEngine::opened);
    held.reset();
    // Once the read is released the open fails: opened carries false as its first argument and no
    // graph is left.
    ASSERT_TRUE(opened.wait(10000));
    EXPECT_EQ(opened.takeFirst().at(0).toBool(), false);
    EXPECT_EQ(player->Graph(), nullptr);

    // Given up while it hangs: the player is free at once, and the late answer goes nowhere.
    held.emplace("/hung.AVI");
    // A synchronous Open issued while the earlier open still hangs must take over at once. After
    // the hung read is released, no opened signal reaches the spy from either open, and the new
    // graph stays stopped.
    ASSERT_TRUE(player->BeginOpen(hung));
    ASSERT_TRUE(player->Open(Clips().avi));
    held.reset();
    QTest::qWait(50);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(player->Graph()->State(), GraphState::Stopped);

    // Waited for, an open that fails late says why all the same.
    held.emplace("/slow.AVI");
    // A zero-delay timer fires only when events are processed, so this Open has to process events
    // while it waits, or the read would never be released.
    QTimer::singleShot(0, [&] { held.reset(); });
    // The file fails only after the wait, yet the returned result must still carry a non-empty
    // reason.
    const Result<void> late = player->Open(slow);
    EXPECT_FALSE(late);
    EXPECT_FALSE(late.Reason().isEmpty());
}

TEST(Robustness, CloseAtAnyMomentOfPlayback) {
    // Closing after 0, 1, 30 and 200 ms catches the engine at different points between the seek
    // and steady playback, and each close must drop the graph.
    for (int waitMs : {0, 1, 30, 200}) {
        for (const QString& clip : {Clips().avi, Clips().mp4}) {
            auto player = SilentPlayer();
            ASSERT_TRUE(player->Open(clip));
            ASSERT_TRUE(player->Play());
            player->SeekMs(2000);
            QTest::qWait(waitMs);
            player->Close();
            EXPECT_EQ(player->Graph(), nullptr);
        }
    }
}

TEST(Robustness, OpeningAgainReplacesTheGraphAndResetsIt) {
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open(Clips().avi));
    // Rate and turning are changed on the first graph so that the reopen can show they were not
    // carried over: stopped, rate 1 and frame 0 shown normally.
    player->SetRate(2.0f);
    ASSERT_TRUE(player->Play());
    player->SetTurned(true);
    ASSERT_TRUE(player->Open(Clips().mp4));
    EXPECT_EQ(player->Graph()->State(), GraphState::Stopped);
    EXPECT_EQ(player->Graph()->Rate(), 1.0f);
    EXPECT_EQ(ShownFrame(*player), 0) << "shown normal again";
}

} // namespace
