/*
 * Reads a finished MP4's moov box into an Mp4Reference: the setup and avcC of its first avc1
 * picture track that has one, and the setup of its first sound track, with the AudioSpecificConfig
 * when that track is AAC. ReadTrack takes each track's time scale, sample delta, sizes, duration,
 * chunk offsets, picture size and edit list from its boxes. Sound without an AAC config gets its
 * run lengths from SoundRuns and its bytes per tick from its size and duration. FindMp4Reference
 * uses the reference it is given, or searches the cut file's folder, nearest recording time first.
 * It returns the first file that fits whole, else the first that fits for pictures only.
 */
#include "container/Mp4Reference.h"

#include "common/NativePath.h"
#include "container/Mp4Boxes.h"
#include "container/RecordingStartTime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QtEndian>
#include <algorithm>

namespace {

// Cameras write moov boxes of a few megabytes at most; more is no recording of theirs.
constexpr qint64 MaxMoovBytes = 64 * 1024 * 1024;
// The bytes before the child boxes of a visual and a sound sample entry.
constexpr qsizetype VisualEntryFields = 78;
// Both counts start at the entry's body: 8 bytes of reserved space and data reference index, then
// 70 visual or 20 sound fields.
constexpr qsizetype SoundEntryFields = 28;
// How many of a folder's MP4s, nearest in time first, are read before giving up.
constexpr int MaxCandidates = 20;
// A camera writes its sound in runs of a few lengths; more are no pattern to follow.
constexpr int MaxSoundRuns = 8;

// Returns 0 when fewer than four bytes remain, so counts and values read from a short box come out
// as zero instead of reading past its end.
quint32 Word(const QByteArray& bytes, qsizetype at) {
    return at + 4 <= bytes.size() ? qFromBigEndian<quint32>(bytes.constData() + at) : 0;
}

// The body runs from BodyAt to EndWithin the file's size. A body over 64 MiB or a failed seek
// gives an empty result, which ReadMp4Reference reports as no finished MP4.
QByteArray ReadMoov(QIODevice& file) {
    const std::optional<Mp4BoxHeader> moov = Mp4BoxReader(file).FindWhole("moov");
    if (!moov)
        return {};
    const qint64 bodySize = moov->EndWithin(file.size()) - moov->BodyAt();
    if (bodySize > MaxMoovBytes || !file.seek(moov->BodyAt()))
        return {};
    return file.read(bodySize);
}

// The child boxes of the first entry of an stsd box, after the entry's own fields.
QByteArray EntryChildren(const QByteArray& stsdBody, qsizetype fields) {
    // The stsd body opens with 4 bytes of version and flags and a 4-byte entry count, so the first
    // entry starts at byte 8.
    const QList<Mp4Box> entries = ReadBoxes(stsdBody.mid(8));
    if (entries.isEmpty())
        return {};
    const QByteArray& entry = entries.first().body;
    if (fields == SoundEntryFields) {
        // QuickTime's sound entries of version 1 and 2 carry more fields before their boxes.
        const quint16 version = entry.size() >= 10 ? qFromBigEndian<quint16>(entry.data() + 8) : 0;
        fields += version == 1 ? 16 : version == 2 ? 36 : 0;
    }
    return entry.mid(fields);
}

// One descriptor of an esds box: its tag and where its contents start and end.
struct Descriptor {
    int tag = -1;
    qsizetype start = 0;
    qsizetype end = 0;
};

Descriptor ReadDescriptor(const QByteArray& bytes, qsizetype at) {
    Descriptor descriptor;
    if (at >= bytes.size())
        return descriptor;
    descriptor.tag = uchar(bytes[at++]);
    qsizetype length = 0;
    // The length takes up to four bytes of 7 bits each, and a set high bit means another byte
    // follows: 0x81 0x05 gives 1 << 7 | 5 = 133.
    for (int i = 0; i < 4 && at < bytes.size(); ++i) {
        const uchar byte = uchar(bytes[at++]);
        length = length << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            break;
    }
    descriptor.start = at;
    // A length that claims more bytes than are there is cut to the bytes present.
    descriptor.end = std::min(bytes.size(), at + length);
    return descriptor;
}

// The AudioSpecificConfig inside an esds box's body; empty when it is not AAC.
QByteArray AacConfig(const QByteArray& esds) {
    // Starts after the esds box's 4 bytes of version and flags; tag 3 is the ES descriptor, whose
    // third byte holds its flags after the 2-byte ES ID.
    const Descriptor es = ReadDescriptor(esds, 4);
    if (es.tag != 3 || es.end - es.start < 3)
        return {};
    const uchar flags = uchar(esds[es.start + 2]);
    qsizetype at = es.start + 3;
    // The flags mark optional fields to skip: a 2-byte stream it depends on, a URL with its length
    // byte, and a 2-byte OCR stream.
    if (flags & 0x80)
        at += 2;
    if (flags & 0x40 && at < esds.size())
        at += 1 + uchar(esds[at]);
    if (flags & 0x20)
        at += 2;
    const Descriptor config = ReadDescriptor(esds, at);
    // Tag 4 is the decoder config, whose 13 fixed bytes (object type, stream type, buffer size,
    // bit rates) come before the tag 5 decoder-specific info. Object type 0x40 is MPEG-4 audio and
    // 0x66 to 0x68 are MPEG-2 AAC.
    if (config.tag != 4 || config.end - config.start < 13)
        return {};
    const uchar objectType = uchar(esds[config.start]);
    const bool aac = objectType == 0x40 || (objectType >= 0x66 && objectType <= 0x68);
    const Descriptor specific = ReadDescriptor(esds, config.start + 13);
    if (!aac || specific.tag != 5 || specific.end <= specific.start)
        return {};
    return esds.mid(specific.start, specific.end - specific.start);
}

QList<qint64> ChunkOffsets(const QByteArray& stbl) {
    QList<qint64> offsets;
    if (const auto stco = FindBox(stbl, "stco")) {
        // An stco is read in preference to a co64. Each loop stops at the declared count or at the
        // body's end, whichever comes first.
        for (quint32 i = 0; i < Word(stco->body, 4) && 12 + 4 * qsizetype(i) <= stco->body.size();
             ++i)
            offsets.append(Word(stco->body, 8 + 4 * i));
    } else if (const auto co64 = FindBox(stbl, "co64")) {
        for (quint32 i = 0; i < Word(co64->body, 4) && 16 + 8 * qsizetype(i) <= co64->body.size();
             ++i)
            offsets.append(
                qint64(quint64(Word(co64->body, 8 + 8 * i)) << 32 | Word(co64->body, 12 + 8 * i)));
    }
    return offsets;
}

// How long the runs of sound between the pictures are in the reference: from each sound chunk to
// the chunk after it, whichever track that belongs to.
QList<qint64> SoundRuns(const Mp4TrackSetup& video, const Mp4TrackSetup& sound) {
    // Example: picture chunks at 0 and 5000 and sound chunks at 4000 and 9000 give one run of
    // 1000. The chunk at 9000 has nothing after it and counts for no run.
    QList<qint64> starts = video.chunkOffsets + sound.chunkOffsets;
    std::sort(starts.begin(), starts.end());
    QHash<qint64, int> counts;
    for (qint64 chunk : sound.chunkOffsets) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), chunk);
        if (next != starts.end())
            ++counts[*next - chunk];
    }
    QList<qint64> runs = counts.keys();
    // Most common lengths come first, shorter ones first on ties, and at most eight are kept.
    std::sort(runs.begin(), runs.end(), [&](qint64 a, qint64 b) {
        return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
    });
    return runs.mid(0, MaxSoundRuns);
}

