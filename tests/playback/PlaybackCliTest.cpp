/*
 * Runs the command-line tool as a separate process and checks its probe, grab, play and repair
 * commands on good and deliberately damaged clips. It judges each run by exit code (0 for success,
 * 1 for failure, 2 for bad usage), by the text on standard error, and by the pictures or packets
 * the tool writes. Pictures are identified through the frame number printed into each test frame.
 * Repaired MP4s are read with libavformat through Packets and compared packet for packet with the
 * finished original. Several tests also run the ffmpeg program to build or decode clips.
 */
#include "tests/playback/DamagedClips.h"
#include "tests/playback/TestClips.h"
#include "tests/support/RunCli.h"
#include "tests/support/SmallDisk.h"
#include "tools/democard/FrameCode.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

QJsonObject Probe(const QString& clip) {
    const CliResult result = RunCli({"probe", clip});
    EXPECT_EQ(result.exitCode, 0) << result.error.toStdString();
    // Output that is not JSON gives an empty object, so the field checks fail instead of crashing.
    return QJsonDocument::fromJson(result.out).object();
}

TEST(PlaybackCli, ProbeDescribesTheRecording) {
    const QJsonObject avi = Probe(Clips().avi);
    EXPECT_EQ(avi["duration_ms"].toInt(), ClipMs);
    EXPECT_EQ(avi["check"].toInt(), 1);
    const QJsonObject video = avi["video"].toObject();
    EXPECT_EQ(video["width"].toInt(), 192);
    EXPECT_EQ(video["height"].toInt(), 108);
    EXPECT_EQ(video["codec"].toString(), "h264");
    EXPECT_DOUBLE_EQ(video["frame_rate"].toDouble(), 10.0);
    const QJsonObject pcm = avi["audio"].toObject();
    EXPECT_EQ(pcm["codec"].toString(), "pcm_s16le");
    EXPECT_EQ(pcm["sample_rate"].toInt(), 48000);
    EXPECT_EQ(pcm["channels"].toInt(), 2);

    EXPECT_EQ(Probe(Clips().mp4)["audio"].toObject()["codec"].toString(), "aac");
    EXPECT_TRUE(Probe(Clips().videoOnly)["audio"].isNull());
    // Probe truncates the odd-length clip's duration to 3000 as well.
    EXPECT_EQ(Probe(Clips().oddLength)["duration_ms"].toInt(), 3000);
}

TEST(PlaybackCli, GrabSavesTheFrameAtThePosition) {
    const QString out = Clips().folder + "/grab.jpg";
    for (const QString& clip : {Clips().avi, Clips().mp4}) {
        QFile::remove(out);
        // At ten frames a second, 2750 ms falls in frame 27, which covers 2700 to 2800 ms.
        const CliResult result = RunCli({"grab", clip, "--at", "2750", "-o", out});
        ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
        QImage image;
        ASSERT_TRUE(image.load(out, "JPEG"));
        EXPECT_EQ(image.size(), QSize(192, 108));
        EXPECT_EQ(FrameCode::Read(image), 27) << clip.toStdString();
    }
}

// Frames count in the order they are shown, also where B-frames are decoded out of it.
TEST(PlaybackCli, GrabSavesTheNumberedFrame) {
    const QString out = Clips().folder + "/frame.jpg";
    for (const QString& clip : {Clips().avi, Clips().aviBFrames, Clips().mp4BFrames}) {
        // Frames 9 and 10 sit on either side of the one-second boundary. ClipMs / FrameMs - 1 is
        // the last frame of the clip.
        for (int frame : {0, 9, 10, 27, ClipMs / FrameMs - 1}) {
            QFile::remove(out);
            const CliResult result =
                RunCli({"grab", clip, "--frame", QString::number(frame), "-o", out});
            ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
            QImage image;
            ASSERT_TRUE(image.load(out, "JPEG"));
            EXPECT_EQ(FrameCode::Read(image), frame) << clip.toStdString();
        }
    }
}

