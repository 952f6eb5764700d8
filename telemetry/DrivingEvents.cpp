/*
 * Finds brakes, accelerations, turns and impacts in a recording from its G-sensor samples, using
 * the GPS fixes only to attach the speed around each one. FindAxisStrays sorts both inputs by
 * offset and, for each axis, collects the runs where the axis stays on one side of its median,
 * beyond half that axis's lowest threshold. It drops long runs on the upright axis and records the
 * speed before and after each run. JudgeStrays then turns runs of LongestSpikeMs or less into
 * impacts, merging those that start close together, and turns longer ones into events by axis and
 * sign. Each event must reach its kind's strength, and a brake with known speeds must also have
 * lost enough speed.
 */
#include "telemetry/DrivingEvents.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

enum Axis { AxisX, AxisY, AxisZ, AxisCount };

// A fix further than this from an event tells nothing of the speed around it.
constexpr qint64 NearestFixMs = 2000;

// Any axis value other than AxisX and AxisY reads z.
int Value(const GSensorSample& sample, int axis) {
    return axis == AxisX ? sample.x : axis == AxisY ? sample.y : sample.z;
}

// The median: a brake or a turn may hold an axis away from rest for seconds, and the median of
// a recording still lies where the car drove straight on.
int RestLevel(const std::vector<GSensorSample>& samples, int axis) {
    std::vector<int> values;
    values.reserve(samples.size());
    for (const GSensorSample& sample : samples)
        values.push_back(Value(sample, axis));
    // For an even count this is the upper middle value: for 3, 1, 4, 2, index 2 of the sorted 1,
    // 2, 3, 4 gives 3. The samples must not be empty.
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

qint64 LengthMs(const AxisStray& stray) {
    return stray.endMs - stray.startMs;
}

// The runs of samples in time order where an axis strays at least `level` from rest.
QList<AxisStray> FindStrays(const std::vector<GSensorSample>& samples, int axis, int level) {
    const int rest = RestLevel(samples, axis);
    QList<AxisStray> strays;
    std::optional<AxisStray> open;
    for (const GSensorSample& sample : samples) {
        const int deviation = Value(sample, axis) - rest;
        // A deviation of exactly zero counts as positive; it only matters when level is 1 or less.
        const int sign = deviation < 0 ? -1 : 1;
        const bool away = std::abs(deviation) >= level;
        // A run closes when the axis comes back inside the level or crosses to the other side of
        // rest. A crossing then opens a new run at this same sample.
        if (open && (!away || sign != open->sign)) {
            strays.append(*open);
            open.reset();
        }
        if (!away)
            continue;
        if (!open) {
            open.emplace();
            open->axis = axis;
            open->sign = sign;
            open->startMs = sample.offset;
        }
        // Start and end are sample offsets, so a run of one sample has length 0 and counts as a
        // spike. The peak is the largest absolute deviation in the run.
        open->endMs = sample.offset;
        open->peak = std::max(open->peak, std::abs(deviation));
    }
    if (open)
        strays.append(*open);
    return strays;
}

std::optional<DrivingEventKind> SustainedKind(const AxisStray& stray) {
    if (stray.axis == AxisX)
        return stray.sign < 0 ? DrivingEventKind::Brake : DrivingEventKind::Acceleration;
    if (stray.axis == AxisY)
        return DrivingEventKind::Turn;
    return std::nullopt; // a long stray upright is a slope or a ramp
}

int Threshold(DrivingEventKind kind, const EventRules& rules) {
    switch (kind) {
    case DrivingEventKind::Brake:
        return rules.brakeStrength;
    case DrivingEventKind::Acceleration:
        return rules.accelerationStrength;
    case DrivingEventKind::Turn:
        return rules.turnStrength;
    case DrivingEventKind::Impact:
        return rules.impactStrength;
    }
    return rules.impactStrength;
}

// An axis is followed from half its lowest threshold on, so that a stray is timed from where it
// began rather than from where it grew strong.
int FollowLevel(int axis, const EventRules& rules) {
    // The upright axis is judged only as an impact. With the defaults, x is followed from min(60,
    // 30, 30)/2 = 15, y from 15 and z from 30.
    int lowest = rules.impactStrength;
    if (axis == AxisX)
        lowest = std::min({lowest, rules.brakeStrength, rules.accelerationStrength});
    if (axis == AxisY)
        lowest = std::min(lowest, rules.turnStrength);
    // The level is never below 1, so a strength of 0 or 1 does not make every sample count as away
    // from rest.
    return std::max(1, lowest / 2);
}

std::optional<double> SpeedBefore(const std::vector<GpsFix>& fixes, qint64 atMs) {
    // This takes the last fix at or before atMs: with fixes at 1000 and 2000, an event at 2500
    // takes the fix at 2000. No speed is given if that fix is more than NearestFixMs earlier.
    auto after = std::upper_bound(fixes.begin(), fixes.end(), atMs,
                                  [](qint64 ms, const GpsFix& fix) { return ms < fix.offset; });
    if (after == fixes.begin() || atMs - std::prev(after)->offset > NearestFixMs)
        return std::nullopt;
    return std::prev(after)->speed;
}

std::optional<double> SpeedAfter(const std::vector<GpsFix>& fixes, qint64 endMs) {
    // This takes the first fix at or after endMs, and only if it is no more than NearestFixMs
    // later.
    auto next = std::lower_bound(fixes.begin(), fixes.end(), endMs,
                                 [](const GpsFix& fix, qint64 ms) { return fix.offset < ms; });
    if (next == fixes.end() || next->offset - endMs > NearestFixMs)
        return std::nullopt;
    return next->speed;
}

// A spike shakes every axis at once: one impact, as strong as its strongest axis.
QList<AxisStray> MergedSpikes(QList<AxisStray> spikes) {
    // Spikes from all three axes are sorted together by start time, so a jolt seen on several axes
    // at once becomes one impact.
    std::sort(spikes.begin(), spikes.end(),
              [](const AxisStray& a, const AxisStray& b) { return a.startMs < b.startMs; });
    QList<AxisStray> merged;
    for (const AxisStray& spike : spikes) {
        // A spike joins the current impact when it starts within LongestSpikeMs of that impact's
        // first spike, whose start never moves. Spikes at 0, 250 and 400 make two impacts: 0 with
        // 250, then 400 alone.
        if (!merged.isEmpty() && spike.startMs <= merged.last().startMs + LongestSpikeMs) {
            AxisStray& impact = merged.last();
            impact.peak = std::max(impact.peak, spike.peak);
            // The impact's end and its speed after come from whichever merged spike ends last. Its
            // axis, sign, start and speed before stay those of the first spike.
            if (spike.endMs >= impact.endMs) {
                impact.endMs = spike.endMs;
                impact.speedAfterKmh = spike.speedAfterKmh;
            }
        } else {
            merged.append(spike);
        }
    }
    return merged;
}

} // namespace

