/*
 * Halves mip levels by averaging each 2 x 2 block of the larger level into one pixel of the
 * smaller one. forEachBlock walks the lower level, finds the four source pixels with clamping at
 * one-pixel edges, and hands their addresses to a per-format lambda. Each lambda unpacks the
 * channels, averages them with truncating integer division and writes the packed result.
 */
#include "engine/video/d3d/D3DBoxFilter.h"

#include "engine/video/image/ColorFormat.h"

namespace {

// 32-bit fields, so the sum of four 8-bit channels (at most 1020) fits before averaging.
struct Channels {
    uint32_t a = 0;
    uint32_t r = 0;
    uint32_t g = 0;
    uint32_t b = 0;
};

Channels channelsOfArgb(uint32_t color) {
    return {color >> 24, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF};
}

// 8-bit channels of a 16-bit pixel: R5G6B5 shifted up, A1R5G5B5 with the top bits repeated.
Channels channelsOf16(uint16_t pixel, bool a1r5g5b5) {
    if (a1r5g5b5)
        return channelsOfArgb(argbFromA1R5G5B5(pixel));
    // R5G6B5 has no alpha and reads as opaque; shifting up leaves the low bits zero, so a full
    // 5-bit red of 31 becomes 248, not 255.
    return {0xFF, uint32_t(pixel >> 11) << 3, uint32_t((pixel >> 5) & 0x3F) << 2,
            uint32_t(pixel & 0x1F) << 3};
}

uint16_t pixel16Of(const Channels& c, bool a1r5g5b5) {
    if (a1r5g5b5)
        return uint16_t((c.a & 0x80) << 8 | (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3);
    return uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3);
}

// The 2 x 2 upper pixels under lower pixel (x, y), as offsets of their first bytes; the second
// column or row falls back onto the first at a one-pixel edge.
template <typename Fn>
void forEachBlock(const MipLevelView& upper, const MipLevelView& lower, uint32_t bytesPerPixel,
                  Fn fn) {
    for (uint32_t y = 0; y < lower.height; ++y) {
        // When the upper level is a single row, y0 and y1 are both 0. For an upper width of 5 and
        // a lower width of 3, x = 2 gives x0 = 4, and x1 clamps to 4.
        const uint32_t y0 = y * 2 < upper.height ? y * 2 : upper.height - 1;
        const uint32_t y1 = y0 + 1 < upper.height ? y0 + 1 : y0;
        for (uint32_t x = 0; x < lower.width; ++x) {
            const uint32_t x0 = x * 2 < upper.width ? x * 2 : upper.width - 1;
            const uint32_t x1 = x0 + 1 < upper.width ? x0 + 1 : x0;
            // Rows are addressed through the byte pitch, which may be larger than width times
            // pixel size.
            const uint8_t* row0 = upper.bits + size_t(y0) * size_t(upper.pitch);
            const uint8_t* row1 = upper.bits + size_t(y1) * size_t(upper.pitch);
            const uint8_t* block[4] = {row0 + x0 * bytesPerPixel, row0 + x1 * bytesPerPixel,
                                       row1 + x0 * bytesPerPixel, row1 + x1 * bytesPerPixel};
            fn(block, lower.bits + size_t(y) * size_t(lower.pitch) + x * bytesPerPixel);
        }
    }
}

// Truncates: channel values 255, 255, 255 and 254 sum to 1019, which averages to 254.
Channels average(const Channels (&pixels)[4]) {
    Channels sum;
    for (const Channels& p : pixels) {
        sum.a += p.a;
        sum.r += p.r;
        sum.g += p.g;
        sum.b += p.b;
    }
    return {sum.a / 4, sum.r / 4, sum.g / 4, sum.b / 4};
}

} // namespace

void boxFilterA8R8G8B8(const MipLevelView& upper, const MipLevelView& lower) {
    // Each pixel is treated as a 32-bit value with alpha in the top byte, then red, green and
    // blue.
    forEachBlock(upper, lower, 4, [](const uint8_t* const(&block)[4], uint8_t* out) {
        Channels pixels[4];
        for (int i = 0; i < 4; ++i)
            pixels[i] = channelsOfArgb(loadPixel32(block[i]));
        const Channels c = average(pixels);
        storePixel32(out, c.a << 24 | c.r << 16 | c.g << 8 | c.b);
    });
}

void boxFilter16(const MipLevelView& upper, const MipLevelView& lower, bool a1r5g5b5) {
    // The layout flag is captured so each block is unpacked and repacked in the same 16-bit
    // layout.
    forEachBlock(upper, lower, 2, [a1r5g5b5](const uint8_t* const(&block)[4], uint8_t* out) {
        Channels pixels[4];
        for (int i = 0; i < 4; ++i)
            pixels[i] = channelsOf16(loadPixel16(block[i]), a1r5g5b5);
        storePixel16(out, pixel16Of(average(pixels), a1r5g5b5));
    });
}

// Averages the 5-bit fields without scaling them up; the alpha bit stays set only if all four
// source pixels have it, because it starts as the bit and is ANDed with each pixel.
void boxFilterA1R5G5B5Fields(const MipLevelView& upper, const MipLevelView& lower) {
    forEachBlock(upper, lower, 2, [](const uint8_t* const(&block)[4], uint8_t* out) {
        uint32_t red = 0;
        uint32_t green = 0;
        uint32_t blue = 0;
        uint32_t alpha = 0x8000;
        for (const uint8_t* pixel : block) {
            const uint32_t value = loadPixel16(pixel);
            red += (value >> 10) & 0x1F;
            green += (value >> 5) & 0x1F;
            blue += value & 0x1F;
            alpha &= value;
        }
        storePixel16(out, uint16_t(alpha | (red / 4) << 10 | (green / 4) << 5 | blue / 4));
    });
}

// All four 4-bit fields, alpha in the top nibble included, are averaged on their own, so no field
// carries into another.
void boxFilterA4R4G4B4(const MipLevelView& upper, const MipLevelView& lower) {
    forEachBlock(upper, lower, 2, [](const uint8_t* const(&block)[4], uint8_t* out) {
        uint32_t sums[4] = {};
        for (const uint8_t* pixel : block) {
            const uint32_t value = loadPixel16(pixel);
            for (uint32_t field = 0; field < 4; ++field)
                sums[field] += (value >> (field * 4)) & 0xF;
        }
        uint32_t result = 0;
        for (uint32_t field = 0; field < 4; ++field)
            result |= (sums[field] / 4) << (field * 4);
        storePixel16(out, uint16_t(result));
    });
}
