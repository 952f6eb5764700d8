#pragma once

#include <algorithm>

// Four printable characters, as every MP4 box type is (0xA9 starts the names of QuickTime's
// metadata boxes): anything else is no box header but bytes inside a box, where a box whose size
// was not written up to date ends too early.
inline bool PlausibleMp4BoxType(const char* type) {
    return std::all_of(type, type + 4, [](char c) {
        return (c >= 0x20 && c < 0x7F) || static_cast<unsigned char>(c) == 0xA9;
    });
}
