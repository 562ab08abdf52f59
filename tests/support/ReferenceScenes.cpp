/*
 * Defines the seven reference scenes and the helpers they share; each scene is a function that
 * takes a ReferenceSceneCanvas and issues its draws through the canvas's driver. Textures come
 * from generated test images, and those that materials point at go through the canvas's
 * imageTexture, which keeps them alive in the canvas for the frame. 2D parts start with begin2D
 * and push quads through the driver's quad batcher between begin and end. 3D parts set render
 * states, apply a material before each indexed draw and send four corners as two triangles. The
 * table at the end pairs each scene with its golden name and, for the lines scene, a pixel check.
 */
#include "support/ReferenceScenes.h"

#include <iterator>
#include <sstream>

#include "engine/video/Light.h"
#include "engine/video/QuadBatcher.h"
#include "support/TestImage.h"

namespace reference_scenes {

// Starts from a default-constructed RenderMaterial and sets only the type and lighting off; every
// other field keeps its default, which callers override as needed.
RenderMaterial flatMaterial(uint32_t type) {
    RenderMaterial material;
    material.type = type;
    material.lighting = false;
    return material;
}

uint32_t checkerTexel(int32_t x, int32_t y) {
    // Alpha drops by 32 per column, from 255 at x 0 to 31 at x 7.
    const uint32_t alpha = 255 - uint32_t(x) * 32;
    // The colour flips every two texels in each direction: (2, 0) gives 1 + 0, odd, so 0xFFC040,
    // and (2, 2) gives 2, even, so 0x4060FF.
    const uint32_t colour = ((x / 2 + y / 2) & 1) ? 0xFFC040u : 0x4060FFu;
    return alpha << 24 | colour;
}

void addQuad(CQuadBatcher& batch, const RenderMaterial& material, float left, float top,
             float right, float bottom, CColor color) {
    // Corners go top-left, top-right, bottom-right, bottom-left, and the texture coordinates
    // follow the same order, so texel (0, 0) lands on the top-left corner and the whole texture
    // fills the rectangle.
    const CVector2d corners[4] = {CVector2d(left, top), CVector2d(right, top),
                                  CVector2d(right, bottom), CVector2d(left, bottom)};
    const CVector2d texCoords[4] = {CVector2d(0, 0), CVector2d(1, 0), CVector2d(1, 1),
                                    CVector2d(0, 1)};
    batch.addQuad(&material, corners, texCoords, 0, color);
}

} // namespace reference_scenes

using namespace reference_scenes;

