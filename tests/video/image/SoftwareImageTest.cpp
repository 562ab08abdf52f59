/*
 * Checks the in-memory image type against its pixel formats: row layout and channel masks, reading
 * and writing single pixels, filling, adopting or copying caller buffers, converting between
 * formats, and copying out plain or nearest-neighbour scaled. Each test builds small images
 * through blankImage, writes raw bytes or fills, then reads back through pixelAt. pixelAt is the
 * shared oracle, so a decoding change in it can make several tests fail together.
 */
#include "engine/video/image/SoftwareImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Builds a zero-initialised image of the given format and size under a default content key,
// wrapped in a reference pointer.
CRefPointer<CSoftwareImage> blankImage(int32_t format, int32_t width, int32_t height) {
    return CRefPointer<CSoftwareImage>(new CSoftwareImage(CContentKey(), format, width, height));
}

TEST(SoftwareImageTest, LayoutAndZeroedBuffer) {
    struct Case {
        int32_t format;
        int32_t bytes;
        uint32_t alphaMask, redMask;
    };
    const Case cases[] = {
        {COLOR_FORMAT_A1R5G5B5, 2, 0x8000, 0x7C00},
        {COLOR_FORMAT_A4R4G4B4, 2, 0xF000, 0x0F00},
        {COLOR_FORMAT_R5G6B5, 2, 0, 0xF800},
        {COLOR_FORMAT_R8G8B8, 3, 0, 0xFF0000},
        {COLOR_FORMAT_A8R8G8B8, 4, 0xFF000000, 0xFF0000},
    };
    for (const Case& c : cases) {
        auto image = blankImage(c.format, 3, 2);
        EXPECT_EQ(image->getBytesPerPixel(), c.bytes) << c.format;
        EXPECT_EQ(image->getBitsPerPixel(), uint32_t(c.bytes * 8)) << c.format;
        // A 3-pixel row gives a pitch of exactly width times bytes, 9 for R8G8B8, so rows carry no
        // padding.
        EXPECT_EQ(image->getPitch(), 3 * c.bytes) << c.format;
        EXPECT_EQ(image->getAlphaMask(), c.alphaMask) << c.format;
        EXPECT_EQ(image->getRedMask(), c.redMask) << c.format;
        // Compares the whole buffer, not just the visible pixels, against zeros.
        const std::vector<uint8_t> zeros(image->getBufferSize(), 0);
        EXPECT_EQ(0, std::memcmp(image->getData(), zeros.data(), zeros.size())) << c.format;
    }
    // The content type is a fixed 32-bit tag shared by every software image.
    EXPECT_EQ(blankImage(COLOR_FORMAT_A8R8G8B8, 1, 1)->getContentType(), 0x67616D69u);
    EXPECT_EQ(blankImage(COLOR_FORMAT_A8R8G8B8, 1, 1)->getHandOutMode(), CContent::kShared);
}

TEST(SoftwareImageTest, SizesThatDoNotFitGiveEmptyImages) {
    struct Case {
        int32_t format, width, height;
    };
    // Format 7 is outside the five known formats, and negative sizes are rejected. 65536 squared
    // times 4 bytes and INT32_MAX times 3 both overflow 32 bits.
    const Case cases[] = {{7, 4, 4},
                          {COLOR_FORMAT_A8R8G8B8, -1, 4},
                          {COLOR_FORMAT_R8G8B8, 4, -3},
                          {COLOR_FORMAT_A8R8G8B8, 65536, 65536},
                          {COLOR_FORMAT_R8G8B8, INT32_MAX, 1}};
    for (const Case& c : cases) {
        EXPECT_FALSE(CSoftwareImage::fits(c.format, c.width, c.height)) << c.width;
        // create refuses where fits does, while the constructor still gives a usable 0 x 0 image.
        EXPECT_FALSE(CSoftwareImage::create(CContentKey(), c.format, c.width, c.height));
        auto image = blankImage(c.format, c.width, c.height);
        EXPECT_EQ(image->getWidth(), 0);
        EXPECT_EQ(image->getHeight(), 0);
        // Reading or filling such an empty image must neither fault nor write.
        EXPECT_EQ(image->pixelAt(0, 0).value, 0u);
        image->fill(CColor(0xFFFFFFFF));
    }
    // A zero width fits: an empty image is a legal size, not an error.
    EXPECT_TRUE(CSoftwareImage::fits(COLOR_FORMAT_A8R8G8B8, 0, 100));
}

