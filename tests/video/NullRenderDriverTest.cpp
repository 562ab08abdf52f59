/*
 * Checks the render driver's shared behaviour through two drivers: one made by
 * createNullRenderDriver, and RecordingRenderDriver, which keeps what reaches it in public lists
 * the tests read back (draws, image parts, lines, texture images). FakeDriverTexture gives a raw
 * pixel vector, map and unmap counters, and a switch that makes mapping fail. This lets colour-key
 * tests see both the bytes written and whether each map was paired with an unmap. Most tests build
 * a fresh driver, exercise one area and compare the results with tables of expected values. The
 * areas are pass slots, texture options and format choice, colour keys, image runs, frame
 * statistics, viewport, lights and shader loading.
 */
#include "engine/video/NullRenderDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/io/MemoryBlockFile.h"
#include "headless/video/RecordingRenderDriver.h"

namespace {

// Each call makes a new pass held by one CRefPointer, so reference counts seen later start from
// that single holder.
CRefPointer<IMaterialPass> makePass() {
    return CRefPointer<IMaterialPass>(new IMaterialPass());
}

// Reads the byte buffer back as 32-bit texels; the byte count is taken as a multiple of four, as
// it is for the A8R8G8B8 textures this is used on.
std::vector<uint32_t> texels32(const FakeDriverTexture& texture) {
    std::vector<uint32_t> texels(texture.pixels.size() / 4);
    std::memcpy(texels.data(), texture.pixels.data(), texture.pixels.size());
    return texels;
}

// Copies exactly as many bytes as the texture holds, so texels must have at least width × height
// entries for a 32-bit texture.
void setTexels32(FakeDriverTexture& texture, const std::vector<uint32_t>& texels) {
    std::memcpy(texture.pixels.data(), texels.data(), texture.pixels.size());
}

TEST(NullRenderDriverTest, StartsAsAnEmptyScreenWithTheBuiltInPasses) {
    CreationParameters parameters;
    parameters.width = 1024;
    parameters.height = 768;
    parameters.bits = 32;
    CRefPointer<IRenderDriver> driver = createNullRenderDriver(parameters, nullptr, nullptr);

    EXPECT_EQ(std::u16string(driver->getDriverName()), u"Null Device");
    EXPECT_EQ(driver->getDriverKind(), uint32_t(DRIVER_KIND_NULL));
    EXPECT_EQ(driver->getBackBufferSize(), (CPixelSize{1024, 768}));
    EXPECT_EQ(driver->getColorDepth(), 32u);
    const CPixelRect viewport = driver->getViewportRect();
    EXPECT_EQ(viewport.right, 1024);
    EXPECT_EQ(viewport.bottom, 768);
    EXPECT_EQ(driver->getFrameRate(), 60u);
    EXPECT_TRUE(driver->getTextureOption(TEXTURE_CREATE_MIP_MAPS));
    EXPECT_FALSE(driver->getTextureOption(TEXTURE_RELEASE_SOURCE_IMAGE));
    EXPECT_FALSE(driver->hasFeature(FEATURE_MULTITEXTURE));
    EXPECT_EQ(driver->getShaderServices(), nullptr);
    EXPECT_NE(driver->getQuadBatcher(), nullptr);
    EXPECT_TRUE(driver->getMatrix(TRANSFORM_PROJECTION).isIdentity());
    // An index named for the count of transforms is also answered with an identity matrix.
    EXPECT_TRUE(driver->getMatrix(TRANSFORM_COUNT).isIdentity());

    // The table samples the first and last of the 26 built-in passes and a few between, checking
    // both the name and that a pass object is present.
    ASSERT_EQ(driver->getMaterialPassCount(), 26u);
    struct Case {
        uint32_t type;
        const char* name;
    };
    const Case cases[] = {{0, "solid"},
                          {9, "detail_map"},
                          {15, "trans_vertex_alpha"},
                          {23, "onetexture_blend"},
                          {25, "trans_alphach_vertexalpha_add"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(driver->getMaterialPassName(c.type), c.name);
        EXPECT_NE(driver->getMaterialPass(c.type), nullptr) << c.name;
    }
}

TEST(NullRenderDriverTest, MaterialPassListPadsAndKeepsBuiltInNames) {
    CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
    auto pass = makePass();
    // A null name leaves the slot with the built-in name for its index, as slot 0 reading "solid"
    // below shows.
    ASSERT_EQ(driver->setMaterialPass(0, pass.get(), nullptr), 0);
    ASSERT_EQ(driver->setMaterialPass(1, pass.get(), "mine"), 1);

    // Setting slot 9 grows the list to ten; slots 2 to 8 are padded with a null pass named "null".
    EXPECT_EQ(driver->setMaterialPass(9, pass.get(), nullptr), 9);
    ASSERT_EQ(driver->getMaterialPassCount(), 10u);
    EXPECT_STREQ(driver->getMaterialPassName(0), "solid");
    EXPECT_STREQ(driver->getMaterialPassName(1), "mine");
    for (uint32_t i = 2; i < 9; ++i) {
        EXPECT_STREQ(driver->getMaterialPassName(i), "null") << i;
        EXPECT_EQ(driver->getMaterialPass(i), nullptr) << i;
    }
    EXPECT_STREQ(driver->getMaterialPassName(9), "detail_map");
    EXPECT_EQ(driver->getMaterialPass(9), pass.get());
    // One reference is held here and one by each of slots 0, 1 and 9: 1 + 3 = 4.
    EXPECT_EQ(pass->getRefCount(), 4);

    // Refused: no pass, or no index.
    EXPECT_EQ(driver->setMaterialPass(12, nullptr, "x"), -1);
    EXPECT_EQ(driver->setMaterialPass(-1, pass.get(), "x"), -1);
    // Neither refused call changed the list.
    EXPECT_EQ(driver->getMaterialPassCount(), 10u);

    // Slot 27 lies past the built-in names for 0 to 25, so it gets an empty name, while the padded
    // slot 26 gets "null".
    EXPECT_EQ(driver->setMaterialPass(27, pass.get(), nullptr), 27);
    EXPECT_STREQ(driver->getMaterialPassName(27), "");
    EXPECT_STREQ(driver->getMaterialPassName(26), "null");
    // Only slot 27 is renamed: slot 9 keeps its built-in name and slot 40, past the list, is
    // ignored.
    driver->renameMaterialPass(27, "shader");
    driver->renameMaterialPass(9, "renamed");
    driver->renameMaterialPass(40, "missing");
    EXPECT_STREQ(driver->getMaterialPassName(27), "shader");
    EXPECT_STREQ(driver->getMaterialPassName(9), "detail_map");

    // Past the end, both the pass and its name come back null, unlike a padded slot whose name is
    // "null".
    EXPECT_EQ(driver->getMaterialPass(28), nullptr);
    EXPECT_EQ(driver->getMaterialPassName(28), nullptr);
}

TEST(NullRenderDriverTest, TextureOptionsKeepOnePreference) {
    CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
    struct Step {
        uint32_t option;
        bool on;
        uint32_t mask;
    };
    // Each row gives the whole option mask setTextureOption returns. Starting from a mask holding
    // 4, turning the 16-bit preference on adds 1, and turning the 32-bit one on adds 2 and clears
    // 1 (and the reverse in the last row), so at most one preference is set. Clearing an option
    // that is already off returns the mask unchanged; switching TEXTURE_CREATE_MIP_MAPS off
    // removes the 4.
    const Step steps[] = {
        {TEXTURE_PREFER_16_BIT, true, 4 | 1},     {TEXTURE_PREFER_32_BIT, true, 4 | 2},
        {TEXTURE_PREFER_16_BIT, false, 4 | 2},    {TEXTURE_RELEASE_SOURCE_IMAGE, true, 4 | 2 | 16},
        {TEXTURE_CREATE_MIP_MAPS, false, 2 | 16}, {TEXTURE_PREFER_16_BIT, true, 1 | 16},
    };
    for (const Step& s : steps)
        EXPECT_EQ(driver->setTextureOption(s.option, s.on), s.mask) << s.option << s.on;
    // A query naming several bits is true when any of them is set; only the 16-bit preference is
    // on here.
    EXPECT_TRUE(driver->getTextureOption(TEXTURE_PREFER_16_BIT | TEXTURE_PREFER_32_BIT));
    EXPECT_FALSE(driver->getTextureOption(TEXTURE_PREFER_32_BIT));
}

TEST(NullRenderDriverTest, ChooseTextureFormatFollowsTheOptions) {
    struct Case {
        uint32_t options;
        int32_t requested;
        int32_t chosen;
    };
    // Rows are {option bits, requested format, chosen format}. With no options, formats 0 to 4
    // pass through and anything else, such as 7 or -1, becomes 4. Option 2 turns 0, 1 and 2 into
    // 4; option 1 turns 3 into 2 and 4 into 1; option 8 turns 0 and 1 into 2 and 4 into 3. With 9
    // (1 | 8) a requested 4 becomes 2, and 10 (2 | 8) maps 1 to 4 and 4 to 3.
    const Case cases[] = {
        {0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 4, 4}, {0, 7, 4},  {0, -1, 4}, {2, 0, 4},
        {2, 1, 4}, {2, 2, 4}, {2, 3, 3}, {2, 4, 4}, {1, 0, 0}, {1, 2, 2},  {1, 3, 2},  {1, 4, 1},
        {8, 0, 2}, {8, 1, 2}, {8, 3, 3}, {8, 4, 3}, {9, 4, 2}, {10, 1, 4}, {10, 4, 3}, {9, 7, 4},
    };
    for (const Case& c : cases) {
        // A new driver for each row, so options set for one row never reach the next.
        CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
        // Turns on, one call per bit, each option bit from 1 to 8 that the row's mask holds.
        for (uint32_t bit = 1; bit <= 8; bit <<= 1) {
            if (c.options & bit)
                driver->setTextureOption(bit, true);
        }
        EXPECT_EQ(driver->chooseTextureFormat(c.requested), c.chosen)
            << "options " << c.options << " format " << c.requested;
    }
}

TEST(NullRenderDriverTest, ColorKeyMakesTheKeyTransparentAndTheRestOpaque) {
    CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
    CRefPointer<FakeDriverTexture> argb(new FakeDriverTexture(COLOR_FORMAT_A8R8G8B8, 2, 2));
    // Texels are row-major: entry 0 is (0, 0) and entry 3 is (1, 1).
    setTexels32(*argb, {0x00112233, 0x80FF00FF, 0xFFFF00FF, 0x12345678});
    // Alpha is ignored when matching: both magenta texels, with alpha 0x80 and 0xFF, match the key
    // whose alpha is 0 and become 0, while the other two keep their colour and get alpha 0xFF.
    driver->makeColorKey(argb.get(), CColor(0x00FF00FF));
    EXPECT_EQ(texels32(*argb), (std::vector<uint32_t>{0xFF112233, 0, 0, 0xFF345678}));
    EXPECT_EQ(argb->unmaps, 1);

    CRefPointer<FakeDriverTexture> a1r5g5b5(new FakeDriverTexture(COLOR_FORMAT_A1R5G5B5, 3, 1));
    const uint16_t texels[3] = {0x7C00, 0x001F, 0xFC00};
    std::memcpy(a1r5g5b5->pixels.data(), texels, sizeof(texels));
    // In the 1-5-5-5 format the red texels match with or without their top alpha bit and become 0;
    // the blue one gains the alpha bit, 0x001F becoming 0x801F.
    driver->makeColorKey(a1r5g5b5.get(), CColor(0xFFFF0000));
    uint16_t keyed[3];
    std::memcpy(keyed, a1r5g5b5->pixels.data(), sizeof(keyed));
    EXPECT_EQ(keyed[0], 0);
    EXPECT_EQ(keyed[1], 0x801F);
    EXPECT_EQ(keyed[2], 0);

    // The key taken from a texel: (1, 1) of a 3 x 2 texture.
    CRefPointer<FakeDriverTexture> picked(new FakeDriverTexture(COLOR_FORMAT_A8R8G8B8, 3, 2));
    // Texel (1, 1) is entry 1 × 3 + 1 = 4, 0x80ABCDEF; entry 1 has the same colour with another
    // alpha, so both become 0 and the rest become opaque.
    setTexels32(*picked, {0x00000001, 0x00ABCDEF, 2, 3, 0x80ABCDEF, 4});
    driver->makeColorKeyFromPixel(picked.get(), 1, 1);
    EXPECT_EQ(texels32(*picked),
              (std::vector<uint32_t>{0xFF000001, 0, 0xFF000002, 0xFF000003, 0, 0xFF000004}));
    // However often the texture was mapped, each map was matched by an unmap.
    EXPECT_EQ(picked->maps, picked->unmaps);
}

TEST(NullRenderDriverTest, ColorKeyLeavesTheTextureAloneWhenItCannot) {
    CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
    struct Case {
        const char* what;
        int32_t format;
        bool mapFails;
        int32_t x;
        int32_t y;
        int maps;
    };
    // The two formats without an alpha channel are neither mapped nor keyed. The other rows must
    // map at least once yet still write nothing: a failed map, and pixel coordinates on the right
    // or bottom edge, to the left, or far below.
    const Case cases[] = {
        {"R5G6B5", COLOR_FORMAT_R5G6B5, false, 0, 0, 0},
        {"R8G8B8", COLOR_FORMAT_R8G8B8, false, 0, 0, 0},
        {"map fails", COLOR_FORMAT_A8R8G8B8, true, 0, 0, 1},
        {"right of the texture", COLOR_FORMAT_A8R8G8B8, false, 3, 0, 1},
        {"below the texture", COLOR_FORMAT_A8R8G8B8, false, 0, 2, 1},
        {"left of the texture", COLOR_FORMAT_A8R8G8B8, false, -1, 1, 1},
        {"far away", COLOR_FORMAT_A1R5G5B5, false, 1, 1 << 30, 1},
    };
    for (const Case& c : cases) {
        CRefPointer<FakeDriverTexture> texture(new FakeDriverTexture(c.format, 3, 2));
        // Every byte is 0x11, so each 32-bit texel equals the 0x11111111 key used below and would
        // change if keying went ahead.
        std::memset(texture->pixels.data(), 0x11, texture->pixels.size());
        texture->mapFails = c.mapFails;
        const std::vector<uint8_t> before = texture->pixels;
        driver->makeColorKeyFromPixel(texture.get(), c.x, c.y);
        // Only the format rows and the failed-map row sit at (0, 0), so only they also try the
        // plain key call.
        if (c.x == 0 && c.y == 0)
            driver->makeColorKey(texture.get(), CColor(0x11111111));
        EXPECT_EQ(texture->pixels, before) << c.what;
        EXPECT_GE(texture->maps, c.maps) << c.what;
        // A failed map must not be followed by an unmap; otherwise each map is undone.
        EXPECT_EQ(texture->unmaps, c.mapFails ? 0 : texture->maps) << c.what;
    }
    // Both calls must simply return when given a null texture.
    driver->makeColorKey(nullptr, CColor());
    driver->makeColorKeyFromPixel(nullptr, 0, 0);
}

TEST(NullRenderDriverTest, TexturesComeFromClearedImages) {
    CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
    // The recording driver keeps, in textureImages, each image it builds a texture from.
    CRefPointer<IDriverTexture> texture = driver->createBlankTexture({3, 2}, COLOR_FORMAT_A8R8G8B8);
    ASSERT_TRUE(texture);
    ASSERT_EQ(driver->textureImages.size(), 1u);
    const CSoftwareImage& image = *driver->textureImages[0];
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getFormat(), COLOR_FORMAT_A8R8G8B8);
    const std::vector<uint8_t> zeros(image.getBufferSize(), 0);
    // The new image's whole buffer is zero.
    EXPECT_EQ(std::memcmp(image.getData(), zeros.data(), zeros.size()), 0);
    // The driver has dropped its own reference; once the texture that keeps the image is gone,
    // only this record holds it.
    texture.reset();
    EXPECT_EQ(image.getRefCount(), 1);

    // Format 9, a width of 2^31 and a null image all fail without adding a record.
    EXPECT_FALSE(driver->createBlankTexture({3, 2}, 9));
    EXPECT_FALSE(driver->createBlankTexture({0x80000000u, 1}, COLOR_FORMAT_R5G6B5));
    EXPECT_FALSE(driver->createTexture(nullptr));
    EXPECT_EQ(driver->textureImages.size(), 1u);
}

TEST(NullRenderDriverTest, ImageRunSkipsIndicesOutsideTheList) {
    CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
    CArray<CPixelRect> rects;
    rects.append({0, 0, 10, 5});
    rects.append({10, 0, 14, 5});
    CArray<int32_t> indices;
    // Indices 1 and 0 are valid; 5, -1 and 2 fall outside the two rectangles.
    for (int32_t index : {1, 5, 0, -1, 2, 1})
        indices.append(index);
    // The run starts at x = 100. After each drawn part the pen moves by that rectangle's width
    // plus 2, the value passed after the index list, and skipped indices do not move it. Index 1
    // (width 4) is drawn at 100, index 0 (width 10) at 100 + 4 + 2 = 106, and index 1 again at 106
    // + 10 + 2 = 118.
    driver->drawImageRun(nullptr, {100, 7}, rects, indices, 2, nullptr, CColor(), true);

    ASSERT_EQ(driver->imageParts.size(), 3u);
    const int32_t expectedX[3] = {100, 106, 118};
    const int32_t expectedLeft[3] = {10, 0, 10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(driver->imageParts[i].position.x, expectedX[i]) << i;
        EXPECT_EQ(driver->imageParts[i].position.y, 7) << i;
        EXPECT_EQ(driver->imageParts[i].source.left, expectedLeft[i]) << i;
    }

    CRefPointer<FakeDriverTexture> texture(new FakeDriverTexture(COLOR_FORMAT_A8R8G8B8, 16, 8));
    // A single image uses the whole 16 × 8 texture as its source; unlike the run above, a null
    // texture here adds no part.
    driver->drawImage(texture.get(), {1, 2});
    driver->drawImage(nullptr, {1, 2});
    ASSERT_EQ(driver->imageParts.size(), 4u);
    EXPECT_EQ(driver->imageParts[3].source.right, 16);
    EXPECT_EQ(driver->imageParts[3].source.bottom, 8);
}

TEST(NullRenderDriverTest, RegularPolygonStartsBelowTheCentre) {
    CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
    // A count of 1 draws no lines.
    driver->drawRegularPolygon({10, 20}, 5, CColor(), 1);
    EXPECT_TRUE(driver->lines.empty());

    driver->drawRegularPolygon({10, 20}, 5, CColor(), 4);
    // Corner 0 lies along +y from the centre (10, 20) at radius 5, and the rest follow at quarter
    // turns through +x, -y and -x.
    const CVector2d corners[4] = {{10, 25}, {15, 20}, {10, 15}, {5, 20}};
    // Each side runs from the later corner back to the earlier one, and the closing side from
    // corner 3 to corner 0, in that order.
    const int expected[4][2] = {{1, 0}, {2, 1}, {3, 2}, {3, 0}};
    ASSERT_EQ(driver->lines.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const CVector2d start = corners[expected[i][0]];
        const CVector2d end = corners[expected[i][1]];
        EXPECT_NEAR(driver->lines[i].start.x, start.x, 1e-4) << i;
        EXPECT_NEAR(driver->lines[i].start.y, start.y, 1e-4) << i;
        EXPECT_NEAR(driver->lines[i].end.x, end.x, 1e-4) << i;
        EXPECT_NEAR(driver->lines[i].end.y, end.y, 1e-4) << i;
    }
}

TEST(NullRenderDriverTest, FramesCountTheirPrimitives) {
    RenderTestClock clock;
    CRefPointer<RecordingRenderDriver> driver(
        new RecordingRenderDriver(CRefPointer<CTimer>(new CTimer(clock))));
    clock.nowMs = 2000;
    ASSERT_TRUE(driver->startFrame(true, true, CColor(), nullptr, nullptr));
    // Two lines plus the mesh's three triangles give 5 primitives; the null mesh adds nothing and
    // is not recorded.
    driver->drawPrimitives(nullptr, 0, nullptr, 2, VERTEX_TYPE_NORMAL, 0, PRIMITIVE_LINES);
    CRefPointer<FakeMeshBuffer> mesh(new FakeMeshBuffer());
    mesh->primitiveCount = 3;
    driver->drawGeometryBuffer(mesh.get());
    driver->drawGeometryBuffer(nullptr);
    ASSERT_TRUE(driver->presentFrame());
    // Index 0 is the count of the frame just presented.
    EXPECT_EQ(driver->getPrimitiveCount(0), 5u);
    EXPECT_EQ(driver->getPrimitiveCount(1), 3u);
    EXPECT_EQ(driver->getFrameRate(), 1u);

    clock.nowMs = 2016;
    driver->startFrame(true, true, CColor(), nullptr, nullptr);
    const uint16_t indices[12] = {};
    // Four indexed triangles taken from twelve indices.
    driver->drawIndexedTriangles(nullptr, 1, indices, 4);
    driver->presentFrame();
    EXPECT_EQ(driver->getPrimitiveCount(0), 4u);
    // Index 2 adds up over frames: 5 + 4 = 9.
    EXPECT_EQ(driver->getPrimitiveCount(2), 9u);
    // The three recorded draws are the lines, the mesh and the indexed triangles.
    ASSERT_EQ(driver->draws.size(), 3u);
    EXPECT_EQ(driver->draws[1].primitiveType, uint32_t(PRIMITIVE_TRIANGLES));
    EXPECT_EQ(driver->draws[2].vertexType, uint32_t(VERTEX_TYPE_NORMAL));

    // The limit is inclusive: exactly 10 primitives pass, 11 fail.
    driver->maxPrimitives = 10;
    EXPECT_TRUE(driver->checkPrimitiveCount(10));
    EXPECT_FALSE(driver->checkPrimitiveCount(11));
}

TEST(NullRenderDriverTest, ResizeWidensOnlyAWholeScreenViewport) {
    struct Case {
        CPixelRect viewport;
        CPixelRect afterResize;
    };
    // An 800 × 600 viewport, at the origin or offset to (10, 20), is replaced by the whole new
    // 1024 × 768 buffer at the origin; a 400-wide one is kept as set.
    const Case cases[] = {
        {{0, 0, 800, 600}, {0, 0, 1024, 768}},
        {{10, 20, 810, 620}, {0, 0, 1024, 768}},
        {{0, 0, 400, 600}, {0, 0, 400, 600}},
    };
    for (const Case& c : cases) {
        CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
        driver->setViewportRect(c.viewport);
        driver->handleResize({1024, 768});
        const CPixelRect& viewport = driver->getViewportRect();
        // Streaming the old right edge names the row in a failure message.
        EXPECT_EQ(viewport.left, c.afterResize.left) << c.viewport.right;
        EXPECT_EQ(viewport.right, c.afterResize.right) << c.viewport.right;
        EXPECT_EQ(viewport.bottom, c.afterResize.bottom) << c.viewport.right;
        // The back buffer takes the new size in every row.
        EXPECT_EQ(driver->getBackBufferSize(), (CPixelSize{1024, 768}));
    }
}

TEST(NullRenderDriverTest, LightsAreKeptInOrder) {
    CRefPointer<RecordingRenderDriver> driver(new RecordingRenderDriver());
    CLight light;
    light.kind = LIGHT_SPOT;
    // addLight returns the index the light was stored at, counting from 0 in the order added.
    EXPECT_EQ(driver->addLight(light), 0);
    light.kind = LIGHT_DIRECTIONAL;
    EXPECT_EQ(driver->addLight(light), 1);
    EXPECT_EQ(driver->getLightCount(), 2u);
    ASSERT_NE(driver->getLight(1), nullptr);
    EXPECT_EQ(driver->getLight(1)->kind, LIGHT_DIRECTIONAL);
    // Index 2 is one past the two lights and gives null.
    EXPECT_EQ(driver->getLight(2), nullptr);
    driver->removeAllLights();
    EXPECT_EQ(driver->getLightCount(), 0u);
    EXPECT_EQ(driver->getLight(0), nullptr);
}

// Records the program texts that reach the text form.
class ShaderTextDriver : public RecordingRenderDriver {
public:
    int32_t createHighLevelMaterial(const char* vertexProgram, const char*, int32_t,
                                    const char* pixelProgram, const char*, int32_t,
                                    IShaderCallback*, int32_t, int32_t) override {
        ++calls;
        vertexText = vertexProgram ? vertexProgram : "<none>";
        pixelText = pixelProgram ? pixelProgram : "<none>";
        return 30;
    }

