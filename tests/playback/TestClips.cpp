/*
 * Builds the shared test clips once per test program. The demo-card program named by an
 * environment variable writes a card, and its first large AVI and MP4 become the sources; ffmpeg
 * derives every other clip from them or from generated picture and tone sources. Clips() creates
 * the temporary folder and the clips together on its first call and returns the same set on every
 * later call, and CopyClip puts copies into that folder.
 */
#include "tests/playback/TestClips.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Waits up to 120 s (120000 ms) for each command. A timeout or a non-zero exit marks the running
// test as failed without stopping it, so Make goes on with the remaining clips.
void Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        ADD_FAILURE() << "failed: " << program.toStdString() << " " << args.join(' ').toStdString();
}

// Overwrites any earlier file (-y), prints only errors, and puts the output path last, where
// ffmpeg expects it. It returns that path whatever ffmpeg did.
QString Ffmpeg(const QString& out, const QStringList& args) {
    Run("ffmpeg",
        QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args + QStringList{out});
    return out;
}

TestClips Make(const QString& folder) {
    TestClips clips;
    clips.folder = folder;
    const QString card = folder + "/card";
    Run(qEnvironmentVariable("KARVENNA_DEMOCARD"),
        {card, "--days", "1", "--per-day", "2", "--seconds", "4", "--size", "192x108", "--fps",
         "10"});
    const QDir recordings(card + "/Recordings");
    // Files under 1024 bytes are skipped. Of the rest, a name ending in MP4 sets mp4 and any other
    // name sets avi, so when several match, the last one listed wins.
    for (const QString& name : recordings.entryList({"*.AVI", "*.MP4"}, QDir::Files)) {
        const QString path = recordings.filePath(name);
        if (QFileInfo(path).size() < 1024)
            continue;
        (name.endsWith("MP4") ? clips.mp4 : clips.avi) = path;
    }
    // libx264's default: two B-frames, shown before the P-frame decoded ahead of them.
    const QStringList bFrames = {"-c:v", "libx264", "-preset", "fast", "-bf",  "2",
                                 "-g",   "10",      "-crf",    "12",   "-c:a", "copy"};
    // At 10 frames a second, -g 10 gives one key frame each second, and -c:a copy keeps the sound
    // as it was.
    clips.aviBFrames = Ffmpeg(folder + "/b-frames.AVI", QStringList{"-i", clips.avi} + bFrames);
    clips.mp4BFrames = Ffmpeg(folder + "/b-frames.MP4", QStringList{"-i", clips.mp4} + bFrames);
    // The streams are copied unchanged, so only the order of the boxes differs from the source
    // MP4.
    clips.mp4Faststart = Ffmpeg(folder + "/faststart.MP4",
                                {"-i", clips.mp4, "-c", "copy", "-movflags", "+faststart"});
    // Without the sound, which would outlast the pictures by seconds.
    const QStringList thirtyFps =
        QStringList{"-vf", "settb=1/30,setpts=N", "-r", "30"} + bFrames + QStringList{"-an"};
    // settb=1/30,setpts=N gives frame N the time N/30 s, so the 40 pictures of the 4 s source now
    // span about 1.33 s.
    clips.aviThirtyFps = Ffmpeg(folder + "/30-fps.AVI", QStringList{"-i", clips.avi} + thirtyFps);
    clips.mp4ThirtyFps = Ffmpeg(folder + "/30-fps.MP4", QStringList{"-i", clips.mp4} + thirtyFps);
    clips.mp4ThirtyFpsLongerSound =
        Ffmpeg(folder + "/30-fps-sound.MP4",
               QStringList{"-i", clips.mp4, "-vf", "settb=1/30,setpts=N", "-r", "30"} + bFrames);
    // -an drops the sound, and -c copy leaves the video bytes as they were.
    clips.videoOnly = Ffmpeg(folder + "/video-only.AVI", {"-i", clips.avi, "-an", "-c", "copy"});
    QFile whole(clips.avi);
    whole.open(QIODevice::ReadOnly);
    const QByteArray bytes = whole.readAll();
    clips.truncated = folder + "/truncated.AVI";
    QFile cut(clips.truncated);
    cut.open(QIODevice::WriteOnly);
    // The AVI is read whole and only its first 60 % is written. For a 100000-byte file that is
    // 100000 * 6 / 10 = 60000 bytes.
    cut.write(bytes.left(bytes.size() * 6 / 10));
    // Sound counted in samples makes the length 3.000792 s.
    clips.oddLength = Ffmpeg(folder + "/odd.MP4",
                             {"-f", "lavfi", "-i", "testsrc=size=64x36:rate=10:duration=3", "-f",
                              "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=3.0008",
                              "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "pcm_s16le",
                              "-movie_timescale", "48000", "-f", "mov"});
    // -itsoffset 1.5 applies to the input after it, the 2.5 s tone, which then runs from 1.5 s to
    // 4.0 s. The maps take the picture only from the source and the sound only from the tone.
    clips.lateSound = Ffmpeg(folder + "/late-sound.MP4",
                             {"-i", clips.mp4, "-itsoffset", "1.5", "-f", "lavfi", "-i",
                              "sine=frequency=440:sample_rate=48000:duration=2.5", "-map", "0:v",
                              "-map", "1:a", "-c:v", "copy", "-c:a", "aac"});
    // The sound packets pass through the noise bitstream filter, while both streams are otherwise
    // copied unchanged.
    clips.noisySound = Ffmpeg(folder + "/noisy-sound.MP4",
                              {"-i", clips.mp4, "-c", "copy", "-bsf:a", "noise=amount=1"});
    return clips;
}

} // namespace

// Function-local statics: the folder is made on the first call, then the clips inside it. At exit
// they are destroyed in reverse order, and the QTemporaryDir removes its folder with everything in
// it.
const TestClips& Clips() {
    static QTemporaryDir folder;
    static const TestClips clips = Make(folder.path());
    return clips;
}

// QFile::copy does not overwrite an existing file, so any earlier file of that name is removed
// first.
QString CopyClip(const QString& source, const QString& name) {
    const QString path = Clips().folder + "/" + name;
    QFile::remove(path);
    QFile::copy(source, path);
    return path;
}
