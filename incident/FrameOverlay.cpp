/*
 * Turns one telemetry moment into the text drawn on a video picture and into a row of overlay.csv.
 * MakeFrameOverlay formats the moment's camera time, GPS reading and G-sensor sample as strings,
 * with placeholders for whatever is absent. RenderFrameOverlay lays those strings out as a
 * translucent band sized to a given picture. OverlayCsvHeader and OverlayCsvLine write the same
 * strings as CSV, so the file holds exactly what is drawn. The header's column order must stay in
 * step with the field order in OverlayCsvLine.
 */
#include "incident/FrameOverlay.h"

#include "telemetry/TelemetryExport.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double KilometresPerMile = 1.609344;
// Placeholders the overlay shows when the moment has no GPS reading or no G-sensor sample.
const QString Missing = QStringLiteral("-");
const QString NoSpeed = QStringLiteral("---");
const QString NoGps = QStringLiteral("no GPS");
constexpr int MinimumPixels = 6; // the smallest overlay text still read on a still

// A name with a comma or a quote is quoted, as CSV readers expect.
QString CsvField(const QString& text) {
    // Text without a comma or a quote goes out unchanged. Otherwise each quote is doubled and the
    // whole is wrapped in quotes, so a"b,c becomes "a""b,c".
    if (!text.contains(u',') && !text.contains(u'"'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString Degrees(double nmeaValue) {
    // DecimalDegrees converts the NMEA value, which is then printed with five decimals to match
    // the latitude and longitude columns.
    return QString::number(DecimalDegrees(nmeaValue), 'f', 5);
}

} // namespace

FrameOverlay MakeFrameOverlay(const TelemetryMoment& moment, SpeedUnit unit) {
    // Every GPS and G-sensor field starts as a placeholder, so a moment without a reading keeps
    // them. The camera time keeps its milliseconds, e.g. 15:30:05.300.
    FrameOverlay overlay{moment.cameraTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                         Missing,
                         NoSpeed,
                         NoGps,
                         Missing,
                         Missing,
                         Missing,
                         Missing,
                         Missing};
    if (moment.fix) {
        // gpsUtc stays "-" when FixUtc gives no date-time, while the speed and position from the
        // same reading are still filled in.
        if (const std::optional<QDateTime> utc = FixUtc(*moment.fix))
            overlay.gpsUtc = utc->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const bool miles = unit == SpeedUnit::MilesPerHour;
        // The qint64 cast truncates toward zero: 50 km/h is 31.07 mph, shown as 31.
        overlay.speed = QString::number(
            qint64(miles ? moment.fix->speed / KilometresPerMile : moment.fix->speed));
        overlay.unit = miles ? QStringLiteral("mph") : QStringLiteral("km/h");
        overlay.latitude = Degrees(moment.fix->latitude);
        overlay.longitude = Degrees(moment.fix->longitude);
    }
    if (moment.sample) {
        overlay.gx = QString::number(moment.sample->x);
        overlay.gy = QString::number(moment.sample->y);
        overlay.gz = QString::number(moment.sample->z);
    }
    return overlay;
}

QImage RenderFrameOverlay(const FrameOverlay& overlay, QSize frameSize) {
    const QString gap = QStringLiteral("   ");
    QStringList lines = {
        overlay.cameraTime + gap + overlay.speed + u' ' + overlay.unit,
        QStringLiteral("GPS %1 UTC").arg(overlay.gpsUtc) + gap +
            QStringLiteral("%1, %2").arg(overlay.latitude, overlay.longitude),
        QStringLiteral("G x %1  y %2  z %3").arg(overlay.gx, overlay.gy, overlay.gz),
    };
    QFont font(QStringLiteral("Noto Sans"));
    // The font is a 24th of the picture's height, at least 8 px: a 720-high picture gets 30 px
    // text and a 12 px margin.
    font.setPixelSize(std::max(8, frameSize.height() / 24));
    font.setBold(true);
    const int margin = std::max(2, frameSize.height() / 60);
    const auto fits = [&] {
        const QFontMetrics metrics(font);
        for (const QString& line : lines)
            if (metrics.horizontalAdvance(line) + 4 * margin > frameSize.width())
                return false;
        return true;
    };
    // A picture too narrow for the lines gets a smaller font, then a line per value, rather
    // than cut values.
    while (!fits() && font.pixelSize() > MinimumPixels)
        font.setPixelSize(font.pixelSize() - 1);
    // If the lines are still too wide at the minimum size, they are joined and split at every
    // three-space gap. Speed and unit share a single space, so they stay together, and the G line
    // uses two-space gaps, so it stays whole. The result is five lines.
    if (!fits())
        lines = lines.join(gap).split(gap);
    const QFontMetrics metrics(font);
    // The band is as wide as the picture and as tall as one font line per text line plus a margin
    // above and below.
    QImage image(frameSize.width(), metrics.height() * int(lines.size()) + 2 * margin,
                 QImage::Format_ARGB32_Premultiplied);
    // Black at alpha 150 of 255 leaves the filmed picture partly visible under the text.
    image.fill(QColor(0, 0, 0, 150));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPoint(2 * margin, margin + i * metrics.height() + metrics.ascent()),
                         lines[i]);
    return image;
}

QByteArray OverlayCsvHeader() {
    // The column order must match the field order in OverlayCsvLine.
    return "frame,clip_ms,recording,position_ms,camera_time,gps_utc,speed,unit,gx,gy,gz,"
           "latitude,longitude\n";
}

QByteArray OverlayCsvLine(int frame, qint64 clipMs, const QString& recording, qint64 positionMs,
                          const FrameOverlay& overlay) {
    const QStringList fields = {QString::number(frame),
                                QString::number(clipMs),
                                CsvField(recording),
                                QString::number(positionMs),
                                overlay.cameraTime,
                                overlay.gpsUtc,
                                overlay.speed,
                                overlay.unit,
                                overlay.gx,
                                overlay.gy,
                                overlay.gz,
                                overlay.latitude,
                                overlay.longitude};
    // Only the recording name is quoted. The other fields come from numbers, fixed date formats
    // and the placeholders, none of which contain a comma.
    return fields.join(u',').toUtf8() + '\n';
}
