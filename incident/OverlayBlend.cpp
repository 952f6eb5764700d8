/*
 * Blends a premultiplied ARGB overlay into a planar YUV 4:2:0 frame in place, walking it in 2×2
 * blocks. The overlay sits on the picture's bottom edge at column 0. Each overlay pixel that has
 * any alpha writes its own luma sample through Over. The four pixels of a block are then averaged
 * into one colour and alpha, which are blended into the block's shared blue- and red-difference
 * samples. Fully transparent pixels and blocks leave the picture as it was.
 */
#include "incident/OverlayBlend.h"

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// BT.601 limited range, for colours already multiplied by their alpha: the black level's share
// comes with the alpha.
int Luma(int r, int g, int b, int a) {
    // Coefficients are scaled by 256, and the +128 rounds before the shift. For opaque white (255,
    // 255, 255, 255) the sum is 4096 + 220·255 + 128 = 60324, and 60324 >> 8 = 235, the top of the
    // limited range.
    return (16 * a * 256 / 255 + 66 * r + 129 * g + 25 * b + 128) >> 8;
}
// At full alpha the offset term is 32768, so a grey of any level gives (32768 + 128) >> 8 = 128,
// no colour.
int BlueDifference(int r, int g, int b, int a) {
    return (128 * a * 256 / 255 - 38 * r - 74 * g + 112 * b + 128) >> 8;
}
int RedDifference(int r, int g, int b, int a) {
    return (128 * a * 256 / 255 + 112 * r - 94 * g - 18 * b + 128) >> 8;
}

// Adds the premultiplied source to the destination scaled by (255 − alpha)/255, rounded, then
// clamps the sum to a byte. For example, value 100 with premultiplied 118 and alpha 128 gives 118
// + 12827/255 = 118 + 50 = 168.
uint8_t Over(int value, int premultiplied, int alpha) {
    return uint8_t(std::clamp(premultiplied + (value * (255 - alpha) + 127) / 255, 0, 255));
}

} // namespace

void BlendOverlay(AVFrame& picture, const QImage& overlay) {
    // Whole chroma samples only: an odd last row or column is left as filmed.
    const int width = std::min(overlay.width(), picture.width) & ~1;
    const int height = std::min(overlay.height(), picture.height) & ~1;
    // The offset is kept even, so that at/2 always lands on the chroma row shared by the luma rows
    // at and at+1. For a picture 1080 high and an overlay 200 high, top is 880.
    const int top = (picture.height - height) & ~1;
    for (int y = 0; y < height; y += 2) {
        const QRgb* rows[2] = {reinterpret_cast<const QRgb*>(overlay.constScanLine(y)),
                               reinterpret_cast<const QRgb*>(overlay.constScanLine(y + 1))};
        const int at = top + y;
        uint8_t* luma[2] = {picture.data[0] + at * picture.linesize[0],
                            picture.data[0] + (at + 1) * picture.linesize[0]};
        uint8_t* blue = picture.data[1] + at / 2 * picture.linesize[1];
        uint8_t* red = picture.data[2] + at / 2 * picture.linesize[2];
        for (int x = 0; x < width; x += 2) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int row = 0; row < 2; ++row) {
                for (int column = x; column < x + 2; ++column) {
                    const QRgb pixel = rows[row][column];
                    const int alpha = qAlpha(pixel);
                    // A transparent pixel also adds nothing to the block's sums, because its
                    // premultiplied colour is zero.
                    if (alpha == 0)
                        continue;
                    luma[row][column] =
                        Over(luma[row][column],
                             Luma(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha), alpha);
                    r += qRed(pixel);
                    g += qGreen(pixel);
                    b += qBlue(pixel);
                    a += alpha;
                }
            }
            // All four pixels were transparent, so the block's chroma samples stay untouched.
            if (a == 0)
                continue;
            // The sums are divided by four even when some pixels were clear, so a half-covered
            // block gets half the alpha. Two opaque pixels and two clear ones give a = 510/4 =
            // 127.
            r /= 4, g /= 4, b /= 4, a /= 4;
            blue[x / 2] = Over(blue[x / 2], BlueDifference(r, g, b, a), a);
            red[x / 2] = Over(red[x / 2], RedDifference(r, g, b, a), a);
        }
    }
}
