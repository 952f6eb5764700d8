/*
 * Writes damaged AVI and MP4 variants of the test clips to files and checks that each one either
 * opens and plays or is refused with a reason. Cases builds the table from the finished clips.
 * Each row names the damage, its extension and the expected outcome, and for an MP4 without a moov
 * box it also names a finished MP4 to take the decoder setup from. The test opens each file with a
 * silent player, checks the result against Expect, and passes an opened file to CheckPlays.
 * CheckPlays seeks, grabs frames and plays to the end under time limits. A second test checks that
 * a cut MP4 picks its reference from the recordings beside it.
 */
#include "tests/playback/DamagedClips.h"
#include "tests/playback/EngineTestSupport.h"
#include "tests/playback/TestClips.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using namespace Damage;

enum class Expect {
    Refused, // no open, a reason
    Plays,   // opens, shows a picture after a seek, plays to its end
    Exactly, // plays, and every seek shows the exact frame (the power-cut recordings)
    Either,  // random damage: plays as above or is refused with a reason
    Blank,   // opens and runs to its end, but not one picture can be decoded
};

struct DamagedCase {
    const char* name;
    QByteArray bytes;
    const char* extension;
    Expect expect;
    const char* reason = ""; // part of the reason of a refusal
    int durationMs = 0;      // for Exactly: the real length; 0 when shorter than the clip
    QString reference = {};  // a finished MP4 of the same camera, for an MP4 without moov
};

