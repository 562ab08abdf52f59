/*
 * Runs Direct3D 9 textures, mip levels, render targets and screen captures through the GL runtime
 * and checks the pixels that come out. Every test starts with a 64 x 48 target whose frame has
 * begun cleared to opaque black, so pixels that are never drawn read as black. Checks read the
 * back buffer through pixel, or read a texture's memory through mapPixels. Tests that cover both
 * drivers reset the driver, reopen it with type 2 and then type 1, and must start a new frame each
 * time.
 */
#include <cstring>
#include <string>

#include "tests/video/d3d/gl/D3D9GLFixture.h"

// Textures, render targets and the screen capture of the Direct3D 9 driver as pixels drawn by
// the GL runtime.
namespace {

constexpr int32_t kTargetWidth = 64;
constexpr int32_t kTargetHeight = 48;

class D3D9GLTextureTest : public D3D9GLTest {
protected:
    // The base SetUp runs first so the host is checked before a driver is opened on it.
    void SetUp() override {
        D3D9GLTest::SetUp();
        openD3D(kTargetWidth, kTargetHeight);
        ASSERT_TRUE(d3d->startFrame(true, true, CColor(0xFF000000), nullptr, nullptr));
    }
};

} // namespace

// Case i's 2 x 2 texture is drawn at x = 4i, so its texels land at columns 4i and 4i + 1 of rows 0
// and 1, and the cases never overlap.
TEST_F(D3D9GLTextureTest, EveryFormatDrawsItsPixels) {
    struct Case {
        int32_t format;
        int tolerance;
    };
    // R8G8B8 has no Direct3D 9 texture here and comes back as R5G6B5. Texels sampled at their
    // centres may pick up a level of their neighbours.
    const Case cases[] = {{COLOR_FORMAT_A8R8G8B8, 1},
                          {COLOR_FORMAT_R8G8B8, 8},
                          {COLOR_FORMAT_R5G6B5, 8},
                          {COLOR_FORMAT_A1R5G5B5, 8},
                          {COLOR_FORMAT_A4R4G4B4, 17}};
    // Texel k sits at (k % 2, k / 2). For example, texel 3 is (1, 1) with colour 0xFFC08040,
    // expected on screen as (192, 128, 64).
    const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFC08040};
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
        const Case& c = cases[i];
        CRefPointer<IDriverTexture> texture = d3d->createTexture(
            makeTestImage(
                2, 2, [&](int32_t x, int32_t y) { return colours[y * 2 + x]; }, c.format)
                .get());
        d3d->drawImage(texture.get(), {i * 4, 0});
        for (int32_t k = 0; k < 4; ++k) {
            const uint32_t colour = colours[k];
            // The tolerance is wider for formats whose channels have fewer bits, since each
            // channel is stored at that depth before it is drawn.
            expectNear(pixel(i * 4 + k % 2, k / 2),
                       {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)},
                       c.tolerance,
                       "format " + std::to_string(c.format) + " texel " + std::to_string(k));
        }
    }
}

