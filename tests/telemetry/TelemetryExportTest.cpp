/*
 * Checks the telemetry writers: coordinate conversion, GPX tracks read back with an XML stream
 * reader the way a map program would read them, and G-sensor CSV output compared byte for byte.
 * `ReadTrack` collects one `TrackPoint` per `trkpt` and fills that point's time and speed from the
 * elements that follow it, while checking the GPX namespace and version. The last test covers a
 * missing folder and a file-size limit hit part-way through a write.
 */
#include "telemetry/TelemetryExport.h"

#include "tests/common/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The reader counts a `speed` element only in the extension namespace, so a speed written in
// another namespace reads as absent.
const QString GpxNamespace = QStringLiteral("http://www.topografix.com/GPX/1/1");
const QString ExtensionNamespace =
    QStringLiteral("http://www.garmin.com/xmlschemas/TrackPointExtension/v2");

struct TrackPoint {
    double latitude = 0;
    double longitude = 0;
    QString time;
    // -1 marks a point without a speed element, and `time` stays empty when a point has none.
    double speed = -1;
};

// The track points of a GPX file, read as a map program would read them.
QList<TrackPoint> ReadTrack(const QString& path, QString& trackName) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QList<TrackPoint> points;
    // `time` and `speed` are stored on the last point read, so they must come after their `trkpt`.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("gpx")) {
            EXPECT_EQ(xml.namespaceUri(), GpxNamespace);
            EXPECT_EQ(xml.attributes().value("version"), QLatin1String("1.1"));
        } else if (name == QLatin1String("name")) {
            trackName = xml.readElementText();
        } else if (name == QLatin1String("trkpt")) {
            EXPECT_EQ(xml.namespaceUri(), GpxNamespace);
            points.append({xml.attributes().value("lat").toDouble(),
                           xml.attributes().value("lon").toDouble(), QString(), -1});
        } else if (name == QLatin1String("time")) {
            points.last().time = xml.readElementText();
        } else if (name == QLatin1String("speed") && xml.namespaceUri() == ExtensionNamespace) {
            points.last().speed = xml.readElementText().toDouble();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return points;
}

GpsFix Fix(double latitude, double longitude, int hour, int day, int month, int year) {
    GpsFix fix;
    // Every fix is valid, at 30 minutes 15 seconds with speed 36; only position, hour and date
    // vary.
    fix.valid = 1;
    fix.latitude = latitude;
    fix.longitude = longitude;
    fix.hour = hour;
    fix.minute = 30;
    fix.second = 15;
    fix.day = day;
    fix.month = month;
    fix.year = year;
    fix.speed = 36.0;
    return fix;
}

TEST(TelemetryExport, ConvertsSentenceCoordinatesToDegrees) {
    // Degrees sit before the last two integer digits and minutes after: 3733.1234 is 37° plus
    // 33.1234/60; 5.5 is 0° plus 5.5 minutes; -0.3 gives -0.3/60 = -0.005; 9000 gives 90.
    const std::pair<double, double> cases[] = {{3733.1234, 37.0 + 33.1234 / 60.0},
                                               {-12658.5678, -(126.0 + 58.5678 / 60.0)},
                                               {5.5, 5.5 / 60.0},
                                               {-0.3, -0.005},
                                               {0.0, 0.0},
                                               {9000.0, 90.0}};
    for (const auto& [nmea, degrees] : cases)
        EXPECT_NEAR(DecimalDegrees(nmea), degrees, 1e-12) << nmea;
}

TEST(TelemetryExport, GpxTrackHasDegreesUtcTimesAndSpeed) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("track.gpx");
    // Four fixes go in and three points are expected: the one at 0, 0 is left out, while the one
    // without a date is kept with no time.
    const QList<GpsFix> fixes = {
        Fix(3733.1234, 12658.5678, 17, 15, 3, 13),
        Fix(-3733.1234, -12658.5678, 29, 31, 12, 13), // 20:30 UTC, 05:30 next day at +9
        Fix(0, 0, 17, 15, 3, 13),                     // a sentence cut short: no position
        Fix(3733.1234, 12658.5678, 17, 0, 0, 0),      // a position without a date
    };
    ASSERT_TRUE(WriteGpxTrack(fixes, "20130315_083000_NOR", path));
    QString trackName;
    const QList<TrackPoint> points = ReadTrack(path, trackName);
    EXPECT_EQ(trackName, QStringLiteral("20130315_083000_NOR"));
    ASSERT_EQ(points.size(), 3);
    // 33.1234/60 = 0.552056…, so 37.5520567; 58.5678/60 = 0.97613, so 126.97613.
    EXPECT_NEAR(points[0].latitude, 37.5520567, 1e-7);
    EXPECT_NEAR(points[0].longitude, 126.9761300, 1e-7);
    EXPECT_EQ(points[0].time, QStringLiteral("2013-03-15T08:30:15Z"));
    // 36 km/h divided by 3.6 is 10 m/s.
    EXPECT_DOUBLE_EQ(points[0].speed, 10.0); // 36 km/h
    EXPECT_NEAR(points[1].latitude, -37.5520567, 1e-7);
    EXPECT_NEAR(points[1].longitude, -126.9761300, 1e-7);
    // The expected UTC hours are nine below the fix hours: 17 gives 08 above, and 29 gives 20
    // here, on the fix's own day.
    EXPECT_EQ(points[1].time, QStringLiteral("2013-12-31T20:30:15Z"));
    EXPECT_EQ(points[2].time, QString());
}

