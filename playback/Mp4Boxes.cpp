/*
 * Reads MP4 box headers from a file and whole boxes from memory, and writes new boxes as
 * big-endian bytes. FindBox walks a slash-parted path of four-letter types.
 */
#include "playback/Mp4Boxes.h"

#include <QIODevice>
#include <QtEndian>

qint64 Mp4BoxHeader::EndWithin(qint64 at, qint64 fileSize) const {
    // Size 0 means the box runs to the end of the file, as does a size RunsPast finds too large.
    return size == 0 || RunsPast(at, fileSize) ? fileSize : at + size;
}

std::optional<Mp4BoxHeader> ReadBoxHeader(QIODevice& file, qint64 at) {
    char header[16];
    if (at < 0 || !file.seek(at) || file.read(header, 8) != 8)
        return std::nullopt;
    Mp4BoxHeader box{QByteArray(header + 4, 4), 8, qFromBigEndian<quint32>(header)};
    // Size 1: the real size is the 64-bit field after the type; its top bit is cleared so the
    // value fits a qint64.
    if (box.size == 1) {
        if (file.read(header + 8, 8) != 8)
            return std::nullopt;
        box.headerSize = 16;
        box.size = qint64(qFromBigEndian<quint64>(header + 8) & 0x7FFFFFFFFFFFFFFF);
    }
    return box;
}

QList<Mp4Box> ReadBoxes(const QByteArray& body) {
    QList<Mp4Box> boxes;
    for (qsizetype at = 0; at + 8 <= body.size();) {
        qint64 size = qFromBigEndian<quint32>(body.constData() + at);
        qsizetype header = 8;
        if (size == 1) {
            if (at + 16 > body.size())
                break;
            size = qint64(qFromBigEndian<quint64>(body.constData() + at + 8) & 0x7FFFFFFFFFFFFFFF);
            header = 16;
        } else if (size == 0) {
            size = body.size() - at;
        }
        // A size smaller than its header, or one running past the data, ends the list; the boxes
        // before it are kept.
        if (size < header || size > body.size() - at)
            break;
        boxes.append(
            {body.mid(at + 4, 4), body.mid(at + header, size - header), body.mid(at, size)});
        at += size;
    }
    return boxes;
}

std::optional<Mp4Box> FindBox(const QByteArray& body, const QByteArray& path) {
    const QByteArray first = path.left(4);
    for (const Mp4Box& box : ReadBoxes(body)) {
        if (box.type != first)
            continue;
        if (path.size() <= 4)
            return box;
        // mid(5) skips the type and its slash: "moov/trak" looks for trak in moov's body. Only the
        // first box of a type is followed.
        return FindBox(box.body, path.mid(5));
    }
    return std::nullopt;
}

void AppendWord16(QByteArray& bytes, quint16 value) {
    char word[2];
    qToBigEndian(value, word);
    bytes.append(word, 2);
}

void AppendWord32(QByteArray& bytes, quint32 value) {
    char word[4];
    qToBigEndian(value, word);
    bytes.append(word, 4);
}

void AppendWord64(QByteArray& bytes, quint64 value) {
    char word[8];
    qToBigEndian(value, word);
    bytes.append(word, 8);
}

QByteArray MakeBox(const char* type, const QByteArray& body) {
    QByteArray box;
    AppendWord32(box, quint32(8 + body.size()));
    box.append(type, 4);
    return box + body;
}

QByteArray MakeFullBox(const char* type, int version, quint32 flags, const QByteArray& body) {
    QByteArray header;
    // Version in the top byte, flags in the low 24 bits: version 1 and flags 1 give 0x01000001.
    AppendWord32(header, quint32(version) << 24 | (flags & 0xFFFFFF));
    return MakeBox(type, header + body);
}
