/*
 * Tests BackgroundJob from the outside. Work handed to Start runs with a Control that it reports
 * progress and checks cancellation through, while QSignalSpy catches the job's progress and
 * finished signals. Gate holds work until the work is cancelled, so a test can cancel or restart
 * the job while work is still running.
 */
#include "common/BackgroundJob.h"

#include <QSignalSpy>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Work that runs until the test lets it go, or until it is cancelled.
struct Gate {
    std::mutex mutex; // guards `open`
    std::condition_variable opened;
    bool open = false;

    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    // Waits in 10 ms slices and rechecks Cancelled each time, because nothing here notifies the
    // condition variable on cancel. A cancelled job yields a cancellation failure even when the
    // gate is also open.
    Result<void> PassOrCancel(const BackgroundJob::Control& job) {
        std::unique_lock lock(mutex);
        while (!open && !job.Cancelled())
            opened.wait_for(lock, std::chrono::milliseconds(10));
        return job.Cancelled() ? Result<void>(Failure::Cancelled()) : Result<void>();
    }
};

TEST(BackgroundJob, TellsTheLatestProgressThenHowTheWorkEnded) {
    BackgroundJob job;
    QSignalSpy progress(&job, &BackgroundJob::progress);
    QSignalSpy finished(&job, &BackgroundJob::finished);
    job.Start([](const BackgroundJob::Control& control) -> Result<void> {
        control.Progress(1, 3, "first");
        control.Progress(2, 3);
        return Failure{"the disk is full"};
    });
    ASSERT_TRUE(finished.wait(10000));
    // Reports may be merged, so only at least one progress signal is required.
    ASSERT_GE(progress.size(), 1);
    EXPECT_EQ(progress.last().at(0).toLongLong(), 2) << "merged into the latest";
    // Argument 2 is the step text; the second report gave none, so the first one's text carries
    // over.
    EXPECT_EQ(progress.last().at(2).toString(), "first") << "a report without a step keeps it";
    const Result<void> ended = finished.first().at(0).value<Result<void>>();
    EXPECT_EQ(ended.Reason(), "the disk is full");
    EXPECT_FALSE(ended.Cancelled());
}

TEST(BackgroundJob, ACancelledJobSaysSoByItsType) {
    BackgroundJob job;
    Gate gate;
    QSignalSpy finished(&job, &BackgroundJob::finished);
    job.Start(
        [&gate](const BackgroundJob::Control& control) { return gate.PassOrCancel(control); });
    // The gate is never opened, so the work can end only through this cancellation.
    job.Cancel();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished.first().at(0).value<Result<void>>().Cancelled());
}

TEST(BackgroundJob, WorkStartedAnewSilencesTheWorkItReplaced) {
    BackgroundJob job;
    Gate first;
    QSignalSpy finished(&job, &BackgroundJob::finished);
    job.Start(
        [&first](const BackgroundJob::Control& control) { return first.PassOrCancel(control); });
    // The first work's gate is never opened, so that work ends only if this second Start cancels
    // it.
    job.Start([](const BackgroundJob::Control&) { return Result<void>(); });
    ASSERT_TRUE(finished.wait(10000));
    // Lets any late finished signal from the replaced work arrive before the signals are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.first().at(0).value<Result<void>>());
}

} // namespace