std::optional<Mp4TrackSetup> ReadTrack(const QByteArray& trak) {
    const auto mdhd = FindBox(trak, "mdia/mdhd");
    const auto stbl = FindBox(trak, "mdia/minf/stbl");
    const auto tkhd = FindBox(trak, "tkhd");
    if (!mdhd || !stbl || !tkhd)
        return std::nullopt;
    const auto stsd = FindBox(stbl->body, "stsd");
    const auto stts = FindBox(stbl->body, "stts");
    if (!stsd || !stts)
        return std::nullopt;
    Mp4TrackSetup track;
    track.sampleDescription = stsd->whole;
    const bool longMdhd = !mdhd->body.isEmpty() && mdhd->body[0] == 1;
    // Version 1 of mdhd has 64-bit times, which moves the time scale from byte 12 to byte 20.
    track.timescale = Word(mdhd->body, longMdhd ? 20 : 12);
    // Only the first stts entry's delta is kept as the track's sample delta.
    track.sampleDelta = Word(stts->body, 12);
    track.compositionOffsets = FindBox(stbl->body, "ctts").has_value();
    if (const auto stsz = FindBox(stbl->body, "stsz")) {
        // A non-zero size at byte 4 means every sample has that size, and the count at byte 8
        // multiplies it. Otherwise the per-sample sizes that follow give both the largest and the
        // total.
        track.largestSample = Word(stsz->body, 4); // when all are alike
        track.bytes = qint64(track.largestSample) * Word(stsz->body, 8);
        for (quint32 i = 0; i < Word(stsz->body, 8) && 12 + 4 * qsizetype(i) < stsz->body.size();
             ++i) {
            track.largestSample = std::max(track.largestSample, Word(stsz->body, 12 + 4 * i));
            track.bytes += Word(stsz->body, 12 + 4 * i);
        }
    }
    for (quint32 i = 0; i < Word(stts->body, 4) && 16 + 8 * qsizetype(i) <= stts->body.size(); ++i)
        track.duration += qint64(Word(stts->body, 8 + 8 * i)) * Word(stts->body, 12 + 8 * i);
    track.chunkOffsets = ChunkOffsets(stbl->body);
    // Width and height are the last two words of tkhd, in 16.16 fixed point.
    track.width = Word(tkhd->body, tkhd->body.size() - 8);
    track.height = Word(tkhd->body, tkhd->body.size() - 4);
    if (const auto elst = FindBox(trak, "edts/elst"); elst && Word(elst->body, 4) > 0) {
        const bool longElst = elst->body[0] == 1;
        // An empty edit (-1) only delays the track; the first one that shows it counts.
        for (quint32 i = 0; i < Word(elst->body, 4); ++i) {
            // Version 1 entries are 20 bytes, with a 64-bit media time at bytes 8 to 15. Version 0
            // entries are 12 bytes, with a signed 32-bit media time at byte 4.
            const qsizetype entry = 8 + qsizetype(i) * (longElst ? 20 : 12);
            const qint64 time = longElst ? qint64(quint64(Word(elst->body, entry + 8)) << 32 |
                                                  Word(elst->body, entry + 12))
                                         : qint32(Word(elst->body, entry + 4));
            if (time >= 0) {
                track.mediaTime = time;
                break;
            }
        }
    }
    // A zero time scale or delta rejects the track, since durations and rates are derived from
    // both.
    if (track.timescale == 0 || track.sampleDelta == 0)
        return std::nullopt;
    return track;
}