// Offsets are taken from the finished clips before any damage, so each row damages bytes at known
// places.
QList<DamagedCase> Cases() {
    const QByteArray avi = Read(Clips().avi);
    const QByteArray mp4 = Read(Clips().mp4);
    const QByteArray mp4BFrames = Read(Clips().mp4BFrames);
    const QString camera = Clips().mp4, bFrames = Clips().mp4BFrames;
    const qsizetype movi = Find(avi, "movi");
    // The first video chunk inside movi; its size field lies 4 bytes after the tag.
    const qsizetype firstVideo = Find(avi, "00dc", movi);
    // The video's strh: its data, then dwScale after type, handler, flags, priority and frames.
    const qsizetype videoScale = Find(avi, "strh") + 4 + 4 + 20;
    // Both hold the offset of the box's size field, 4 bytes before its type.
    const qsizetype mdat = Find(mp4, "mdat") - 4;
    const qsizetype moov = Find(mp4, "moov") - 4;
    const QByteArray noMoov = WithoutMoov(mp4);
    // value(0) gives 0 when no picture offset is found.
    const qsizetype firstPicture = PictureOffsets(Clips().mp4).value(0);
    const QByteArray faststart = Read(Clips().mp4Faststart);
    const QByteArray text = "Recordings of the QX5 demo card.\n";
    // Exactly rows with durationMs 0 must come out shorter than the clip. The 64-bit size of a
    // moov-less mdat covers from where the free box began, mdat - 8, to the file's end, and the
    // stale size ends 40 % of the way into the file. 'nothing recorded' keeps the headers up to
    // the movi type. 'movi header zeroed' clears the LIST tag 8 bytes before 'movi' and the 'movi'
    // type itself. The words of 'absurd declared length' are the duration fields of version-0 mvhd
    // and mdhd boxes, 20 bytes past their tags.
    return {
        {"power cut", PowerCut(avi), "AVI", Expect::Exactly, "", ClipMs},
        {"index removed", WithoutIndex(avi), "AVI", Expect::Exactly, "", ClipMs},
        {"power cut mid-chunk", Truncated(PowerCut(avi), 0.7), "AVI", Expect::Exactly},
        {"power cut, nothing recorded", PowerCut(avi).left(movi + 4), "AVI", Expect::Refused,
         "no index and no packets"},
        {"cut at 10 %", Truncated(avi, 0.1), "AVI", Expect::Exactly},
        {"cut at 35 %", Truncated(avi, 0.35), "AVI", Expect::Exactly},
        {"cut at 60 %", Truncated(avi, 0.6), "AVI", Expect::Exactly},
        {"cut at 90 %", Truncated(avi, 0.9), "AVI", Expect::Exactly},
        {"cut inside the headers", avi.left(200), "AVI", Expect::Refused,
         "the file ends at byte 200"},
        {"headers zeroed", Zeroed(avi, 0, double(movi) / double(avi.size())), "AVI",
         Expect::Refused},
        {"movi header zeroed", WithWord(WithWord(avi, movi - 8, 0), movi, 0), "AVI",
         Expect::Refused},
        {"zero-padded to its end", Zeroed(avi, 0.6, 1.0), "AVI", Expect::Exactly},
        {"zeroed region", Zeroed(avi, 0.4, 0.5), "AVI", Expect::Plays},
        // An index that points nowhere: the one rebuilt from the chunks serves.
        {"index zeroed", Zeroed(avi, double(avi.lastIndexOf("idx1") + 8) / double(avi.size()), 1.0),
         "AVI", Expect::Exactly, "", ClipMs},
        {"index scrambled",
         Flipped(avi, 4, int(avi.size() - avi.lastIndexOf("idx1") - 8),
                 avi.lastIndexOf("idx1") + 8),
         "AVI", Expect::Exactly, "", ClipMs},
        {"index shuffled", IndexShuffled(avi, 5), "AVI", Expect::Exactly, "", ClipMs},
        // A stream header whose clock no camera films at: the sound's length sets it right.
        {"a picture every 43 minutes", WithWord(avi, videoScale, 0xFFFF), "AVI", Expect::Exactly,
         "", ClipMs},
        {"a picture a second", WithWord(WithWord(avi, videoScale, 1), videoScale + 4, 1), "AVI",
         Expect::Exactly, "", ClipMs},
        {"index offsets scrambled after its start", IndexOffsetsScrambled(avi, 8, 6), "AVI",
         Expect::Exactly, "", ClipMs},
        {"bytes flipped 1", Flipped(avi, 1, 40, movi), "AVI", Expect::Either},
        {"bytes flipped 2", Flipped(avi, 2, 400, movi), "AVI", Expect::Either},
        {"bytes flipped 3", Flipped(avi, 3, 40), "AVI", Expect::Either},
        {"absurd RIFF size", WithWord(avi, 4, 0xFFFFFFF0), "AVI", Expect::Exactly, "", ClipMs},
        {"absurd movi size", WithWord(avi, movi - 4, 0xFFFFFFF0), "AVI", Expect::Exactly, "",
         ClipMs},
        {"absurd chunk size", WithWord(avi, firstVideo + 4, 0x7FFFFFF0), "AVI", Expect::Either},
        // A length the pictures cannot fill is held to what the index holds.
        {"absurd stream length", WithWord(avi, Find(avi, "strh") + 8 + 32, 0xFFFFFFF0), "AVI",
         Expect::Exactly, "", ClipMs},
        {"empty AVI", {}, "AVI", Expect::Refused, "the file is empty"},
        {"text named .AVI", text, "AVI", Expect::Refused, "cannot read it as AVI"},
        // What a power cut leaves of an MP4: its samples, without the moov box that finds them.
        {"moov removed", WithoutMoov(mp4), "MP4", Expect::Exactly, "", ClipMs, camera},
        {"MP4 cut at 50 %", Truncated(mp4, 0.5), "MP4", Expect::Exactly, "", 0, camera},
        {"MP4 cut at 10 %", Truncated(mp4, 0.1), "MP4", Expect::Exactly, "", 0, camera},
        {"MP4 cut at 99 %, inside its moov", Truncated(mp4, 0.99), "MP4", Expect::Exactly, "",
         ClipMs, camera},
        {"MP4 without moov cut inside a sample", Truncated(WithoutMoov(mp4), 0.73), "MP4",
         Expect::Exactly, "", 0, camera},
        {"MP4 without moov, mdat size 0", WithWord(WithoutMoov(mp4), mdat, 0, true), "MP4",
         Expect::Exactly, "", ClipMs, camera},
        {"MP4 moov zeroed", Zeroed(mp4, double(moov) / double(mp4.size()), 1.0), "MP4",
         Expect::Exactly, "", ClipMs, camera},
        {"B-frame MP4 without moov", WithoutMoov(mp4BFrames), "MP4", Expect::Exactly, "", ClipMs,
         bFrames},
        {"B-frame MP4 cut at 35 %", Truncated(mp4BFrames, 0.35), "MP4", Expect::Exactly, "", 0,
         bFrames},
        {"B-frame MP4 without moov cut at 80 %", Truncated(WithoutMoov(mp4BFrames), 0.8), "MP4",
         Expect::Exactly, "", 0, bFrames},
        {"MP4 without moov, 64-bit mdat size", LargeMdatHeader(noMoov, noMoov.size() - (mdat - 8)),
         "MP4", Expect::Exactly, "", ClipMs, camera},
        // Sizes a power cut leaves: 0 in 64 bits, all ones, near 2^63 (no sum with them may
        // overflow), and a size written while the samples went on.
        {"MP4 without moov, 64-bit mdat size 0", LargeMdatHeader(noMoov, 0), "MP4", Expect::Exactly,
         "", ClipMs, camera},
        {"MP4 without moov, 64-bit mdat size all ones", LargeMdatHeader(noMoov, ~0ULL), "MP4",
         Expect::Exactly, "", ClipMs, camera},
        {"MP4 without moov, 64-bit mdat size near 2^63", LargeMdatHeader(noMoov, (1ULL << 63) - 9),
         "MP4", Expect::Exactly, "", ClipMs, camera},
        {"MP4 without moov, mdat size stale",
         WithWord(noMoov, mdat, quint32(noMoov.size() * 4 / 10 - mdat), true), "MP4",
         Expect::Exactly, "", ClipMs, camera},
        {"MP4 without moov, a stray byte before the first picture",
         Inserted(noMoov, firstPicture, QByteArray(1, '\0')), "MP4", Expect::Exactly, "", ClipMs,
         camera},
        // Made to stream: its moov box in front lists samples the cut left out.
        {"faststart MP4 cut at 50 %", Truncated(faststart, 0.5), "MP4", Expect::Exactly},
        {"MP4 without moov, a stretch garbled", Garbled(WithoutMoov(mp4), mp4.size() / 3, 3000, 12),
         "MP4", Expect::Plays, "", 0, camera},
        {"MP4 without moov, bytes flipped", Flipped(WithoutMoov(mp4), 13, 60, mdat), "MP4",
         Expect::Either, "", 0, camera},
        {"PCM MP4 without moov", WithoutMoov(Read(Clips().oddLength)), "MP4", Expect::Plays, "", 0,
         Clips().oddLength},
        {"PCM MP4 without moov cut at 60 %", Truncated(WithoutMoov(Read(Clips().oddLength)), 0.6),
         "MP4", Expect::Plays, "", 0, Clips().oddLength},
        {"MP4 without moov, the reference no MP4", WithoutMoov(mp4), "MP4", Expect::Refused,
         "cannot serve", 0, Clips().avi},
        {"MP4 without moov, the reference coded otherwise", WithoutMoov(mp4), "MP4",
         Expect::Refused, "its pictures are coded otherwise", 0, bFrames},
        {"MP4 zeroed region", Zeroed(mp4, 0.3, 0.4), "MP4", Expect::Plays},
        {"MP4 head zeroed", Zeroed(mp4, 0, 0.001), "MP4", Expect::Either},
        {"MP4 bytes flipped 1", Flipped(mp4, 1, 40, mdat), "MP4", Expect::Either},
        {"MP4 bytes flipped 2", Flipped(mp4, 2, 400), "MP4", Expect::Either},
        {"MP4 bytes flipped in moov", Flipped(mp4, 3, 40, moov), "MP4", Expect::Either},
        {"absurd mdat size", WithWord(mp4, mdat, 0xFFFFFFF0, true), "MP4", Expect::Either},
        {"absurd declared length",
         WithWord(WithWord(mp4, Find(mp4, "mvhd") + 20, 0x7FFFFFFF, true), Find(mp4, "mdhd") + 20,
                  0x7FFFFFFF, true),
         "MP4", Expect::Exactly, "", ClipMs},
        {"absurd sample sizes", WithTableEntries(mp4, "stsz", 0x7FFFFFF0), "MP4", Expect::Blank},
        {"chunks beyond the file", WithTableEntries(mp4, "stco", quint32(mp4.size() + 4096)), "MP4",
         Expect::Blank},
        {"garbage decoder setup", Garbled(mp4, Find(mp4, "avcC") + 4, 36, 7), "MP4", Expect::Blank},
        {"absurd moov size", WithWord(mp4, moov, 0xFFFFFFF0, true), "MP4", Expect::Either},
        {"empty MP4", {}, "MP4", Expect::Refused, "the file is empty"},
        {"text named .MP4", text, "MP4", Expect::Refused, "cannot read it as MP4"},
    };
}