// Levels of odd widths have rows of no multiple of four bytes, which GL must not read past.
// Drawn at their size they show the image's colour, and so do level 1 and the last level,
// 1 x 1, in every format on both drivers.
TEST_F(D3D9GLTextureTest, OddSizesOfEveryFormatAndTheirMipLevelsDrawOnBothDrivers) {
    const int32_t formats[] = {COLOR_FORMAT_A1R5G5B5, COLOR_FORMAT_A4R4G4B4, COLOR_FORMAT_R5G6B5,
                               COLOR_FORMAT_R8G8B8, COLOR_FORMAT_A8R8G8B8};
    // With 2-byte pixels these widths give rows of 20, 14 and 6 bytes; with 3-byte R8G8B8 they
    // give 30, 21 and 9 bytes. None of these is a multiple of four.
    const CPixelSize sizes[] = {{10, 6}, {7, 5}, {3, 9}};
    for (const uint32_t driverType : {2u, 1u}) {
        // The driver opened by SetUp, or by the previous loop pass, is released before the next
        // one is opened, and a new frame is begun on it.
        d3d.reset();
        openD3D(kTargetWidth, kTargetHeight, driverType);
        ASSERT_TRUE(d3d->startFrame(true, true, CColor(0xFF000000), nullptr, nullptr));
        for (const int32_t format : formats) {
            for (const CPixelSize size : sizes) {
                const std::string where =
                    "driver " + std::to_string(driverType) + " format " + std::to_string(format) +
                    " " + std::to_string(size.width) + "x" + std::to_string(size.height);
                CRefPointer<IDriverTexture> texture =
                    d3d->createTexture(makeTestImage(
                                           int32_t(size.width), int32_t(size.height),
                                           [](int32_t, int32_t) { return 0xFFF0A000u; }, format)
                                           .get());
                ASSERT_TRUE(texture && texture->hasMipLevels()) << where;
                d3d->drawImage(texture.get(), {0, 0});
                expectNear(pixel(0, 0), {240, 160, 0}, 17, where + " level 0");
                const int32_t width = int32_t(size.width);
                const int32_t height = int32_t(size.height);
                // A destination half the source's size makes the sampler use level 1. For example,
                // 10 x 6 drawn into {20, 0, 25, 3} reads the 5 x 3 level.
                d3d->drawImageScaled(texture.get(), {20, 0, 20 + width / 2, height / 2},
                                     {0, 0, width, height}, nullptr, nullptr, false);
                expectNear(pixel(20, 0), {240, 160, 0}, 17, where + " level 1");
                // A 1 x 1 destination for the whole source selects the smallest level, which is 1
                // x 1.
                d3d->drawImageScaled(texture.get(), {40, 0, 41, 1}, {0, 0, width, height}, nullptr,
                                     nullptr, false);
                expectNear(pixel(40, 0), {240, 160, 0}, 17, where + " last level");
            }
        }
    }
}

TEST_F(D3D9GLTextureTest, WritesThroughAMapReachTheNextDraw) {
    CRefPointer<IDriverTexture> texture =
        d3d->createTexture(makeTestImage(4, 4, [](int32_t, int32_t) { return 0xFF0000FFu; }).get());
    // Drawn once before mapping, so the map meets a texture that GL has already used.
    d3d->drawImage(texture.get(), {0, 0});
    auto* pixels = static_cast<uint8_t*>(texture->mapPixels(false));
    ASSERT_NE(pixels, nullptr);
    // One pitch plus 4 bytes is texel (1, 1) of this 32-bit image. After the draw at x = 8, that
    // texel appears on screen at (9, 1).
    storePixel32(pixels + texture->getPitch() + 4, 0xFFFFFF00u);
    texture->unmapPixels();
    d3d->drawImage(texture.get(), {8, 0});
    // The first draw still shows blue at (1, 1); only the later draw picks up the write, and its
    // neighbour (10, 1) stays blue.
    expectNear(pixel(1, 1), {0, 0, 255}, 1, "before");
    expectNear(pixel(9, 1), {255, 255, 0}, 1, "after");
    expectNear(pixel(10, 1), {0, 0, 255}, 1, "beside");
}

TEST_F(D3D9GLTextureTest, DrawnSmallerATextureSamplesItsMipLevels) {
    // Black and white columns: level 1 is grey throughout.
    CRefPointer<IDriverTexture> texture =
        d3d->createTexture(makeTestImage(8, 8, [](int32_t x, int32_t) {
                               // Odd columns are white and even columns black, so averaging each 2
                               // x 2 block gives mid grey at level 1.
                               return x % 2 ? 0xFFFFFFFFu : 0xFF000000u;
                           }).get());
    ASSERT_TRUE(texture->hasMipLevels());
    // 8 x 8 into 4 x 4 maps each screen pixel onto one texel of level 1. Level 1 is about 127
    // everywhere, which the tolerance of 2 allows for whichever way the average rounds.
    d3d->drawImageScaled(texture.get(), {0, 0, 4, 4}, {0, 0, 8, 8}, nullptr, nullptr, false);
    expectNear(pixel(1, 1), {127, 127, 127}, 2, "level 1");
}

