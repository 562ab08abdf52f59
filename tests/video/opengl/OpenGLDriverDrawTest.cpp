/*
 * Draws into a small offscreen GL window, either directly or through the call recorder, and reads
 * pixels back top-down to check what the driver produced. The tests cover clearing, capture
 * orientation, the vertex types, viewport and clip rectangles, image blits with and without
 * padding, points and lines, blend state left behind between image drawing and the quad batch,
 * fog, and stencil shadows. Each test calls open first, then usually sets a flat material and
 * begins 2D before drawing. Coordinates are pixels with the origin at the top-left.
 */
#include <gtest/gtest.h>

#include "engine/video/QuadBatcher.h"
#include "video/opengl/GLDriverFixture.h"

// What the driver draws, read back from Mesa's software renderer.
namespace {

using OpenGLDriverDrawTest = GLDriverTest;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlack = 0xFF000000;

// Drops alpha so checks do not depend on what the framebuffer keeps there.
uint32_t rgb(CColor color) {
    return color.value & 0xFFFFFF;
}

// A texel whose red grows with x and green with y, so a pixel tells which texel it shows.
uint32_t gradientTexel(int32_t x, int32_t y) {
    // Red is x * 16 and green y * 16, which fits a byte for the 16-texel images used here: texel
    // (15, 15) gives 0xF0F000.
    return 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8;
}

// The four vertices of an axis-aligned quad of one colour, for any vertex type.
template <typename Vertex>
void fillQuad(Vertex (&v)[4], float left, float top, float right, float bottom, CColor color) {
    // Corners run top-left, top-right, bottom-right, bottom-left, so indices 0, 1, 2 and 0, 2, 3
    // make the two triangles.
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        v[i] = Vertex();
        v[i].position = CVector3d(xs[i], ys[i], 0);
        v[i].color = color;
    }
}

TEST_F(OpenGLDriverDrawTest, ClearColourReadsBack) {
    open();
    driver->startFrame(true, true, CColor(0xFF336699), nullptr, nullptr);
    EXPECT_EQ(rgb(pixel(0, 0)), 0x336699u);
    EXPECT_EQ(rgb(pixel(63, 47)), 0x336699u);
    EXPECT_TRUE(driver->presentFrame());
}

// Three pixels a row make rows of nine bytes, which GL would pad to twelve.
TEST_F(OpenGLDriverDrawTest, CaptureIsTopDownWithAndWithoutPackInvert) {
    for (const uint32_t size : {48u, 3u}) {
        for (const bool packInvert : {true, false}) {
            // Hiding GL_MESA_pack_invert makes the driver flip rows itself. The lambda holds
            // packInvert by reference, which is read by the open call just below.
            configureRecorder = [&](RecordingGL& gl) {
                if (!packInvert)
                    gl.hiddenExtensions = {"GL_MESA_pack_invert"};
            };
            open(glParameters(size, size), true);
            driver->applyMaterial(flatMaterial());
            begin2D();
            driver->drawRect(CColor(kRed), {0, 0, int32_t(size), 2}, nullptr);
            CRefPointer<CSoftwareImage> capture = driver->captureScreen();
            ASSERT_TRUE(capture);
            EXPECT_EQ(capture->getFormat(), COLOR_FORMAT_R8G8B8);
            EXPECT_EQ(capture->getWidth(), int32_t(size));
            EXPECT_EQ(rgb(capture->pixelAt(2, 0)), 0xFF0000u) << size << packInvert;
            EXPECT_EQ(rgb(capture->pixelAt(2, 1)), 0xFF0000u) << size << packInvert;
            // Only rows 0 and 1 were drawn, so a red row 2 or bottom row would mean the capture
            // came out upside down.
            EXPECT_EQ(rgb(capture->pixelAt(2, 2)), 0u) << size << packInvert;
            EXPECT_EQ(rgb(capture->pixelAt(2, int32_t(size) - 1)), 0u) << size << packInvert;
            // The driver asks GL to invert only when the extension is visible.
            EXPECT_EQ(recorder->count(glCall("PixelStorei", GL_PACK_INVERT_MESA, GL_TRUE)),
                      packInvert ? 1u : 0u);
        }
    }
}

