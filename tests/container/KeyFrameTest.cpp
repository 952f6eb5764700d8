/*
 * Checks StartsKeyFrame on short H.264 byte runs, each named for the units it holds, in start-code
 * and four-byte length-prefixed forms. The answer follows the first picture slice found, whatever
 * units come before it. Empty or cut-off input gives false.
 */
#include "container/UnfinishedAvi.h"

#include <gtest/gtest.h>

namespace {

TEST(UnfinishedAvi, KeyFramesAreToldByTheirFirstSlice) {
    const struct {
        const char* name;
        QByteArray bytes;
        bool key;
    } cases[] = {
        {"IDR", QByteArray::fromHex("0000000165888400"), true},
        {"SPS, PPS, IDR", QByteArray::fromHex("00000001674d0000000168ee000165"), true},
        {"SEI, then IDR", QByteArray::fromHex("0000000106050400000001658884"), true},
        {"P slice", QByteArray::fromHex("00000001419a00"), false},
        {"access unit delimiter, P slice", QByteArray::fromHex("0000000109f0000000019a00"), false},
        {"length-prefixed IDR", QByteArray::fromHex("0000000265880000"), true},
        {"length-prefixed SEI, then P", QByteArray::fromHex("00000002060500000002419a"), false},
        {"nothing", QByteArray(), false},
        {"cut start code", QByteArray::fromHex("000001"), false},
    };
    // Each case is checked and named on failure, so one wrong case does not hide the rest.
    for (const auto& c : cases)
        EXPECT_EQ(StartsKeyFrame(c.bytes), c.key) << c.name;
}

} // namespace
