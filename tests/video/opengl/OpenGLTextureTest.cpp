/*
 * Tests the OpenGL driver's textures through the GLDriverTest fixture: open() creates the driver,
 * begin2D() clears the screen and sets up 2D drawing, and pixel() reads back what was drawn. Tests
 * that call open with true run on a RecordingGL, whose calls list and configureRecorder hook let a
 * test count or shape the GL calls the driver makes. Such tests clear recorder->calls just before
 * the step they measure, so setup calls are not counted. The last two tests build the driver
 * directly on a RecordingGL, either to hide the framebuffer object extension or to force a
 * framebuffer status.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/video/QuadBatcher.h"
#include "video/opengl/GLDriverFixture.h"

// Textures of the OpenGL driver: formats, padding, mip levels, mapping, colour keys and render
// targets, on Mesa's software renderer and on the scripted GL.
namespace {

using OpenGLTextureTest = GLDriverTest;

// Drops the alpha byte so a check compares only red, green and blue; for example 0xFFFF0000 gives
// 0xFF0000.
uint32_t rgbOf(CColor color) {
    return color.value & 0xFFFFFF;
}

// Gives each texel a distinct colour: red steps by 50 per column and green by 60 per row. For
// example, texel (1, 2) is 0xFF5A9690, with red 90, green 150 and blue 0x90. For the images up to
// 4 x 4 used here every channel stays below 256 (green reaches at most 30 + 3 × 60 = 210), so no
// channel spills into the next.
uint32_t patternTexel(int32_t x, int32_t y) {
    return 0xFF000000u | uint32_t(40 + x * 50) << 16 | uint32_t(30 + y * 60) << 8 | 0x90u;
}

// Draws the texture at its size at the position through the quad batch, blended by alpha.
void drawSprite(COpenGLRenderDriver& driver, CImageTexture* texture, float x, float y, float w,
                float h) {
    RenderMaterial material = flatMaterial(MATERIAL_TRANS_ALPHACH_VERTEXALPHA);
    material.layerCount = 1;
    material.layers[0].texture = texture;
    const CVector2d corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const CVector2d texCoords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    CQuadBatcher& batch = *driver.getQuadBatcher();
    // Flushing draws the quad at once, so a test can read the pixels right after this call.
    batch.addQuad(&material, corners, texCoords, 0, CColor(0xFFFFFFFF));
    batch.flush();
}

TEST_F(OpenGLTextureTest, EveryUploadFormatReadsBackAndDraws) {
    open();
    begin2D();
    const int32_t formats[] = {COLOR_FORMAT_A1R5G5B5, COLOR_FORMAT_A4R4G4B4, COLOR_FORMAT_R5G6B5,
                               COLOR_FORMAT_R8G8B8, COLOR_FORMAT_A8R8G8B8};
    int32_t x = 0;
    for (const int32_t format : formats) {
        CRefPointer<CSoftwareImage> image = makeTestImage(4, 3, patternTexel, format);
        CRefPointer<IDriverTexture> texture = driver->createTexture(image.get());
        EXPECT_EQ(texture->getColorFormat(), format);
        // The texture reports the source image's own pitch, not one derived from its stored size.
        EXPECT_EQ(texture->getPitch(), uint32_t(image->getPitch()));
        const void* texels = texture->mapPixels(true);
        ASSERT_NE(texels, nullptr);
        // A read-only map must return exactly the uploaded bytes, compared over the image's whole
        // buffer.
        EXPECT_EQ(std::memcmp(texels, image->getData(), image->getBufferSize()), 0) << format;
        texture->unmapPixels();
        driver->drawImage(texture.get(), {x, 0});
        // GL widens short channels by repeating their bits; the image's rule shifts some.
        const int tolerance = format == COLOR_FORMAT_A4R4G4B4 ? 16 : 8;
        for (int32_t ty = 0; ty < 3; ++ty) {
            for (int32_t tx = 0; tx < 4; ++tx) {
                EXPECT_TRUE(nearColor(pixel(x + tx, ty), image->pixelAt(tx, ty), tolerance))
                    << "format " << format << " texel " << tx << "," << ty;
            }
        }
        // The images are 4 wide and placed 8 apart, so neighbouring images never overlap on
        // screen.
        x += 8;
    }
}

TEST_F(OpenGLTextureTest, PreferringSixteenBitsStoresArgbAsFourBitsAChannel) {
    open();
    // With the 16-bit preference on, 0x80FF4010 keeps the top four bits of each channel (alpha 8,
    // red F, green 4, blue 1), which pack into 0x8F41.
    driver->setTextureOption(TEXTURE_PREFER_16_BIT, true);
    CRefPointer<IDriverTexture> texture = driver->createTexture(
        makeTestImage(2, 2, [](int32_t, int32_t) { return 0x80FF4010u; }).get());
    EXPECT_EQ(texture->getColorFormat(), COLOR_FORMAT_A4R4G4B4);
    const void* texels = texture->mapPixels(true);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(loadPixel16(static_cast<const uint8_t*>(texels)), 0x8F41);
    texture->unmapPixels();
}

TEST_F(OpenGLTextureTest, PaddingToPowersOfTwoKeepsTheImageTopLeftAndZerosTheRest) {
    struct Case {
        bool nonSquare;
        CPixelSize storage;
    };
    // With non-square textures allowed, each side of 100 x 60 rounds up on its own to 128 x 64.
    // Without them, both sides take the larger power, giving 128 x 128.
    const Case cases[] = {{true, {128, 64}}, {false, {128, 128}}};
    open();
    driver->setFeatureEnabled(FEATURE_NON_POWER_OF_TWO_TEXTURES, false);
    for (const Case& c : cases) {
        driver->setFeatureEnabled(FEATURE_NON_SQUARE_TEXTURES, c.nonSquare);
        CRefPointer<IDriverTexture> texture =
            driver->createTexture(makeTestImage(100, 60, [](int32_t x, int32_t y) {
                                      return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y);
                                  }).get());
        EXPECT_EQ(texture->getSourceSize(), (CPixelSize{100, 60}));
        ASSERT_EQ(texture->getSize(), c.storage);
        const auto* texels = static_cast<const uint8_t*>(texture->mapPixels(true));
        ASSERT_NE(texels, nullptr);
        // Stored rows are 4 bytes per texel of the padded width: 512 bytes here, not the image's
        // 400.
        const uint32_t pitch = c.storage.width * 4;
        // The last image texel (99, 59) holds red 99 (0x63) and blue 59. The texel to its right
        // and the first texel of row 60 are padding and must be zero.
        EXPECT_EQ(loadPixel32(texels + 59 * pitch + 99 * 4), 0xFF630000u | 59u);
        EXPECT_EQ(loadPixel32(texels + 59 * pitch + 100 * 4), 0u);
        EXPECT_EQ(loadPixel32(texels + 60 * pitch), 0u);
        texture->unmapPixels();
    }
}

TEST_F(OpenGLTextureTest, ThePitchIsTheKeptImagesAndZeroWithoutOne) {
    open();
    driver->setFeatureEnabled(FEATURE_NON_POWER_OF_TWO_TEXTURES, false);
    const CRefPointer<CSoftwareImage> image =
        makeTestImage(100, 60, [](int32_t, int32_t) { return 0xFF102030u; });
    CRefPointer<IDriverTexture> kept = driver->createTexture(image.get());
    ASSERT_EQ(kept->getSize(), (CPixelSize{128, 64}));
    // 400 is the source image's 100 × 4 bytes, not the padded 128 × 4 = 512. Once the image is
    // dropped, or is never kept because of TEXTURE_RELEASE_SOURCE_IMAGE, the pitch is 0.
    EXPECT_EQ(kept->getPitch(), 400u);
    kept->dropSourceImage();
    EXPECT_EQ(kept->getPitch(), 0u);
    driver->setTextureOption(TEXTURE_RELEASE_SOURCE_IMAGE, true);
    EXPECT_EQ(driver->createTexture(image.get())->getPitch(), 0u);
}

// The limit as the implementation tells it: a texture beyond it keeps its top-left part and
// says so; an upload the implementation refuses all the same is logged.
TEST_F(OpenGLTextureTest, TexturesBeyondTheLimitAreCutToItAndSaySo) {
    struct Case {
        GLint limit;
        CPixelSize image;
        CPixelSize storage;
        const char* logged;
    };
    // In the first case 100 x 60 exceeds the 64 limit only in width, so storage becomes 64 x 60
    // and the warning is logged. The second case stays within its limit at 40000 x 1, yet the
    // upload is refused and the error is logged.
    const Case cases[] = {
        {64, {100, 60}, {64, 60}, "WRN: Texture of 100 x 60 is larger than OpenGL allows (64)"},
        {1 << 20, {40000, 1}, {40000, 1}, "ERR: Could not upload OpenGL texture, error 1281"},
    };
    // The first two columns are red and the rest blue, so drawing what was kept shows which end of
    // the image survived the cut.
    const auto redThenBlue = [](int32_t x, int32_t) { return x < 2 ? 0xFFFF0000u : 0xFF0000FFu; };
    for (const Case& c : cases) {
        // Each case opens a fresh driver on a recorder whose GL_MAX_TEXTURE_SIZE is that case's
        // limit.
        configureRecorder = [&](RecordingGL& gl) { gl.integers[GL_MAX_TEXTURE_SIZE] = c.limit; };
        open(glParameters(), true);
        begin2D();
        CRefPointer<IDriverTexture> texture;
        const std::string log = captureLog([&] {
            texture = driver->createTexture(
                makeTestImage(int32_t(c.image.width), int32_t(c.image.height), redThenBlue).get());
        });
        EXPECT_EQ(texture->getSize(), c.storage) << c.limit;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The 40000-wide texture is not drawn; only the cut texture's pixels are checked.
        if (c.storage.width > 64)
            continue;
        driver->drawImagePart(texture.get(), {0, 0}, {0, 0, 8, 8}, nullptr, CColor(0xFFFFFFFF),
                              false);
        // Pixel (1, 1) falls in the red columns and (5, 1) in the blue ones, so the left end of
        // the image was kept.
        EXPECT_EQ(rgbOf(pixel(1, 1)), 0xFF0000u) << "the image's top-left part is kept";
        EXPECT_EQ(rgbOf(pixel(5, 1)), 0x0000FFu);
    }
}

TEST_F(OpenGLTextureTest, MipLevelsBuiltByTheDriverCompleteTheChain) {
    open(glParameters(), true);
    driver->setFeatureEnabled(FEATURE_NON_POWER_OF_TWO_TEXTURES, false);
    driver->setFeatureEnabled(FEATURE_AUTO_MIP_MAPS, false);
    recorder->calls.clear();
    CRefPointer<CSoftwareImage> red =
        makeTestImage(100, 60, [](int32_t, int32_t) { return 0xFFFF0000u; });
    CImageTexture* texture = imageTexture(red);
    const std::vector<std::string> uploads = recorder->callsStartingWith("TexImage2D");
    ASSERT_EQ(uploads.size(), 8u) << "128 x 64 down to 1 x 1";
    // Each level halves both sides, from 128 x 64 and 64 x 32 down to 2 x 1 and then 1 x 1 at
    // level 7. That makes eight uploads in all, because FEATURE_AUTO_MIP_MAPS is off and the
    // driver builds the levels itself.
    EXPECT_EQ(uploads[1].rfind(glCall("TexImage2D", GL_TEXTURE_2D, 1, GL_RGBA, 64, 32), 0), 0u);
    EXPECT_EQ(uploads[7].rfind(glCall("TexImage2D", GL_TEXTURE_2D, 7, GL_RGBA, 1, 1), 0), 0u);
    begin2D();
    // A 6 x 4 sprite drawn from a 128 x 64 texture is minified, so its colour comes from the
    // smaller levels. All levels must be red for this pixel to be red.
    drawSprite(*driver, texture, 10, 10, 6, 4);
    EXPECT_EQ(rgbOf(pixel(12, 12)), 0xFF0000u) << "a minified image samples the smaller levels";

    recorder->calls.clear();
    imageTexture(makeTestImage(1, 1, [](int32_t, int32_t) { return 0xFFFFFFFFu; }));
    EXPECT_EQ(recorder->callsStartingWith("TexImage2D").size(), 1u) << "1 x 1 has one level";
}

TEST_F(OpenGLTextureTest, MappingReadsOnceWritesBackOnlyWhatMayChange) {
    open(glParameters(), true);
    begin2D();
    CRefPointer<IDriverTexture> texture =
        driver->createTexture(makeTestImage(4, 4, patternTexel).get());
    recorder->calls.clear();
    // The first map is read-only and reads the texels from GL. The second map reuses that copy,
    // and only the writable map uploads, once, when it is unmapped.
    ASSERT_NE(texture->mapPixels(true), nullptr);
    texture->unmapPixels();
    ASSERT_NE(texture->mapPixels(false), nullptr);
    EXPECT_EQ(recorder->callsStartingWith("GetTexImage").size(), 1u) << "read from GL once";
    EXPECT_TRUE(recorder->callsStartingWith("TexSubImage2D").empty())
        << "read-only uploads nothing";
    texture->unmapPixels();
    EXPECT_EQ(recorder->callsStartingWith("TexSubImage2D").size(), 1u);

    driver->drawImage(texture.get(), {0, 0});
    EXPECT_EQ(pixel(3, 0).value, patternTexel(3, 0))
        << "a map and unmap leave the texels as they were";
    EXPECT_EQ(pixel(0, 3).value, patternTexel(0, 3));
    auto* texels = static_cast<uint8_t*>(texture->mapPixels(false));
    // Each 4-texel row is 16 bytes, so byte 3 × 4 × 4 = 48 starts row 3 and this writes texel (0,
    // 3) green.
    storePixel32(texels + 3 * 4 * 4, 0xFF00FF00u);
    texture->unmapPixels();
    driver->drawImage(texture.get(), {0, 0});
    EXPECT_EQ(pixel(0, 3).value, 0xFF00FF00u) << "what was written is drawn";
}

// Whether or not the texture keeps its image, the key reaches every texel.
TEST_F(OpenGLTextureTest, ColourKeysWorkOnSixteenBitAndPaddedTextures) {
    open();
    driver->setFeatureEnabled(FEATURE_NON_POWER_OF_TWO_TEXTURES, false);
    begin2D(CColor(0xFF0000FF));
    // Odd columns hold the key colour 0xFFFF00FF and even ones white. Texel 0 therefore stays
    // white, while columns 1 and 5 become transparent and show the blue clear colour.
    const auto stripes = [](int32_t x, int32_t) { return x % 2 ? 0xFFFF00FFu : 0xFFFFFFFFu; };
    int32_t x = 0;
    // Each format is tried with the source image both kept and released, placed 10 apart. With
    // power-of-two textures off, the 6 x 3 image sits in padded storage.
    for (const bool release : {false, true}) {
        driver->setTextureOption(TEXTURE_RELEASE_SOURCE_IMAGE, release);
        for (const int32_t format : {COLOR_FORMAT_A1R5G5B5, COLOR_FORMAT_A8R8G8B8}) {
            CRefPointer<IDriverTexture> texture =
                driver->createTexture(makeTestImage(6, 3, stripes, format).get());
            driver->makeColorKey(texture.get(), CColor(0xFFFF00FF));
            driver->drawImagePart(texture.get(), {x, 0}, {0, 0, 6, 3}, nullptr, CColor(0xFFFFFFFF),
                                  true);
            EXPECT_EQ(rgbOf(pixel(x, 2)), 0xFFFFFFu) << format << release;
            EXPECT_EQ(rgbOf(pixel(x + 1, 2)), 0x0000FFu)
                << "keyed texels are transparent " << format << release;
            EXPECT_EQ(rgbOf(pixel(x + 5, 2)), 0x0000FFu) << format << release;
            x += 10;
        }
    }
}

// Draws a red square into the top-left quarter of a 32 x 32 target cleared to green, then the
// target on the screen: upright as an image, as a sprite and when mapped.
TEST_F(OpenGLTextureTest, RenderTargetsAreUprightEverywhere) {
    for (const bool frameBufferObjects : {true, false}) {
        open();
        // Both paths, with and without framebuffer objects, must give the same upright picture.
        driver->setFeatureEnabled(FEATURE_FRAME_BUFFER_OBJECTS, frameBufferObjects);
        driver->applyMaterial(flatMaterial());
        begin2D();
        CRefPointer<IDriverTexture> target =
            driver->createRenderTargetTexture({32, 32}, COLOR_FORMAT_A8R8G8B8);
        ASSERT_TRUE(target);
        EXPECT_TRUE(target->isRenderTarget());
        EXPECT_FALSE(target->hasMipLevels());
        // Switching to the target clears it to green. Switching back with nullptr returns to the
        // screen, whose size is 64 x 48.
        ASSERT_TRUE(driver->useRenderTargetTexture(target.get(), true, true, CColor(0xFF00FF00)));
        EXPECT_EQ(driver->getRenderTargetSize(), (CPixelSize{32, 32}));
        driver->drawRect(CColor(0xFFFF0000), {0, 0, 16, 16}, nullptr);
        ASSERT_TRUE(driver->useRenderTargetTexture(nullptr, true, true, CColor(0xFF000000)));
        EXPECT_EQ(driver->getRenderTargetSize(), (CPixelSize{64, 48}));

        driver->drawImagePart(target.get(), {0, 0}, {0, 0, 32, 32}, nullptr, CColor(0xFFFFFFFF),
                              false);
        // Red at (2, 2) with green at (2, 20) shows the target is not upside down. Green at (20,
        // 2) shows the red stays in the left 16 columns.
        EXPECT_EQ(rgbOf(pixel(2, 2)), 0xFF0000u) << frameBufferObjects;
        EXPECT_EQ(rgbOf(pixel(2, 20)), 0x00FF00u) << frameBufferObjects;
        EXPECT_EQ(rgbOf(pixel(20, 2)), 0x00FF00u) << frameBufferObjects;
        // Wraps the driver texture in an image texture so the quad batch, which draws materials,
        // can draw the target as a sprite at x = 32.
        CRefPointer<CImageTexture> holder(new CImageTexture(CContentKey(), u"", target.get()));
        drawSprite(*driver, holder.get(), 32, 0, 32, 32);
        EXPECT_EQ(rgbOf(pixel(34, 2)), 0xFF0000u) << frameBufferObjects;
        EXPECT_EQ(rgbOf(pixel(34, 20)), 0x00FF00u) << frameBufferObjects;
        const auto* texels = static_cast<const uint8_t*>(target->mapPixels(true));
        ASSERT_NE(texels, nullptr);
        // Mapped rows are 32 × 4 bytes and the extra 8 bytes skip two texels, so these reads are
        // texels (2, 2) and (2, 20) in top-down order.
        EXPECT_EQ(loadPixel32(texels + 2 * 32 * 4 + 8) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(loadPixel32(texels + 20 * 32 * 4 + 8) & 0xFFFFFF, 0x00FF00u);
        target->unmapPixels();
    }
}

// Float targets store more than a byte a channel; mapped, their texels are bytes all the same.
TEST_F(OpenGLTextureTest, FloatRenderTargetsMapAsEightBitTexels) {
    open();
    driver->applyMaterial(flatMaterial());
    begin2D();
    for (const int32_t code : {7, 10}) {
        CRefPointer<IDriverTexture> target = driver->createRenderTargetTexture({8, 8}, code);
        ASSERT_TRUE(target) << code;
        // For each of the two format codes, the target is cleared to blue and its top half (8 x 4)
        // is drawn red.
        ASSERT_TRUE(driver->useRenderTargetTexture(target.get(), true, true, CColor(0xFF0000FF)));
        driver->drawRect(CColor(0xFFFF0000), {0, 0, 8, 4}, nullptr);
        driver->useRenderTargetTexture(nullptr, false, false, CColor());
        const auto* texels = static_cast<const uint8_t*>(target->mapPixels(true));
        ASSERT_NE(texels, nullptr) << code;
        // An 8-wide target maps with 32-byte rows. Texel (7, 0) lies in the red top half and (7,
        // 7) in the blue bottom half, and each reads as one 32-bit value whatever the stored
        // channel size.
        EXPECT_EQ(loadPixel32(texels + 7 * 4), 0xFFFF0000u) << code;
        EXPECT_EQ(loadPixel32(texels + 7 * 32 + 7 * 4), 0xFF0000FFu) << code;
        target->unmapPixels();
    }
}

TEST(OpenGLRenderTargetTest, WithoutFrameBufferObjectsTargetsFitTheScreen) {
    struct Case {
        CPixelSize asked;
        CPixelSize made;
    };
    // As the table states, 1024 x 1024 becomes 512 x 512, 1000 x 700 becomes the window's 800 x
    // 600, and 256 x 64 fits and is kept.
    const Case cases[] = {
        {{1024, 1024}, {512, 512}},
        {{1000, 700}, {800, 600}},
        {{256, 64}, {256, 64}},
    };
    RecordingGL gl;
    // Hiding the extension forces the path without framebuffer objects, where the targets are
    // bounded by the 800 x 600 window.
    gl.hiddenExtensions = {"GL_EXT_framebuffer_object"};
    CreationParameters parameters = glParameters(800, 600);
    parameters.windowHandle = 1;
    CRefPointer<COpenGLRenderDriver> driver =
        COpenGLRenderDriver::create(parameters, nullptr, nullptr, gl);
    for (const Case& c : cases) {
        CRefPointer<IDriverTexture> target =
            driver->createRenderTargetTexture(c.asked, COLOR_FORMAT_A8R8G8B8);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->getSourceSize(), c.made) << c.asked.width;
        // The option must read as on after each target is made, so textures made later still get
        // mip levels.
        EXPECT_TRUE(driver->getTextureOption(TEXTURE_CREATE_MIP_MAPS)) << "restored";
    }
}

TEST(OpenGLRenderTargetTest, IncompleteFrameBuffersAreNamedAndLeaveNothingBehind) {
    struct Case {
        GLenum status;
        const char* message;
    };
    // 0x1234 is not among the statuses listed above, so only the generic message is expected for
    // it. Every status also logs the generic error and the incomplete note.
    const Case cases[] = {
        {GL_FRAMEBUFFER_UNSUPPORTED_EXT, "ERR: FBO format unsupported"},
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT,
         "ERR: FBO has one or several incomplete image attachments"},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT, "ERR: FBO missing an image attachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT,
         "ERR: FBO has one or several image attachments with different dimensions"},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT,
         "ERR: FBO has one or several image attachments with different internal formats"},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, "ERR: FBO has invalid draw buffer"},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, "ERR: FBO has invalid read buffer"},
        {0x1234, "ERR: FBO error"},
    };
    for (const Case& c : cases) {
        RecordingGL gl;
        // Forces the framebuffer completeness check to report this case's status.
        gl.framebufferStatus = c.status;
        CreationParameters parameters = glParameters();
        parameters.windowHandle = 1;
        CRefPointer<COpenGLRenderDriver> driver =
            COpenGLRenderDriver::create(parameters, nullptr, nullptr, gl);
        // Clears the calls made while creating the driver, so only the calls of the failed
        // creation are counted.
        gl.calls.clear();
        CRefPointer<IDriverTexture> target;
        const std::string log = captureLog([&] {
            target = driver->createRenderTargetTexture({16, 16}, COLOR_FORMAT_A8R8G8B8);
        });
        EXPECT_FALSE(target);
        EXPECT_NE(log.find(c.message), std::string::npos) << c.message;
        EXPECT_NE(log.find("ERR: FBO error"), std::string::npos) << c.message;
        EXPECT_NE(log.find("INF: FBO incomplete"), std::string::npos) << c.message;
        // The failed target frees its texture, framebuffer and renderbuffer exactly once each, and
        // its last bind restores framebuffer 0.
        EXPECT_EQ(gl.callsStartingWith("DeleteTextures").size(), 1u);
        EXPECT_EQ(gl.callsStartingWith("DeleteFramebuffersEXT").size(), 1u);
        EXPECT_EQ(gl.callsStartingWith("DeleteRenderbuffersEXT").size(), 1u);
        EXPECT_EQ(gl.callsStartingWith("BindFramebufferEXT").back(),
                  glCall("BindFramebufferEXT", GL_FRAMEBUFFER_EXT, 0))
            << "drawing goes back to the window";
    }
}

} // namespace
