/*
 * Builds small H.264 packets by hand, either with big-endian length prefixes or with start codes,
 * and checks what ReadPictureKind reports for them. It reports whether the picture starts afresh,
 * as an IDR slice does, and whether no other picture refers to it. Start-coded packets are read
 * with a length size of 0, and every malformed packet must set neither flag.
 */
#include "playback/H264Nals.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// NAL unit headers: reference level in bits 5-6, type in bits 0-4.
constexpr char Aud = 0x09;
constexpr char Sei = 0x06;
constexpr char Sps = 0x67;
constexpr char Pps = 0x68;
constexpr char Idr = 0x65;
constexpr char ReferencedSlice = 0x41;
constexpr char UnreferencedSlice = 0x01;

// Each unit as its header and two bytes of payload, after a length of `lengthSize` bytes.
QByteArray LengthPrefixed(std::initializer_list<char> headers, int lengthSize) {
    QByteArray packet;
    for (char header : headers) {
        // The length is always 3 (the header byte plus two payload bytes), written big-endian in
        // lengthSize bytes. With a size of 4 it is 00 00 00 03.
        packet += QByteArray(lengthSize - 1, '\0') + char(3);
        packet += header;
        packet += "\x11\x22";
    }
    return packet;
}

QByteArray StartCoded(std::initializer_list<char> headers) {
    QByteArray packet;
    bool first = true;
    for (char header : headers) {
        // Only the first unit gets the four-byte start code and later ones get the three-byte
        // form, so the reader must accept both.
        packet += first ? QByteArray("\0\0\0\1", 4) : QByteArray("\0\0\1", 3);
        packet += header;
        packet += "\x11\x22";
        first = false;
    }
    return packet;
}

H264PictureKind Read(const QByteArray& packet, int lengthSize) {
    return ReadPictureKind(reinterpret_cast<const uchar*>(packet.constData()), packet.size(),
                           lengthSize);
}

TEST(H264Nals, TellsPicturesNoneRefersToAndThoseThatStartAfresh) {
    const struct {
        const char* what;
        QByteArray packet;
        int lengthSize;
        bool startsAfresh;
        // unreferenced is expected only when every slice in the packet is unreferenced. A
        // referenced slice, a parameter set, no slice at all, a length running past the end, or a
        // header with its top bit set clears it. A wrong length size misreads the packet, so the
        // IDR goes unseen.
        bool unreferenced;
    } cases[] = {
        {"a B-frame no one refers to", LengthPrefixed({Aud, Sei, UnreferencedSlice}, 4), 4, false,
         true},
        {"the same with 2-byte lengths", LengthPrefixed({UnreferencedSlice}, 2), 2, false, true},
        {"after start codes", StartCoded({Aud, UnreferencedSlice}), 0, false, true},
        {"a referenced slice among others", LengthPrefixed({UnreferencedSlice, ReferencedSlice}, 4),
         4, false, false},
        {"parameter sets ride along", LengthPrefixed({Pps, UnreferencedSlice}, 4), 4, false, false},
        {"an IDR picture", LengthPrefixed({Sps, Pps, Idr}, 4), 4, true, false},
        {"an IDR picture after start codes", StartCoded({Sps, Pps, Idr}), 0, true, false},
        {"no slice at all", LengthPrefixed({Aud, Sei}, 4), 4, false, false},
        {"a length past the end",
         LengthPrefixed({UnreferencedSlice}, 4) + QByteArray("\0\0\0\x09\x01", 5), 4, false, false},
        {"the forbidden bit", LengthPrefixed({UnreferencedSlice, char(0x81)}, 4), 4, false, false},
        {"no start code", QByteArray("\x01\x11\x22", 3), 0, false, false},
        {"an IDR picture read with the wrong length size", LengthPrefixed({Idr}, 4), 2, false,
         false},
    };
    // Each case reads both flags from the same parse, and the case name is printed with any
    // mismatch.
    for (const auto& test : cases) {
        const H264PictureKind kind = Read(test.packet, test.lengthSize);
        EXPECT_EQ(kind.startsAfresh, test.startsAfresh) << test.what;
        EXPECT_EQ(kind.unreferenced, test.unreferenced) << test.what;
    }
}

} // namespace