TEST(PlaybackCli, GrabFailsWithAMessage) {
    const QString out = Clips().folder + "/never.jpg";
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Exit code 1 is for runs that fail: a missing file, a position past the end, an unwritable
    // output, or frame 40 of a 40-frame clip. Exit code 2 is for arguments that make no sense:
    // negative values, or neither or both of --at and --frame.
    const Case cases[] = {
        {{"grab", Clips().folder + "/nothing.AVI", "--at", "0", "-o", out}, 1},
        {{"grab", Clips().avi, "--at", "5000", "-o", out}, 1},
        {{"grab", Clips().avi, "--at", "0", "-o", Clips().folder + "/no/such/folder/x.jpg"}, 1},
        {{"grab", Clips().avi, "--at", "-5", "-o", out}, 2},
        {{"grab", Clips().avi, "-o", out}, 2},
        {{"grab", Clips().mp4, "--frame", "40", "-o", out}, 1},
        {{"grab", Clips().avi, "--frame", "-1", "-o", out}, 2},
        {{"grab", Clips().avi, "--at", "0", "--frame", "0", "-o", out}, 2},
    };
    for (const Case& c : cases) {
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_FALSE(result.error.isEmpty());
    }
    // No case may leave a file at the output path, not even a partial one.
    EXPECT_FALSE(QFile::exists(out));
}

// A full disk: the grab fails, says why, and the picture it would have replaced stays whole.
TEST(PlaybackCli, AGrabOntoAFullDiskKeepsThePictureThere) {
    // A 256 KiB disk, small enough for the loop below to fill.
    SmallDisk disk(256 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "needs a disk of its own, which only root may mount here";
    const QString out = disk.Path() + "/grab.jpg";
    ASSERT_EQ(RunCli({"grab", Clips().avi, "--at", "0", "-o", out}).exitCode, 0);
    QFile picture(out);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray before = picture.readAll();
    picture.close();
    QFile filler(disk.Path() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Writes 4 KiB blocks until a write or a flush fails, which leaves the disk full.
    while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
    }
    filler.close();

    const CliResult result = RunCli({"grab", Clips().avi, "--at", "2750", "-o", out});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.error.contains("No space left on device")) << result.error.toStdString();
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), before);
    // Only the filler and the earlier grab remain, hidden files included, so the failed grab left
    // no temporary file behind.
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"filler", "grab.jpg"}));
}

// The clock of a recording runs to its end even when its pictures cannot be decoded: only a
// recording that showed one counts as played.
TEST(PlaybackCli, PlayFailsWhenNoPictureCouldBeDecoded) {
    using namespace Damage;
    const QByteArray avi = Read(Clips().avi);
    const QByteArray mp4 = Read(Clips().mp4);
    // The first three cases break the sample sizes, the chunk offsets and the decoder setup so
    // that no picture decodes. The last two still leave pictures to show, so play must run all the
    // way to ClipMs.
    const struct {
        const char* name;
        QByteArray bytes;
        bool plays;
    } cases[] = {
        {"sizes.MP4", WithTableEntries(mp4, "stsz", 0x7FFFFFF0), false},
        {"chunks.MP4", WithTableEntries(mp4, "stco", quint32(mp4.size() + 4096)), false},
        {"setup.MP4", Garbled(mp4, Find(mp4, "avcC") + 4, 36, 7), false},
        {"first-chunk.MP4", WithWord(mp4, Find(mp4, "stco") + 12, quint32(mp4.size()), true), true},
        {"index.AVI", IndexShuffled(avi, 5), true},
    };
    for (const auto& c : cases) {
        const QString clip = Write(QStringLiteral("cli-blank-%1").arg(c.name), c.bytes);
        const CliResult result = RunCli({"play", clip, "--volume", "0"});
        // Play prints one position per line: the last line is where it ended, and the line count
        // shows it really ran.
        const QList<QByteArray> positions = result.out.trimmed().split('\n');
        if (c.plays) {
            EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.error.toStdString();
            EXPECT_GT(positions.size(), 10) << c.name << ": runs, not ends at once";
            EXPECT_EQ(positions.last(), QByteArray::number(ClipMs)) << c.name;
        } else {
            EXPECT_EQ(result.exitCode, 1) << c.name;
            EXPECT_TRUE(
                QString::fromUtf8(result.error)
                    .contains(
                        QStringLiteral("cannot play %1: no picture could be decoded").arg(clip)))
                << c.name << ": " << result.error.toStdString();
        }
    }
}

