#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

class QIODevice;

// The header of a top-level box of an MP4 file, read without its body.
struct Mp4BoxHeader {
    QByteArray type;
    int headerSize = 8; // 16 with a 64-bit size
    // As declared, checked against nothing: it may run past the file's end. A size of 0 (32 or
    // 64 bits) means the box runs to the file's end, which a camera writes before the real one.
    qint64 size = 0;

    // Where the box ends, held to the file's end; `size` is checked before it is added.
    qint64 EndWithin(qint64 at, qint64 fileSize) const;
    bool RunsPast(qint64 at, qint64 fileSize) const { return size > fileSize - at; }
};

// The header at `at`; nullopt when the file ends inside it or it cannot be read. A 64-bit size
// is taken as at most 2^63 - 1.
std::optional<Mp4BoxHeader> ReadBoxHeader(QIODevice& file, qint64 at);

// Reading and writing the boxes of an MP4 held in memory (a moov, never an mdat).
struct Mp4Box {
    QByteArray type;
    QByteArray body;  // after the size and type
    QByteArray whole; // with its header
};

// The boxes that follow one another in `body`; a box that runs past the end ends the list.
QList<Mp4Box> ReadBoxes(const QByteArray& body);
// The first box along a path of types ("mdia/minf/stbl") below `body`.
std::optional<Mp4Box> FindBox(const QByteArray& body, const QByteArray& path);

QByteArray MakeBox(const char* type, const QByteArray& body);
QByteArray MakeFullBox(const char* type, int version, quint32 flags, const QByteArray& body);

// Big-endian words, as every MP4 number is stored.
void AppendWord16(QByteArray& bytes, quint16 value);
void AppendWord32(QByteArray& bytes, quint32 value);
void AppendWord64(QByteArray& bytes, quint64 value);
