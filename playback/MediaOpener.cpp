/*
 * Runs MediaFile::Open on a detached thread and hands the result over through a Job both sides
 * own, so the opener and the thread may end in either order. The thread stores the result and
 * calls notify under the job's mutex; the destructor clears notify under the same mutex, so once
 * it returns the callback no longer runs.
 */
#include "playback/MediaOpener.h"

#include "playback/MediaFile.h"

#include <condition_variable>
#include <mutex>
#include <thread>

struct MediaOpener::Job {
    // Guards the fields below: the opening thread fills them, the opener's thread takes them.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    Result<std::unique_ptr<MediaFile>> opened = Failure{};
    std::function<void()> notify;
    std::atomic<bool> cancel = false;
};

MediaOpener::MediaOpener(const QString& path, const QString& mp4Reference,
                         std::function<void()> finished)
    : m_job(std::make_shared<Job>()) {
    m_job->notify = std::move(finished);
    std::thread([job = m_job, path, mp4Reference] {
        Result<std::unique_ptr<MediaFile>> opened =
            MediaFile::Open(path, &job->cancel, mp4Reference);
        std::lock_guard lock(job->mutex);
        job->opened = std::move(opened);
        job->finished = true;
        job->done.notify_all();
        if (job->notify)
            job->notify();
    }).detach();
}

MediaOpener::~MediaOpener() {
    // Raised before taking the lock, so a still running open is asked to give up.
    m_job->cancel = true;
    std::lock_guard lock(m_job->mutex);
    m_job->notify = nullptr;
}

bool MediaOpener::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_job->mutex);
    return m_job->done.wait_for(lock, timeout, [this] { return m_job->finished; });
}

Result<std::unique_ptr<MediaFile>> MediaOpener::Take() {
    std::lock_guard lock(m_job->mutex);
    return std::move(m_job->opened);
}