TEST(PlaybackCli, FailuresSayWhy) {
    // The unfinished MP4 goes into a folder of its own, so no finished MP4 of the same camera lies
    // beside it.
    QDir(Clips().folder).mkpath("cli-alone");
    const QByteArray avi = Damage::Read(Clips().avi);
    const QByteArray mp4 = Damage::Read(Clips().mp4);
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {Damage::Write("cli-empty.AVI", {}), "the file is empty"},
        {Damage::Write("cli-text.MP4", "not a recording\n"),
         "cannot read it as MP4: Invalid data found when processing input"},
        {Damage::Write("cli-alone/cli-unfinished.MP4", Damage::WithoutMoov(mp4)),
         "the camera did not finish this recording: it has no moov box, and no finished MP4 of "
         "the same camera lies beside it to take its settings from"},
        {Damage::Write("cli-headers.AVI", avi.left(100)),
         "the file ends at byte 100, inside its headers"},
        {Damage::Write("cli-nothing.AVI",
                       Damage::PowerCut(avi).left(Damage::Find(avi, "movi") + 4)),
         "no index and no packets"},
        {Clips().folder + "/cli-missing.AVI", "cannot read it as AVI: No such file or directory"},
    };
    for (const auto& c : cases) {
        // Each reason must come out the same from probe, grab and play, as the whole of standard
        // error after trimming.
        for (const QStringList& args :
             {QStringList{"probe", c.path}, QStringList{"grab", c.path, "--at", "0", "-o", "x.jpg"},
              QStringList{"play", c.path}}) {
            const CliResult result = RunCli(args);
            EXPECT_EQ(result.exitCode, 1) << args.join(' ').toStdString();
            EXPECT_EQ(QString::fromUtf8(result.error).trimmed().toStdString(),
                      QStringLiteral("cannot play %1: %2").arg(c.path, c.reason).toStdString());
        }
    }
    const QString mjpeg = Clips().folder + "/cli-mjpeg.AVI";
    // The clip is re-encoded as MJPEG without sound, so probe finds no H.264 stream to play.
    QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-i", Clips().avi,
                                 "-c:v", "mjpeg", "-an", mjpeg});
    EXPECT_TRUE(RunCli({"probe", mjpeg}).error.contains("no H.264 video stream"));
}

TEST(PlaybackCli, ThePlaybackLogIsSwitchedOnByLoggingRules) {
    const QString text = Damage::Write("cli-log.MP4", "not a recording\n");
    EXPECT_FALSE(RunCli({"probe", text}).error.contains("ffmpeg:"));
    // The library's own messages reach standard error only when the logging rules switch on the
    // info level. Without those rules only the failure line is printed.
    const CliResult logged = RunCli({"probe", text}, {"QT_LOGGING_RULES=karvenna.*.info=true"});
    EXPECT_TRUE(logged.error.contains("ffmpeg: [mov,mp4")) << logged.error.toStdString();
    EXPECT_TRUE(logged.error.contains("cannot play " + text.toUtf8()));
}

TEST(PlaybackCli, APowerCutRecordingPlaysToItsEndAndSeeksExactly) {
    const QString cut =
        Damage::Write("cli-power-cut.AVI", Damage::PowerCut(Damage::Read(Clips().avi)));
    // Even with its power-cut damage the clip reports the full ClipMs, and grabs at 1200 and 3950
    // ms show frames 12 and 39, that is ms / 100.
    EXPECT_EQ(Probe(cut)["duration_ms"].toInt(), ClipMs);
    const QString out = Clips().folder + "/power-cut.jpg";
    for (int ms : {1200, 3950}) {
        const CliResult result = RunCli({"grab", cut, "--at", QString::number(ms), "-o", out});
        ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
        QImage image;
        ASSERT_TRUE(image.load(out, "JPEG"));
        EXPECT_EQ(FrameCode::Read(image), ms / 100);
    }
    // At double rate the clip still plays to its end, and the last line printed is ClipMs.
    const CliResult played = RunCli({"play", cut, "--rate", "2", "--volume", "0"});
    ASSERT_EQ(played.exitCode, 0) << played.error.toStdString();
    EXPECT_EQ(played.Lines().last().toInt(), ClipMs);
}

// A frame's exact start shows that frame, also where the AVI gives no presentation times and
// B-frames come out of the decoder frames late (30 frames a second: 100 ms is frame 3).
TEST(PlaybackCli, GrabAtAFramesExactStartShowsThatFrame) {
    const QString out = Clips().folder + "/exact-start.jpg";
    for (const QString& clip : {Clips().aviThirtyFps, Clips().mp4ThirtyFps}) {
        // At 30 frames a second each frame lasts 33.3 ms: 1000 ms is exactly frame 30, 1010 ms is
        // still frame 30, 1200 ms is frame 36 and 1300 ms is frame 39.
        for (const auto& [ms, frame] :
             {std::pair{100, 3}, {1000, 30}, {1010, 30}, {1200, 36}, {1300, 39}}) {
            const CliResult result = RunCli({"grab", clip, "--at", QString::number(ms), "-o", out});
            ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
            QImage image;
            ASSERT_TRUE(image.load(out, "JPEG"));
            EXPECT_EQ(FrameCode::Read(image), frame) << clip.toStdString() << " at " << ms;
        }
    }
}

