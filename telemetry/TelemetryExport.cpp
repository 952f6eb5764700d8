/*
 * Exports a recording's telemetry as a GPX 1.1 track and as a CSV of the G-sensor samples, each
 * built in memory and written by WriteWholeFile. Each fix becomes a track point only if its
 * position survives rounding inside GPX's ranges. The point gets a UTC time when the date and hour
 * are valid, a speed in metres per second when it is not negative, and a course when it rounds
 * inside 0 to 360. A track whose XML writer reports an error yields empty text, which
 * WriteGpxTrack turns into a failure.
 */
#include "telemetry/TelemetryExport.h"

#include "common/WholeFileWriter.h"

#include <QDateTime>
#include <QXmlStreamWriter>
#include <cmath>
#include <optional>

namespace {

constexpr int HourShift = 9; // the fixes keep the hour nine hours ahead of UTC
constexpr double KilometresPerHourPerMetrePerSecond = 3.6;

const QString GpxNamespace = QStringLiteral("http://www.topografix.com/GPX/1/1");
const QString ExtensionNamespace =
    QStringLiteral("http://www.garmin.com/xmlschemas/TrackPointExtension/v2");
const QString SchemaLocations =
    QStringLiteral("http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd "
                   "http://www.garmin.com/xmlschemas/TrackPointExtension/v2 "
                   "http://www.garmin.com/xmlschemas/TrackPointExtensionv2.xsd");

// The fix's time in UTC, or an invalid one when the sentence carried no usable date and time.
QDateTime UtcTime(const GpsFix& fix) {
    // Two-digit years 70-99 map to 1970-1999 and 0-69 to 2000-2069: year 24 gives (24+30)%100+70 =
    // 124, so 2024.
    const QDate date(1900 + (fix.year + 30) % 100 + 70, fix.month, fix.day);
    // Stored hours run 9-32, so subtracting 9 gives the UTC hour 0-23 on the date as written. A
    // stored hour below 9 makes an invalid time, and the point gets no time.
    const QTime time(fix.hour - HourShift, fix.minute, fix.second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// GPX wants -90 <= lat <= 90 and -180 <= lon < 180 of the numbers as written, so the range is
// tested after the rounding to seven decimals.
struct Position {
    QString latitude;
    QString longitude;
};

std::optional<Position> WrittenPosition(const GpsFix& fix) {
    // Exactly zero in both fields is taken as no position, and the fix is skipped.
    if (fix.latitude == 0.0 && fix.longitude == 0.0) // a sentence cut short
        return std::nullopt;
    Position position{QString::number(DecimalDegrees(fix.latitude), 'f', 7),
                      QString::number(DecimalDegrees(fix.longitude), 'f', 7)};
    // The range is checked on the rounded text, since that text is what the file holds.
    const double latitude = position.latitude.toDouble();
    const double longitude = position.longitude.toDouble();
    if (std::abs(latitude) > 90.0 || longitude < -180.0 || longitude >= 180.0)
        return std::nullopt;
    return position;
}

// The course as written, when it lies in the range GPX allows (0 <= course < 360).
std::optional<QString> WrittenCourse(double course) {
    // A course of 359.96 is written as 360.0 and is then left out rather than written out of
    // range.
    const QString text = QString::number(course, 'f', 1);
    const double written = text.toDouble();
    if (written < 0.0 || written >= 360.0)
        return std::nullopt;
    return text;
}

void WriteTrackPoint(QXmlStreamWriter& xml, const GpsFix& fix) {
    const std::optional<Position> position = WrittenPosition(fix);
    if (!position)
        return;
    xml.writeStartElement(QStringLiteral("trkpt"));
    xml.writeAttribute(QStringLiteral("lat"), position->latitude);
    xml.writeAttribute(QStringLiteral("lon"), position->longitude);
    if (const QDateTime time = UtcTime(fix); time.isValid())
        xml.writeTextElement(QStringLiteral("time"), time.toString(Qt::ISODate));
    xml.writeStartElement(QStringLiteral("extensions"));
    xml.writeStartElement(ExtensionNamespace, QStringLiteral("TrackPointExtension"));
    // Speed is converted from km/h to m/s: 36 km/h is written as 10.000.
    if (fix.speed >= 0.0)
        xml.writeTextElement(
            ExtensionNamespace, QStringLiteral("speed"),
            QString::number(fix.speed / KilometresPerHourPerMetrePerSecond, 'f', 3));
    if (const std::optional<QString> course = WrittenCourse(fix.course))
        xml.writeTextElement(ExtensionNamespace, QStringLiteral("course"), *course);
    // The three end calls close TrackPointExtension, extensions and trkpt, in that order.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

// XML 1.0 holds no control character but tab and the line ends, no U+FFFE or U+FFFF and no lone
// surrogate: a recording name may hold any of them. Controls are dropped, the rest shown as
// U+FFFD.
QString XmlText(const QString& text) {
    QString clean;
    // The name is checked one code point at a time, so a surrogate pair in the input stays one
    // character.
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            continue;
        const char32_t shown = c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)
                                   ? char32_t(QChar::ReplacementCharacter)
                                   : c;
        clean += QString::fromUcs4(&shown, 1);
    }
    return clean;
}

} // namespace

double DecimalDegrees(double nmeaValue) {
    const double magnitude = std::abs(nmeaValue);
    // Values are written as degrees times 100 plus minutes: 4916.45 is 49 degrees and 16.45
    // minutes, giving 49.2741667. The sign is applied only at the end, so the south and west keep
    // the same split.
    const double degrees = std::floor(magnitude / 100.0);
    return std::copysign(degrees + (magnitude - degrees * 100.0) / 60.0, nmeaValue);
}

QByteArray GpxTrackText(const QList<GpsFix>& fixes, const QString& trackName) {
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(GpxNamespace);
    xml.writeNamespace(ExtensionNamespace, QStringLiteral("gpxtpx"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                       QStringLiteral("xsi"));
    // The gpx element uses the default namespace declared above, so its children are written
    // without a prefix and the extension elements use their own prefix.
    xml.writeStartElement(GpxNamespace, QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("VESKA Karvenna"));
    xml.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                       QStringLiteral("schemaLocation"), SchemaLocations);
    xml.writeStartElement(QStringLiteral("trk"));
    xml.writeTextElement(QStringLiteral("name"), XmlText(trackName));
    xml.writeStartElement(QStringLiteral("trkseg"));
    for (const GpsFix& fix : fixes)
        WriteTrackPoint(xml, fix);
    // Ending the document closes the still-open trkseg, trk and gpx elements.
    xml.writeEndDocument();
    return xml.hasError() ? QByteArray() : text;
}

QByteArray GsensorCsvText(const QList<GSensorSample>& samples) {
    // One header row, then one row per sample in the order given, with no sorting by offset.
    QByteArray text = "offset_ms,x,y,z\n";
    for (const GSensorSample& sample : samples)
        text += QByteArray::number(sample.offset) + ',' + QByteArray::number(sample.x) + ',' +
                QByteArray::number(sample.y) + ',' + QByteArray::number(sample.z) + '\n';
    return text;
}

Result<void> WriteGpxTrack(const QList<GpsFix>& fixes, const QString& trackName,
                           const QString& path) {
    const QByteArray text = GpxTrackText(fixes, trackName);
    // Empty text is what GpxTrackText returns on a writer error.
    if (text.isEmpty())
        return Failure{QStringLiteral("cannot form the GPX track of %1").arg(trackName)};
    return WriteWholeFile(path, text);
}

Result<void> WriteGsensorCsv(const QList<GSensorSample>& samples, const QString& path) {
    return WriteWholeFile(path, GsensorCsvText(samples));
}