// The limits hold for the numbers as written, after the rounding to seven decimals.
TEST(TelemetryExport, GpxKeepsEveryWrittenValueInItsRange) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("track.gpx");
    // Longitude 17959.99999999 is 179 + 59.99999999/60 = 179.9999999998, which is 180 at seven
    // decimals. Latitude 9000.00001 is 90 + 0.00001/60 = 90.000000167, which is 90.0000002 at
    // seven decimals and therefore beyond 90.
    QList<GpsFix> fixes = {
        Fix(3733.1234, 17959.99999999, 17, 15, 3, 13),   // rounds to 180: left out
        Fix(-3733.1234, -17959.99999999, 17, 15, 3, 13), // rounds to -180: kept
        Fix(9000.000000001, 12658.5678, 17, 15, 3, 13),  // rounds to 90: kept
        Fix(9000.00001, 12658.5678, 17, 15, 3, 13),      // beyond 90: left out
    };
    fixes[1].course = 359.96; // 360.0 as written: no course
    fixes[2].speed = -5.0;    // no speed
    ASSERT_TRUE(WriteGpxTrack(fixes, "track", path));
    QString trackName;
    const QList<TrackPoint> points = ReadTrack(path, trackName);
    // Only the second and third fixes remain.
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].longitude, -180.0);
    EXPECT_EQ(points[1].latitude, 90.0);
    EXPECT_EQ(points[1].speed, -1); // absent
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("course>360")) << text.constData();
    // Of the two kept points, only the second keeps a course, since the first one's rounds to
    // 360.0.
    EXPECT_EQ(text.count("<gpxtpx:course>"), 1);
}

// A recording name may hold bytes that XML cannot: the track is still written, under a name
// without them.
TEST(TelemetryExport, GpxTrackNameLeavesOutWhatXmlCannotHold) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("track.gpx");
    // The literal is split so that the escape `\x01` ends there; otherwise it would swallow the
    // hex digits `0315` that follow.
    const QString name = QStringLiteral("2013\x01"
                                        "0315\x1b_NOR") +
                         QChar(0xDCE9) + QChar(0xFFFF);
    ASSERT_TRUE(WriteGpxTrack({Fix(3733.1234, 12658.5678, 17, 15, 3, 13)}, name, path));
    QString trackName;
    EXPECT_EQ(ReadTrack(path, trackName).size(), 1);
    // Control characters are dropped, while the lone surrogate and U+FFFF each become U+FFFD.
    EXPECT_EQ(trackName, QStringLiteral("20130315_NOR\uFFFD\uFFFD"));
}

TEST(TelemetryExport, CsvHasAHeaderAndOneLinePerSample) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("gsensor.csv");
    // The fourth value of each sample is the offset, written first; 4000000000 is above the
    // largest `int` and must still appear whole.
    ASSERT_TRUE(WriteGsensorCsv({{1, -2, 120, 0}, {-120, 0, 5, 4000000000u}}, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("offset_ms,x,y,z\n0,1,-2,120\n4000000000,-120,0,5\n"));
}

TEST(TelemetryExport, ReportsATargetItCannotWrite) {
    const QTemporaryDir folder;
    // A target in a missing folder fails for both writers, even with nothing to write.
    EXPECT_FALSE(WriteGsensorCsv({}, folder.filePath("missing/gsensor.csv")));
    EXPECT_FALSE(WriteGpxTrack({}, "x", folder.filePath("missing/track.gpx")));

    // A disk that fills up part-way leaves an earlier export whole.
    const QString csv = folder.filePath("gsensor.csv");
    const QString gpx = folder.filePath("track.gpx");
    ASSERT_TRUE(WriteGsensorCsv({}, csv));
    ASSERT_TRUE(WriteGpxTrack({}, "x", gpx));
    // Each CSV line `100,1,2,3` plus its newline is 10 bytes, so 1000 samples need about 10000
    // bytes, well past the 4096-byte limit.
    const QList<GSensorSample> samples(1000, {1, 2, 3, 100});
    const QList<GpsFix> fixes(1000, Fix(3733.1234, 12658.5678, 17, 15, 3, 13));
    {
        // The limit lasts only for this block, so the checks below read the files without it.
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WriteGsensorCsv(samples, csv));
        EXPECT_FALSE(WriteGpxTrack(fixes, "x", gpx));
    }
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The earlier CSV still holds only its header, and the folder holds just the two files, with
    // nothing left over from the failed writes.
    EXPECT_EQ(file.readAll(), QByteArray("offset_ms,x,y,z\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{"gsensor.csv", "track.gpx"}));
}

} // namespace