// A script reads the positions through a pipe while the recording still plays.
TEST(PlaybackCli, PlayHandsEachPositionOnAsItIsPrinted) {
    QProcess cli;
    cli.start(qEnvironmentVariable("KARVENNA_CLI"),
              {"play", Clips().videoOnly, "--rate", "0.5", "--volume", "0"});
    // Waits up to a minute for the first output and then kills the process. Only what was flushed
    // before the kill is read.
    ASSERT_TRUE(cli.waitForReadyRead(60000));
    cli.kill();
    cli.waitForFinished();
    const QStringList lines =
        QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // At half rate the clip needs about twice its length, so a last line below ClipMs shows the
    // output was not held back until the end.
    EXPECT_LT(lines.last().toInt(), ClipMs) << "the first line came only at the end";
}

TEST(PlaybackCli, PlayRunsToTheEndPrintingThePosition) {
    const CliResult result = RunCli({"play", Clips().videoOnly, "--rate", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
    const QStringList lines = result.Lines();
    ASSERT_GE(lines.size(), 5);
    EXPECT_LE(lines.size(), 20) << "4 s at rate 2 with a line every 200 ms";
    EXPECT_EQ(lines.last().toInt(), ClipMs);
    // Each printed position is at least the one before it.
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i].toInt(), lines[i - 1].toInt());
}

// A recording's packets in the order they lie in the file: stream kind, presentation time,
// bytes and where they end in the file.
struct Packet {
    AVMediaType kind;
    qint64 milliseconds;
    QByteArray bytes;
    // File offset just past the packet, pos plus size. Tests compare it with the length of a cut
    // to tell whether the packet survived whole.
    qint64 end;
    // The defaulted comparison covers all four fields, so two packets are equal only when kind,
    // time, bytes and offset all match.
    bool operator==(const Packet&) const = default;
};

// Returns an empty list when the file cannot be opened. durationMs is written only when stream
// info is found, converted from AV_TIME_BASE units by integer division.
QList<Packet> Packets(const QString& path, qint64* durationMs = nullptr) {
    QList<Packet> packets;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return packets;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        if (durationMs)
            *durationMs = format->duration * 1000 / AV_TIME_BASE;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            const AVStream* stream = format->streams[packet->stream_index];
            // The presentation time is rescaled from the stream's time base to milliseconds.
            packets.append({stream->codecpar->codec_type,
                            av_rescale_q(packet->pts, stream->time_base, {1, 1000}),
                            QByteArray(reinterpret_cast<const char*>(packet->data), packet->size),
                            packet->pos + packet->size});
            // Each packet is unreferenced before the next read, because av_read_frame fills the
            // same packet again.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    return packets;
}

qsizetype Count(const QList<Packet>& packets, AVMediaType kind) {
    return std::count_if(packets.begin(), packets.end(),
                         [kind](const Packet& packet) { return packet.kind == kind; });
}

