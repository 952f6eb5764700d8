/*
 * Joins G-sensor strays that run across the boundary between consecutive recordings, then turns
 * every recording's edge strays into events. All comparisons use absolute camera-clock
 * milliseconds, so that strays of different recordings can be matched. A continuation is removed
 * from the later recording's list, so it is judged once, as part of the earlier stray.
 */
#include "library/EventsAcrossRecordings.h"

#include <algorithm>

namespace {

// The milliseconds of the camera's clock at which a recording's offset lies.
qint64 ClockMs(const RecordingSummary& recording, qint64 offsetMs) {
    return recording.start.toMSecsSinceEpoch() + offsetMs;
}

// Takes from `later` the stray that continues `stray` of `earlier`, if it holds one, into it.
bool TakeContinuation(const RecordingSummary& earlier, AxisStray& stray,
                      const RecordingSummary& later, QList<AxisStray>& laterStrays) {
    const qint64 endMs = ClockMs(earlier, stray.endMs);
    for (auto next = laterStrays.begin(); next != laterStrays.end(); ++next) {
        if (!next->atStart || next->axis != stray.axis || next->sign != stray.sign ||
            std::abs(ClockMs(later, next->startMs) - endMs) > StrayJoinMs)
            continue;
        // The joined end becomes an offset from the earlier recording's start. Example: earlier
        // start 10:00:00, later start 10:01:00 and a later end offset of 1500 give 61500.
        stray.endMs = ClockMs(later, next->endMs) - ClockMs(earlier, 0);
        stray.peak = std::max(stray.peak, next->peak);
        stray.speedAfterKmh = next->speedAfterKmh;
        // The loop returns right after the erase, so it never uses the erased iterator.
        laterStrays.erase(next);
        return true;
    }
    return false;
}

} // namespace

void JoinEventsAcrossRecordings(QList<RecordingSummary>& recordings, const EventRules& rules) {
    QList<QList<AxisStray>> strays;
    for (const RecordingSummary& recording : recordings)
        strays.append(recording.edgeStrays);
    for (qsizetype i = 0; i < recordings.size(); ++i) {
        const RecordingSummary& earlier = recordings[i];
        // A recording without a valid start has no place on the clock; its edge strays are judged
        // alone.
        if (!earlier.start.isValid())
            continue;
        for (AxisStray& stray : strays[i]) {
            if (!stray.atEnd)
                continue;
            const qint64 endMs = ClockMs(earlier, stray.endMs);
            for (qsizetype j = i + 1; j < recordings.size(); ++j) {
                const RecordingSummary& later = recordings[j];
                if (!later.start.isValid())
                    continue;
                // The recordings are oldest first, so once one starts beyond the join window, no
                // later one can continue the stray.
                if (ClockMs(later, 0) > endMs + StrayJoinMs)
                    break;
                if (TakeContinuation(earlier, stray, later, strays[j]))
                    break;
            }
        }
    }
    for (qsizetype i = 0; i < recordings.size(); ++i) {
        QList<DrivingEvent>& events = recordings[i].events;
        // The events judged here are merged with the events of the inner strays and ordered by
        // offset.
        events += JudgeStrays(strays[i], rules);
        std::stable_sort(events.begin(), events.end(),
                         [](const auto& a, const auto& b) { return a.atMs < b.atMs; });
    }
}
