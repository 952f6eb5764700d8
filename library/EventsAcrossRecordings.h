#pragma once

#include "library/RecordingSummary.h"

#include <QList>

// The camera starts the next recording at once, so that a brake may run on from one into the
// next: a stray at the end of one and a stray of the same axis and direction at the start of
// another within this of each other are one.
constexpr qint64 StrayJoinMs = 2000;

// Adds to each recording's events those its edge strays make, a stray that runs on into the next
// recording counted once: at its start in the first, with the speed the next one's fixes tell
// after it. Recordings oldest first, as a card's names sort.
void JoinEventsAcrossRecordings(QList<RecordingSummary>& recordings, const EventRules& rules);
