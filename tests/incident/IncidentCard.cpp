/*
 * Builds the test card its header describes. For each recording it pipes raw frames into an ffmpeg
 * process, which encodes them with a sine-tone track, then writes a GPS text log and a G-sensor
 * binary file with the same stem; a settings file comes last. Each writer returns an error string
 * that is empty on success, and Write stops at the first non-empty one. SpeedKnots, ShownSpeed and
 * RecordingName let tests work out what the program should show from the same numbers the card was
 * made with.
 */
#include "tests/incident/IncidentCard.h"

#include "tools/democard/FrameCode.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtEndian>

namespace IncidentCard {

namespace {

constexpr QSize FrameSize(320, 180);

// A short write counts as failure, so a full disk is reported instead of leaving a truncated file.
QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return "cannot write " + path;
    return {};
}

QString WriteVideo(const QString& path, int recording) {
    // .MP4 gets AAC audio; any other name gets 16-bit PCM.
    const bool mp4 = path.endsWith(".MP4");
    QStringList args = {
        "-hide_banner", "-loglevel",
        "error",        "-y",
        "-f",           "rawvideo",
        "-pix_fmt",     "bgra",
        "-s",           "320x180",
        "-r",           QString::number(FramesPerSecond),
        "-i",           "-",
        "-f",           "lavfi",
        "-i",           QString("sine=frequency=440:sample_rate=48000:duration=%1").arg(Seconds),
        "-c:v",         "libx264",
        "-preset",      "ultrafast",
        "-g",           "10",
        "-pix_fmt",     "yuv420p",
        "-c:a",         mp4 ? "aac" : "pcm_s16le",
        "-shortest"};
    // Only the first recording gets two B-frames, so its frames reach the decoder out of display
    // order. -g 10 puts a keyframe every ten frames, one a second.
    if (recording == 0)
        args << "-bf"
             << "2"
             << "-preset"
             << "fast";
    args << path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    if (!ffmpeg.waitForStarted())
        return "cannot start ffmpeg";
    // Seconds * FramesPerSecond = 30 frames; -shortest then ends the file with the three-second
    // tone.
    for (int frame = 0; frame < Seconds * FramesPerSecond; ++frame) {
        QImage image(FrameSize, QImage::Format_ARGB32);
        // Hue (recording * 100 + frame * 7) % 360: recording 1, frame 3 gives 121.
        image.fill(QColor::fromHsv((recording * 100 + frame * 7) % 360, 120, 150));
        // Frames stay under 100, so code / 100 gives back the recording; frame 5 of recording 2 is
        // 205.
        FrameCode::Draw(image, 100 * recording + frame);
        // Along the top edge, where a camera stamps its time and no overlay may go.
        image = image.mirrored(false, true);
        // ARGB32 is stored B, G, R, A on a little-endian machine, the layout -pix_fmt bgra
        // expects; each frame is 320 * 180 * 4 bytes.
        ffmpeg.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        // Blocks until the frame is in the pipe, so written data does not pile up while ffmpeg
        // encodes.
        ffmpeg.waitForBytesWritten(-1);
    }
    // Closing stdin is what tells ffmpeg the input has ended; without it the wait below would run
    // into its timeout.
    ffmpeg.closeWriteChannel();
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return "ffmpeg failed: " + QString::fromLocal8Bit(ffmpeg.readAllStandardError());
    return {};
}

// NMEA-style checksum: the XOR of every byte between $ and *, written as two upper-case hex digits
// and padded, so 0x0A is written 0A.
QByteArray Sentence(const QByteArray& body) {
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

QByteArray Gps(int recording) {
    QByteArray text = "QX5 GPS LOG\r\nVERSION 1.0\r\nSTART\r\n";
    for (int second = 0; second < Seconds; ++second) {
        // UTC is the camera's time minus nine hours.
        const QDateTime utc = Start.addSecs(recording * Seconds + second - 9 * 3600);
        const QByteArray body = QString("GPRMC,%1.000,A,3733.%2,N,12658.%3,E,%4,45.0,%5,,,A")
                                    .arg(utc.toString("HHmmss"))
                                    .arg(1000 + recording * 300 + second * 100)
                                    .arg(2000 + recording * 300 + second * 100)
                                    .arg(SpeedKnots(recording, second), 0, 'f', 1)
                                    .arg(utc.toString("ddMMyy"))
                                    .toLatin1();
        // Each line is the milliseconds into the recording, a colon, then the sentence; second 2
        // is written at 2250.
        text += QByteArray::number(second * 1000 + FixDelayMs) + ':' + Sentence(body) + "\r\n";
    }
    return text;
}

// A zeroed 524-byte header, then one 32-byte little-endian record per tenth of a second, 30 in
// all: 524 + 30 * 32 = 1484 bytes.
QByteArray Gsf(int recording) {
    QByteArray bytes(524, '\0');
    for (int tenth = 0; tenth < Seconds * 10; ++tenth) {
        char record[32] = {};
        // Offset 0 holds milliseconds, 100 per tenth; offset 8 holds x = 10 * recording + tenth;
        // the values at 12 and 16 stay the same in every record.
        qToLittleEndian<quint32>(quint32(tenth * 100), record);
        qToLittleEndian<qint32>(10 * recording + tenth, record + 8);
        qToLittleEndian<qint32>(-5, record + 12);
        qToLittleEndian<qint32>(20, record + 16);
        bytes.append(record, 32);
    }
    return bytes;
}

} // namespace

double SpeedKnots(int recording, int second) {
    // Each second of the card is 10 knots faster than the one before: recording 1, second 2 gives
    // 10 * (3 + 2 + 1) = 60.
    return 10.0 * (recording * Seconds + second + 1);
}

QString ShownSpeed(int recording, int second, bool milesPerHour) {
    // Converts knots to km/h through a float, then to mph if asked, and truncates: 10 knots is
    // 18.52 km/h, shown as 18, or 11.5 mph, shown as 11.
    const double kmh = double(float(SpeedKnots(recording, second) * 1.852));
    return QString::number(qint64(milesPerHour ? kmh / 1.609344 : kmh));
}

QString RecordingName(int recording) {
    // Recording r starts r * 3 s after Start, so recording 1's name ends in 153003; only recording
    // 1 is an AVI.
    return Start.addSecs(recording * Seconds).toString("yyyyMMdd_HHmmss") +
           (recording == 1 ? "_NOR.AVI" : "_NOR.MP4");
}

QString Write(const QString& root) {
    const QDir card(root);
    if (!card.mkpath("Recordings") || !card.mkpath("Config"))
        return "cannot create " + root;
    for (int recording = 0; recording < Recordings; ++recording) {
        const QString video = card.filePath("Recordings/" + RecordingName(recording));
        QString error = WriteVideo(video, recording);
        if (error.isEmpty())
            error = WriteFile(video.chopped(3) + "gps", Gps(recording));
        if (error.isEmpty())
            error = WriteFile(video.chopped(3) + "gsf", Gsf(recording));
        if (!error.isEmpty())
            return error;
    }
    return WriteFile(card.filePath("Config/setting.ini"),
                     "vk_gps_sync_time=1\r\nvk_gps_timezone=900\r\nvk_audio_enable=1\r\n"
                     "vk_fw_version=1.02.07\r\n");
}

} // namespace IncidentCard