    // Number of calls that reached the text form.
    int calls = 0;
    std::string vertexText;
    std::string pixelText;
};

TEST(NullRenderDriverTest, ShaderProgramsAreReadWhole) {
    CRefPointer<ShaderTextDriver> driver(new ShaderTextDriver());
    char program[] = "void main() {}";
    // The file holds the program's characters without the terminating null; the text form must
    // still receive a string equal to program.
    CRefPointer<CMemoryBlockFile> file(new CMemoryBlockFile(
        reinterpret_cast<uint8_t*>(program), int32_t(std::strlen(program)), u"both.glsl", false));

    // One file holding both programs is read twice from its start.
    EXPECT_EQ(driver->createHighLevelMaterialFromFiles(file.get(), "main", 0, file.get(), "main", 0,
                                                       nullptr, 0, 0),
              30);
    EXPECT_EQ(driver->vertexText, program);
    EXPECT_EQ(driver->pixelText, program);

    // The file is rewound before reuse, so this call does not depend on where the previous reads
    // left it.
    file->seekTo(0, false);
    // A null vertex file reaches the text form as a null vertex program.
    driver->createHighLevelMaterialFromFiles(nullptr, "", 0, file.get(), "", 0, nullptr, 0, 0);
    EXPECT_EQ(driver->vertexText, "<none>");
    EXPECT_EQ(driver->pixelText, program);

    // A path that does not open stops before the text form.
    EXPECT_EQ(driver->createHighLevelMaterialFromPaths(u"missing.vert", "", 0, nullptr, "", 0,
                                                       nullptr, 0, 0),
              -1);
    EXPECT_EQ(driver->createAsmMaterialFromPaths(nullptr, u"missing.frag", nullptr, 0, 0), -1);
    // Only the two file-based calls reached the text form; both path calls stopped before it.
    EXPECT_EQ(driver->calls, 2);
    // The recording driver's own assembly form answers -1.
    EXPECT_EQ(driver->createAsmMaterial("a", "b", nullptr, 0, 0), -1);
}

} // namespace
