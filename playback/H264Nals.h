#pragma once

#include <QtGlobal>

// What the NAL units of one H.264 access unit tell of its picture. Both stay false when the units
// cannot be read.
struct H264PictureKind {
    // An IDR picture: no picture after it refers to one before it.
    bool startsAfresh = false;
    // No other picture refers to it, and it carries nothing that later ones need (parameter sets,
    // the end of a sequence): leaving it out changes no other picture.
    bool unreferenced = false;
};

// `lengthSize` is the size of the length before each unit (1, 2 or 4, as an avcC box says), or 0
// where start codes part the units (Annex B, as in AVI).
H264PictureKind ReadPictureKind(const uchar* data, qsizetype size, int lengthSize);