TEST_F(OpenGLDriverDrawTest, VertexColoursOfEveryVertexTypeReachThePixels) {
    open();
    driver->applyMaterial(flatMaterial());
    begin2D();
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    CVertex standard[4];
    fillQuad(standard, 0, 0, 16, 16, CColor(0xFFFF0000));
    driver->drawPrimitives(standard, 4, indices, 2, VERTEX_TYPE_STANDARD, INDEX_TYPE_16_BIT,
                           PRIMITIVE_TRIANGLES);
    CVertexNormal normal[4];
    fillQuad(normal, 16, 0, 32, 16, CColor(0x8000FF00));
    driver->drawIndexedTriangles(normal, 4, indices, 2);
    CVertexTwoCoords twoCoords[4];
    fillQuad(twoCoords, 32, 0, 48, 16, CColor(0xFF0000FF));
    driver->drawIndexedTrianglesTwoCoords(twoCoords, 4, indices, 2);
    CVertexTangents tangents[4];
    fillQuad(tangents, 48, 0, 64, 16, CColor(0xFFFFFF00));
    driver->drawIndexedTrianglesTangents(tangents, 4, indices, 2);
    EXPECT_EQ(rgb(pixel(8, 8)), 0xFF0000u);
    // The green quad's vertices have alpha 0x80.
    EXPECT_EQ(rgb(pixel(24, 8)), 0x00FF00u) << "alpha does not leak into the colour";
    EXPECT_EQ(rgb(pixel(40, 8)), 0x0000FFu);
    EXPECT_EQ(rgb(pixel(56, 8)), 0xFFFF00u);
    EXPECT_EQ(rgb(pixel(8, 20)), 0u);
    driver->presentFrame();
    // Four quads of two triangles each make 8 primitives.
    EXPECT_EQ(driver->getPrimitiveCount(0), 8u);
}

TEST_F(OpenGLDriverDrawTest, ViewportClipsAndScalesTheTarget) {
    open();
    driver->applyMaterial(flatMaterial());
    begin2D();
    // Rectangles are left, top, right, bottom with exclusive right and bottom, so this viewport
    // covers pixels 8 to 23.
    driver->setViewportRect({8, 8, 24, 24});
    driver->drawRect(CColor(kRed), {0, 0, 64, 48}, nullptr);
    EXPECT_EQ(rgb(pixel(8, 8)), 0xFF0000u);
    EXPECT_EQ(rgb(pixel(23, 23)), 0xFF0000u);
    EXPECT_EQ(rgb(pixel(7, 8)), 0u);
    EXPECT_EQ(rgb(pixel(24, 23)), 0u);
}

TEST_F(OpenGLDriverDrawTest, RectanglesAreCutToTheirClip) {
    open();
    driver->applyMaterial(flatMaterial());
    begin2D();
    // The clip and rectangle overlap in x 20 to 29 and y 10 to 39.
    const CPixelRect clip{20, 0, 30, 100};
    driver->drawRect(CColor(kRed), {10, 10, 40, 40}, &clip);
    // This clip shares no pixel with the rectangle.
    const CPixelRect away{50, 0, 60, 5};
    driver->drawRect(CColor(0xFF00FF00), {10, 10, 40, 40}, &away);
    EXPECT_EQ(rgb(pixel(19, 20)), 0u);
    EXPECT_EQ(rgb(pixel(20, 20)), 0xFF0000u);
    EXPECT_EQ(rgb(pixel(29, 39)), 0xFF0000u);
    EXPECT_EQ(rgb(pixel(30, 20)), 0u);
    EXPECT_EQ(rgb(pixel(29, 40)), 0u);
    EXPECT_EQ(rgb(pixel(55, 2)), 0u) << "a clip that misses draws nothing";
}