// The frame index whose code a picture shown at ms should carry: the whole frames elapsed, rounded
// down.
int FrameAt(int ms) {
    return ms / FrameMs;
}

// Seeking, grabbing and playing an opened damaged recording: each bounded, each with a result.
void CheckPlays(PlaybackEngine& player, const DamagedCase& c) {
    PlaybackGraph& graph = *player.Graph();
    const qint64 durationMs = player.DurationMs();
    // A recording whose full length is known must report it exactly; one cut short must report a
    // positive length below the clip's.
    if (c.expect == Expect::Exactly) {
        if (c.durationMs > 0) {
            EXPECT_EQ(durationMs, c.durationMs) << "the length of what was recorded";
        } else {
            EXPECT_TRUE(durationMs > 0 && durationMs < ClipMs) << durationMs;
        }
    }
    graph.Pause();
    // Seeks go backwards and then forwards. A seek past the end of a shorter recording is skipped,
    // but a length of 0 still seeks.
    for (int ms : {1200, 250, 2750}) {
        if (ms >= durationMs && durationMs > 0)
            continue;
        player.SeekMs(ms);
        // Every seek must show a picture within 10 seconds, including Blank rows where no frame
        // can be grabbed afterwards.
        ASSERT_TRUE(WaitForShownPicture(graph, 10000)) << "seek to " << ms;
        QImage frame;
        const bool grabbed = player.GrabFrame(frame);
        if (c.expect == Expect::Blank) {
            EXPECT_FALSE(grabbed) << ms;
        }
        if (c.expect == Expect::Exactly) {
            ASSERT_TRUE(grabbed) << ms;
            // The frame code drawn into each picture shows the seek landed on the exact frame; at
            // 1200 ms the picture must read FrameAt(1200).
            EXPECT_EQ(FrameCode::Read(frame), FrameAt(ms)) << "at " << ms;
        }
    }
    // Starts 600 ms before the end, held within [0, ClipMs] so that a length below 600 ms starts
    // at 0. The doubled rate reaches the end sooner.
    player.SeekMs(int(std::clamp<qint64>(durationMs - 600, 0, ClipMs)));
    player.SetRate(2.0f);
    ASSERT_TRUE(player.Play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return graph.Ended(); }, 10000)) << "plays to its end";
    if (durationMs > 0) {
        // At the end the position must equal the reported length.
        EXPECT_EQ(player.PositionMs(), durationMs);
    }
}

