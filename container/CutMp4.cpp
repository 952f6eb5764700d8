#include "container/CutMp4.h"

#include "container/Mp4Boxes.h"
#include "container/Mp4MdatWalk.h"
#include "container/Mp4MoovBuilder.h"
#include "container/Mp4Reference.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// Enough of the mdat to hold the first picture of a camera's recording and the sound before it.
constexpr qint64 ProbeBytes = 16 * 1024 * 1024;
// Enough of the mdat to hold a few dozen sound frames between the pictures.
constexpr qint64 SoundProbeBytes = 2 * 1024 * 1024;
// The share of the bytes between pictures that a reference's sound setup must frame, and of the
// pictures found without it that must be found with it: a stray byte is no reason to refuse it,
// sound of another coding is.
constexpr int FramedSoundPercent = 90;

struct MdatPlace {
    qint64 start = -1; // of its header
    int headerSize = 8;
    qint64 end = 0;   // of its bytes as far as the file holds them
    qint64 moov = -1; // a whole moov box before it, whose samples the cut left partly out
};

MdatPlace FindMdat(QIODevice& file) {
    const qint64 fileSize = file.size();
    qint64 moov = -1;
    Mp4BoxReader boxes(file);
    while (const std::optional<Mp4BoxHeader> box = boxes.Next()) {
        if (box->Broken())
            break;
        if (box->type == "mdat") {
            // Size 0 runs to the end of the file, as does a size the power cut left stale: one
            // written while the samples went on ends where no box follows.
            const qint64 end = box->EndWithin(fileSize);
            const std::optional<Mp4BoxHeader> next = boxes.Next();
            const bool stale = end < fileSize && (!next || !next->PlausibleType());
            return {box->at, box->headerSize, stale ? fileSize : end, moov};
        }
        if (box->type == "moov" && !box->RunsPast(fileSize))
            moov = box->at;
    }
    return {};
}

QByteArray SizeWord(const MdatPlace& mdat, qint64 size) {
    QByteArray word;
    if (mdat.headerSize == 16)
        AppendWord64(word, quint64(size));
    else
        AppendWord32(word, quint32(size));
    return word;
}

Mp4RepairCheck Repair(QIODevice& file, const MdatPlace& mdat, const Mp4Reference& reference,
                      const std::atomic<bool>& cancel) {
    const Mp4Samples samples =
        WalkMdat(file, mdat.start + mdat.headerSize, mdat.end, reference, cancel);
    if (cancel)
        return {std::nullopt, QStringLiteral("cancelled")};
    if (samples.pictures.isEmpty())
        return {std::nullopt, samples.cutOff
                                  ? QStringLiteral("the file ends inside its first picture: "
                                                   "there is no whole picture to recover")
                                  : QStringLiteral("no whole picture lies in its mdat box")};
    const qint64 mdatSize = samples.end - mdat.start;
    if (mdat.headerSize == 8 && mdatSize > 0xFFFFFFFF)
        return {std::nullopt, QStringLiteral("its mdat box is too long for its header")};
    Mp4Repair repair;
    repair.referencePath = reference.path;
    repair.keptBytes = samples.end;
    repair.patches.append(
        {mdat.headerSize == 16 ? mdat.start + 8 : mdat.start, SizeWord(mdat, mdatSize)});
    if (mdat.moov >= 0)
        repair.patches.append({mdat.moov + 4, "free"});
    const BuiltMoov built = BuildMoov(samples, reference);
    repair.moov = built.moov;
    repair.pictures = int(samples.pictures.size());
    repair.seconds = built.seconds;
    repair.sound = built.sound;
    repair.soundLost = samples.soundLost;
    repair.leftOver = samples.leftOver + (file.size() - mdat.end);
    return {std::move(repair), {}};
}

Mp4Reference PicturesOf(Mp4Reference reference) {
    reference.audio.reset();
    reference.audioConfig.clear();
    reference.soundRuns.clear();
    return reference;
}