TEST_F(OpenGLDriverDrawTest, DrawImagePartIsCutToTheClipAndTheTarget) {
    open();
    begin2D();
    CRefPointer<IDriverTexture> texture =
        driver->createTexture(makeTestImage(16, 16, gradientTexel).get());
    const CPixelRect clip{0, 0, 10, 48};
    // At x -4 with the clip ending at 10, screen column 0 shows source column 4 and column 9 shows
    // 13. Screen row 17 is 2 + 15.
    driver->drawImagePart(texture.get(), {-4, 2}, {0, 0, 16, 16}, &clip, CColor(0xFFFFFFFF), false);
    // At (60, 40) in a 64 x 48 target, only 4 columns and 8 rows show, so pixel (63, 47) is texel
    // (3, 7).
    driver->drawImagePart(texture.get(), {60, 40}, {0, 0, 16, 16}, nullptr, CColor(0xFFFFFFFF),
                          false);
    EXPECT_EQ(pixel(0, 2).value, gradientTexel(4, 0)) << "the source moves with the cut";
    EXPECT_EQ(pixel(9, 17).value, gradientTexel(13, 15));
    EXPECT_EQ(rgb(pixel(10, 2)), 0u);
    EXPECT_EQ(rgb(pixel(0, 1)), 0u);
    EXPECT_EQ(pixel(63, 47).value, gradientTexel(3, 7)) << "cut by the right and bottom edge";
}

TEST_F(OpenGLDriverDrawTest, PaddedTexturesShowTheirImageNotThePadding) {
    open();
    driver->setFeatureEnabled(FEATURE_NON_POWER_OF_TWO_TEXTURES, false);
    begin2D();
    CRefPointer<IDriverTexture> texture =
        driver->createTexture(makeTestImage(12, 10, gradientTexel).get());
    // With non-power-of-two textures off, 12 x 10 is padded up to 16 x 16.
    ASSERT_EQ(texture->getSize(), (CPixelSize{16, 16}));
    driver->drawImage(texture.get(), {0, 0});
    const CColor white[4] = {CColor(0xFFFFFFFF), CColor(0xFFFFFFFF), CColor(0xFFFFFFFF),
                             CColor(0xFFFFFFFF)};
    // Source 12 x 10 into destination 24 x 20 doubles it, so pixel (37, 9) falls near texel (17 /
    // 2, 9 / 2), about (8, 4). Filtering is why the tolerance is 8.
    driver->drawImageScaled(texture.get(), {20, 0, 44, 20}, {0, 0, 12, 10}, nullptr, white, false);
    EXPECT_EQ(pixel(11, 9).value, gradientTexel(11, 9));
    EXPECT_EQ(rgb(pixel(12, 9)), 0u);
    EXPECT_TRUE(nearColor(pixel(37, 9), CColor(gradientTexel(8, 4)), 8))
        << "scaled, the image fills the destination; the padding stays outside";
}

TEST_F(OpenGLDriverDrawTest, PointsAndLinesLightThePixelsTheyName) {
    open(glParameters(128, 64));
    driver->applyMaterial(flatMaterial());
    begin2D();
    driver->plotPixel(5, 5, CColor(kRed));
    driver->drawLine2D(CVector2d(10, 5), CVector2d(10, 15), CColor(kRed));
    // x.5 is the centre of pixel x, as for sprites: row 50, not 51.
    driver->drawLine2D(CVector2d(10.5f, 50.5f), CVector2d(100.5f, 50.5f), CColor(kRed));
    EXPECT_EQ(rgb(pixel(5, 5)), 0xFF0000u);
    EXPECT_EQ(rgb(pixel(5, 4)), 0u);
    EXPECT_EQ(rgb(pixel(10, 5)), 0xFF0000u);
    // The end point is not drawn: the line from y 5 to 15 lights rows 5 to 14.
    EXPECT_EQ(rgb(pixel(10, 14)), 0xFF0000u);
    EXPECT_EQ(rgb(pixel(9, 10)), 0u);
    EXPECT_EQ(rgb(pixel(11, 10)), 0u);
    for (int32_t x : {11, 55, 99}) {
        EXPECT_EQ(rgb(pixel(x, 50)), 0xFF0000u) << x;
        EXPECT_EQ(rgb(pixel(x, 49)), 0u) << x;
        EXPECT_EQ(rgb(pixel(x, 51)), 0u) << x;
    }
}