namespace {

CVector2d point(float x, float y) {
    return CVector2d(x, y);
}

// Looking along +z, objects from z 1 to 100.
CMatrix4 perspective() {
    CMatrix4 projection;
    const float nearZ = 1.0f;
    const float farZ = 100.0f;
    // 1.5 against 2 is the inverse of the 96 x 72 screen's 4 : 3, so a unit of x and a unit of y
    // at the same depth cover the same number of pixels, 72 at z 1.
    projection.set(0, 1.5f);
    projection.set(5, 2.0f);
    // Entry 10 scales z by 100 / 99 and entry 14 subtracts 100 / 99, so the depth term is 0 at z 1
    // and 100 at z 100, which is 1 once divided by the depth.
    projection.set(10, farZ / (farZ - nearZ));
    projection.set(11, 1.0f);
    projection.set(14, -nearZ * farZ / (farZ - nearZ));
    projection.set(15, 0.0f);
    return projection;
}

// Sixteen by sixteen: a bright disc fading out at its rim, over a colour wheel of hues.
uint32_t discTexel(int32_t x, int32_t y) {
    // dx and dy are twice the offset from the centre at 7.5, so they take the odd values -15 to
    // 15; distance is their squared length, e.g. (0, 0) gives 450 and (7, 7) gives 2.
    const int dx = x * 2 - 15;
    const int dy = y * 2 - 15;
    const int distance = dx * dx + dy * dy;
    // At distance 225 or more alpha is 0; inside, it falls from 253 at the centre texels to 31 at
    // distance 224, which is the fading rim.
    const uint32_t alpha = distance >= 225 ? 0 : uint32_t(255 - distance);
    // Red grows with x and green with y by 16 per texel, and blue falls by 8 per texel in x, e.g.
    // (15, 0) gives red 240 and blue 135.
    const uint32_t red = uint32_t(x * 16);
    const uint32_t green = uint32_t(y * 16);
    return alpha << 24 | red << 16 | green << 8 | uint32_t(255 - x * 8);
}

// Vertical stripes of four colours under every material.
void drawStripes(IRenderDriver& driver, int32_t height) {
    const CColor colours[4] = {CColor(0xFF2040A0), CColor(0xFFA04020), CColor(0xFF20A040),
                               CColor(0xFFE0E0E0)};
    // Twelve stripes eight pixels wide cover x 0 to 96, the whole screen width, cycling the four
    // colours three times.
    for (int32_t i = 0; i < 12; ++i)
        driver.drawRect(colours[i % 4], {i * 8, 0, i * 8 + 8, height}, nullptr);
}

void drawFlatShapesScene(ReferenceSceneCanvas& canvas) {
    IRenderDriver& driver = canvas.driver;
    RenderMaterial flat = flatMaterial();
    driver.applyMaterial(flat);
    canvas.begin2D(CColor(0xFF102040));
    driver.drawRectGradient({4, 4, 44, 34}, CColor(0xFFFF0000), CColor(0xFF00FF00),
                            CColor(0xFF0000FF), CColor(0xFFFFFFFF), nullptr);
    // The rectangle reaches past the clip on every side, so only the 20 x 16 clip area of it can
    // show.
    const CPixelRect clip{50, 4, 70, 20};
    driver.drawRect(CColor(0xFFFF8000), {40, 0, 90, 30}, &clip);
    driver.drawRegularPolygon(CVector2d(70, 48), 16, CColor(0xFFFFFF00), 6);
    // Line i runs from y 40 + 6i at x 4 to y 68 - 6i at x 44, so all five pass through their
    // shared midpoint (24, 54).
    for (int i = 0; i < 5; ++i)
        driver.drawLine2D(CVector2d(4, 40 + 6 * float(i)), CVector2d(44, 68 - 6 * float(i)),
                          CColor(0xFF00FFFF));
    // Every fourth pixel of row 70 from x 4 to 88, 22 pixels in all.
    for (uint32_t x = 4; x < 92; x += 4)
        driver.plotPixel(x, 70, CColor(0xFFFFFFFF));
    CQuadBatcher& batch = *driver.getQuadBatcher();
    batch.begin();
    // The two quads overlap over x 80 to 92 and y 8 to 20, so their order in the batch decides
    // which colour the overlap shows.
    addQuad(batch, flat, 76, 4, 92, 20, CColor(0xFF80FF80));
    addQuad(batch, flat, 80, 8, 94, 28, CColor(0xFFFF80FF));
    batch.end();
}

void drawImagesScene(ReferenceSceneCanvas& canvas) {
    IRenderDriver& driver = canvas.driver;
    canvas.begin2D(CColor(0xFF203020));
    CRefPointer<IDriverTexture> checker =
        driver.createTexture(makeTestImage(8, 8, checkerTexel).get());
    driver.drawImage(checker.get(), {2, 2});
    // Only the 6 x 6 source part from (2, 2) to (8, 8) is drawn, at (12, 2).
    driver.drawImagePart(checker.get(), {12, 2}, {2, 2, 8, 8}, nullptr, CColor(0xFFFFFFFF), true);
    driver.drawImagePart(checker.get(), {22, 2}, {0, 0, 8, 8}, nullptr, CColor(0x80FF8080), false);
    // One colour per corner of the scaled image, the third with half alpha.
    const CColor corners[4] = {CColor(0xFFFFFFFF), CColor(0xFFFF0000), CColor(0x8000FF00),
                               CColor(0xFF0000FF)};
    // The 8 x 8 checker stretched four times into the 32 x 32 rectangle.
    driver.drawImageScaled(checker.get(), {2, 14, 34, 46}, {0, 0, 8, 8}, nullptr, corners, true);
    const CPixelRect clip{40, 14, 80, 30};
    // The 56 x 30 destination reaches past the 40 x 16 clip, so only the clipped middle of the
    // stretched checker shows.
    driver.drawImageScaled(checker.get(), {36, 10, 92, 40}, {0, 0, 8, 8}, &clip, nullptr, false);
    CArray<CPixelRect> glyphs;
    // Two glyph rectangles of the checker: one 3 x 8 and one 5 x 4.
    glyphs.append({0, 0, 3, 8});
    glyphs.append({3, 0, 8, 4});
    CArray<int32_t> text;
    // Each index picks a rectangle from glyphs: glyph 0, 1, 1, 0, 1.
    for (const int32_t index : {0, 1, 1, 0, 1})
        text.append(index);
    // The run clip is 18 pixels wide from x 40, less than the 21 pixels the five glyphs' widths
    // add up to.
    const CPixelRect runClip{40, 44, 58, 60};
    driver.drawImageRun(checker.get(), {40, 48}, glyphs, text, 0, &runClip, CColor(0xFFFFFFFF),
                        true);
    RenderMaterial sprite = flatMaterial(MATERIAL_TRANS_ALPHACH_VERTEXALPHA);
    sprite.layerCount = 1;
    // Made through imageTexture, so the canvas holds the texture for the rest of the frame while
    // the batch refers to it.
    sprite.layers[0].texture = canvas.imageTexture(makeTestImage(8, 8, checkerTexel));
    // A copy with the same texture that differs only in its additive type.
    RenderMaterial additive = sprite;
    additive.type = MATERIAL_TRANS_ALPHACH_VERTEXALPHA_ADD;
    CQuadBatcher& batch = *driver.getQuadBatcher();
    batch.begin();
    addQuad(batch, sprite, 2, 50, 34, 70, CColor(0xFFFFFFFF));
    // The second sprite has vertex alpha 0x80, and the additive quad lies wholly inside it, from x
    // 70 to 90 and y 50 to 66.
    addQuad(batch, sprite, 62, 44, 94, 70, CColor(0x80FFFFFF));
    addQuad(batch, additive, 70, 50, 90, 66, CColor(0xFF404040));
    batch.end();
}

void drawFogAndLightScene(ReferenceSceneCanvas& canvas) {
    IRenderDriver& driver = canvas.driver;
    // The fog colour matches the frame's clear colour below, and the quads sit at z 3, 7 and 11,
    // between the 2 and 12 given here.
    driver.setFogParameters(CColor(0xFF8090A0), true, 2.0f, 12.0f, 0.0f, false, false);
    driver.setMatrix(TRANSFORM_PROJECTION, perspective());
    CLight sun;
    sun.kind = LIGHT_DIRECTIONAL;
    // The direction has a positive z, the way the view looks, while the tile's normal points to
    // -z.
    sun.direction = CVector3d(0.6f, -0.3f, 1.0f);
    sun.diffuse = CColorf(1.0f, 0.9f, 0.7f, 1.0f);
    sun.constantAttenuation = 1.0f;
    driver.addLight(sun);
    driver.setAmbientLight(CColorf(0.2f, 0.2f, 0.3f, 1.0f));
    driver.startFrame(true, true, CColor(0xFF8090A0), nullptr, nullptr);
    driver.setRenderStates3D();
    // Corners 0, 1, 2 and 0, 2, 3 make the two triangles of each four-corner quad.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    RenderMaterial fogged = flatMaterial();
    fogged.fog = true;
    fogged.backFaceCulling = false;
    const CColor colours[3] = {CColor(0xFFFF4040), CColor(0xFF40FF40), CColor(0xFF4040FF)};
    for (int i = 0; i < 3; ++i) {
        // i 0, 1, 2 give z 3, 7, 11 and x -2.2, about -0.33 and about 3.67.
        const float z = 3.0f + 4.0f * float(i);
        const float x = -2.2f + 1.6f * float(i) * z / 6.0f;
        CVertexNormal quad[4];
        // Width z * 0.3 and half height z * 0.25 grow with z, so once divided by depth each quad
        // takes the same size on screen.
        const float xs[4] = {x, x + z * 0.3f, x + z * 0.3f, x};
        const float ys[4] = {z * 0.25f, z * 0.25f, -z * 0.25f, -z * 0.25f};
        for (int k = 0; k < 4; ++k) {
            quad[k].position = CVector3d(xs[k], ys[k], z);
            quad[k].normal = CVector3d(0, 0, -1);
            quad[k].color = colours[i];
        }
        driver.applyMaterial(fogged);
        driver.drawIndexedTriangles(quad, 4, indices, 2);
    }
    // The tile copies the fogged material and swaps fog for lighting, so the sun and ambient light
    // set above shade it.
    RenderMaterial lit = fogged;
    lit.fog = false;
    lit.lighting = true;
    CVertexNormal tile[4];
    const float xs[4] = {1.0f, 2.5f, 2.5f, 1.0f};
    const float ys[4] = {-0.5f, -0.5f, -2.0f, -2.0f};
    for (int k = 0; k < 4; ++k) {
        // At z 4, nearer than the fogged quads at 7 and 11.
        tile[k].position = CVector3d(xs[k], ys[k], 4.0f);
        tile[k].normal = CVector3d(0, 0, -1);
        tile[k].color = CColor(0xFFFFFFFF);
    }
    driver.applyMaterial(lit);
    driver.drawIndexedTriangles(tile, 4, indices, 2);
}

void drawSingleTextureMaterialsScene(ReferenceSceneCanvas& canvas) {
    IRenderDriver& driver = canvas.driver;
    driver.applyMaterial(flatMaterial());
    canvas.begin2D();
    // Stripes fill the screen under the ten quads, so each material's transparency shows against
    // them.
    drawStripes(driver, int32_t(kReferenceSceneHeight));
    CImageTexture* disc = canvas.imageTexture(makeTestImage(16, 16, discTexel));
    struct Kind {
        uint32_t type;
        float parameter;
    };
    // Ten kinds; the two MATERIAL_TRANS_ALPHACH entries and the two MATERIAL_ONETEXTURE_BLEND
    // entries differ only in typeParameter.
    const Kind kinds[] = {
        {MATERIAL_SOLID, 0},
        {MATERIAL_TRANS_ADD, 0},
        {MATERIAL_TRANS_ALPHACH, 0},
        {MATERIAL_TRANS_ALPHACH, 0.75f},
        {MATERIAL_TRANS_ALPHACH_REF, 0},
        {MATERIAL_TRANS_VERTEX_ALPHA, 0},
        {MATERIAL_ONETEXTURE_BLEND, 67079.0f},
        {MATERIAL_ONETEXTURE_BLEND, float(0x020504)},
        {MATERIAL_TRANS_ALPHACH_VERTEXALPHA, 0},
        {MATERIAL_TRANS_ALPHACH_VERTEXALPHA_ADD, 0},
    };
    CQuadBatcher& batch = *driver.getQuadBatcher();
    batch.begin();
    for (size_t i = 0; i < std::size(kinds); ++i) {
        RenderMaterial material = flatMaterial(kinds[i].type);
        material.typeParameter = kinds[i].parameter;
        material.layerCount = 1;
        material.layers[0].texture = disc;
        // Four per row, 23 pixels apart: i 5 goes to (27, 27) and i 9 to (27, 50); each 20-pixel
        // quad leaves a 3-pixel gap, and the third row ends at y 70, inside the 72-pixel height.
        const float x = 4 + float(i % 4) * 23;
        const float y = 4 + float(i / 4) * 23;
        // Every quad has the same vertex colour, with alpha 0xC0, so only the material type and
        // parameter change across the grid.
        addQuad(batch, material, x, y, x + 20, y + 20, CColor(0xC0FFE0C0));
    }
    batch.end();
}

void drawTwoLayerMaterialsScene(ReferenceSceneCanvas& canvas) {
    IRenderDriver& driver = canvas.driver;
    canvas.begin2D(CColor(0xFF303030));
    CImageTexture* checker = canvas.imageTexture(makeTestImage(8, 8, checkerTexel));
    CImageTexture* disc = canvas.imageTexture(makeTestImage(16, 16, discTexel));
    CQuadBatcher& batch = *driver.getQuadBatcher();
    batch.begin();
    // Two two-layer types side by side, at x 4 to 44 and 50 to 90.
    const uint32_t types[] = {MATERIAL_SOLID_2LAYER, MATERIAL_DETAIL_MAP};
    for (int i = 0; i < 2; ++i) {
        RenderMaterial material = flatMaterial(types[i]);
        material.layerCount = 2;
        material.layers[0].texture = checker;
        material.layers[1].texture = disc;
        const float x = 4 + 46 * float(i);
        const CVector2d corners[4] = {point(x, 4), point(x + 40, 4), point(x + 40, 36),
                                      point(x, 36)};
        const CVector2d texCoords[4] = {point(0, 0), point(1, 0), point(1, 1), point(0, 1)};
        // Built as a CQuadRecord rather than through addQuad so each corner gets its own colour:
        // alpha 0 top-left, 0x80 top-right, full bottom-right and 0x40 with a red tint
        // bottom-left.
        CQuadRecord quad;
        quad.material = &material;
        const CColor colours[4] = {CColor(0x00FFFFFF), CColor(0x80FFFFFF), CColor(0xFFFFFFFF),
                                   CColor(0x40FF8080)};
        for (int k = 0; k < 4; ++k)
            quad.vertices[k] =
                CVertex{CVector3d(corners[k].x, corners[k].y, 0), colours[k], texCoords[k]};
        batch.addQuadVertices(quad);
    }
    batch.end();
    // The sphere-mapped materials look up their second texture by the normals.
    driver.setRenderStates3D();
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    // Three quads with their left edges at -0.95, -0.3 and 0.35, each 0.55 wide, y from -0.1 to
    // -0.9, at z 0.5.
    const uint32_t sphereTypes[] = {MATERIAL_SPHERE_MAP, MATERIAL_REFLECTION_2LAYER,
                                    MATERIAL_TRANS_REFLECTION_2LAYER};
    for (int i = 0; i < 3; ++i) {
        RenderMaterial material = flatMaterial(sphereTypes[i]);
        material.backFaceCulling = false;
        material.layerCount = 2;
        // MATERIAL_SPHERE_MAP takes the disc in both layers; the two reflection types put the
        // checker in the first layer.
        material.layers[0].texture = i == 0 ? disc : checker;
        material.layers[1].texture = disc;
        const float left = -0.95f + 0.65f * float(i);
        CVertexNormal quad[4];
        const float xs[4] = {left, left + 0.55f, left + 0.55f, left};
        const float ys[4] = {-0.1f, -0.1f, -0.9f, -0.9f};
        // Corner normals tilt outwards, left corners to -x and top corners to +y, so the
        // normal-based lookup changes across each quad.
        const float nx[4] = {-0.7f, 0.7f, 0.7f, -0.7f};
        const float ny[4] = {0.7f, 0.7f, -0.7f, -0.7f};
        for (int k = 0; k < 4; ++k) {
            quad[k].position = CVector3d(xs[k], ys[k], 0.5f);
            quad[k].normal = CVector3d(nx[k], ny[k], -0.3f);
            quad[k].color = CColor(0xC0FFFFFF);
            // u runs 0 to 0.55 from the quad's left edge, and v is the y itself, -0.1 to -0.9.
            quad[k].texCoord = CVector2d(xs[k] - left, ys[k]);
        }
        driver.applyMaterial(material);
        driver.drawIndexedTriangles(quad, 4, indices, 2);
    }
}

void drawRenderTargetScene(ReferenceSceneCanvas& canvas) {
    IRenderDriver& driver = canvas.driver;
    driver.applyMaterial(flatMaterial());
    canvas.begin2D(CColor(0xFF000000));
    CRefPointer<IDriverTexture> target =
        driver.createRenderTargetTexture({48, 36}, COLOR_FORMAT_A8R8G8B8);
    if (!target)
        return;
    // Draws go to the target from here until the call with nullptr below returns them to the
    // screen.
    driver.useRenderTargetTexture(target.get(), true, true, CColor(0xFF204060));
    driver.drawRectGradient({0, 0, 48, 12}, CColor(0xFFFF0000), CColor(0xFFFFFF00),
                            CColor(0xFFFF0000), CColor(0xFFFFFF00), nullptr);
    driver.drawRegularPolygon(CVector2d(24, 22), 10, CColor(0xFFFFFFFF), 3);
    driver.drawImage(driver.createTexture(makeTestImage(8, 8, checkerTexel).get()).get(), {2, 26});
    driver.useRenderTargetTexture(nullptr, false, false, CColor());
    // The whole target shown once at full size at (2, 2), and on the next line halved into the 24
    // x 18 rectangle from (54, 2).
    driver.drawImagePart(target.get(), {2, 2}, {0, 0, 48, 36}, nullptr, CColor(0xFFFFFFFF), false);
    driver.drawImageScaled(target.get(), {54, 2, 78, 20}, {0, 0, 48, 36}, nullptr, nullptr, false);
    // The target wrapped in an image texture so that a material layer can use it; holder lives
    // until the function returns, past batch.end.
    CRefPointer<CImageTexture> holder(new CImageTexture(CContentKey(), u"", target.get()));
    RenderMaterial sprite = flatMaterial(MATERIAL_TRANS_VERTEX_ALPHA);
    sprite.layerCount = 1;
    sprite.layers[0].texture = holder.get();
    CQuadBatcher& batch = *driver.getQuadBatcher();
    batch.begin();
    // The 48 x 36 sprite with vertex alpha 0xC0 overlaps the lower-right corner of the full-size
    // copy.
    addQuad(batch, sprite, 40, 30, 88, 66, CColor(0xC0FFFFFF));
    batch.end();
}

// Line ends light the pixels that contain them, as sprites and rectangles take pixels: a whole
// coordinate is a pixel's corner (the pixel right and below it), x.5 the centre of pixel x. The
// two blocks of lines, at whole and at half-pixel coordinates, light the same rows and columns.
void drawLinesAndPixelsScene(ReferenceSceneCanvas& canvas) {
    IRenderDriver& driver = canvas.driver;
    driver.applyMaterial(flatMaterial());
    canvas.begin2D(CColor(0xFF000000));
    const CColor colours[2] = {CColor(0xFF00FF00), CColor(0xFFFF8000)};
    // half 0 draws green at whole coordinates from top 4, and half 1 draws orange shifted by 0.5
    // from top 38.
    for (int half = 0; half < 2; ++half) {
        const float shift = 0.5f * float(half);
        const float top = 4 + 34 * float(half);
        const CColor colour = colours[half];
        driver.drawLine2D(CVector2d(4 + shift, top + shift), CVector2d(44 + shift, top + shift),
                          colour);
        // The vertical line starts 4 below the horizontal one, so the two share no pixel.
        driver.drawLine2D(CVector2d(4 + shift, top + 4 + shift),
                          CVector2d(4 + shift, top + 30 + shift), colour);
        driver.drawLine2D(CVector2d(8 + shift, top + 4 + shift),
                          CVector2d(44 + shift, top + 30 + shift), colour);
        driver.drawLine2D(CVector2d(44 + shift, top + 4 + shift),
                          CVector2d(16 + shift, top + 30 + shift), colour);
    }
    // Lines off the blocks' grid: the white one at y 4.5, the magenta one sloping half a pixel
    // within row 8, and the cyan one between quarter coordinates.
    driver.drawLine2D(CVector2d(50.5f, 4.5f), CVector2d(92.5f, 4.5f), CColor(0xFFFFFFFF));
    driver.drawLine2D(CVector2d(50, 8.5f), CVector2d(92, 8), CColor(0xFFFF00FF));
    driver.drawLine2D(CVector2d(50.25f, 12.75f), CVector2d(92.75f, 20.25f), CColor(0xFF00FFFF));
    // Twenty pixels stepping 2 right and 1 down, from (50, 30) to (88, 49).
    for (uint32_t i = 0; i < 20; ++i)
        driver.plotPixel(50 + 2 * i, 30 + i, CColor(0xFFFFFF00));
    // The screen's last pixel, (95, 71).
    driver.plotPixel(kReferenceSceneWidth - 1, kReferenceSceneHeight - 1, CColor(0xFFFFFFFF));
}

// A pixel of the lines-and-pixels scene and its colour, as RGB; the pixels on either side of it
// across its row (above and below) or across its column (left and right) stay dark.
struct LitPixel {
    int32_t x;
    int32_t y;
    uint32_t rgb;
    // True when the pixel lies on a horizontal line, so the neighbours checked are above and
    // below; false checks left and right.
    bool inRow;
};

// The rows and columns that the lines' ends name, and the plotted pixels.
::testing::AssertionResult linesLightThePixelsOfTheirEnds(const CSoftwareImage& picture) {
    const LitPixel pixels[] = {
        // At whole coordinates: the green lines' row 4 and column 4.
        {10, 4, 0x00FF00, true},
        {43, 4, 0x00FF00, true},
        {4, 20, 0x00FF00, false},
        // At half-pixel coordinates, the pixel centres: the orange lines' row 38 and column 4.
        {10, 38, 0xFF8000, true},
        {43, 38, 0xFF8000, true},
        {4, 55, 0xFF8000, false},
        // The white line at y 4.5 in row 4; the magenta one from (50, 8.5) to (92, 8) in row 8.
        {51, 4, 0xFFFFFF, true},
        {91, 4, 0xFFFFFF, true},
        {60, 8, 0xFF00FF, true},
        {85, 8, 0xFF00FF, true},
        // Plotted pixels.
        {50, 30, 0xFFFF00, false},
        {88, 49, 0xFFFF00, false},
        {95, 71, 0xFFFFFF, false},
    };
    std::ostringstream wrong;
    // Logs every pixel that differs rather than stopping at the first; alpha is masked off so only
    // RGB is compared, and the stream is set back to decimal after each entry so the next
    // coordinates print in decimal.
    const auto expect = [&](int32_t x, int32_t y, uint32_t rgb) {
        const uint32_t shown = picture.pixelAt(x, y).value & 0xFFFFFFu;
        if (shown != rgb)
            wrong << " (" << x << ", " << y << ") shows " << std::hex << shown << " for " << rgb
                  << std::dec << ";";
    };
    for (const LitPixel& pixel : pixels) {
        // For {4, 20, false}, dx 1 checks that (3, 20) and (5, 20) are black; for {10, 4, true},
        // dy 1 checks (10, 3) and (10, 5).
        const int32_t dx = pixel.inRow ? 0 : 1;
        const int32_t dy = pixel.inRow ? 1 : 0;
        expect(pixel.x, pixel.y, pixel.rgb);
        expect(pixel.x - dx, pixel.y - dy, 0);
        expect(pixel.x + dx, pixel.y + dy, 0);
    }
    // An empty log means every listed pixel and its neighbours matched.
    if (wrong.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong.str();
}

} // namespace

CImageTexture* ReferenceSceneCanvas::imageTexture(const CRefPointer<CSoftwareImage>& image) {
    // The driver texture is wrapped in a CImageTexture with an empty key and name, and the vector
    // keeps a reference; the returned pointer is to the object, not the vector slot, so later
    // push_backs leave it valid.
    CRefPointer<IDriverTexture> texture = driver.createTexture(image.get());
    images.push_back(
        CRefPointer<CImageTexture>(new CImageTexture(CContentKey(), u"", texture.get())));
    return images.back().get();
}

void ReferenceSceneCanvas::begin2D(CColor clearColor) {
    // Starts the frame with the clear colour and then opens the quad batcher, so 2D scenes can add
    // quads right away.
    driver.startFrame(true, true, clearColor, nullptr, nullptr);
    driver.getQuadBatcher()->begin();
}

// The array's size is fixed by kReferenceSceneCount, so an eighth entry fails to compile; only the
// lines scene has a pixel check, and the others leave showsItsPixels null.
const ReferenceScene kReferenceScenes[kReferenceSceneCount] = {
    {"gl-flat-shapes", &drawFlatShapesScene},
    {"gl-images", &drawImagesScene},
    {"gl-fog-and-light", &drawFogAndLightScene},
    {"gl-materials-single-texture", &drawSingleTextureMaterialsScene},
    {"gl-materials-two-layers", &drawTwoLayerMaterialsScene},
    {"gl-render-target", &drawRenderTargetScene},
    {"gl-lines-and-pixels", &drawLinesAndPixelsScene, &linesLightThePixelsOfTheirEnds},
};
