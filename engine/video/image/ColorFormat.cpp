/*
 * Converts pixels between the five colour formats, singly or in runs. convertPixels rejects null
 * buffers, non-positive counts and unknown formats, and copies bytes when both formats match.
 * Otherwise it tries a per-pair loop chosen through convertDedicated's two switches. When the pair
 * has no such loop, each pixel is decoded to 32-bit ARGB with argbFromPixel and encoded again with
 * pixelFromArgb.
 */
#include "engine/video/image/ColorFormat.h"

// convertPixels treats a result of 0 as an unknown format and does nothing. bytesPerPixelOf
// divides this by 8, so pixel strides are 2, 3 or 4 bytes.
uint32_t bitsPerPixelOf(int32_t format) {
    switch (format) {
    case COLOR_FORMAT_A1R5G5B5:
    case COLOR_FORMAT_A4R4G4B4:
    case COLOR_FORMAT_R5G6B5:
        return 16;
    case COLOR_FORMAT_R8G8B8:
        return 24;
    case COLOR_FORMAT_A8R8G8B8:
        return 32;
    default:
        return 0;
    }
}

// Reads 2, 3 or 4 bytes at p depending on format. A8R8G8B8 needs no conversion, because its
// little-endian word already is the ARGB value. R5G6B5 and R8G8B8 come back opaque, with alpha
// 0xFF.
uint32_t argbFromPixel(const uint8_t* p, int32_t format) {
    switch (format) {
    case COLOR_FORMAT_A1R5G5B5:
        return argbFromA1R5G5B5(loadPixel16(p));
    case COLOR_FORMAT_A4R4G4B4:
        return argbFromA4R4G4B4(loadPixel16(p));
    case COLOR_FORMAT_R5G6B5:
        return argbFromR5G6B5(loadPixel16(p));
    case COLOR_FORMAT_R8G8B8:
        return argbFromR8G8B8(p);
    case COLOR_FORMAT_A8R8G8B8:
        return loadPixel32(p);
    default:
        return 0;
    }
}

// Narrows each channel by dropping its low bits. Example: 0xFF80FF40 to R5G6B5 keeps red 0x80>>3 =
// 16, green 0xFF>>2 = 63 and blue 0x40>>3 = 8, giving 0x87E8, and the alpha byte is lost. For
// A1R5G5B5, alpha 0x80 and above sets the alpha bit.
void pixelFromArgb(uint32_t color, uint8_t* p, int32_t format) {
    switch (format) {
    case COLOR_FORMAT_A1R5G5B5:
        storePixel16(p, a1r5g5b5FromArgb(color));
        break;
    case COLOR_FORMAT_A4R4G4B4:
        storePixel16(p, a4r4g4b4FromArgb(color));
        break;
    case COLOR_FORMAT_R5G6B5:
        storePixel16(p, r5g6b5FromArgb(color));
        break;
    case COLOR_FORMAT_R8G8B8:
        rgbBytesFromArgb(color, p);
        break;
    case COLOR_FORMAT_A8R8G8B8:
        storePixel32(p, color);
        break;
    default:
        break;
    }
}

namespace {

// One loop per pair keeps the per-pixel work free of format tests.
template <int SourceBytes, int DestinationBytes, typename Convert>
void convertRun(const uint8_t* from, int32_t count, uint8_t* to, Convert convert) {
    // SourceBytes and DestinationBytes are compile-time strides. convert reads one source pixel at
    // from and writes one at to, then both advance by constants.
    for (int32_t i = 0; i < count; ++i) {
        convert(from, to);
        from += SourceBytes;
        to += DestinationBytes;
    }
}

// Fallback for pairs with no dedicated loop, such as any A4R4G4B4 source or A1R5G5B5 to A4R4G4B4.
// It costs two format switches per pixel. Strides come from both formats, so both must be known,
// which convertPixels checks first.
void convertThroughArgb(const uint8_t* from, int32_t sourceFormat, int32_t count, uint8_t* to,
                        int32_t destinationFormat) {
    const int32_t fromBytes = bytesPerPixelOf(sourceFormat);
    const int32_t toBytes = bytesPerPixelOf(destinationFormat);
    for (int32_t i = 0; i < count; ++i) {
        pixelFromArgb(argbFromPixel(from, sourceFormat), to, destinationFormat);
        from += fromBytes;
        to += toBytes;
    }
}

bool convertFromA1R5G5B5(const uint8_t* from, int32_t count, uint8_t* to, int32_t format) {
    switch (format) {
    case COLOR_FORMAT_R5G6B5:
        // Drops the alpha bit and moves red and green up one bit, so green's new low bit is 0.
        // Example: 0xFFFF gives 0xFFDF, which is green 62 of 63.
        convertRun<2, 2>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            const uint16_t p = loadPixel16(s);
            storePixel16(d, uint16_t((p & 0x7FE0) << 1 | (p & 0x001F)));
        });
        return true;
    case COLOR_FORMAT_R8G8B8:
        // Shifts each 5-bit channel left by three, so 31 becomes 248. The A8R8G8B8 case below goes
        // through argbFromA1R5G5B5, which expands 31 to 255, so the two destinations differ for
        // the same pixel.
        convertRun<2, 3>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            const uint16_t p = loadPixel16(s);
            d[0] = uint8_t(((p >> 10) & 0x1F) << 3);
            d[1] = uint8_t(((p >> 5) & 0x1F) << 3);
            d[2] = uint8_t((p & 0x1F) << 3);
        });
        return true;
    case COLOR_FORMAT_A8R8G8B8:
        convertRun<2, 4>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            storePixel32(d, argbFromA1R5G5B5(loadPixel16(s)));
        });
        return true;
    default:
        return false;
    }
}

