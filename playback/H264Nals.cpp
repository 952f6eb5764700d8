/*
 * Reads the NAL unit headers of one H.264 access unit to tell whether its picture is IDR and
 * whether it can be dropped. ForEachHeader parts the units and hands each header byte to
 * ReadPictureKind, which folds them into flags.
 */
#include "playback/H264Nals.h"

namespace {

enum NalType {
    NonIdrSlice = 1,
    IdrSlice = 5,
    Sei = 6,
    AccessUnitDelimiter = 9,
    Filler = 12,
};

// Calls `take` with each unit's header byte; false when the units cannot be told apart.
template <typename Take>
bool ForEachHeader(const uchar* data, qsizetype size, int lengthSize, Take take) {
    if (lengthSize > 0) {
        qsizetype at = 0;
        while (at < size) {
            // The length and at least its unit's header byte must fit; with lengthSize 4 and only
            // 4 bytes left, the data is cut off.
            if (at + lengthSize >= size)
                return false;
            qsizetype length = 0;
            for (int i = 0; i < lengthSize; ++i)
                length = length << 8 | data[at++];
            if (length == 0 || length > size - at)
                return false;
            take(data[at]);
            at += length;
        }
        // Empty data has no units to read.
        return size > 0;
    }
    // Start codes: two zero bytes and a one, the header right after.
    bool found = false;
    for (qsizetype at = 2; at + 1 < size; ++at) {
        if (data[at] != 1 || data[at - 1] != 0 || data[at - 2] != 0)
            continue;
        take(data[at + 1]);
        found = true;
    }
    return found;
}

} // namespace

H264PictureKind ReadPictureKind(const uchar* data, qsizetype size, int lengthSize) {
    bool forbidden = false;
    bool slices = false;
    bool referenced = false;
    bool startsAfresh = false;
    bool others = false;
    const bool separated = ForEachHeader(data, size, lengthSize, [&](uchar header) {
        forbidden = forbidden || (header & 0x80) != 0; // not H.264
        const int type = header & 0x1F;
        // The nal_ref_idc bits: nonzero means some picture refers to this one.
        const bool referredTo = (header >> 5) != 0;
        if (type == NonIdrSlice || type == IdrSlice) {
            slices = true;
            referenced = referenced || referredTo;
            startsAfresh = startsAfresh || type == IdrSlice;
        } else if (type != Sei && type != AccessUnitDelimiter && type != Filler) {
            others = true;
        }
    });
    if (!separated || forbidden)
        return {};
    // Droppable only with slices, none of them referenced, and no units beyond SEI, delimiters and
    // filler.
    return {startsAfresh, slices && !referenced && !others};
}