// When a file was recorded, on the camera's clock: the time in its name, else its modification
// time as this PC's clock shows it, which is the clock the camera is set by.
QDateTime RecordedAt(const QFileInfo& file) {
    if (const QDateTime named = RecordingStartTime(file.fileName()); named.isValid())
        return named;
    const QDateTime local = file.lastModified().toLocalTime();
    // The local wall-clock time is kept but labelled UTC, so it is compared with other files'
    // times without any zone offset.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

} // namespace

Result<Mp4Reference> ReadMp4Reference(QIODevice& file) {
    const QByteArray moov = ReadMoov(file);
    if (moov.isEmpty())
        return Failure{QStringLiteral("it is no finished MP4 (no whole moov box)")};
    Mp4Reference reference;
    bool haveVideo = false;
    for (const Mp4Box& trak : ReadBoxes(moov)) {
        const auto hdlr = trak.type == "trak" ? FindBox(trak.body, "mdia/hdlr") : std::nullopt;
        // Only trak boxes with an hdlr of at least 12 bytes count; the handler type is at bytes 8
        // to 11, after version, flags and a pre-defined word.
        if (!hdlr || hdlr->body.size() < 12)
            continue;
        const QByteArray handler = hdlr->body.mid(8, 4);
        const std::optional<Mp4TrackSetup> track = ReadTrack(trak.body);
        if (!track)
            continue;
        const QByteArray stsdBody = track->sampleDescription.mid(8);
        // Past the stsd header, the entry type lies after the version, flags and count (8 bytes)
        // and the entry's own size (4 bytes).
        const QByteArray entryType = stsdBody.mid(12, 4);
        // A video track without avcC is passed over, so a later avc1 track can still serve. Sound
        // takes the first usable sound track whatever its codec.
        if (handler == "vide" && !haveVideo && entryType == "avc1") {
            const auto avcC = FindBox(EntryChildren(stsdBody, VisualEntryFields), "avcC");
            if (!avcC)
                continue;
            reference.video = *track;
            reference.avcConfig = avcC->body;
            haveVideo = true;
        } else if (handler == "soun" && !reference.audio) {
            reference.audio = *track;
            if (entryType == "mp4a")
                if (const auto esds = FindBox(EntryChildren(stsdBody, SoundEntryFields), "esds"))
                    reference.audioConfig = AacConfig(esds->body);
        }
    }
    if (!haveVideo)
        return Failure{QStringLiteral("it has no H.264 picture track")};
    // Example: 1,000,000 sound bytes over 500,000 ticks give 2.0 bytes per tick.
    if (reference.audio && reference.audioConfig.isEmpty() && reference.audio->duration > 0) {
        reference.soundRuns = SoundRuns(reference.video, *reference.audio);
        reference.soundBytesPerTick =
            double(reference.audio->bytes) / double(reference.audio->duration);
    }
    return reference;
}

