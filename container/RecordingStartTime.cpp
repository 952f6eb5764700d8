/*
 * Takes a recording's start time from the fixed-width camera time at the front of its file name,
 * and returns an invalid QDateTime for any name that does not match.
 */
#include "container/RecordingStartTime.h"

QDateTime RecordingStartTime(QStringView name) {
    constexpr qsizetype TimeLength = 15; // YYYYMMDD_HHMMSS
    if (name.size() < TimeLength)
        return {};
    for (qsizetype i = 0; i < TimeLength; ++i)
        if ((i == 8) != (name[i] == u'_') || (i != 8 && !name[i].isDigit()))
            return {};
    const QDate date(name.mid(0, 4).toInt(), name.mid(4, 2).toInt(), name.mid(6, 2).toInt());
    const QTime time(name.mid(9, 2).toInt(), name.mid(11, 2).toInt(), name.mid(13, 2).toInt());
    // Rejects digits that form no real date or time, such as month 13 or hour 25.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}
