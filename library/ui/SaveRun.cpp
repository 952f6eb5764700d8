#include "library/ui/SaveRun.h"

#include "common/NativePath.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/MessageBox.h"
#include "skin/ReplaceQuestion.h"

#include <QLocale>
#include <QProgressDialog>

namespace {

// The progress bar's steps: an int range cannot hold the bytes of a large save.
constexpr int ProgressSteps = 1000;
// Lines of names a report lists before it stops; a pulled card can fail hundreds.
constexpr int ReportedNames = 12;

QString DataSize(qint64 bytes) {
    return QLocale().formattedDataSize(bytes);
}

QString FileName(const QString& path) {
    return DisplayName(path.mid(path.lastIndexOf(u'/') + 1));
}

} // namespace

SaveRun::SaveRun(QList<SaveFile> files, QWidget* window)
    : QObject(window), m_files(std::move(files)), m_window(window) {
    connect(&m_job, &BackgroundJob::progress, this, &SaveRun::ShowProgress);
    connect(&m_job, &BackgroundJob::finished, this, &SaveRun::Finish);
}

SaveRun::~SaveRun() {
    m_job.Cancel();
    {
        // Under the lock: the copying may be between its test and its wait.
        std::lock_guard lock(m_mutex);
    }
    m_answered.notify_all();
    delete m_progress;
}

QProgressDialog* SaveRun::ProgressDialog() const {
    return m_progress;
}

void SaveRun::Start() {
    m_progress = new QProgressDialog(m_window);
    m_progress->setWindowTitle(LoadLangString(StringId::SaveTitle));
    m_progress->setCancelButtonText(LoadLangString(StringId::Cancel));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setRange(0, ProgressSteps);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(MomentMs);
    connect(m_progress, &QProgressDialog::canceled, &m_job, &BackgroundJob::Cancel);
    m_progress->setValue(0);
    m_job.Start([this](const BackgroundJob::Control& job) {
        m_running = &job;
        m_report = SaveFiles(m_files, *this);
        m_running = nullptr;
        return Result<void>();
    });
}

void SaveRun::Progress(qint64 bytesDone, qint64 bytesTotal, const QString& file) {
    m_running->Progress(bytesDone, bytesTotal, file);
}

void SaveRun::ShowProgress(qint64 done, qint64 total, const QString& file) {
    if (!m_progress)
        return;
    m_progress->setLabelText(
        LoadLangString(StringId::CopyingFile).arg(FileName(file)) + u'\n' +
        LoadLangString(StringId::BytesOfTotal).arg(DataSize(done), DataSize(total)));
    m_progress->setValue(total > 0 ? int(done * ProgressSteps / total) : 0);
}

ClashAnswer SaveRun::Clash(const SaveFile& file) {
    std::unique_lock lock(m_mutex);
    m_answer.reset();
    QMetaObject::invokeMethod(
        this, [this, file] { AnswerClash(file); }, Qt::QueuedConnection);
    m_answered.wait(lock, [this] { return m_answer || m_job.CancelRequested(); });
    return m_answer.value_or(ClashAnswer::Cancel);
}

void SaveRun::AnswerClash(const SaveFile& file) {
    // The progress window shows itself a moment after the save began, window-modal; a question
    // asked before would then sit behind it, its buttons dead. Shown first, it owns the question.
    if (m_progress && !m_progress->isVisible())
        m_progress->show();
    QWidget* owner = m_progress ? m_progress : m_window;
    const ClashAnswer answer = AskReplace(owner, FileName(file.target), m_files.size() > 1);
    {
        std::lock_guard lock(m_mutex);
        m_answer = answer;
    }
    m_answered.notify_all();
}

void SaveRun::Finish() {
    // Reset, not hidden: a progress window that has not shown yet would still come up a moment
    // after the start, over the result and modal to it. Deleted later: this may run inside the
    // dialog's own setValue, which lets events through.
    if (m_progress) {
        m_progress->reset();
        m_progress->deleteLater();
    }
    if (const QString text = SaveReportText(m_report); !text.isEmpty())
        MessageBox::Tell(m_window, text);
    emit finished(m_report);
}

QString SaveReportText(const SaveReport& report) {
    if (report.Complete() && !report.cancelled)
        return {};
    int saved = 0;
    QStringList notSaved;
    for (const SaveOutcome& outcome : report.outcomes) {
        if (outcome.status == SaveOutcome::Saved) {
            ++saved;
        } else if (outcome.status != SaveOutcome::Skipped) {
            // A failure names its file itself: the target, or the card's file it could not read.
            notSaved.append(outcome.error.isEmpty() ? FileName(outcome.file.target)
                                                    : outcome.error);
        }
    }
    QStringList lines;
    if (report.cancelled)
        lines << LoadLangString(StringId::SaveCancelled);
    lines << LoadLangString(StringId::FilesSaved).arg(saved).arg(saved + notSaved.size());
    if (!notSaved.isEmpty()) {
        lines << LoadLangString(StringId::NotSaved);
        lines << notSaved.mid(0, ReportedNames);
        if (notSaved.size() > ReportedNames)
            lines << QStringLiteral("…");
    }
    return lines.join(u'\n');
}
