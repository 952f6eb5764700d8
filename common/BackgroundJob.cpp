/*
 * Runs each piece of work on a std::thread and passes its progress and result back to the job's
 * thread through queued calls. Every Start makes a new shared State that the work and each queued
 * call hold. A queued call whose State is no longer the job's m_state is dropped, which silences
 * work that was cancelled or replaced.
 */
#include "common/BackgroundJob.h"

#include <QMetaObject>
#include <mutex>

struct BackgroundJob::State {
    BackgroundJob* job;
    std::atomic<bool> cancel = false;
    // Guards the latest report's figures and whether one is on its way to the job's thread.
    std::mutex mutex;
    qint64 done = 0;
    qint64 total = 0;
    QString step;
    bool reportPosted = false;
};

const std::atomic<bool>& BackgroundJob::Control::CancelFlag() const {
    return m_state->cancel;
}

void BackgroundJob::Control::Progress(qint64 done, qint64 total, const QString& step) const {
    std::lock_guard lock(m_state->mutex);
    m_state->done = done;
    m_state->total = total;
    if (!step.isEmpty())
        m_state->step = step;
    // While a report is still queued, later calls only overwrite the figures, so the job's thread
    // reads the newest ones and at most one report is queued at a time.
    if (m_state->reportPosted)
        return;
    m_state->reportPosted = true;
    BackgroundJob* job = m_state->job;
    QMetaObject::invokeMethod(
        job,
        [job, state = m_state] {
            qint64 done, total;
            QString step;
            {
                std::lock_guard lock(state->mutex);
                done = state->done;
                total = state->total;
                step = state->step;
                state->reportPosted = false;
            }
            // A report from a replaced run, or one that was asked to cancel, is dropped.
            if (state == job->m_state && !state->cancel)
                emit job->progress(done, total, step);
        },
        Qt::QueuedConnection);
}

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    Cancel();
    Wait();
}

void BackgroundJob::Start(Work work) {
    Cancel();
    Wait();
    auto state = std::make_shared<State>();
    state->job = this;
    m_state = state;
    m_thread = std::thread([this, state, work = std::move(work)] {
        const Result<void> result = work(Control(state));
        QMetaObject::invokeMethod(
            this,
            [this, state, result] {
                if (state != m_state)
                    return;
                // Joins the worker thread, which has nothing left to do after posting this call,
                // so the thread is reaped before finished is emitted.
                Wait();
                emit finished(result);
            },
            Qt::QueuedConnection);
    });
}

void BackgroundJob::Cancel() {
    if (m_state)
        m_state->cancel = true;
}

bool BackgroundJob::CancelRequested() const {
    return m_state && m_state->cancel;
}

void BackgroundJob::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}
