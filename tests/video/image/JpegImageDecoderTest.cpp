/*
 * Tests the JPEG decoder against the fixture files. It checks that decoded pixels stay within a
 * tolerance of the drawing formulas, that damaged files give no image, that a forged frame size
 * neither loads nor makes a large allocation, and that recognition works by the jpg extension and
 * by content.
 */
#include "engine/video/image/JpegImageDecoder.h"

#include <gtest/gtest.h>

#include "AllocationRecorder.h"
#include "ImageFixtures.h"

namespace {

using namespace fixtures;

// Largest allowed difference in any one channel, because JPEG compression is lossy.
constexpr int32_t kTolerance = 12;

TEST(JpegImageDecoderTest, DecodesWithinTolerance) {
    struct Case {
        const char* file;
        bool grey;
    };
    const Case cases[] = {{"baseline.jpg", false},
                          {"progressive.jpg", false},
                          {"nojfif.jpg", false},
                          {"grey.jpg", true}};
    CJpegImageDecoder decoder;
    for (const Case& c : cases) {
        const CContentKey key(nullptr, u"a.jpg");
        const CRefPointer<CSoftwareImage> image = decoder.load(open(c.file).get(), key);
        ASSERT_TRUE(image) << c.file;
        EXPECT_EQ(image->getFormat(), COLOR_FORMAT_R8G8B8);
        EXPECT_TRUE(image->getContentKey() == key);
        ASSERT_EQ(image->getWidth(), kJpegSize);
        ASSERT_EQ(image->getHeight(), kJpegSize);
        for (int32_t y = 0; y < kJpegSize; ++y) {
            for (int32_t x = 0; x < kJpegSize; ++x) {
                // grey.jpg was drawn with the jpegAlpha values as grey levels, so each pixel is
                // expected as that level repeated in red, green and blue.
                const uint32_t expected = c.grey ? greyRgb(jpegAlpha(x, y)) : jpegRgb(x, y);
                ASSERT_LE(channelDistance(image->pixelAt(x, y).value, expected), kTolerance)
                    << c.file << " at " << x << "," << y;
            }
        }
    }
}

TEST(JpegImageDecoderTest, DamagedFilesGiveNoImage) {
    std::vector<uint8_t> headerOnly = read("baseline.jpg");
    // 200 bytes keep the start of the headers but cut the file off before the scan data ends.
    headerOnly.resize(200);
    std::vector<uint8_t> noEnd = read("baseline.jpg");
    noEnd.resize(noEnd.size() - 2); // the image data is complete, the end marker is missing
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"truncated", read("truncated.jpg")},
        {"header only", headerOnly},
        {"no end marker", noEnd},
        {"a PNG", read("rgba.png")},
        {"empty", {}},
    };
    CJpegImageDecoder decoder;
    for (const Case& c : cases)
        EXPECT_FALSE(decoder.load(memoryFile(c.bytes, c.name).get(), CContentKey())) << c.name;
}

// The fixture with the size in its frame header replaced.
std::vector<uint8_t> baselineDeclaring(uint16_t width, uint16_t height) {
    std::vector<uint8_t> bytes = read("baseline.jpg");
    // Looks for the first baseline frame marker 0xFF 0xC0; the bound i + 9 keeps the writes at i +
    // 5 to i + 8 inside the buffer. If no marker is found, the bytes come back unchanged.
    for (size_t i = 0; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // In the frame header, the marker is followed by a 2-byte length and a 1-byte
            // precision, then the height and the width, each big-endian.
            bytes[i + 5] = uint8_t(height >> 8);
            bytes[i + 6] = uint8_t(height);
            bytes[i + 7] = uint8_t(width >> 8);
            bytes[i + 8] = uint8_t(width);
            break;
        }
    }
    return bytes;
}

// No side beyond the drivers' largest, 16384, and no more than 8192 pixels a byte of the file.
TEST(JpegImageDecoderTest, DeclaredSizesAreBelievedOnlyAsFarAsTheBytesGo) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"16000 x 16000 in a few hundred bytes", baselineDeclaring(16000, 16000)},
        {"20000 x 16", baselineDeclaring(20000, 16)},
    };
    for (const Case& c : cases) {
        bool loaded = true;
        // Records the largest single allocation made while the lambda runs; loaded is captured by
        // reference so the result gets out of the lambda.
        const int64_t largest = largestAllocationDuring([&] {
            loaded =
                bool(CJpegImageDecoder().load(memoryFile(c.bytes, "a.jpg").get(), CContentKey()));
        });
        EXPECT_FALSE(loaded) << c.name;
        // 16000 x 16000 is 256 million pixels declared in a few hundred bytes, and 20000 is beyond
        // the side limit; either way the decoder must refuse before it allocates 4 MiB.
        EXPECT_LT(largest, kSmallFileAllocation) << c.name;
    }
}

TEST(JpegImageDecoderTest, RecognisesJfifFiles) {
    CJpegImageDecoder decoder;
    EXPECT_TRUE(decoder.acceptsExtension(u"jpg"));
    // Only the exact lower-case jpg is taken by extension.
    EXPECT_FALSE(decoder.acceptsExtension(u"jpeg"));
    EXPECT_TRUE(decoder.acceptsContent(open("baseline.jpg").get()));
    EXPECT_FALSE(decoder.acceptsContent(open("nojfif.jpg").get()));
    // Only the bytes from offset 6 on differ between these two files: ten bytes with four letters
    // there are accepted, and nine bytes with three letters there are refused.
    EXPECT_TRUE(
        decoder.acceptsContent(memoryFile({0, 0, 0, 0, 0, 0, 'F', 'I', 'F', 'J'}, "x").get()));
    EXPECT_FALSE(decoder.acceptsContent(memoryFile({0, 0, 0, 0, 0, 0, 'J', 'F', 'I'}, "x").get()));
}

} // namespace