TEST(DamagedMedia, EveryRecordingOpensAndPlaysOrIsRefusedWithAReason) {
    const QList<DamagedCase> cases = Cases();
    // A floor on the row count, so a table that lost its rows cannot pass.
    ASSERT_GE(cases.size(), 30);
    int index = 0;
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            Write(QStringLiteral("damaged-%1.%2").arg(index++).arg(c.extension), c.bytes);
        auto player = SilentPlayer();
        const Result<void> opened = player->Open(path, c.reference);
        // Either rows accept both outcomes, so only Refused rows and the playing kinds check the
        // open result.
        if (c.expect == Expect::Refused) {
            EXPECT_FALSE(opened);
        } else if (c.expect != Expect::Either) {
            EXPECT_TRUE(opened) << opened.Reason().toStdString();
        }
        if (opened) {
            CheckPlays(*player, c);
        } else {
            // A refusal leaves no graph and a non-empty reason containing the row's text; the
            // default empty text matches any reason.
            EXPECT_EQ(player->Graph(), nullptr);
            EXPECT_FALSE(opened.Reason().isEmpty());
            EXPECT_TRUE(opened.Reason().contains(QLatin1String(c.reason)))
                << opened.Reason().toStdString();
        }
    }
}

TEST(DamagedMedia, AnMp4WithoutMoovTakesTheSetupOfTheNearestFinishedOneBesideIt) {
    const QString folder = Clips().folder + "/unfinished";
    QDir().mkpath(folder);
    const QString cut = folder + "/20261201_081641_EVT.MP4";
    QFile::remove(cut);
    Write("unfinished/20261201_081641_EVT.MP4", WithoutMoov(Read(Clips().mp4)));
    {
        auto player = SilentPlayer();
        // With no other MP4 beside it, the cut file is refused, and its reason says both that it
        // did not finish and that no finished MP4 was found.
        const Result<void> opened = player->Open(cut);
        EXPECT_FALSE(opened);
        EXPECT_TRUE(opened.Reason().contains("did not finish")) << opened.Reason().toStdString();
        EXPECT_TRUE(opened.Reason().contains("no finished MP4")) << opened.Reason().toStdString();
    }
    // Nearer in time: one that is no MP4 and one coded otherwise; farther, one of another day.
    CopyClip(Clips().avi, "unfinished/20261201_081700_NOR.MP4");
    CopyClip(Clips().mp4BFrames, "unfinished/20261201_081630_NOR.MP4");
    CopyClip(Clips().oddLength, "unfinished/20261203_120000_NOR.MP4");
    // The matching clip was recorded 101 s before the cut one, farther than the unusable ones at
    // 11 s and 19 s, so the repair has to pass over those to reach it.
    CopyClip(Clips().mp4, "unfinished/20261201_081500_NOR.MP4");
    auto player = SilentPlayer();
    const Result<void> opened = player->Open(cut);
    ASSERT_TRUE(opened) << opened.Reason().toStdString();
    // The reference's setup must also frame the sound.
    ASSERT_TRUE(player->Info()->audio.has_value()) << "the sound is framed";
    EXPECT_TRUE(player->Info()->repairNote.contains("20261201_081500_NOR.MP4"))
        << player->Info()->repairNote.toStdString();
    // The repair note names the reference and gives its frame count, its length and whether it has
    // sound.
    EXPECT_TRUE(player->Info()->repairNote.contains("40 frames, 4.000 s, with sound"))
        << player->Info()->repairNote.toStdString();
    // The repaired file must report the clip's full length and show the exact frame at every seek.
    CheckPlays(*player, {"nearest reference", {}, "MP4", Expect::Exactly, "", ClipMs});
}

} // namespace
