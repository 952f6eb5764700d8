/*
 * Runs ScanCard on a background job and hands its result back by signals, progress passed on as
 * ints. Each Start cancels the job under way and gives the new scan its own shared result slot,
 * read when the job finishes.
 */
#include "library/ui/CardScanner.h"

namespace {

// Often enough for a counter that people read, not once per recording.
constexpr int RecordingsPerReport = 25;

} // namespace

CardScanner::CardScanner(QObject* parent) : QObject(parent) {
    connect(&m_job, &BackgroundJob::progress, this,
            [this](qint64 done, qint64 total) { emit progress(int(done), int(total)); });
    connect(&m_job, &BackgroundJob::finished, this, [this](const Result<void>& ended) {
        if (ended && *m_scan)
            emit scanned(**m_scan);
    });
}

void CardScanner::Start(const QString& libraryRoot, bool folderMode, const EventRules& rules) {
    m_job.Cancel();
    if (libraryRoot.isEmpty())
        return;
    // The job writes this slot on its thread; the finished handler reads it through m_scan.
    auto scan = std::make_shared<std::optional<CardScan>>();
    m_scan = scan;
    m_job.Start([=](const BackgroundJob::Control& job) -> Result<void> {
        *scan = ScanCard(
            libraryRoot, folderMode, rules, DefaultScanCachePath(libraryRoot, folderMode),
            [&job](int done, int total) {
                // Reports every 25th recording and the last, e.g. 25, 50, 75, 100 and 113 of 113.
                if (done % RecordingsPerReport == 0 || done == total)
                    job.Progress(done, total);
            },
            job.CancelFlag());
        return *scan ? Result<void>() : Failure::Cancelled();
    });
}
