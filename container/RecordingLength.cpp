/*
 * Reads how long a finished recording plays straight from its container header, without decoding
 * any picture. RecordingLengthMs checks the first four bytes and sends "RIFF" files to the AVI
 * reader and all others to the MP4 reader. Each reader does a few bounded reads and returns
 * nothing when a field it needs is missing, zero or marked unknown.
 */
#include "container/RecordingLength.h"

#include "common/NativePath.h"
#include "container/Mp4Boxes.h"

#include <QFile>
#include <QtEndian>

namespace {

// RIFF "AVI " LIST "hdrl" "avih", each at the place every AVI writer puts it.
constexpr int AviHeaderBytes = 56;
constexpr int AviMicrosecondsPerFrameAt = 32;
constexpr int AviTotalFramesAt = 48;
constexpr int MicrosecondsPerMillisecond = 1000;

// Relies on the fixed layout: the avih body starts at byte 32, so its frame time
// (dwMicroSecPerFrame) and frame count (dwTotalFrames) sit at 32 and 48 of the first 56 bytes.
std::optional<qint64> AviLengthMs(QIODevice& file) {
    char header[AviHeaderBytes];
    if (!file.seek(0) || file.read(header, AviHeaderBytes) != AviHeaderBytes)
        return std::nullopt;
    const QByteArrayView bytes(header, AviHeaderBytes);
    if (bytes.sliced(8, 4) != "AVI " || bytes.sliced(12, 4) != "LIST" ||
        bytes.sliced(20, 4) != "hdrl" || bytes.sliced(24, 4) != "avih")
        return std::nullopt;
    const quint32 microseconds = qFromLittleEndian<quint32>(header + AviMicrosecondsPerFrameAt);
    const quint32 frames = qFromLittleEndian<quint32>(header + AviTotalFramesAt);
    // A recording cut off before its header was finished still has zero here.
    if (microseconds == 0 || frames == 0)
        return std::nullopt;
    // Multiplies in 64 bits before dividing; for example, 300 frames at 33366 µs give 10009800 µs,
    // which is 10009 ms.
    return qint64(frames) * microseconds / MicrosecondsPerMillisecond;
}

std::optional<qint64> Mp4LengthMs(QIODevice& file) {
    Mp4BoxReader top(file);
    const std::optional<Mp4BoxHeader> first = top.Next();
    // Only a file that opens with a whole ftyp box counts as MP4.
    if (!first || first->type != "ftyp" || first->RunsPast(top.End()))
        return std::nullopt;
    const std::optional<Mp4BoxHeader> moov = top.FindWhole("moov");
    if (!moov)
        return std::nullopt;
    Mp4BoxReader inMoov = top.Inside(*moov);
    const std::optional<Mp4BoxHeader> mvhd = inMoov.FindWhole("mvhd");
    if (!mvhd)
        return std::nullopt;
    char body[32];
    // Reads at most 32 bytes of mvhd and never past moov. Version 0 needs 20 bytes to reach its
    // duration; version 1 needs all 32.
    const qint64 wanted =
        std::min<qint64>(sizeof body, mvhd->EndWithin(inMoov.End()) - mvhd->BodyAt());
    if (!file.seek(mvhd->BodyAt()) || file.read(body, wanted) != wanted || wanted < 20)
        return std::nullopt;
    const bool wide = body[0] == 1; // version 1 keeps its times in 64 bits
    if (wide && wanted < 32)
        return std::nullopt;
    const quint32 timescale = qFromBigEndian<quint32>(body + (wide ? 20 : 12));
    const quint64 duration =
        wide ? qFromBigEndian<quint64>(body + 24) : qFromBigEndian<quint32>(body + 16);
    // A duration of all one bits means the duration is unknown.
    const quint64 unknown = wide ? ~quint64(0) : quint64(~quint32(0));
    if (timescale == 0 || duration == 0 || duration == unknown)
        return std::nullopt;
    // Splits the division so that duration times 1000 cannot overflow; for example, 90090 at
    // timescale 30000 gives 3·1000 + 90·1000/30000 = 3003 ms.
    return qint64(duration / timescale * 1000 + duration % timescale * 1000 / timescale);
}

} // namespace

std::optional<qint64> RecordingLengthMs(QIODevice& file) {
    char magic[4];
    if (!file.seek(0) || file.read(magic, 4) != 4)
        return std::nullopt;
    return QByteArrayView(magic, 4) == "RIFF" ? AviLengthMs(file) : Mp4LengthMs(file);
}

std::optional<qint64> RecordingLengthMs(const QString& path) {
    QFile file;
    if (!OpenNativeForReading(file, path, QIODevice::Unbuffered))
        return std::nullopt;
    return RecordingLengthMs(file);
}
