/*
 * Works out which recordings of a card cover a span of camera time, what part of the span each
 * adds to the clip, and which stretches none of them covers. FindSpanRecordings keeps the scan's
 * summaries that overlap the span, opening a file to learn its length only when the scan could not
 * tell it. It then sorts the recordings by start and gives each one the slice [fromMs, toMs) that
 * no earlier recording has already shown. ClipLengthMs and FindSpanGaps both expect that sorted,
 * trimmed list. Both follow a running shownUntil time, so time shared by overlapping recordings
 * counts once.
 */
#include "incident/SpanRecordings.h"

#include "container/RecordingStartTime.h"
#include "container/UnfinishedRecording.h"
#include "playback/MediaFile.h"
#include "playback/MediaTime.h"

#include <algorithm>

namespace {

// The fields are read apart so that no clock change of this PC's zone shifts or refuses one.
std::optional<QDateTime> CameraTime(QDate date, QTime time) {
    // A date or time that fromString could not read, such as month 13, gives nullopt rather than
    // an invalid QDateTime.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

std::optional<QDateTime> ParseCameraTime(const QString& text) {
    // Only exactly 19 characters with 'T' at index 10 are read; any other text, including one with
    // a zone suffix, is refused before parsing.
    if (text.size() != 19 || text[10] != u'T')
        return std::nullopt;
    return CameraTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")),
                      QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")));
}

QString CameraTimeText(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

qint64 ClipLengthMs(const QList<SpanRecording>& recordings) {
    qint64 total = 0;
    // Adds the trimmed slices, not lengthMs, so time that two recordings share counts once.
    for (const SpanRecording& recording : recordings)
        total += recording.toMs - recording.fromMs;
    return total;
}

QList<SpanGap> FindSpanGaps(const QList<SpanRecording>& recordings, const QDateTime& from,
                            const QDateTime& to) {
    QList<SpanGap> gaps;
    QDateTime shownUntil = from;
    // A stretch counts as a gap only when at least RecordingStartResolutionMs lies between the
    // last shown moment and the next picture; a shorter one can come from names that round a
    // start.
    const auto gapUntil = [&](const QDateTime& next) {
        if (shownUntil.msecsTo(next) >= RecordingStartResolutionMs)
            gaps.append({shownUntil, next});
    };
    for (const SpanRecording& recording : recordings) {
        // The start is clamped to `to`, so a recording that starts after the span closes the gap
        // at the span's end. shownUntil never moves back, so a recording that lies inside an
        // earlier one makes no gap.
        gapUntil(std::min(recording.start, to));
        shownUntil =
            std::max(shownUntil, std::min(recording.start.addMSecs(recording.lengthMs), to));
    }
    gapUntil(to);
    return gaps;
}

QList<SpanRecording> FindSpanRecordings(const QList<RecordingSummary>& card, const QDateTime& from,
                                        const QDateTime& to, QStringList& unreadable) {
    QList<SpanRecording> found;
    for (const RecordingSummary& recording : card) {
        // The scan knows how long a finished recording lasts from its header.
        if (!recording.start.isValid() || recording.start >= to ||
            (recording.lengthMs > 0 && recording.start.addMSecs(recording.lengthMs) <= from))
            continue;
        SpanRecording span{recording.path, recording.start, recording.lengthMs, 0, 0, {}};
        // One the camera did not finish lasts as long as what can be rebuilt of it: only the
        // open tells.
        if (recording.lengthMs == 0 || IsUnfinishedRecording(recording.path)) {
            const Result<std::unique_ptr<MediaFile>> file = MediaFile::Open(recording.path);
            if (!file) {
                if (recording.start >= from)
                    unreadable.append(QStringLiteral("%1: %2").arg(recording.name, file.Reason()));
                continue;
            }
            span.lengthMs = (*file)->Duration() / MediaTime::UnitsPerMs;
            span.repairNote = (*file)->Info().repairNote;
        }
        // A length learned from the open may still end the recording before `from`, so the overlap
        // is checked again once the length is known.
        if (span.start.addMSecs(span.lengthMs) > from)
            found.append(span);
    }
    // The sort is stable, so recordings with equal starts keep the scan's order, and the first of
    // them gets the shared time.
    std::stable_sort(
        found.begin(), found.end(),
        [](const SpanRecording& a, const SpanRecording& b) { return a.start < b.start; });
    QDateTime shownUntil = from;
    for (SpanRecording& recording : found) {
        const QDateTime end = std::min(recording.start.addMSecs(recording.lengthMs), to);
        // Example: shownUntil 10:00:30, start 10:00:00, length 60 s and `to` at 10:05 give fromMs
        // 30000 and toMs 60000. A recording that lies wholly inside an earlier one gets toMs equal
        // to fromMs, so it adds nothing.
        recording.fromMs = std::max<qint64>(0, recording.start.msecsTo(shownUntil));
        recording.toMs = std::max(recording.fromMs, recording.start.msecsTo(end));
        shownUntil = std::max(shownUntil, end);
    }
    return found;
}
