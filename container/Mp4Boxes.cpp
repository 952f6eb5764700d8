/*
 * Walks MP4 box headers in a file or in memory and builds boxes. Mp4BoxReader reads headers
 * through a ReadBytesAt callback and steps from box to box, clamping each end to its level.
 * ReadBoxes and FindBox copy boxes out of bytes in memory, and the Make and Append helpers write
 * big-endian boxes.
 */
#include "container/Mp4Boxes.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cstring>

qint64 Mp4BoxHeader::EndWithin(qint64 end) const {
    // For a box at 100 of size 50 in a level ending at 120, RunsPast holds and the end is 120.
    return size == 0 || RunsPast(end) ? end : at + size;
}

bool Mp4BoxHeader::PlausibleType() const {
    // 0xA9 must be compared as unsigned, since char may be signed.
    return type.size() == 4 && std::all_of(type.begin(), type.end(), [](char c) {
               return (c >= 0x20 && c < 0x7F) || static_cast<unsigned char>(c) == 0xA9;
           });
}

Mp4BoxReader::Mp4BoxReader(ReadBytesAt read, qint64 from, qint64 end)
    : m_read(std::move(read)), m_at(from), m_end(end) {}

Mp4BoxReader::Mp4BoxReader(QIODevice& file)
    : Mp4BoxReader(
          [&file](qint64 offset, char* bytes, qint64 length) {
              // The lambda holds the file by reference, so the file must outlive the reader.
              return file.seek(offset) && file.read(bytes, length) == length;
          },
          0, file.size()) {}

Mp4BoxReader::Mp4BoxReader(const QByteArray& bytes)
    : Mp4BoxReader(
          [&bytes](qint64 offset, char* into, qint64 length) {
              if (offset < 0 || length > bytes.size() - offset)
                  return false;
              std::memcpy(into, bytes.constData() + offset, size_t(length));
              return true;
          },
          0, bytes.size()) {}

std::optional<Mp4BoxHeader> Mp4BoxReader::Next() {
    char header[16];
    // Reads stop at MaxBoxesPerLevel, so garbage cannot produce endless boxes.
    if (m_at < 0 || m_at + 8 > m_end || m_boxes >= MaxBoxesPerLevel || !m_read(m_at, header, 8))
        return std::nullopt;
    Mp4BoxHeader box{m_at, QByteArray(header + 4, 4), 8, qFromBigEndian<quint32>(header)};
    // A size of 1 means a 64-bit size follows the type; the top bit is masked so the size stays
    // non-negative.
    if (box.size == 1) {
        if (m_at + 16 > m_end || !m_read(m_at + 8, header + 8, 8))
            return std::nullopt;
        box.headerSize = 16;
        box.size = qint64(qFromBigEndian<quint64>(header + 8) & 0x7FFFFFFFFFFFFFFF);
    }
    ++m_boxes;
    // A broken box ends the level; any other box advances to its clamped end, so a box running
    // past the level also ends it.
    m_at = box.Broken() ? m_end : box.EndWithin(m_end);
    return box;
}

std::optional<Mp4BoxHeader> Mp4BoxReader::FindWhole(QByteArrayView type) {
    while (std::optional<Mp4BoxHeader> box = Next()) {
        if (box->Broken() || box->RunsPast(m_end))
            return std::nullopt;
        if (box->type == type)
            return box;
    }
    return std::nullopt;
}

Mp4BoxReader Mp4BoxReader::Inside(const Mp4BoxHeader& box) const {
    return Mp4BoxReader(m_read, box.BodyAt(), box.EndWithin(m_end));
}

QList<Mp4Box> ReadBoxes(const QByteArray& body) {
    QList<Mp4Box> boxes;
    Mp4BoxReader reader(body);
    while (const std::optional<Mp4BoxHeader> box = reader.Next()) {
        if (box->Broken() || box->RunsPast(body.size()))
            break;
        const qint64 end = box->EndWithin(body.size());
        boxes.append({box->type, body.mid(box->BodyAt(), end - box->BodyAt()),
                      body.mid(box->at, end - box->at)});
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
        // mid(5) skips the type and the slash, so "mdia/minf" goes on with "minf" in mdia's body;
        // only the first matching box is tried.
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
    // Full boxes begin with one word: the version in the top byte and the flags in the low 24
    // bits.
    AppendWord32(header, quint32(version) << 24 | (flags & 0xFFFFFF));
    return MakeBox(type, header + body);
}