bool convertFromR5G6B5(const uint8_t* from, int32_t count, uint8_t* to, int32_t format) {
    switch (format) {
    case COLOR_FORMAT_A1R5G5B5:
        convertRun<2, 2>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            // Sets the alpha bit and drops green's lowest bit.
            storePixel16(d, a1r5g5b5FromR5G6B5(loadPixel16(s)));
        });
        return true;
    case COLOR_FORMAT_R8G8B8:
        convertRun<2, 3>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            // Goes through argbFromR5G6B5, which shifts rather than expands, so red 31 becomes
            // 248.
            rgbBytesFromArgb(argbFromR5G6B5(loadPixel16(s)), d);
        });
        return true;
    case COLOR_FORMAT_A8R8G8B8:
        convertRun<2, 4>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            storePixel32(d, argbFromR5G6B5(loadPixel16(s)));
        });
        return true;
    default:
        return false;
    }
}

bool convertFromR8G8B8(const uint8_t* from, int32_t count, uint8_t* to, int32_t format) {
    switch (format) {
    case COLOR_FORMAT_A1R5G5B5:
        convertRun<3, 2>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            // Keeps the top five bits of each byte and marks the pixel opaque.
            storePixel16(d, a1r5g5b5FromRgbBytes(s));
        });
        return true;
    case COLOR_FORMAT_R5G6B5:
        convertRun<3, 2>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            storePixel16(d, r5g6b5FromRgbBytes(s));
        });
        return true;
    case COLOR_FORMAT_A8R8G8B8:
        convertRun<3, 4>(from, count, to,
                         [](const uint8_t* s, uint8_t* d) { storePixel32(d, argbFromR8G8B8(s)); });
        return true;
    default:
        return false;
    }
}

bool convertFromA8R8G8B8(const uint8_t* from, int32_t count, uint8_t* to, int32_t format) {
    switch (format) {
    case COLOR_FORMAT_A1R5G5B5:
        convertRun<4, 2>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            // The alpha bit is set only for alpha 0x80 and above.
            storePixel16(d, a1r5g5b5FromArgb(loadPixel32(s)));
        });
        return true;
    case COLOR_FORMAT_A4R4G4B4:
        convertRun<4, 2>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            storePixel16(d, a4r4g4b4FromArgb(loadPixel32(s)));
        });
        return true;
    case COLOR_FORMAT_R5G6B5:
        convertRun<4, 2>(from, count, to, [](const uint8_t* s, uint8_t* d) {
            storePixel16(d, r5g6b5FromArgb(loadPixel32(s)));
        });
        return true;
    case COLOR_FORMAT_R8G8B8:
        // Alpha is discarded.
        convertRun<4, 3>(from, count, to,
                         [](const uint8_t* s, uint8_t* d) { rgbBytesFromArgb(loadPixel32(s), d); });
        return true;
    default:
        return false;
    }
}

// False means only that no loop exists for the pair: either an A4R4G4B4 source or a destination
// missing from the source's switch. Nothing has been written in that case, so the ARGB path can
// start clean.
bool convertDedicated(const uint8_t* from, int32_t sourceFormat, int32_t count, uint8_t* to,
                      int32_t destinationFormat) {
    switch (sourceFormat) {
    case COLOR_FORMAT_A1R5G5B5:
        return convertFromA1R5G5B5(from, count, to, destinationFormat);
    case COLOR_FORMAT_R5G6B5:
        return convertFromR5G6B5(from, count, to, destinationFormat);
    case COLOR_FORMAT_R8G8B8:
        return convertFromR8G8B8(from, count, to, destinationFormat);
    case COLOR_FORMAT_A8R8G8B8:
        return convertFromA8R8G8B8(from, count, to, destinationFormat);
    default:
        return false;
    }
}

} // namespace

void convertPixels(const void* source, int32_t sourceFormat, int32_t count, void* destination,
                   int32_t destinationFormat) {
    // An unknown format leaves the destination untouched rather than half-written.
    if (!source || !destination || count <= 0 || bitsPerPixelOf(sourceFormat) == 0 ||
        bitsPerPixelOf(destinationFormat) == 0)
        return;
    const auto* from = static_cast<const uint8_t*>(source);
    auto* to = static_cast<uint8_t*>(destination);
    if (sourceFormat == destinationFormat) {
        // memmove copes with overlapping buffers. The byte count is formed in size_t rather than
        // int32_t, so count times 4 is not computed in 32 bits.
        std::memmove(to, from, size_t(count) * size_t(bytesPerPixelOf(sourceFormat)));
        return;
    }
    // The ARGB path runs only when convertDedicated reports no loop for the pair.
    if (!convertDedicated(from, sourceFormat, count, to, destinationFormat))
        convertThroughArgb(from, sourceFormat, count, to, destinationFormat);
}
