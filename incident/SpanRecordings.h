#pragma once

#include "library/RecordingSummary.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Times on the camera's own clock, as its recording names carry them. They are held as UTC
// QDateTimes so that no zone or daylight-saving rule of this PC shifts them.
std::optional<QDateTime> ParseCameraTime(const QString& text); // "2013-05-21T15:30:05"
QString CameraTimeText(const QDateTime& time);                 // the same form

// A recording of the card and the part of a span it shows.
struct SpanRecording {
    QString path;
    QDateTime start;   // camera time of its first picture
    qint64 lengthMs;   // as its scan, or for one the camera did not finish its open, says
    qint64 fromMs = 0; // the part of the span it contributes to the clip, from its start
    qint64 toMs = 0;
    // For an MP4 the camera never finished (a power loss): what was rebuilt and what was lost.
    QString repairNote;
};

// How long the clip of the recordings' parts lasts: the time they show of the span.
qint64 ClipLengthMs(const QList<SpanRecording>& recordings);

// A stretch of the span that no recording shows; the clip goes on from the last picture before
// it to the first after it.
struct SpanGap {
    QDateTime from; // camera time
    QDateTime to;
};

// The gaps of [from, to] between the recordings, in time order. The names tell a recording's
// start to the second only, so that a stretch shorter than a second is no gap.
QList<SpanGap> FindSpanGaps(const QList<SpanRecording>& recordings, const QDateTime& from,
                            const QDateTime& to);

// The recordings of a card (its scan, CardScan) whose time overlaps [from, to], in time order.
// The scan tells each one's start and, for a finished one, its length; one the camera did not
// finish, or whose length the scan could not tell, is opened to learn it. Each contributes to the
// clip what the one before it has not shown already: an Event recording that repeats part of a
// Normal one adds only what lies beyond it. `unreadable` gets "NAME: why" for each recording that
// starts within the span but cannot be opened: its time is a gap of the clip.
QList<SpanRecording> FindSpanRecordings(const QList<RecordingSummary>& card, const QDateTime& from,
                                        const QDateTime& to, QStringList& unreadable);