TEST(SoftwareImageTest, PixelAtEveryFormat) {
    struct Case {
        int32_t format;
        uint8_t bytes[4];
        uint32_t argb;
    };
    const Case cases[] = {
        {COLOR_FORMAT_A1R5G5B5, {0xFF, 0x7F}, 0x00FFFFFF},
        {COLOR_FORMAT_A1R5G5B5, {0xFF, 0xFF}, 0xFFFFFFFF},
        {COLOR_FORMAT_A1R5G5B5, {0x21, 0x84}, 0xFF080808}, // r1, g1, b1 expanded
        {COLOR_FORMAT_A4R4G4B4, {0xFF, 0xFF}, 0xF0F0F0F0},
        {COLOR_FORMAT_R5G6B5, {0xFF, 0xFF}, 0xFFF8FCF8},
        {COLOR_FORMAT_R8G8B8, {0x01, 0x02, 0x03}, 0xFF010203},
        {COLOR_FORMAT_A8R8G8B8, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
    };
    for (const Case& c : cases) {
        auto image = blankImage(c.format, 2, 2);
        // Pitch plus one pixel's bytes is the address of pixel (1, 1) in a 2 x 2 image.
        uint8_t* last = image->getData() + image->getPitch() + image->getBytesPerPixel();
        std::memcpy(last, c.bytes, image->getBytesPerPixel());
        EXPECT_EQ(image->pixelAt(1, 1).value, c.argb) << c.format;
        const bool opaque = c.format == COLOR_FORMAT_R5G6B5 || c.format == COLOR_FORMAT_R8G8B8;
        // The untouched pixel (0, 0) holds zero bytes; formats without alpha read it as opaque
        // black.
        EXPECT_EQ(image->pixelAt(0, 0).value, opaque ? 0xFF000000u : 0u) << c.format;
        // INT32_MIN checks that the bounds test does not overflow when scaled by pitch or pixel
        // size.
        const int32_t outside[][2] = {{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {INT32_MIN, 1}};
        for (const auto& xy : outside)
            EXPECT_EQ(image->pixelAt(xy[0], xy[1]).value, 0u) << c.format << " " << xy[0];
    }
}

TEST(SoftwareImageTest, FillWritesEveryPixelOfEveryFormat) {
    const uint32_t color = 0x80FF4020;
    const uint32_t expected[] = {
        0xFFFF4221, // A1R5G5B5: alpha bit set, channels expanded back
        0x80F04020, // A4R4G4B4
        0xFFF84020, // R5G6B5
        0xFFFF4020, // R8G8B8
        0x80FF4020, // A8R8G8B8
    };
    // The loop takes formats 0 to 4 to be the five formats in the order of expected.
    for (int32_t format = 0; format <= 4; ++format) {
        // Widths 1, 3 and 4 give rows of odd and even byte lengths for the 2- and 3-byte formats.
        for (int32_t width : {1, 3, 4}) {
            for (int32_t height : {1, 2}) {
                auto image = blankImage(format, width, height);
                image->fill(CColor(color));
                for (int32_t y = 0; y < height; ++y)
                    for (int32_t x = 0; x < width; ++x)
                        EXPECT_EQ(image->pixelAt(x, y).value, expected[format])
                            << format << " " << width << "x" << height << " at " << x << "," << y;
            }
        }
    }
}

TEST(SoftwareImageTest, AdoptedAndCopiedBuffers) {
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    // With both flags false the constructor copies the bytes, so its buffer is a new one.
    auto copied = CRefPointer<CSoftwareImage>(new CSoftwareImage(
        CContentKey(), COLOR_FORMAT_R8G8B8, 2, 1, const_cast<uint8_t*>(pixels), false, false));
    EXPECT_NE(copied->getData(), pixels);
    // Pixel 1 is bytes 4, 5, 6, read as red, green, blue.
    EXPECT_EQ(copied->pixelAt(1, 0).value, 0xFF040506u);

    auto* owned = static_cast<uint8_t*>(std::malloc(6));
    std::memcpy(owned, pixels, 6);
    // Flags true, true take over the malloc'd buffer as the image's data pointer.
    auto adopted = CRefPointer<CSoftwareImage>(
        new CSoftwareImage(CContentKey(), COLOR_FORMAT_R8G8B8, 2, 1, owned, true, true));
    EXPECT_EQ(adopted->getData(), owned);
    EXPECT_EQ(adopted->pixelAt(0, 0).value, 0xFF010203u);

    uint8_t borrowed[6] = {};
    {
        // Flags true, false draw straight into the stack array; the test reads it after the image
        // is gone.
        CRefPointer<CSoftwareImage> view(
            new CSoftwareImage(CContentKey(), COLOR_FORMAT_R8G8B8, 2, 1, borrowed, true, false));
        view->fill(CColor(0xFF0A0B0C));
    }
    // Byte 5 is the blue of pixel 1.
    EXPECT_EQ(borrowed[5], 0x0C);
}

// Each of the 25 format pairs must keep size and footer flag and give near-white red and green;
// 0xF0 is the lowest a 4-bit channel reads back as.
TEST(SoftwareImageTest, CopyingConstructorConvertsEveryPair) {
    // A pair without a routine of its own (R5G6B5 to A8R8G8B8) still gives defined pixels.
    for (int32_t from = 0; from <= 4; ++from) {
        auto source = blankImage(from, 3, 2);
        source->fill(CColor(0xFFFFFFFF));
        source->setFooterFlag(true);
        for (int32_t to = 0; to <= 4; ++to) {
            CRefPointer<CSoftwareImage> copy(new CSoftwareImage(CContentKey(), to, source.get()));
            ASSERT_EQ(copy->getWidth(), 3);
            ASSERT_EQ(copy->getHeight(), 2);
            EXPECT_TRUE(copy->hasFooterFlag());
            const CColor pixel = copy->pixelAt(2, 1);
            EXPECT_GE(pixel.getRed(), 0xF0u) << from << " -> " << to;
            EXPECT_GE(pixel.getGreen(), 0xF0u) << from << " -> " << to;
        }
    }
    auto r5g6b5 = blankImage(COLOR_FORMAT_R5G6B5, 1, 1);
    r5g6b5->fill(CColor(0xFFFFFFFF));
    CRefPointer<CSoftwareImage> argb(
        new CSoftwareImage(CContentKey(), COLOR_FORMAT_A8R8G8B8, r5g6b5.get()));
    // The converted pixel keeps the source's truncated values rather than re-expanding them: 0xF8,
    // 0xFC, 0xF8.
    EXPECT_EQ(argb->pixelAt(0, 0).value, 0xFFF8FCF8u);

    CRefPointer<CSoftwareImage> none(
        new CSoftwareImage(CContentKey(), COLOR_FORMAT_A8R8G8B8, nullptr));
    EXPECT_EQ(none->getWidth(), 0);
}

TEST(SoftwareImageTest, CopyToBuffer) {
    auto image = blankImage(COLOR_FORMAT_A8R8G8B8, 2, 2);
    image->fill(CColor(0xFF102030));

    std::vector<uint32_t> narrow(1 * 2, 7);
    // A destination narrower than the image gets nothing written.
    image->copyToBuffer(narrow.data(), 1, 2, COLOR_FORMAT_A8R8G8B8, 0);
    EXPECT_EQ(narrow, std::vector<uint32_t>(2, 7));

    std::vector<uint32_t> same(3 * 3, 7);
    // A wider and taller destination gets the 2 x 2 image at its top-left, and the rest is
    // untouched. Pitch 0 means width times pixel size, here 12 bytes.
    image->copyToBuffer(same.data(), 3, 3, COLOR_FORMAT_A8R8G8B8, 0);
    EXPECT_EQ(same, (std::vector<uint32_t>{0xFF102030, 0xFF102030, 7, 0xFF102030, 0xFF102030, 7, 7,
                                           7, 7}));

    std::vector<uint16_t> converted(2 * 2, 7);
    image->copyToBuffer(converted.data(), 2, 2, COLOR_FORMAT_R5G6B5, 0);
    // 0xFF102030 packs as red 0x10 >> 3 = 2, green 0x20 >> 2 = 8, blue 0x30 >> 3 = 6, giving 2 <<
    // 11 | 8 << 5 | 6 = 0x1106.
    EXPECT_EQ(converted, std::vector<uint16_t>(4, 0x1106));

    std::vector<uint32_t> shortPitch(2 * 2, 7);
    // A pitch of 4 bytes is shorter than a 2-pixel row of 8 bytes, so nothing is written.
    image->copyToBuffer(shortPitch.data(), 2, 2, COLOR_FORMAT_A8R8G8B8, 4);
    EXPECT_EQ(shortPitch, std::vector<uint32_t>(4, 7));
}

TEST(SoftwareImageTest, NearestNeighbourScaling) {
    // A 3 x 2 image whose pixel (x, y) is 0xFF0000xy.
    auto image = blankImage(COLOR_FORMAT_A8R8G8B8, 3, 2);
    auto* pixels = reinterpret_cast<uint32_t*>(image->getData());
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            pixels[y * 3 + x] = 0xFF000000 | x << 4 | y;

    struct Case {
        int32_t width, height;
        std::vector<uint32_t> picked; // x << 4 | y of every destination pixel
    };
    // The source column is dx * 3 / width in integer arithmetic and the row dy * 2 / height. For
    // width 7, dx 0 to 6 gives 0, 0, 0, 1, 1, 2, 2; for height 3, rows 0, 0, 1.
    const Case cases[] = {
        {6, 1, {0x00, 0x00, 0x10, 0x10, 0x20, 0x20}},
        {2, 2, {0x00, 0x10, 0x01, 0x11}},
        {1, 1, {0x00}},
        {7, 3, {0x00, 0x00, 0x00, 0x10, 0x10, 0x20, 0x20, 0x00, 0x00, 0x00, 0x10,
                0x10, 0x20, 0x20, 0x01, 0x01, 0x01, 0x11, 0x11, 0x21, 0x21}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out(size_t(c.width * c.height), 7);
        image->copyScaledToBuffer(out.data(), c.width, c.height, COLOR_FORMAT_A8R8G8B8, 0);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xFF000000 | c.picked[i]) << c.width << "x" << c.height << " " << i;
    }

    std::vector<uint32_t> padded(4 * 2, 7);
    // A 16-byte pitch gives 4 slots per row for 3 pixels, and the spare slot is zeroed rather than
    // left at 7.
    image->copyScaledToBuffer(padded.data(), 3, 2, COLOR_FORMAT_A8R8G8B8, 16);
    EXPECT_EQ(padded[2], 0xFF000020u);
    EXPECT_EQ(padded[3], 0u) << "the rest of each row is cleared";
    EXPECT_EQ(padded[7], 0u);

    std::vector<uint8_t> rgb(2 * 1 * 3, 7);
    image->copyScaledToBuffer(rgb.data(), 2, 1, COLOR_FORMAT_R8G8B8, 0);
    // Two columns pick source x 0 and 1; pixel 0xFF000010 comes out as red 0, green 0, blue 0x10.
    EXPECT_EQ(rgb, (std::vector<uint8_t>{0, 0, 0x00, 0, 0, 0x10}));
}

} // namespace
