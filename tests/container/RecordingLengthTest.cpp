/*
 * Checks RecordingLengthMs on AVI and MP4 bytes. The inputs are real recordings from the test card
 * folder named by an environment variable, AVI bytes built by InjectedDrive with a set length, and
 * damaged or foreign files, which must give no length at all.
 */
#include "container/RecordingLength.h"

#include "tests/telemetry/InjectedDrive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Takes the bytes by value so the buffer reads a copy it owns for the call.
std::optional<qint64> LengthOf(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return RecordingLengthMs(buffer);
}

QByteArray CardRecording(const QString& extension) {
    const QDir folder(qEnvironmentVariable("KARVENNA_TEST_CARD") + "/Recordings");
    // Takes the first file with that extension; if there is none, opening fails and an empty array
    // comes back, which the assertion then rejects.
    QFile file(folder.filePath(folder.entryList({"*." + extension}, QDir::Files).value(0)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RecordingLength, ReadsTheContainersHeader) {
    // The test card's recordings play three seconds.
    for (const char* extension : {"AVI", "MP4"}) {
        const std::optional<qint64> length = LengthOf(CardRecording(extension));
        ASSERT_TRUE(length) << extension;
        EXPECT_NEAR(double(*length), 3000.0, 100.0) << extension;
    }
    // An AVI built to last 184 300 ms must report exactly that, with no rounding.
    EXPECT_EQ(LengthOf(InjectedDrive::AviBytes(184'300)), 184'300);
}

TEST(RecordingLength, TellsNothingOfAFileThatCountedNothing) {
    QByteArray counted0 = InjectedDrive::AviBytes(0);
    const QByteArray mp4 = CardRecording("MP4");
    // indexOf finds the type, so moov - 4 is the box's size field, and left(moov - 4) cuts the
    // file just before the box.
    const qsizetype moov = mp4.indexOf("moov");
    ASSERT_GT(moov, 0);
    QByteArray mvhdWithoutScale = mp4;
    const qsizetype mvhd = mp4.indexOf("mvhd", moov);
    // From the type, +4 skips it, +4 the version and flags and +8 the two 32-bit times, landing on
    // the time scale, which is zeroed.
    mvhdWithoutScale.replace(mvhd + 4 + 4 + 8, 4, QByteArray(4, '\0'));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"an AVI that counted no frames", counted0},
        {"an AVI cut inside its header", InjectedDrive::AviBytes(3000).left(40)},
        {"an MP4 without its moov box", mp4.left(moov - 4)},
        {"an MP4 cut inside its moov box", mp4.left(mp4.size() - 1)},
        {"a movie header without a time scale", mvhdWithoutScale},
        {"no recording at all", QByteArray("notes of the demo card\n")},
        {"an empty file", QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LengthOf(c.bytes), std::nullopt) << c.what;
    // A path that does not exist gives no length rather than an error.
    EXPECT_EQ(RecordingLengthMs(QStringLiteral("/nonexistent/20130521_153000_NOR.AVI")),
              std::nullopt);
}

} // namespace
