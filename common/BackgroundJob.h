#pragma once

#include "common/Result.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// The one way the window runs work in the background: on a thread of its own, so that the window
// goes on painting and playing. The work is told whether it is to stop and reports how far it has
// come from its thread; the job tells the window through its signals, on the job's own thread:
// the latest progress (reports that come faster than the window takes them are merged), then how
// the work ended. A job cancelled or started anew says nothing more of the work it let go.
class BackgroundJob : public QObject {
    Q_OBJECT
public:
    struct State;

    // What the work is handed, valid while it runs.
    class Control {
    public:
        explicit Control(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        const std::atomic<bool>& CancelFlag() const;
        bool Cancelled() const { return CancelFlag(); }
        // `done` of `total`, with what is being done; an empty `step` keeps the last one.
        void Progress(qint64 done, qint64 total, const QString& step = {}) const;

    private:
        std::shared_ptr<State> m_state;
    };
    using Work = std::function<Result<void>(const Control& job)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    // Cancels work still running and waits for it.
    ~BackgroundJob() override;

    // Runs `work`, after cancelling and waiting for work still running.
    void Start(Work work);
    // Asks the work to stop; it ends cancelled as soon as it sees it.
    void Cancel();
    // The work was asked to stop: for a thread the work waits on (any thread).
    bool CancelRequested() const;

signals:
    void progress(qint64 done, qint64 total, const QString& step);
    // Cancelled when the work saw Cancel().
    void finished(const Result<void>& result);

private:
    void Wait();

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