// Whether the reference's decoder setup decodes `picture` without an error: a reference from
// another camera, or from the same one set otherwise, does not.
bool Decodes(const QByteArray& picture, const Mp4Reference& reference) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool decoded = false;
    if (decoder && packet && frame && av_new_packet(packet, int(picture.size())) == 0) {
        std::copy(picture.begin(), picture.end(), packet->data);
        decoder->extradata = static_cast<uint8_t*>(
            av_mallocz(size_t(reference.avcConfig.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
        if (decoder->extradata) {
            std::copy(reference.avcConfig.begin(), reference.avcConfig.end(), decoder->extradata);
            decoder->extradata_size = int(reference.avcConfig.size());
        }
        decoder->err_recognition = AV_EF_EXPLODE;
        decoder->log_level_offset = AV_LOG_TRACE; // a setup that does not fit is no news
        decoder->thread_count = 1;
        decoded = decoder->extradata && avcodec_open2(decoder, codec, nullptr) == 0 &&
                  avcodec_send_packet(decoder, packet) == 0 &&
                  avcodec_send_packet(decoder, nullptr) == 0 &&
                  avcodec_receive_frame(decoder, frame) == 0 && frame->decode_error_flags == 0;
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    return decoded;
}

// How the reference fits the recording: its setup must decode the first picture, and its sound
// (or its having none) must account for the bytes between the pictures, else packets would be
// made of a guess. `cutInFirstPicture` is set when the file holds no whole picture at all.
ReferenceFit Fit(QIODevice& file, const MdatPlace& mdat, const Mp4Reference& reference,
                 bool& cutInFirstPicture) {
    const std::atomic<bool> never = false;
    const qint64 from = mdat.start + mdat.headerSize;
    // The pictures alone are found faster.
    const Mp4Samples pictures =
        WalkMdat(file, from, std::min(mdat.end, from + ProbeBytes), PicturesOf(reference), never);
    cutInFirstPicture = cutInFirstPicture || (pictures.pictures.isEmpty() && pictures.cutOff);
    if (pictures.pictures.isEmpty() || !file.seek(pictures.pictures.first().offset) ||
        !Decodes(file.read(pictures.pictures.first().size), reference))
        return ReferenceFit::None;
    const qint64 soundTo = std::min(mdat.end, from + SoundProbeBytes);
    const Mp4Samples samples = WalkMdat(file, from, soundTo, reference, never);
    // Framed as sound, the pictures' bytes would be lost with them.
    const auto alone = std::count_if(pictures.pictures.begin(), pictures.pictures.end(),
                                     [&](const auto& p) { return p.offset + p.size <= soundTo; });
    qint64 between = samples.end - from, sound = 0;
    for (const auto& picture : samples.pictures)
        between -= picture.size;
    for (const auto& frame : samples.sounds)
        sound += frame.size;
    const bool fits = samples.pictures.size() * 100 >= alone * FramedSoundPercent &&
                      sound * 100 >= between * FramedSoundPercent;
    return fits ? ReferenceFit::Whole : ReferenceFit::PicturesOnly;
}

} // namespace

qint64 Mp4Repair::Read(QIODevice& file, qint64 offset, char* data, qint64 length) const {
    length = std::clamp<qint64>(Size() - offset, 0, length);
    const qint64 fromFile = std::clamp<qint64>(keptBytes - offset, 0, length);
    if (fromFile > 0 && (!file.seek(offset) || file.read(data, fromFile) != fromFile))
        return -1;
    for (const Patch& patch : patches) {
        const qint64 patchEnd = patch.offset + patch.bytes.size();
        for (qint64 at = std::max(offset, patch.offset); at < std::min(offset + length, patchEnd);
             ++at)
            data[at - offset] = patch.bytes[at - patch.offset];
    }
    if (length > fromFile)
        std::memcpy(data + fromFile, moov.constData() + (offset + fromFile - keptBytes),
                    size_t(length - fromFile));
    return length;
}

QString Mp4Repair::Summary() const {
    const QString sound = this->sound ? QStringLiteral("with sound")
                          : soundLost ? QStringLiteral("without sound (it could not be framed)")
                                      : QStringLiteral("without sound");
    return QStringLiteral("%1 frames, %2 s, %3, %4 bytes left over")
        .arg(pictures)
        .arg(seconds, 0, 'f', 3)
        .arg(sound)
        .arg(leftOver);
}

Mp4RepairCheck RepairCutMp4(QIODevice& file, const Mp4Reference& reference,
                            const std::atomic<bool>& cancel) {
    const MdatPlace mdat = FindMdat(file);
    if (mdat.start < 0)
        return {std::nullopt, QStringLiteral("it has no mdat box")};
    return Repair(file, mdat, reference, cancel);
}

Mp4RepairCheck RepairCutMp4(QIODevice& file, const QString& path, const QString& reference,
                            const std::atomic<bool>& cancel) {
    const MdatPlace mdat = FindMdat(file);
    if (mdat.start < 0)
        return {std::nullopt, QStringLiteral("it has no mdat box")};
    if (mdat.moov >= 0) {
        // Its own moov box knows its setup; only the samples the cut left whole are kept.
        Result<Mp4Reference> own = ReadMp4Reference(file);
        if (!own)
            return {std::nullopt, QStringLiteral("its moov box cannot serve: ") + own.Reason()};
        own->path = path;
        return Repair(file, mdat, *own, cancel);
    }
    bool cutInFirstPicture = false;
    const Result<FoundReference> found =
        FindMp4Reference(path, reference, [&](const Mp4Reference& candidate) {
            return Fit(file, mdat, candidate, cutInFirstPicture);
        });
    if (!found && cutInFirstPicture)
        return {std::nullopt, QStringLiteral("the file ends inside its first picture: there is "
                                             "no whole picture to recover")};
    if (!found)
        return {std::nullopt, found.Reason(), true};
    if (found->fit == ReferenceFit::Whole)
        return Repair(file, mdat, found->reference, cancel);
    // The pictures alone, where the reference's sound setup would make packets of a guess.
    Mp4RepairCheck check = Repair(file, mdat, PicturesOf(found->reference), cancel);
    if (check.repair)
        check.repair->soundLost = true;
    return check;
}