TEST_F(D3D9GLTextureTest, ARenderTargetHoldsWhatWasDrawnIntoIt) {
    CRefPointer<IDriverTexture> target =
        d3d->createRenderTargetTexture({32, 16}, COLOR_FORMAT_A8R8G8B8);
    // The target is cleared to blue, and then a red 8 x 4 rectangle is drawn at its top-left
    // corner.
    ASSERT_TRUE(d3d->useRenderTargetTexture(target.get(), true, true, CColor(0xFF0000FF)));
    d3d->applyMaterial(flatMaterial());
    d3d->drawRect(CColor(0xFFFF0000), {0, 0, 8, 4}, nullptr);
    // Passing null goes back to drawing into the back buffer.
    ASSERT_TRUE(d3d->useRenderTargetTexture(nullptr, false, false, CColor()));
    // Read back: its first row is its top.
    const auto* texels = static_cast<const uint8_t*>(target->mapPixels(true));
    ASSERT_NE(texels, nullptr);
    // Red at byte 0 means the mapped rows run top-down. Row 4, just below the rectangle, and byte
    // offset 32, which is texel 8 of row 0 just right of it, are both blue.
    EXPECT_EQ(loadPixel32(texels), 0xFFFF0000u);
    EXPECT_EQ(loadPixel32(texels + target->getPitch() * 4), 0xFF0000FFu);
    EXPECT_EQ(loadPixel32(texels + 8 * 4), 0xFF0000FFu);
    target->unmapPixels();
    // Drawn on the screen the right way up.
    d3d->drawImage(target.get(), {10, 10});
    expectNear(pixel(10, 10), {255, 0, 0}, 1, "top left");
    expectNear(pixel(17, 13), {255, 0, 0}, 1, "red corner");
    expectNear(pixel(10, 14), {0, 0, 255}, 1, "below it");
    expectNear(pixel(41, 25), {0, 0, 255}, 1, "bottom right");
    expectNear(pixel(42, 10), {0, 0, 0}, 0, "beside");
}

TEST_F(D3D9GLTextureTest, TheCaptureShowsThePresentedFrame) {
    d3d->applyMaterial(flatMaterial());
    // The rectangle's right and bottom edges are exclusive, so (19, 15) is inside while (20, 15)
    // and (3, 6) are outside.
    d3d->drawRect(CColor(0xFF20C040), {4, 6, 20, 16}, nullptr);
    ASSERT_TRUE(d3d->presentFrame());
    // Captured after presentFrame, so the capture must show the frame just presented.
    CRefPointer<CSoftwareImage> capture = d3d->captureScreen();
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->getWidth(), kTargetWidth);
    EXPECT_EQ(capture->pixelAt(4, 6).value, 0xFF20C040u);
    EXPECT_EQ(capture->pixelAt(19, 15).value, 0xFF20C040u);
    EXPECT_EQ(capture->pixelAt(20, 15).value, 0xFF000000u);
    EXPECT_EQ(capture->pixelAt(3, 6).value, 0xFF000000u);
}

