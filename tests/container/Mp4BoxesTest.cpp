/*
 * Exercises Mp4BoxReader over byte arrays and a QBuffer. The helpers build boxes with a 32-bit
 * size, with the marker 1 followed by a 64-bit size, or with any size written as given. Walk
 * prints each header the reader yields as type@offset+headerSize:size. The tests check where a
 * level ends on odd sizes, the cap on boxes per level, finding a whole box inside another, and
 * which four-byte types count as plausible.
 */
#include "container/Mp4Boxes.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray Box(const char* type, const QByteArray& body) {
    return MakeBox(type, body);
}

// Size field 1 means a 64-bit size follows the type, so the header is 16 bytes; body "abcd" gives
// a size of 16 + 4 = 20.
QByteArray WideBox(const char* type, const QByteArray& body) {
    QByteArray box;
    AppendWord32(box, 1);
    box.append(type, 4);
    AppendWord64(box, quint64(16 + body.size()));
    return box + body;
}

// Writes the size as given, whether or not it matches the body, so malformed boxes can be built.
QByteArray SizedBox(quint32 size, const char* type, const QByteArray& body) {
    QByteArray box;
    AppendWord32(box, size);
    box.append(type, 4);
    return box + body;
}

// What a reader of the whole of `bytes` finds, one "type@at+header:size" a box.
QStringList Walk(const QByteArray& bytes) {
    QStringList found;
    Mp4BoxReader reader(bytes);
    // Stops at the first header the reader refuses, so the list shows exactly where the level
    // ended.
    while (const std::optional<Mp4BoxHeader> box = reader.Next())
        found << QStringLiteral("%1@%2+%3:%4")
                     .arg(QString::fromLatin1(box->type))
                     .arg(box->at)
                     .arg(box->headerSize)
                     .arg(box->size);
    return found;
}

TEST(Mp4BoxReader, ReadsEachHeaderAndEndsTheLevelWhereTheSizesSay) {
    // ftyp with body "isom" is 8 header bytes plus 4, so the next box starts at 12. In the first
    // case mdat's 16-byte header plus 4 body bytes ends at 32, where the 8-byte empty moov begins.
    const QByteArray ftyp = Box("ftyp", "isom");
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList found;
    } cases[] = {
        {"32- and 64-bit sizes",
         ftyp + WideBox("mdat", "abcd") + Box("moov", {}),
         {"ftyp@0+8:12", "mdat@12+16:20", "moov@32+8:8"}},
        {"size 0 runs to the end",
         ftyp + SizedBox(0, "mdat", QByteArray(40, 'x')),
         {"ftyp@0+8:12", "mdat@12+8:0"}},
        {"a size past the end",
         ftyp + SizedBox(100, "mdat", "abcd"),
         {"ftyp@0+8:12", "mdat@12+8:100"}},
        {"a size inside its own header",
         ftyp + SizedBox(4, "junk", {}) + Box("moov", {}),
         {"ftyp@0+8:12", "junk@12+8:4"}},
        {"a header cut off", ftyp + QByteArray("\0\0\0\x10mo", 6), {"ftyp@0+8:12"}},
        {"a 64-bit size cut off", ftyp + QByteArray("\0\0\0\x01mdat\0\0", 10), {"ftyp@0+8:12"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walk(c.bytes), c.found) << c.what;
}

TEST(Mp4BoxReader, ReadsAtMostOneLimitOfBoxesAtALevel) {
    QByteArray many;
    // One box more than the cap, so the reader must drop the last one and ReadBoxes must agree.
    for (int i = 0; i <= Mp4BoxReader::MaxBoxesPerLevel; ++i)
        many += Box("free", {});
    EXPECT_EQ(Walk(many).size(), Mp4BoxReader::MaxBoxesPerLevel);
    EXPECT_EQ(ReadBoxes(many).size(), Mp4BoxReader::MaxBoxesPerLevel);
}

TEST(Mp4BoxReader, FindsAWholeBoxInsideAnotherInAFile) {
    // moov holds trak before mvhd, so FindWhole must step over a sibling. moov starts at 12 + 9 =
    // 21 and its size is 8 + 8 + 12 = 28, so it ends at 49, the buffer's end, which the inner
    // reader's End() reports.
    QByteArray bytes =
        Box("ftyp", "isom") + Box("free", "x") + Box("moov", Box("trak", {}) + Box("mvhd", "body"));
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Mp4BoxReader top(file);
    const std::optional<Mp4BoxHeader> moov = top.FindWhole("moov");
    ASSERT_TRUE(moov);
    Mp4BoxReader inMoov = top.Inside(*moov);
    const std::optional<Mp4BoxHeader> mvhd = inMoov.FindWhole("mvhd");
    ASSERT_TRUE(mvhd);
    EXPECT_EQ(bytes.mid(mvhd->BodyAt(), 4), "body");
    EXPECT_EQ(inMoov.End(), bytes.size());
    // A box that runs past its parent hides what would follow it.
    QByteArray cut = Box("ftyp", "isom") + SizedBox(64, "free", "x") + Box("moov", {});
    // free claims 64 bytes where only 9 remain, so the walk stops there and the moov after it is
    // never reached.
    EXPECT_FALSE(Mp4BoxReader(cut).FindWhole("moov"));
}

TEST(Mp4BoxReader, TellsBoxTypesFromBytesInsideABox) {
    // Sets only the type on a default header, so PlausibleType judges those four bytes alone: a
    // 0xA9 first byte is taken, but a NUL or control bytes are not.
    const auto plausible = [](const QByteArray& type) {
        Mp4BoxHeader header;
        header.type = type;
        return header.PlausibleType();
    };
    EXPECT_TRUE(plausible("moov"));
    EXPECT_TRUE(plausible(QByteArray("\xA9too", 4)));
    EXPECT_FALSE(plausible(QByteArray("mo\0v", 4)));
    EXPECT_FALSE(plausible("\x01\x02\x03\x04"));
}

} // namespace