TEST(PlaybackCli, RepairWritesTheSamplesOfACutMp4AsAStandardMp4) {
    using namespace Damage;
    const QString out = Clips().folder + "/repaired.MP4";
    const struct {
        const char* name;
        QString source;
        double cut; // the share of the bytes without moov that is left
    } cases[] = {
        {"moov removed", Clips().mp4, 1.0},
        {"cut inside a sample", Clips().mp4, 0.6},
        {"B-frames", Clips().mp4BFrames, 1.0},
        {"B-frames cut inside a sample", Clips().mp4BFrames, 0.45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = Truncated(WithoutMoov(Read(c.source)), c.cut);
        const QString cut = Write("cli-cut.MP4", bytes);
        QFile::remove(out);
        const CliResult result = RunCli({"repair", cut, "--reference", c.source, "-o", out});
        ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
        // Every picture the cut left whole, with the sound; as long as its last one is shown.
        qsizetype whole = 0;
        qint64 lengthMs = 0;
        for (const Packet& packet : Packets(c.source)) {
            // A picture counts only if it ended inside the cut bytes. The expected length is the
            // latest such picture's time plus FrameMs, so a last whole picture at time t gives t +
            // FrameMs.
            if (packet.kind == AVMEDIA_TYPE_VIDEO && packet.end <= bytes.size()) {
                ++whole;
                lengthMs = std::max(lengthMs, packet.milliseconds + FrameMs);
            }
        }
        // Seconds with three decimals, as the tool prints them: 4000 ms becomes 4.000.
        const QString recovered = QStringLiteral("recovered %1 frames, %2 s, with sound")
                                      .arg(whole)
                                      .arg(double(lengthMs) / 1000, 0, 'f', 3);
        EXPECT_TRUE(result.Text().startsWith(recovered)) << result.Text().toStdString();

        // Not one byte encoded again: the packets are the original's, as far as the cut left them.
        qint64 durationMs = 0;
        const QList<Packet> repaired = Packets(out, &durationMs);
        EXPECT_EQ(durationMs, lengthMs);
        EXPECT_EQ(Count(repaired, AVMEDIA_TYPE_VIDEO), whole);
        // More than four sound packets per picture shows that the audio came through.
        EXPECT_GT(Count(repaired, AVMEDIA_TYPE_AUDIO), whole * 4) << "the sound is there";
        const QList<Packet> original = Packets(c.source);
        ASSERT_LE(repaired.size(), original.size());
        // The repaired packets must be a prefix of the original's, matching in kind, time, bytes
        // and even file offset.
        EXPECT_EQ(repaired, original.mid(0, repaired.size()));

        // The decoding check runs only where the ffmpeg program is installed.
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
            continue;
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-i", out, "-f", "null", "-"});
        ASSERT_TRUE(ffmpeg.waitForFinished(60000));
        EXPECT_EQ(ffmpeg.exitCode(), 0);
        // Decoding the whole repaired file to the null muxer must print nothing at all on standard
        // error.
        EXPECT_EQ(ffmpeg.readAllStandardError(), QByteArray()) << "decodes without one error";
    }
}

// A 20 MB camera-like recording: with many megabytes after it, a sound frame once held bytes
// that passed for the start of a picture whose length fitted in what followed.
TEST(PlaybackCli, RepairKeepsEverySampleOfALongerRecording) {
    using namespace Damage;
    const QString source = Clips().folder + "/longer.MP4";
    QProcess ffmpeg;
    // Makes a fresh 20 s 1920x1080 clip at 8 Mbit/s, with a keyframe every 30 frames and AAC
    // sound.
    ffmpeg.start(
        "ffmpeg",
        QStringLiteral("-v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=20 "
                       "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 "
                       "-ac 2 -c:v libx264 -preset ultrafast -b:v 8M -g 30 "
                       "-pix_fmt yuv420p -c:a aac")
                .split(' ') +
            QStringList{source});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0);
    // The moov is removed and the rest is cut to 99 % of its bytes.
    const QString cut = Write("cli-longer-cut.MP4", Truncated(WithoutMoov(Read(source)), 0.99));
    const QString out = Clips().folder + "/longer-repaired.MP4";
    const CliResult result = RunCli({"repair", cut, "--reference", source, "-o", out});
    ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
    const QList<Packet> original = Packets(source);
    const QList<Packet> repaired = Packets(out);
    // At least 98 % of the original's packets must come back, and every one that does must equal
    // the original packet at the same place.
    EXPECT_GT(repaired.size(), original.size() * 98 / 100) << result.Text().toStdString();
    EXPECT_EQ(repaired, original.mid(0, repaired.size()));
}

// Writes into the clips folder with -y, so an earlier copy is overwritten. A failing ffmpeg is
// recorded as a test failure but does not stop the test.
QString MakeWithFfmpeg(const QString& name, const QStringList& args) {
    const QString path = Clips().folder + "/" + name;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y"} + args + QStringList{path});
    EXPECT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0) << name.toStdString();
    return path;
}

// Packets as decoders see them, wherever they lie.
QList<Packet> Contents(QList<Packet> packets, std::optional<AVMediaType> kind = {}) {
    // With no kind given nothing is removed. end is zeroed so that comparisons ignore where
    // packets lie in the file.
    packets.removeIf([&](const Packet& packet) { return kind && packet.kind != *kind; });
    for (Packet& packet : packets)
        packet.end = 0;
    return packets;
}