// Without mip levels an image goes to GL as it stands, with no copy in memory: a map, before the
// first draw or after it, reads back what GL holds, and a write through it reaches the next draw
// with the rest kept, on both drivers.
TEST_F(D3D9GLTextureTest, AnImageSentWithoutACopyIsReadBackByAMap) {
    const auto colour = [](int32_t x, int32_t y) {
        // Red is x * 60 and blue is y * 60, since shifting binds tighter than |. Texel (2, 1) is
        // therefore (120, 0, 60), which both the kept and the first-draw checks expect.
        return 0xFF000000u | uint32_t(x * 60 << 16 | y * 60);
    };
    for (const uint32_t driverType : {2u, 1u}) {
        for (const int32_t format : {COLOR_FORMAT_A8R8G8B8, COLOR_FORMAT_R5G6B5}) {
            const std::string where =
                "driver " + std::to_string(driverType) + " format " + std::to_string(format);
            d3d.reset();
            openD3D(kTargetWidth, kTargetHeight, driverType);
            ASSERT_TRUE(d3d->startFrame(true, true, CColor(0xFF000000), nullptr, nullptr));
            // Set before createTexture, so this texture is made without mip levels.
            d3d->setTextureOption(TEXTURE_CREATE_MIP_MAPS, false);
            const CRefPointer<CSoftwareImage> image = makeTestImage(4, 4, colour, format);
            CRefPointer<IDriverTexture> texture = d3d->createTexture(image.get());
            ASSERT_TRUE(texture && texture->getColorFormat() == format) << where;
            // With equal pitches, one memcmp over the whole buffer compares every row at the same
            // offsets in both buffers.
            ASSERT_EQ(texture->getPitch(), uint32_t(image->getPitch())) << where;
            for (const bool drawn : {false, true}) {
                const auto* texels = static_cast<const uint8_t*>(texture->mapPixels(true));
                ASSERT_NE(texels, nullptr) << where;
                EXPECT_EQ(std::memcmp(texels, image->getData(), image->getBufferSize()), 0)
                    << where << (drawn ? " after the draw" : " before the draw");
                texture->unmapPixels();
                // Each map is followed by a draw, so the second compare reads the texture after GL
                // has drawn it once.
                d3d->drawImage(texture.get(), {0, 0});
            }
            auto* pixels = static_cast<uint8_t*>(texture->mapPixels(false));
            ASSERT_NE(pixels, nullptr) << where;
            // Sets texel (1, 1) to all-one bytes, 4 of them for A8R8G8B8 and 2 for R5G6B5; both
            // read as white.
            std::memset(pixels + texture->getPitch() + uint32_t(image->getBytesPerPixel()), 0xFF,
                        size_t(image->getBytesPerPixel()));
            texture->unmapPixels();
            d3d->drawImage(texture.get(), {8, 0});
            expectNear(pixel(9, 1), {255, 255, 255}, 1, where + " written");
            // R5G6B5 keeps channels at 5 and 6 bits, so 120 and 60 may come back a few levels off,
            // which the tolerance of 8 covers.
            expectNear(pixel(10, 1), {120, 0, 60}, 8, where + " kept");
            expectNear(pixel(2, 1), {120, 0, 60}, 8, where + " first draw");
        }
    }
}

// Sending an image to GL binds its texture for a moment: a stage that drew without a texture
// still draws white afterwards.
TEST_F(D3D9GLTextureTest, AnImageSentBetweenDrawsLeavesTheStagesAsTheyWere) {
    d3d->setTextureOption(TEXTURE_CREATE_MIP_MAPS, false);
    d3d->applyMaterial(flatMaterial());
    // An untextured green rectangle is drawn before the image is sent to GL and another after it;
    // the second must not turn red.
    d3d->drawRect(CColor(0xFF00FF00), {0, 0, 4, 4}, nullptr);
    CRefPointer<IDriverTexture> texture =
        d3d->createTexture(makeTestImage(4, 4, [](int32_t, int32_t) { return 0xFFFF0000u; }).get());
    d3d->drawRect(CColor(0xFF00FF00), {8, 0, 12, 4}, nullptr);
    expectNear(pixel(1, 1), {0, 255, 0}, 1, "before the image was sent");
    expectNear(pixel(9, 1), {0, 255, 0}, 1, "after the image was sent");
}
