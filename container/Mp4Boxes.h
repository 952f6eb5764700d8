#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <optional>

class QIODevice;

// Reads `length` bytes at `offset` into `bytes`; false when the source does not hold them all.
using ReadBytesAt = std::function<bool(qint64 offset, char* bytes, qint64 length)>;

// The header of a box, read without its body.
struct Mp4BoxHeader {
    qint64 at = 0; // where the box starts
    QByteArray type;
    int headerSize = 8; // 16 with a 64-bit size
    // As declared, checked against nothing: it may run past the end of its parent. A size of 0
    // (32 or 64 bits) means the box runs to that end, which a camera writes before the real one.
    // A 64-bit size is taken as at most 2^63 - 1.
    qint64 size = 0;

    qint64 BodyAt() const { return at + headerSize; }
    // Where the box ends, held to `end`; `size` is checked before it is added.
    qint64 EndWithin(qint64 end) const;
    bool RunsPast(qint64 end) const { return size > end - at; }
    // Smaller than its own header: no box, but bytes that are not one.
    bool Broken() const { return size != 0 && size < headerSize; }
    // Four printable characters, as every box type is (0xA9 starts the names of QuickTime's
    // metadata boxes): anything else is no header but bytes inside a box, where a box whose size
    // was not written up to date ends too early.
    bool PlausibleType() const;
};

// The one reader of MP4 box headers: the boxes that follow one another at one level, from `from`
// to `end` of a file or of bytes in memory. Each box ends where its size says; a box of size 0,
// one that runs past `end` and a broken one end the level.
class Mp4BoxReader {
public:
    // A level holds a handful of boxes (ftyp, free, mdat, moov, udta); more is no box structure.
    static constexpr int MaxBoxesPerLevel = 1000;

    Mp4BoxReader(ReadBytesAt read, qint64 from, qint64 end);
    // The top level of a file, which must outlive the reader.
    explicit Mp4BoxReader(QIODevice& file);
    // The boxes of `bytes`, which must outlive the reader.
    explicit Mp4BoxReader(const QByteArray& bytes);

    // The next box's header; nullopt when no header fits before the end any more, after
    // MaxBoxesPerLevel boxes, and when the header cannot be read.
    std::optional<Mp4BoxHeader> Next();
    // The first box of `type` that lies wholly before the end; nullopt when one that does not,
    // or none, comes first.
    std::optional<Mp4BoxHeader> FindWhole(QByteArrayView type);
    // The boxes inside `box`, one that lies wholly before this level's end.
    Mp4BoxReader Inside(const Mp4BoxHeader& box) const;
    qint64 End() const { return m_end; }

private:
    ReadBytesAt m_read;
    qint64 m_at = 0;
    qint64 m_end = 0;
    int m_boxes = 0;
};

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
