#pragma once

#include "common/BackgroundJob.h"
#include "library/RecordingSave.h"

#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <mutex>
#include <optional>

class QProgressDialog;
class QWidget;

// One save of marked recordings. The files are copied in the background, so that the window
// goes on painting and playing; the window's thread shows one progress dialog for the
// whole save once it lasts more than a moment, asks about every name clash, and at the end says
// which files were not saved.
class SaveRun : public QObject, private SaveObserver {
    Q_OBJECT
public:
    // How long a save runs before its progress shows.
    static constexpr int MomentMs = 500;

    SaveRun(QList<SaveFile> files, QWidget* window);
    // Cancels a save still running and waits for it; no partial file stays behind.
    ~SaveRun() override;

    void Start();
    QProgressDialog* ProgressDialog() const;

signals:
    // The copying ended and the user was told what was not saved.
    void finished(const SaveReport& report);

private:
    // SaveObserver, called on the copying thread.
    void Progress(qint64 bytesDone, qint64 bytesTotal, const QString& file) override;
    ClashAnswer Clash(const SaveFile& file) override;
    bool CancelRequested() override { return m_job.CancelRequested(); }

    // On the window's thread.
    void ShowProgress(qint64 bytesDone, qint64 bytesTotal, const QString& file);
    void AnswerClash(const SaveFile& file);
    void Finish();

    const QList<SaveFile> m_files;
    QWidget* m_window;
    QPointer<QProgressDialog> m_progress;
    SaveReport m_report; // written by the copying, read once it has finished
    // Guards the answer to the name clash the copying waits on.
    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::optional<ClashAnswer> m_answer;
    // Last: it goes first, and waits for the copying, which uses all of the above.
    BackgroundJob m_job;
    const BackgroundJob::Control* m_running = nullptr; // while the copying runs
};

// The text that tells which files of a save were not saved; empty when there is nothing to tell.
QString SaveReportText(const SaveReport& report);
