/*
 * Tests the JPEG encoder by writing images into virtual files and decoding them again. It checks
 * the round trip for each source format, the quality default, output larger than the pixels,
 * failed writes and the names that are accepted. The encode helper returns whatever bytes the file
 * holds after the write and reports success through its flag, so a test can check both.
 */
#include "engine/video/image/JpegImageEncoder.h"

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "engine/io/VirtualFile.h"
#include "engine/video/image/JpegImageDecoder.h"

namespace {

using namespace fixtures;

// A 16 x 16 gradient, drawn as A8R8G8B8 and then converted to the given format, so 16-bit formats
// start out already rounded.
CRefPointer<CSoftwareImage> makeGradient(int32_t format) {
    return drawnImage(format, kJpegSize, kJpegSize, jpegRgb);
}

std::vector<uint8_t> encode(const CSoftwareImage* image, int32_t quality, bool* written) {
    CRefPointer<CVirtualFile> file(new CVirtualFile(u"out.jpg", 4096));
    *written = CJpegImageEncoder().write(file.get(), image, quality);
    // The file's length after the write sizes the vector; a failed write can leave it empty.
    std::vector<uint8_t> bytes(size_t(file->getLength()));
    file->seekTo(0, false);
    file->readBytes(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

// The tolerance of 16 is wider than the decoder's 12 because the encoding loss is stacked on the
// rounding of 16-bit sources.
TEST(JpegImageEncoderTest, WriteThenReadIsCloseForEveryFormatButA4R4G4B4) {
    const int32_t formats[] = {COLOR_FORMAT_A1R5G5B5, COLOR_FORMAT_R5G6B5, COLOR_FORMAT_R8G8B8,
                               COLOR_FORMAT_A8R8G8B8};
    for (int32_t format : formats) {
        const CRefPointer<CSoftwareImage> image = makeGradient(format);
        bool written = false;
        const std::vector<uint8_t> bytes = encode(image.get(), 95, &written);
        ASSERT_TRUE(written) << format;
        const CRefPointer<CSoftwareImage> back =
            decodeJpeg(memoryFile(bytes, "out.jpg").get(), CContentKey());
        ASSERT_TRUE(back) << format;
        for (int32_t y = 0; y < kJpegSize; ++y)
            for (int32_t x = 0; x < kJpegSize; ++x)
                ASSERT_LE(channelDistance(back->pixelAt(x, y).value,
                                          image->pixelAt(x, y).value | 0xFF000000),
                          16)
                    << format << " at " << x << "," << y;
    }
    // written starts as true, so the check below shows that the failed write cleared it.
    bool written = true;
    // A4R4G4B4 is refused outright, and the file stays empty.
    EXPECT_TRUE(encode(makeGradient(COLOR_FORMAT_A4R4G4B4).get(), 95, &written).empty());
    EXPECT_FALSE(written);
}

TEST(JpegImageEncoderTest, QualityZeroMeans75) {
    const CRefPointer<CSoftwareImage> image = makeGradient(COLOR_FORMAT_R8G8B8);
    bool written = false;
    const std::vector<uint8_t> zero = encode(image.get(), 0, &written);
    EXPECT_TRUE(written);
    // The second comparison keeps the first one from passing trivially: if quality were ignored, 0
    // and 100 would match too.
    EXPECT_EQ(zero, encode(image.get(), 75, &written));
    EXPECT_NE(zero, encode(image.get(), 100, &written));
}

// JPEG output can be larger than the raw pixels (headers and tables of small images).
TEST(JpegImageEncoderTest, OutputLargerThanThePixels) {
    struct Case {
        int32_t width, height;
    };
    // 1 x 1 and 9 x 7 both fill JPEG's 8 x 8 blocks only partly, so the headers and tables
    // outweigh the pixels.
    for (const Case& c : {Case{1, 1}, Case{9, 7}}) {
        const CRefPointer<CSoftwareImage> image =
            CSoftwareImage::create(CContentKey(), COLOR_FORMAT_R8G8B8, c.width, c.height);
        // A fixed-seed linear congruential sequence gives the same noise on every run, and noise
        // barely compresses.
        uint32_t seed = 12345;
        for (size_t i = 0; i < image->getBufferSize(); ++i) {
            seed = seed * 1103515245 + 12345;
            image->getData()[i] = uint8_t(seed >> 16);
        }
        bool written = false;
        const std::vector<uint8_t> bytes = encode(image.get(), 100, &written);
        ASSERT_TRUE(written) << c.width;
        EXPECT_GT(bytes.size(), image->getBufferSize()) << c.width;
        const CRefPointer<CSoftwareImage> back =
            decodeJpeg(memoryFile(bytes, "out.jpg").get(), CContentKey());
        ASSERT_TRUE(back) << c.width;
        // The output is larger than the pixels but still decodes to the right width.
        EXPECT_EQ(back->getWidth(), c.width);
    }
}

TEST(JpegImageEncoderTest, FailedWritesReportFalse) {
    const CRefPointer<CSoftwareImage> image = makeGradient(COLOR_FORMAT_R8G8B8);
    // A 20-byte memory block fills up before the headers are done, so the write has to report
    // false.
    uint8_t* block = new uint8_t[20];
    CRefPointer<IOutputFile> tooSmall(new CMemoryBlockFile(block, 20, u"small.jpg", true));
    EXPECT_FALSE(CJpegImageEncoder().write(tooSmall.get(), image.get(), 90));
    // A zero-sized image is refused.
    const CRefPointer<CSoftwareImage> empty =
        CSoftwareImage::create(CContentKey(), COLOR_FORMAT_R8G8B8, 0, 0);
    bool written = true;
    encode(empty.get(), 90, &written);
    EXPECT_FALSE(written);
    // Wider than JPEG allows: libjpeg raises an error, which must not end the process.
    const CRefPointer<CSoftwareImage> tooWide =
        CSoftwareImage::create(CContentKey(), COLOR_FORMAT_R8G8B8, 70000, 1);
    // 70000 is more than the 65535 that JPEG's 16-bit size fields can hold; no bytes may reach the
    // file.
    EXPECT_TRUE(encode(tooWide.get(), 90, &written).empty());
    EXPECT_FALSE(written);
}

TEST(JpegImageEncoderTest, TakesJpgAndJpegInAnyCase) {
    CJpegImageEncoder encoder;
    const char16_t* accepted[] = {u"a.jpg", u"a.JPG", u"b/c.Jpeg", u"x.jpeg"};
    // The extension is read from the end of the whole name, so a.jpg/b, a.jpga and a name without
    // a dot are refused.
    const char16_t* refused[] = {u"a.jpga", u"a.png", u"jpg", u"a.jpg/b"};
    for (const char16_t* name : accepted)
        EXPECT_TRUE(encoder.acceptsExtension(name));
    for (const char16_t* name : refused)
        EXPECT_FALSE(encoder.acceptsExtension(name));
}

} // namespace
