/*
 * Damages copies of the test clips at the byte level. Each damaging function takes its bytes by
 * value and returns the altered copy, so a clip read once can feed many cases. Header offsets in
 * AVI and MP4 files are located with Find, which searches for a four-character code. The random
 * functions draw from a QRandomGenerator seeded by the caller, so the same seed gives the same
 * damage. PictureOffsets reads a file through libavformat to list where its video packets lie.
 */
#include "tests/playback/DamagedClips.h"

#include "tests/playback/TestClips.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

namespace Damage {

QByteArray Read(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString Write(const QString& name, const QByteArray& bytes) {
    // Written into the clips' folder, truncating any earlier file of the same name.
    const QString path = Clips().folder + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// Returns an empty list when libavformat cannot open the file; otherwise there is one entry per
// video packet, in read order, taken from packet->pos.
QList<qint64> PictureOffsets(const QString& path) {
    QList<qint64> offsets;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return offsets;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (format->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            offsets.append(packet->pos);
        // Each packet is unreferenced before the next read fills it again.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return offsets;
}

qsizetype Find(const QByteArray& bytes, const char* fourCc, qsizetype from) {
    return bytes.indexOf(QByteArray(fourCc, 4), from);
}

QByteArray WithWord(QByteArray bytes, qsizetype offset, quint32 value, bool bigEndian) {
    if (bigEndian)
        qToBigEndian(value, bytes.data() + offset);
    else
        qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

QByteArray WithoutIndex(const QByteArray& avi) {
    // The cut starts at the last idx1 tag, removing the chunk's tag, size and entries together,
    // since the index ends a finished AVI.
    return avi.left(avi.lastIndexOf("idx1"));
}

QByteArray PowerCut(QByteArray avi) {
    avi = WithoutIndex(avi);
    // The movi list size sits 4 bytes before the 'movi' type. The avih data starts 8 bytes after
    // its tag, and total frames is its fifth 32-bit word, at 16. Each strh's stream length is the
    // tenth word of its data, at 32.
    avi = WithWord(avi, 4, 0);                          // RIFF size
    avi = WithWord(avi, Find(avi, "movi") - 4, 0);      // movi list size
    avi = WithWord(avi, Find(avi, "avih") + 8 + 16, 0); // total frames
    // Searching again from strh + 4 visits each stream header once.
    for (qsizetype strh = Find(avi, "strh"); strh >= 0; strh = Find(avi, "strh", strh + 4))
        avi = WithWord(avi, strh + 8 + 32, 0); // stream length
    return avi;
}

QByteArray WithoutMoov(QByteArray mp4) {
    // The size field is the 4 bytes before the tag, so the whole box, header included, is removed.
    const qsizetype moov = Find(mp4, "moov") - 4;
    return mp4.remove(moov, qFromBigEndian<quint32>(mp4.constData() + moov));
}

QByteArray LargeMdatHeader(QByteArray mp4, quint64 size) {
    const qsizetype free = Find(mp4, "free") - 4;
    const qsizetype mdat = Find(mp4, "mdat") - 4;
    // This works only when an 8-byte free box sits right before the mdat; otherwise an empty array
    // is returned. The two 8-byte headers become a size-1 mdat header followed by the 64-bit size,
    // so the file keeps its length.
    if (free + 8 != mdat)
        return {};
    QByteArray header = QByteArray::fromHex("00000001") + "mdat" + QByteArray(8, '\0');
    qToBigEndian(size, header.data() + 8);
    return mp4.replace(free, 16, header);
}

QByteArray Inserted(QByteArray bytes, qsizetype at, const QByteArray& inserted) {
    return bytes.insert(at, inserted);
}

QByteArray IndexShuffled(QByteArray avi, int seed) {
    // Entries follow the idx1 tag and size, 16 bytes each; trailing bytes short of a full entry
    // are left as they are.
    const qsizetype entries = avi.lastIndexOf("idx1") + 8;
    const qsizetype count = (avi.size() - entries) / 16;
    QList<QByteArray> shuffled;
    for (qsizetype i = 0; i < count; ++i)
        shuffled.append(avi.mid(entries + i * 16, 16));
    std::shuffle(shuffled.begin(), shuffled.end(), QRandomGenerator(seed));
    for (qsizetype i = 0; i < count; ++i)
        avi.replace(entries + i * 16, 16, shuffled[i]);
    return avi;
}

QByteArray IndexOffsetsScrambled(QByteArray avi, int fromEntry, int seed) {
    QRandomGenerator random(seed);
    const qsizetype entries = avi.lastIndexOf("idx1") + 8;
    // The third word of each entry, at byte 8, is its chunk offset.
    for (qsizetype at = entries + fromEntry * 16; at + 16 <= avi.size(); at += 16)
        qToLittleEndian(random.generate(), avi.data() + at + 8);
    return avi;
}

QByteArray WithTableEntries(QByteArray mp4, const char* box, quint32 value) {
    // After the box type: version and flags, stsz's common sample size, then the count.
    const qsizetype count = Find(mp4, box) + (qstrcmp(box, "stsz") == 0 ? 12 : 8);
    const quint32 entries = qFromBigEndian<quint32>(mp4.constData() + count);
    // Rewrites as many entries as the box's own count gives, each 4 bytes wide, starting right
    // after the count.
    for (quint32 i = 0; i < entries; ++i)
        qToBigEndian(value, mp4.data() + count + 4 + 4 * i);
    return mp4;
}

QByteArray Garbled(QByteArray bytes, qsizetype from, qsizetype length, int seed) {
    QRandomGenerator random(seed);
    for (qsizetype i = from; i < from + length; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

QByteArray Truncated(const QByteArray& bytes, double fraction) {
    return bytes.left(qsizetype(double(bytes.size()) * fraction));
}

QByteArray Flipped(QByteArray bytes, int seed, int count, qsizetype from) {
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i)
        bytes[from + random.bounded(bytes.size() - from)] = char(random.bounded(256));
    return bytes;
}

QByteArray Zeroed(QByteArray bytes, double fromFraction, double toFraction) {
    const auto from = qsizetype(double(bytes.size()) * fromFraction);
    const auto to = qsizetype(double(bytes.size()) * toFraction);
    // Zeroes from the first fraction's offset up to, but not including, the second's.
    bytes.replace(from, to - from, QByteArray(to - from, '\0'));
    return bytes;
}

} // namespace Damage
