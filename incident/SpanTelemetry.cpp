/*
 * Places GPS fixes, G-sensor samples and driving events on the camera time of a span's recordings.
 * The constructor loads each recording's telemetry once, in the same order as the recordings, so
 * At, Fixes, Samples and Events all index m_telemetry by a recording's position. Within and Events
 * walk the recordings as one running timeline, so they need them in start order, trimmed as
 * FindSpanRecordings leaves them. An item's camera time is its recording's start plus the item's
 * offset.
 */
#include "incident/SpanTelemetry.h"

#include <algorithm>
#include <functional>

namespace {

// The element with the greatest offset at or before `positionMs`; file order need not ascend.
template <typename Item>
std::optional<Item> LastAtOrBefore(const QList<Item>& items, qint64 positionMs) {
    std::optional<Item> best;
    for (const Item& item : items) {
        const qint64 offset = qint64(item.offset);
        // With >=, the later of two equal offsets in file order wins. With no item at or before
        // the position, the result is nullopt.
        if (offset <= positionMs && (!best || offset >= qint64(best->offset)))
            best = item;
    }
    return best;
}

// Each recording's items within its own part of the span, in time order.
template <typename Timed, typename Item>
QList<Timed> Within(const QList<SpanRecording>& recordings, const QDateTime& from,
                    const QDateTime& to, const std::function<const QList<Item>&(int)>& items) {
    QList<Timed> found;
    QDateTime shownUntil = from;
    for (int i = 0; i < recordings.size(); ++i) {
        QList<Timed> own;
        for (const Item& item : items(i)) {
            const QDateTime when = recordings[i].start.addMSecs(qint64(item.offset));
            // An item before shownUntil was already shown by an earlier recording, so where
            // recordings repeat a moment, the first one's copy is kept.
            if (when >= shownUntil && when <= to)
                own.append({when, item});
        }
        std::stable_sort(own.begin(), own.end(), [](const Timed& a, const Timed& b) {
            return a.cameraTime < b.cameraTime;
        });
        found += own;
        // The recording's full length is used here, not its toMs, so every item that an earlier
        // recording covers is skipped.
        shownUntil = std::max(shownUntil, recordings[i].start.addMSecs(recordings[i].lengthMs));
    }
    return found;
}

} // namespace

std::optional<QDateTime> FixUtc(const GpsFix& fix) {
    // An invalid date, such as day or month 0, gives nullopt. An hour below 9 makes the added
    // seconds negative, so the time falls on the day before the stored date.
    const QDate date(1900 + (fix.year + 30) % 100 + 70, fix.month, fix.day);
    if (!date.isValid())
        return std::nullopt;
    // The stored hour is the sentence's UTC hour plus 9.
    return QDateTime(date, QTime(0, 0), Qt::UTC)
        .addSecs((fix.hour - 9) * 3600 + fix.minute * 60 + fix.second);
}

SpanTelemetry::SpanTelemetry(const QList<SpanRecording>& recordings) : m_recordings(recordings) {
    m_telemetry.resize(recordings.size());
    for (int i = 0; i < recordings.size(); ++i)
        m_telemetry[i].Load(recordings[i].path);
}

TelemetryMoment SpanTelemetry::At(int recording, qint64 positionMs) const {
    const RecordingTelemetry& telemetry = m_telemetry[recording];
    std::optional<GpsFix> fix = LastAtOrBefore(telemetry.Fixes(), positionMs);
    // A fix from before a lost lock says nothing of the car's speed now.
    if (fix && positionMs - fix->offset > FixLifetimeMs)
        fix.reset();
    // The camera time is the recording's start plus the position, whether or not a fix was kept.
    return {m_recordings[recording].start.addMSecs(positionMs), fix,
            LastAtOrBefore(telemetry.Samples(), positionMs)};
}

QList<TimedFix> SpanTelemetry::Fixes(const QDateTime& from, const QDateTime& to) const {
    return Within<TimedFix, GpsFix>(m_recordings, from, to, [&](int i) -> const QList<GpsFix>& {
        return m_telemetry[i].Fixes();
    });
}

QList<TimedSample> SpanTelemetry::Samples(const QDateTime& from, const QDateTime& to) const {
    return Within<TimedSample, GSensorSample>(
        m_recordings, from, to,
        [&](int i) -> const QList<GSensorSample>& { return m_telemetry[i].Samples(); });
}

QList<SpanEvent> SpanTelemetry::Events() const {
    QList<SpanEvent> events;
    qint64 clipOffsetMs = 0;
    // clipOffsetMs adds up the slices of the earlier recordings. Example: earlier slices of 90000
    // ms in all and fromMs 30000 put an event at atMs 45000 at clip time 105000.
    for (int i = 0; i < m_recordings.size(); ++i) {
        const SpanRecording& recording = m_recordings[i];
        for (const DrivingEvent& event :
             FindDrivingEvents(m_telemetry[i].Samples(), m_telemetry[i].Fixes(), EventRules()))
            if (event.atMs >= recording.fromMs && event.atMs < recording.toMs)
                events.append({recording.start.addMSecs(event.atMs),
                               clipOffsetMs + event.atMs - recording.fromMs, event});
        // Events outside [fromMs, toMs) are dropped, but the slice still moves the clip offset on.
        clipOffsetMs += recording.toMs - recording.fromMs;
    }
    return events;
}