// Points are squares of the material's thickness; with indices, the indexed vertices.
TEST_F(OpenGLDriverDrawTest, PointsTakeTheThicknessAndTheirIndices) {
    open();
    RenderMaterial thick = flatMaterial();
    thick.thickness = 4;
    driver->applyMaterial(thick);
    begin2D();
    CVertex points[3] = {};
    const float xs[3] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
        points[i].position = CVector3d(xs[i], 10, 0);
        points[i].color = CColor(kRed);
    }
    const uint16_t last[1] = {2};
    driver->drawPrimitives(points, 3, last, 1, VERTEX_TYPE_STANDARD, INDEX_TYPE_16_BIT,
                           PRIMITIVE_POINTS);
    EXPECT_EQ(rgb(pixel(10, 10)), 0u) << "the first vertex is not indexed";
    // A 4-pixel point centred on (30, 10) covers x 28 to 31 and y 8 to 11.
    for (const CPixelPoint lit : {CPixelPoint{28, 8}, CPixelPoint{31, 11}})
        EXPECT_EQ(rgb(pixel(lit.x, lit.y)), 0xFF0000u) << lit.x << "," << lit.y;
    EXPECT_EQ(rgb(pixel(32, 10)), 0u);
    EXPECT_EQ(rgb(pixel(27, 10)), 0u);
}