QString DrivingEventKindName(DrivingEventKind kind) {
    switch (kind) {
    case DrivingEventKind::Brake:
        return QStringLiteral("brake");
    case DrivingEventKind::Acceleration:
        return QStringLiteral("acceleration");
    case DrivingEventKind::Impact:
        return QStringLiteral("impact");
    case DrivingEventKind::Turn:
        return QStringLiteral("turn");
    }
    return {};
}

EventRules EventRules::AtLeast(int strength) {
    EventRules rules;
    rules.brakeStrength = rules.accelerationStrength = rules.turnStrength = rules.impactStrength =
        strength;
    return rules;
}

QList<AxisStray> FindAxisStrays(const QList<GSensorSample>& samplesInFileOrder,
                                const QList<GpsFix>& fixesInFileOrder, const EventRules& rules) {
    // Both lists are stable-sorted by offset, so samples with equal offsets keep their file order;
    // the search for the speeds needs the fixes in this order.
    std::vector<GSensorSample> samples(samplesInFileOrder.begin(), samplesInFileOrder.end());
    std::stable_sort(samples.begin(), samples.end(),
                     [](const auto& a, const auto& b) { return a.offset < b.offset; });
    std::vector<GpsFix> fixes(fixesInFileOrder.begin(), fixesInFileOrder.end());
    std::stable_sort(fixes.begin(), fixes.end(),
                     [](const auto& a, const auto& b) { return a.offset < b.offset; });
    // Without samples there is no rest level to measure from.
    if (samples.empty())
        return {};
    QList<AxisStray> strays;
    for (int axis = 0; axis < AxisCount; ++axis) {
        // Each axis is scanned separately, so the result is grouped by axis rather than ordered in
        // time.
        for (AxisStray& stray : FindStrays(samples, axis, FollowLevel(axis, rules))) {
            // A long stray upright is a slope or a ramp, never an event.
            if (LengthMs(stray) > LongestSpikeMs && !SustainedKind(stray))
                continue;
            stray.speedBeforeKmh = SpeedBefore(fixes, stray.startMs);
            stray.speedAfterKmh = SpeedAfter(fixes, stray.endMs);
            // The edge flags compare against the first and last offsets after sorting.
            stray.atStart = stray.startMs == qint64(samples.front().offset);
            stray.atEnd = stray.endMs == qint64(samples.back().offset);
            strays.append(stray);
        }
    }
    return strays;
}

QList<DrivingEvent> JudgeStrays(const QList<AxisStray>& strays, const EventRules& rules) {
    QList<DrivingEvent> events;
    // Every kind, impacts included, must reach its own threshold with the stray's peak.
    const auto add = [&](DrivingEventKind kind, const AxisStray& stray) {
        if (stray.peak < Threshold(kind, rules))
            return;
        DrivingEvent event{kind, stray.startMs, stray.peak, stray.speedBeforeKmh,
                           stray.speedAfterKmh};
        // A brake is dropped for too small a speed loss only when both speeds are known: 50 km/h
        // before and 47 after loses 3, below the default 5. Without either fix the brake stands.
        if (kind == DrivingEventKind::Brake && event.speedBeforeKmh && event.speedAfterKmh &&
            *event.speedBeforeKmh - *event.speedAfterKmh < rules.brakeSpeedDropKmh)
            return;
        events.append(event);
    };
    QList<AxisStray> spikes;
    for (const AxisStray& stray : strays) {
        // A stray is sorted out by its length alone, so a short stray on x or y becomes part of an
        // impact, never a brake or a turn.
        if (LengthMs(stray) <= LongestSpikeMs)
            spikes.append(stray);
        else if (const auto kind = SustainedKind(stray))
            add(*kind, stray);
    }
    for (const AxisStray& spike : MergedSpikes(spikes))
        add(DrivingEventKind::Impact, spike);
    // The sort is stable, so at equal start times the sustained events, added first, come before
    // the impacts.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.atMs < b.atMs; });
    return events;
}

QList<DrivingEvent> FindDrivingEvents(const QList<GSensorSample>& samples,
                                      const QList<GpsFix>& fixes, const EventRules& rules) {
    return JudgeStrays(FindAxisStrays(samples, fixes, rules), rules);
}