Result<Mp4Reference> ReadMp4Reference(const QString& path) {
    QFile file;
    if (!OpenNativeForReading(file, path, QIODevice::ReadOnly))
        return Failure{ReadFailureText(errno)};
    Result<Mp4Reference> reference = ReadMp4Reference(file);
    // The path is set only on a reference that was read.
    if (reference)
        reference->path = path;
    return reference;
}

Result<FoundReference>
FindMp4Reference(const QString& cutPath, const QString& given,
                 const std::function<ReferenceFit(const Mp4Reference&)>& fits) {
    if (!given.isEmpty()) {
        Result<Mp4Reference> reference = ReadMp4Reference(given);
        // A given reference never falls back to the folder: if it cannot be read or fits not at
        // all, the failure names the reason.
        const ReferenceFit fit = reference ? fits(*reference) : ReferenceFit::None;
        if (reference && fit != ReferenceFit::None)
            return FoundReference{std::move(*reference), fit};
        return Failure{QStringLiteral("the reference %1 cannot serve: %2")
                           .arg(given, reference
                                           ? QStringLiteral("its pictures are coded otherwise")
                                           : reference.Reason())};
    }
    const QFileInfo cut(cutPath);
    const QDateTime cutAt = RecordedAt(cut);
    // Each name's time is read once: a full card holds ten thousand.
    QList<std::pair<qint64, QFileInfo>> candidates;
    // The candidates are the folder's other files with an MP4 suffix in any case, keyed by how
    // many seconds their recording time lies from the cut's.
    for (const QFileInfo& file : cut.dir().entryInfoList(QDir::Files, QDir::Unsorted))
        if (file.suffix().compare(QLatin1String("MP4"), Qt::CaseInsensitive) == 0 &&
            file.fileName() != cut.fileName())
            candidates.append({qAbs(RecordedAt(file).secsTo(cutAt)), file});
    const qsizetype read = std::min<qsizetype>(candidates.size(), MaxCandidates);
    // Only the nearest 20 are put in order. Equal distances are ordered by file name, so the same
    // folder always gives the same order.
    std::partial_sort(candidates.begin(), candidates.begin() + read, candidates.end(),
                      [](const auto& a, const auto& b) {
                          return a.first != b.first ? a.first < b.first
                                                    : a.second.fileName() < b.second.fileName();
                      });
    std::optional<FoundReference> picturesOnly;
    // A file that fits whole ends the search at once. Otherwise the first file that fits pictures
    // only is kept, and unreadable files count as fitting not at all.
    for (qsizetype i = 0; i < read; ++i) {
        Result<Mp4Reference> reference = ReadMp4Reference(candidates[i].second.filePath());
        const ReferenceFit fit = reference ? fits(*reference) : ReferenceFit::None;
        if (fit == ReferenceFit::Whole)
            return FoundReference{std::move(*reference), fit};
        if (fit == ReferenceFit::PicturesOnly && !picturesOnly)
            picturesOnly = FoundReference{std::move(*reference), fit};
    }
    if (!picturesOnly)
        return Failure{QStringLiteral("no finished MP4 of the same camera lies beside it to take "
                                      "its settings from")};
    return std::move(*picturesOnly);
}