// Damage that costs a recording nothing, or only what it damaged: every whole picture comes back,
// with its sound wherever a reference codes it as the recording does, and no packet is made of
// a guess.
TEST(PlaybackCli, RepairRecoversEveryWholePictureOfADamagedRecording) {
    using namespace Damage;
    const QByteArray mp4 = Read(Clips().mp4);
    const QByteArray noMoov = WithoutMoov(mp4);
    // The mdat box starts four bytes before its type, at its size field.
    const qsizetype mdat = Find(mp4, "mdat") - 4;
    const QList<qint64> pictures = PictureOffsets(Clips().mp4);
    const QString silent = MakeWithFfmpeg("silent.MP4", {"-i", Clips().mp4, "-an", "-c", "copy"});
    const QString pcm = Clips().oddLength;
    const QString pcmAsAac =
        MakeWithFfmpeg("pcm-as-aac.MP4", {"-i", pcm, "-c:v", "copy", "-c:a", "aac"});
    const QByteArray faststart = Read(Clips().mp4Faststart);
    // A sound frame's middle: the second sound packet of the second second.
    qsizetype inSound = 0;
    // Only the first sound packet at or after 1000 ms sets inSound, since later ones find it
    // non-zero. The stray byte then goes ten bytes before that packet's end.
    for (const Packet& packet : Packets(Clips().mp4))
        if (packet.kind == AVMEDIA_TYPE_AUDIO && packet.milliseconds >= 1000 && inSound == 0)
            inSound = packet.end - 10;
    // A frames value of -1 expects every picture the cut left whole; 40 is the whole clip and 30
    // the odd-length one. Neighbours are copied beside the cut in the order listed. Where a
    // soundless neighbour comes first, the sound must still be found from the second.
    const struct {
        const char* name;
        QByteArray bytes;
        QString source;              // the finished recording the damaged one was made of
        QStringList neighbours;      // finished recordings beside it, nearest in time first
        int frames;                  // pictures recovered
        bool sound;                  // with its sound
        qint64 soundPacketsLost = 0; // of the source's, where the damage lies in the sound
    } cases[] = {
        {"mdat size stale at 40 %, cut at 60 %",
         WithWord(Truncated(noMoov, 0.6), mdat, quint32(noMoov.size() * 4 / 10 - mdat), true),
         Clips().mp4,
         {Clips().mp4},
         -1,
         true},
        {"no sound track beside it", noMoov, Clips().mp4, {silent}, 40, false},
        {"the right one farther than one without sound",
         noMoov,
         Clips().mp4,
         {silent, Clips().mp4},
         40,
         true},
        {"PCM beside AAC", WithoutMoov(Read(pcm)), pcm, {pcmAsAac}, 30, false},
        {"64-bit mdat size 0", LargeMdatHeader(noMoov, 0), Clips().mp4, {Clips().mp4}, 40, true},
        {"moov in front, cut at 50 %",
         Truncated(faststart, 0.5),
         Clips().mp4Faststart,
         {},
         -1,
         true},
        {"a stray byte before picture 1",
         Inserted(noMoov, pictures[0], QByteArray(1, '\0')),
         Clips().mp4,
         {Clips().mp4},
         40,
         true},
        {"a stray byte before picture 10",
         Inserted(noMoov, pictures[9], QByteArray(1, '\0')),
         Clips().mp4,
         {Clips().mp4},
         40,
         true},
        {"a stray byte before picture 30",
         Inserted(noMoov, pictures[29], QByteArray(1, '\0')),
         Clips().mp4,
         {Clips().mp4},
         40,
         true},
        {"a stray byte inside a sound frame",
         Inserted(noMoov, inSound, QByteArray(1, '\0')),
         Clips().mp4,
         {Clips().mp4},
         40,
         true,
         1},
        {"64-bit mdat size all ones",
         LargeMdatHeader(noMoov, ~0ULL),
         Clips().mp4,
         {Clips().mp4},
         40,
         true},
        {"64-bit mdat size near 2^63",
         LargeMdatHeader(noMoov, (1ULL << 63) - 9),
         Clips().mp4,
         {Clips().mp4},
         40,
         true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own numbered folder, so one case's neighbours are never seen by
        // another.
        const QString folder = QStringLiteral("cli-recovery-%1").arg(index++);
        QDir(Clips().folder).mkpath(folder);
        // The cut file and its neighbours get camera-style names. The neighbours are numbered 00,
        // 01 and so on in the order listed.
        const QString cut = Write(folder + "/20261201_081641_EVT.MP4", c.bytes);
        for (int i = 0; i < c.neighbours.size(); ++i)
            CopyClip(c.neighbours[i],
                     folder + QStringLiteral("/20261201_0817%1_NOR.MP4").arg(i, 2, 10, QChar('0')));
        const QString out = Clips().folder + "/" + folder + "-repaired.MP4";
        // No --reference is given, so the repair must take its settings from the neighbours.
        const CliResult result = RunCli({"repair", cut, "-o", out});
        ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
        const QList<Packet> original = Packets(c.source);
        // -1: every picture the cut left whole.
        qsizetype frames = c.frames;
        if (frames < 0)
            frames = std::count_if(original.begin(), original.end(), [&](const Packet& packet) {
                return packet.kind == AVMEDIA_TYPE_VIDEO && packet.end <= c.bytes.size();
            });
        const QString said = QStringLiteral("recovered %1 frames").arg(frames);
        EXPECT_TRUE(result.Text().startsWith(said)) << result.Text().toStdString();
        EXPECT_EQ(result.Text().contains("with sound"), c.sound) << result.Text().toStdString();
        const QList<Packet> repaired = Packets(out);
        const QList<Packet> pictures = Contents(repaired, AVMEDIA_TYPE_VIDEO);
        // Pictures are compared by kind, time and bytes only, since the repaired file lays them
        // out at other offsets.
        EXPECT_EQ(pictures, Contents(original, AVMEDIA_TYPE_VIDEO).mid(0, frames));
        if (!c.sound) {
            EXPECT_EQ(Count(repaired, AVMEDIA_TYPE_AUDIO), 0);
            continue;
        }
        // The sound packets are the original's, but for those the damage lies in (after a lost
        // one, the others play a frame earlier).
        QList<QByteArray> originalSound;
        for (const Packet& packet : original)
            if (packet.kind == AVMEDIA_TYPE_AUDIO)
                originalSound.append(packet.bytes);
        // Counts the original sound packets that ended inside the damaged file's bytes.
        const qsizetype whole = std::count_if(original.begin(), original.end(), [&](auto& p) {
            return p.kind == AVMEDIA_TYPE_AUDIO && p.end <= c.bytes.size();
        });
        const QList<Packet> sound = Contents(repaired, AVMEDIA_TYPE_AUDIO);
        qsizetype kept = 0;
        for (const Packet& packet : sound)
            kept += originalSound.contains(packet.bytes);
        // With one packet lost, all but one of the whole sound packets must reappear byte for
        // byte, and at most one repaired packet may match none of the original's.
        EXPECT_GE(kept, whole - c.soundPacketsLost) << kept << " of " << whole;
        EXPECT_LE(sound.size() - kept, c.soundPacketsLost) << "sound packets made of a guess";
    }
}

TEST(PlaybackCli, RepairRefusesWithAReasonAndLeavesTheFilesAsTheyWere) {
    using namespace Damage;
    QDir(Clips().folder).mkpath("cli-repair-alone");
    // A finished MP4 with its moov removed. Every case also checks that this file and the older
    // output are left untouched.
    const QByteArray unfinished = WithoutMoov(Read(Clips().mp4));
    const QString alone = Write("cli-repair-alone/cut.MP4", unfinished);
    const QString cut = Write("cli-repair.MP4", unfinished);
    // Cut inside its first picture, beside a finished recording that would serve.
    QDir(Clips().folder).mkpath("cli-repair-first");
    // Keeps the data only up to 100 bytes into the first picture.
    const QString firstCut = Write("cli-repair-first/20261201_081641_EVT.MP4",
                                   unfinished.left(PictureOffsets(Clips().mp4).value(0) + 100));
    CopyClip(Clips().mp4, "cli-repair-first/20261201_081700_NOR.MP4");
    const QString out = Write("cli-repair-out.MP4", "an older file\n");
    // Some arguments appear twice because one run's message must hold two phrases, and each case
    // checks one of them. Leaving out -o is a usage error, with exit code 2.
    const struct {
        QStringList args;
        int exitCode;
        const char* reason;
    } cases[] = {
        {{"repair", Clips().mp4, "-o", out}, 1, "there is nothing to repair"},
        {{"repair", alone, "-o", out}, 1, "no finished MP4 of the same camera lies beside it"},
        {{"repair", alone, "-o", out}, 1, "with --reference"},
        {{"repair", firstCut, "-o", out}, 1, "the file ends inside its first picture"},
        {{"repair", cut, "--reference", Clips().avi, "-o", out}, 1, "cannot serve"},
        {{"repair", cut, "--reference", Clips().mp4, "-o", cut}, 1, "must not replace"},
        {{"repair", cut, "--reference", Clips().mp4, "-o", out}, 1, "exists: it is kept"},
        {{"repair", cut, "--reference", Clips().mp4, "-o", out}, 1, "--replace replaces it"},
        {{"repair", cut, "--reference", Clips().mp4}, 2, "usage: karvenna-cli repair"},
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.error.contains(c.reason))
            << c.args.join(' ').toStdString() << ": " << result.error.toStdString();
        EXPECT_EQ(Read(out), "an older file\n");
        EXPECT_EQ(Read(cut), unfinished);
    }
    // With --replace the older output is overwritten, and the result starts with the unfinished
    // file's first 16 bytes.
    const CliResult replaced =
        RunCli({"repair", cut, "--reference", Clips().mp4, "-o", out, "--replace"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.error.toStdString();
    EXPECT_TRUE(Read(out).startsWith(unfinished.left(16)));
}

// The repaired copy plays with its graph and map: the cut recording's telemetry is written
// beside it under its name.
TEST(PlaybackCli, RepairWritesTheTelemetryBesideTheRepairedCopy) {
    using namespace Damage;
    QDir(Clips().folder).mkpath("cli-repair-telemetry");
    const QString cut =
        Write("cli-repair-telemetry/20261201_081641_EVT.MP4", WithoutMoov(Read(Clips().mp4)));
    // The telemetry files sit beside the source under the same name, with gps or gsf in place of
    // the three-letter extension.
    const QByteArray gps = Read(Clips().mp4.chopped(3) + "gps");
    const QByteArray gsf = Read(Clips().mp4.chopped(3) + "gsf");
    ASSERT_FALSE(gps.isEmpty());
    ASSERT_FALSE(gsf.isEmpty());
    Write("cli-repair-telemetry/20261201_081641_EVT.gps", gps);
    Write("cli-repair-telemetry/20261201_081641_EVT.gsf", gsf);
    const QString out = Clips().folder + "/cli-repair-telemetry/out/OUT.MP4";
    QDir(Clips().folder).mkpath("cli-repair-telemetry/out");
    const CliResult result = RunCli({"repair", cut, "--reference", Clips().mp4, "-o", out});
    ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
    EXPECT_EQ(Read(out.chopped(3) + "gps"), gps);
    EXPECT_EQ(Read(out.chopped(3) + "gsf"), gsf);
    EXPECT_TRUE(result.Text().contains("with its telemetry " + out.chopped(3) + "gps"))
        << result.Text().toStdString();
    // Their names are the repaired copy's: an older one is kept unless replaced.
    QFile::remove(out);
    // Only the MP4 was removed, so the telemetry copies from the first run block this run, and it
    // fails before writing the MP4.
    const CliResult again = RunCli({"repair", cut, "--reference", Clips().mp4, "-o", out});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.error.contains("OUT.gps exists")) << again.error.toStdString();
    EXPECT_FALSE(QFile::exists(out)) << "nothing written";
}

TEST(PlaybackCli, PlayingACutMp4SaysWhatWasRebuiltAndWhetherItsSoundWasLost) {
    using namespace Damage;
    // Play with --reference rebuilds the cut MP4 before playing. Its report goes to standard
    // error, while the positions go to standard output.
    const struct {
        QString source;
        int lengthMs;
        const char* said;
    } cases[] = {
        {Clips().mp4, ClipMs, "40 frames, 4.000 s, with sound"},
        // Every sound frame scrambled: none can be told from the bytes around it.
        {Clips().noisySound, ClipMs, "40 frames, 4.000 s, without sound (it could not be framed)"},
        // PCM has no frames to find: its runs between the pictures are as long as the reference's.
        {Clips().oddLength, 3000, "30 frames, 3.000 s, with sound, 0 bytes left over"},
    };
    for (const auto& c : cases) {
        const QString cut = Write("cli-play-cut.MP4", WithoutMoov(Read(c.source)));
        const CliResult played =
            RunCli({"play", cut, "--reference", c.source, "--rate", "2", "--volume", "0"});
        ASSERT_EQ(played.exitCode, 0) << played.error.toStdString();
        // The last position is the rebuilt length: ClipMs for the four-second clips and 3000 for
        // the odd-length one.
        EXPECT_EQ(played.Lines().last().toInt(), c.lengthMs);
        EXPECT_TRUE(played.error.contains(c.said)) << played.error.toStdString();
    }
}

} // namespace
