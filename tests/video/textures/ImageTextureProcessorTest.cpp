/*
 * Checks that image textures, and the atlas textures built on them, follow the render driver.
 * Removing the driver empties their driver textures. Creating a new OpenGL driver rebuilds them
 * from the loaded images. A texture that let go of its image stays without one after the rebuild.
 */
#include "engine/video/textures/ImageTextureProcessor.h"

#include <gtest/gtest.h>

#include "engine/video/textures/AtlasTexture.h"
#include "video/VideoContentFixture.h"

namespace {

using ImageTextureProcessorTest = VideoContentTest;

// The atlas texture keeps its page; the page gets a texture from each new driver.
TEST_F(ImageTextureProcessorTest, DriverChangeRebuildsImageTextures) {
    // A 4 by 2 image on disk; the width and size checks below trace back to these numbers.
    writeImage("images/a.png", 4, 2);
    const CRefPointer<CAtlasTexture> sprite = load<CAtlasTexture>("atex", "images/a.png");
    ASSERT_TRUE(sprite && sprite->getDriverTexture());

    // Removing the driver must drop the sprite's driver texture, so what is seen afterwards is a
    // fresh build.
    removeDriver();
    EXPECT_EQ(sprite->getDriverTexture(), nullptr);

    CRefPointer<RecordingRenderDriver> next(new RecordingRenderDriver());
    next->kind = DRIVER_KIND_OPENGL;
    createDriver(next);
    // The one texture image handed to the new driver is the page loaded above, as its width of 4
    // shows.
    ASSERT_EQ(next->textureImages.size(), 1u);
    EXPECT_EQ(next->textureImages[0]->getWidth(), 4);
    ASSERT_TRUE(sprite->getDriverTexture());
    EXPECT_EQ(sprite->getDriverTexture()->getSize(), (CPixelSize{4, 2}));
    // The sprite's texture is built from that very image, so the sprite follows its page to the
    // new driver.
    EXPECT_EQ(sprite->getDriverTexture()->getSourceImage(), next->textureImages[0].get());
}

TEST_F(ImageTextureProcessorTest, NullDriverMakesNoTextures) {
    writeImage("images/a.png", 4, 2);
    const CRefPointer<CImageTexture> page = load<CImageTexture>("itex", "images/a.png");
    ASSERT_TRUE(page);

    removeDriver();
    // This driver keeps its default kind, unlike the OpenGL drivers in the other tests, and
    // nothing is built for the page.
    createDriver(CRefPointer<RecordingRenderDriver>(new RecordingRenderDriver()));

    EXPECT_EQ(page->getTexture(), nullptr);
    EXPECT_TRUE(driver->textureImages.empty());
}

// A texture loaded without its image does not bring the image back when it is rebuilt.
TEST_F(ImageTextureProcessorTest, RebuiltTexturesKeepImagesOnlyWhenTheFirstDid) {
    writeImage("images/kept.png", 2, 2);
    writeImage("images/dropped.png", 2, 2);
    const CRefPointer<CImageTexture> kept = load<CImageTexture>("itex", "images/kept.png");
    // The option is set between the two loads, so only the second texture loses its image.
    driver->setTextureOption(TEXTURE_RELEASE_SOURCE_IMAGE, true);
    const CRefPointer<CImageTexture> dropped = load<CImageTexture>("itex", "images/dropped.png");
    ASSERT_TRUE(kept && dropped);
    EXPECT_TRUE(kept->keepsImage());
    EXPECT_FALSE(dropped->keepsImage());

    removeDriver();
    CRefPointer<RecordingRenderDriver> next(new RecordingRenderDriver());
    next->kind = DRIVER_KIND_OPENGL;
    createDriver(next);

    // Both textures are rebuilt, but only the one that kept its image gives the new texture a
    // source image.
    ASSERT_TRUE(kept->getTexture() && dropped->getTexture());
    EXPECT_NE(kept->getTexture()->getSourceImage(), nullptr);
    EXPECT_EQ(dropped->getTexture()->getSourceImage(), nullptr);
}

} // namespace