TEST_F(OpenGLDriverDrawTest, ImageDrawingLeavesNoBlendingBehindForTheBatch) {
    open();
    RenderMaterial solid = flatMaterial();
    CQuadBatcher& batch = *driver->getQuadBatcher();
    const CVector2d texCoords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const CVector2d left[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    const CVector2d right[4] = {{32, 0}, {48, 0}, {48, 16}, {32, 16}};
    begin2D();
    // The flat solid material draws even a half-alpha colour opaque.
    batch.addQuad(&solid, left, texCoords, 0, CColor(0x80FF0000));
    batch.flush();
    CRefPointer<IDriverTexture> texture = driver->createTexture(
        makeTestImage(4, 4, [](int32_t, int32_t) { return 0x80FFFFFFu; }).get());
    // The last argument makes this blit blend by the texture's alpha; half white over black gives
    // about 0x80.
    driver->drawImagePart(texture.get(), {20, 20}, {0, 0, 4, 4}, nullptr, CColor(0xFFFFFFFF), true);
    batch.addQuad(&solid, right, texCoords, 0, CColor(0x80FF0000));
    batch.flush();
    EXPECT_EQ(rgb(pixel(8, 8)), 0xFF0000u) << "solid draws opaque";
    EXPECT_TRUE(nearColor(pixel(21, 21), CColor(0xFF808080)));
    // The batch must not inherit the image's blending.
    EXPECT_EQ(rgb(pixel(40, 8)), 0xFF0000u) << "still opaque after the blended image";
}

// The image's texture was the first layer of a two-layer batch material just before.
TEST_F(OpenGLDriverDrawTest, ImageDrawingSetsUpItsOwnStageAfterATwoLayerMaterial) {
    open();
    CImageTexture* halfAlpha =
        imageTexture(makeTestImage(4, 4, [](int32_t, int32_t) { return 0x80FFFFFFu; }));
    RenderMaterial twoLayers = flatMaterial(MATERIAL_SOLID_2LAYER);
    twoLayers.layerCount = 2;
    twoLayers.layers[0].texture = halfAlpha;
    twoLayers.layers[1].texture =
        imageTexture(makeTestImage(4, 4, [](int32_t, int32_t) { return 0xFF00FF00u; }));
    const CVector2d corners[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    const CVector2d texCoords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    begin2D();
    driver->getQuadBatcher()->addQuad(&twoLayers, corners, texCoords, 0, CColor(0xFFFFFFFF));
    driver->getQuadBatcher()->flush();
    // Were the green second layer still bound, the result would not be plain half grey.
    driver->drawImagePart(halfAlpha->getTexture(), {20, 20}, {0, 0, 4, 4}, nullptr,
                          CColor(0xFFFFFFFF), true);
    EXPECT_TRUE(nearColor(pixel(21, 21), CColor(0xFF808080))) << "blended by the texture's alpha";
}

TEST_F(OpenGLDriverDrawTest, FogThickensWithDepth) {
    open();
    RenderMaterial fogged = flatMaterial();
    fogged.fog = true;
    fogged.backFaceCulling = false;
    driver->applyMaterial(fogged);
    // Black fog over depth 0 to 1 on a blue clear.
    driver->setFogParameters(CColor(0xFF000000), true, 0.0f, 1.0f, 0.0f, false, false);
    driver->startFrame(true, true, CColor(0xFF0000FF), nullptr, nullptr);
    driver->setRenderStates3D();
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    CVertexNormal nearQuad[4];
    fillQuad(nearQuad, -1.0f, 1.0f, 0.0f, -1.0f, CColor(0xFFFFFFFF));
    CVertexNormal farQuad[4];
    fillQuad(farQuad, 0.0f, 1.0f, 1.0f, -1.0f, CColor(0xFFFFFFFF));
    for (int i = 0; i < 4; ++i) {
        nearQuad[i].position.z = 0.25f;
        farQuad[i].position.z = 0.75f;
    }
    driver->drawIndexedTriangles(nearQuad, 4, indices, 2);
    driver->drawIndexedTriangles(farQuad, 4, indices, 2);
    // Depth 0.25 leaves 0.75 of white, 0xBF; 0.75 leaves 0.25, 0x40. The near quad spans the left
    // half of the 64-pixel width, the far quad the right half.
    EXPECT_TRUE(nearColor(pixel(16, 24), CColor(0xFFBFBFBF), 3)) << "three quarters of white";
    EXPECT_TRUE(nearColor(pixel(48, 24), CColor(0xFF404040), 3)) << "one quarter of white";
}

TEST_F(OpenGLDriverDrawTest, StencilShadowTintsWhereTheVolumeLies) {
    CreationParameters parameters = glParameters();
    parameters.stencilBuffer = true;
    open(parameters);
    ASSERT_TRUE(driver->hasFeature(FEATURE_STENCIL_BUFFER));
    driver->applyMaterial(flatMaterial());
    driver->startFrame(true, true, CColor(kBlack), nullptr, nullptr);
    driver->setRenderStates3D();
    const CColor none(0);
    driver->drawStencilShadow(true, none, none, none, none);
    // In the 64 x 48 window the triangle spans x 16 to 48 and y 12 to 36, so (32, 28) is inside
    // and (32, 4) is above its apex.
    const CVector3d volume[3] = {{-0.5f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
    driver->drawStencilShadowVolume(volume, 3, false);
    const CColor shade(0x80FF0000);
    driver->drawStencilShadow(true, shade, shade, shade, shade);
    // Half-alpha red over black gives 0x80 red.
    EXPECT_TRUE(nearColor(pixel(32, 28), CColor(0xFF800000), 2)) << "inside the volume";
    EXPECT_EQ(rgb(pixel(2, 2)), 0u) << "outside it";
    EXPECT_EQ(rgb(pixel(32, 4)), 0u);
}

} // namespace
