/*
 * Stands in for a rendering device that draws nothing. It still keeps the state callers read back:
 * transforms, viewport, fog, lights, texture options and material passes. startFrame zeroes a
 * primitive counter, and each draw path that funnels into drawPrimitives adds to it. presentFrame
 * hands that count and the timer's real time to the frame-rate counter, which getPrimitiveCount
 * reads. The colour-key helpers map a texture, rewrite its texels in place and unmap it again. The
 * shader-material entry points open program files through the virtual file system, read them into
 * text and end in the text variants, which log and return -1.
 */
#include "engine/video/NullRenderDriver.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/Logger.h"
#include "engine/core/Properties.h"
#include "engine/io/IInputFile.h"
#include "engine/video/IMeshBuffer.h"
#include "engine/video/RenderMaterial.h"
#include "engine/video/image/ColorFormat.h"
#include "engine/video/image/SoftwareImage.h"

namespace {

// How many texels a mapped texture holds: its storage size. The pitch may be the kept image's,
// or 0 without one.
uint64_t texelCountOf(const IDriverTexture& texture) {
    // Widening width to 64 bits before the multiply keeps large textures from wrapping. In 32
    // bits, 65536 × 65536 would give 0.
    const CPixelSize size = texture.getSize();
    return uint64_t(size.width) * size.height;
}

// Builds the key in the texture's own layout with alpha forced fully on, so the comparison in
// keyTexels ignores alpha. For example, 0x00FF0000 becomes 0xFFFF0000 in A8R8G8B8. Other formats
// go through the A1R5G5B5 conversion with bit 15 set. Only these two formats get here, because
// mapForColorKey refuses every other one.
uint32_t keyFromColor(int32_t format, CColor color) {
    if (format == COLOR_FORMAT_A8R8G8B8)
        return color.value | 0xFF000000u;
    return a1r5g5b5FromArgb(color.value) | 0x8000u;
}

// The byte offset is index × 4 for 32-bit texels and index × 2 for 16-bit ones. Alpha is forced on
// the same way keyTexels does it, so the picked texel always matches itself.
uint32_t keyFromTexel(int32_t format, const uint8_t* pixels, uint64_t index) {
    if (format == COLOR_FORMAT_A8R8G8B8)
        return loadPixel32(pixels + index * 4) | 0xFF000000u;
    return loadPixel16(pixels + index * 2) | 0x8000u;
}

// Every texel becomes opaque, except those equal to the key, which become transparent black.
void keyTexels(uint8_t* pixels, int32_t format, uint64_t count, uint32_t key) {
    // Both sides have alpha forced on, so a texel that differs from the key only in alpha still
    // matches. With key 0xFFFF0000, texel 0x80FF0000 becomes 0, while 0x00123456 is stored back as
    // 0xFF123456.
    if (format == COLOR_FORMAT_A8R8G8B8) {
        for (uint64_t i = 0; i < count; ++i) {
            const uint32_t texel = loadPixel32(pixels + i * 4) | 0xFF000000u;
            storePixel32(pixels + i * 4, texel == key ? 0 : texel);
        }
        return;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t texel = loadPixel16(pixels + i * 2) | 0x8000u;
        storePixel16(pixels + i * 2, uint16_t(texel == key ? 0 : texel));
    }
}

// The rest of the file from the current position, zero-terminated.
CArray<char> readWholeText(IInputFile* file) {
    CArray<char> text;
    char chunk[4096];
    int32_t count;
    // Reads 4096-byte chunks until readBytes returns 0 or a negative count, then stops.
    while ((count = file->readBytes(chunk, sizeof(chunk))) > 0) {
        for (int32_t i = 0; i < count; ++i)
            text.append(chunk[i]);
    }
    // The terminator is appended even when nothing was read, so an empty file yields the
    // one-character text "\0", not a null pointer.
    text.append('\0');
    return text;
}

// The texts of both program files, each none without its file. One file may hold both programs.
struct ProgramTexts {
    CArray<char> vertex;
    CArray<char> pixel;
    // These point into the arrays above and stay null for an absent file. Texts handed on from
    // them are valid only while this object lives.
    const char* vertexText = nullptr;
    const char* pixelText = nullptr;

    // Copying is deleted because a copy's text pointers would still refer to the source's arrays.
    ProgramTexts(const ProgramTexts&) = delete;
    ProgramTexts(IInputFile* vertexFile, IInputFile* pixelFile) {
        if (vertexFile) {
            vertex = readWholeText(vertexFile);
            vertexText = vertex.data();
        }
        if (pixelFile) {
            // When one file holds both programs, the vertex read has already consumed it. The seek
            // to 0 makes the pixel read see the whole file as well.
            if (pixelFile == vertexFile)
                pixelFile->seekTo(0, false);
            pixel = readWholeText(pixelFile);
            pixelText = pixel.data();
        }
    }
};

// True with no file for no path; false, logged with the failure text, when the path does not
// open.
bool openProgramFile(IVirtualFileSystem* fileSystem, const char16_t* path,
                     const char16_t* failureText, CRefPointer<IInputFile>& file) {
    // With a null path, `file` stays empty and the call still counts as a success.
    if (!path)
        return true;
    // Without a file system nothing opens, so a non-null path then takes the failure branch below.
    if (fileSystem)
        file = fileSystem->openInputFile(CStringW(path));
    if (file)
        return true;
    // The logged message is the failure text followed directly by the path.
    CLogger::instance()->log(CStringW(failureText) + path, CLogger::LevelWarning);
    return false;
}

// Both program files of a material by path, each none without its path.
struct ProgramFiles {
    CRefPointer<IInputFile> vertex;
    CRefPointer<IInputFile> pixel;

    // False when a path does not open.
    bool open(IVirtualFileSystem* fileSystem, const char16_t* vertexPath,
              const char16_t* pixelPath) {
        // The && short-circuits: when the vertex path fails, the pixel path is neither opened nor
        // logged. The callers turn false into -1.
        return openProgramFile(fileSystem, vertexPath,
                               u"Could not open vertex shader program file: ", vertex) &&
               openProgramFile(fileSystem, pixelPath, u"Could not open pixel shader program file: ",
                               pixel);
    }
};

} // namespace

CNullRenderDriver::CNullRenderDriver(const CreationParameters& parameters,
                                     IVirtualFileSystem* fileSystem, CRefPointer<CTimer> timer)
    : m_fileSystem(CRefPointer<IVirtualFileSystem>::share(fileSystem)),
      m_timer(timer ? std::move(timer) : CRefPointer<CTimer>(new CTimer())),
      m_screenSize{parameters.width, parameters.height}, m_colorDepth(parameters.bits) {
    // Runs while the object is still the null part, so every driver first names "Null Device".
    CLogger::instance()->log(CStringW(u"Using renderer: ") + getDriverName(),
                             CLogger::LevelInformation);
    // Mip-maps are the only texture option on at start. Both size preferences start off.
    m_textureOptions = TEXTURE_CREATE_MIP_MAPS;
    // The viewport starts out covering the whole screen. handleResize keys on exactly that case.
    m_viewport = {0, 0, int32_t(m_screenSize.width), int32_t(m_screenSize.height)};
    // The quad batcher is given this driver at construction.
    m_quadBatcher = CRefPointer<CQuadBatcher>(new CQuadBatcher(this));
    // Every byte of the flag array is set to 1, which marks every feature enabled until
    // setFeatureEnabled changes one.
    std::memset(m_featureEnabled, 1, sizeof(m_featureEnabled));
}

// Only the per-frame primitive counter is reset. The clear flags, colour, window handle and source
// rectangle are ignored.
bool CNullRenderDriver::startFrame(bool, bool, CColor, void*, const CPixelRect*) {
    m_framePrimitives = 0;
    return true;
}

bool CNullRenderDriver::presentFrame() {
    // Records the frame's primitive total against the timer's real time. getPrimitiveCount reads
    // its results from this counter.
    m_frameRateCounter.registerFrame(m_timer->getRealTime(), m_framePrimitives);
    return true;
}

// Always reports a feature as missing, whatever setFeatureEnabled stored.
bool CNullRenderDriver::hasFeature(uint32_t) const {
    return false;
}

// A feature number at or past FEATURE_COUNT is ignored without a message.
void CNullRenderDriver::setFeatureEnabled(uint32_t feature, bool enabled) {
    if (feature < FEATURE_COUNT)
        m_featureEnabled[feature] = enabled ? 1 : 0;
}

bool CNullRenderDriver::setRenderStates3D() {
    return false;
}

bool CNullRenderDriver::setRenderStates2D() {
    return false;
}

void CNullRenderDriver::setMatrix(uint32_t, const CMatrix4&) {}

const CMatrix4& CNullRenderDriver::getMatrix(uint32_t slot) const {
    // setMatrix stores nothing here, so a valid slot returns whatever m_transforms holds. A slot
    // out of range yields the shared identity matrix rather than reading past the array.
    return slot < TRANSFORM_COUNT ? m_transforms[slot] : CMatrix4::identity();
}

void CNullRenderDriver::applyMaterial(const RenderMaterial&) {}

CRefPointer<IDriverTexture> CNullRenderDriver::createTexture(CSoftwareImage* image) {
    // A null image gives no texture. Otherwise the work goes to createDeviceTexture, which returns
    // none on this driver.
    if (!image)
        return nullptr;
    return createDeviceTexture(image);
}

CRefPointer<IDriverTexture> CNullRenderDriver::createBlankTexture(CPixelSize size,
                                                                  int32_t colorFormat) {
    // The size is cast to int32_t for CSoftwareImage::create. A failed create returns no texture.
    CRefPointer<CSoftwareImage> image = CSoftwareImage::create(
        CContentKey(), colorFormat, int32_t(size.width), int32_t(size.height));
    if (!image)
        return nullptr;
    return createDeviceTexture(image.get());
}

CRefPointer<IDriverTexture> CNullRenderDriver::createRenderTargetTexture(CPixelSize, int32_t) {
    return nullptr;
}

uint8_t* CNullRenderDriver::mapForColorKey(IDriverTexture* texture) {
    const int32_t format = texture->getColorFormat();
    // Only A1R5G5B5 and A8R8G8B8 are keyed, which is why the key helpers handle just those two
    // layouts.
    if (format != COLOR_FORMAT_A1R5G5B5 && format != COLOR_FORMAT_A8R8G8B8) {
        CLogger::instance()->logChars(
            "Error: Unsupported texture color format for making color key channel.",
            CLogger::LevelError);
        return nullptr;
    }
    // A null result is logged here, so callers return without logging again.
    auto* pixels = static_cast<uint8_t*>(texture->mapPixels(false));
    if (!pixels)
        CLogger::instance()->logChars("Could not lock texture for making color key channel.",
                                      CLogger::LevelError);
    return pixels;
}

void CNullRenderDriver::makeColorKeyFromPixel(IDriverTexture* texture, int32_t x, int32_t y) {
    if (!texture)
        return;
    uint8_t* pixels = mapForColorKey(texture);
    if (!pixels)
        return;
    const int32_t format = texture->getColorFormat();
    const CPixelSize size = texture->getSize();
    const uint64_t count = texelCountOf(*texture);
    // The index is formed from the unsigned casts before the bounds check, but it is used only
    // after the check passes. For example, x 5 and y 2 in a 64-wide texture give 2 × 64 + 5 = 133.
    // The index >= count test also bounds the index by the mapped storage size.
    const uint64_t index = uint64_t(uint32_t(y)) * size.width + uint32_t(x);
    if (x < 0 || y < 0 || uint32_t(x) >= size.width || uint32_t(y) >= size.height ||
        index >= count) {
        CLogger::instance()->logChars("Color key pixel lies outside the texture.",
                                      CLogger::LevelWarning);
        // The texture was mapped above, so this rejection path must unmap it as well.
        texture->unmapPixels();
        return;
    }
    // The key is taken from the chosen texel itself, so that texel and every equal one turn
    // transparent black.
    keyTexels(pixels, format, count, keyFromTexel(format, pixels, index));
    texture->unmapPixels();
}

void CNullRenderDriver::makeColorKey(IDriverTexture* texture, CColor color) {
    if (!texture)
        return;
    uint8_t* pixels = mapForColorKey(texture);
    if (!pixels)
        return;
    const int32_t format = texture->getColorFormat();
    keyTexels(pixels, format, texelCountOf(*texture), keyFromColor(format, color));
    texture->unmapPixels();
}

bool CNullRenderDriver::useRenderTargetKind(uint32_t kind, bool clearBackBuffer,
                                            bool clearDepthBuffer, CColor clearColor) {
    // Only kind 0 goes on. It becomes a texture target request with no texture, which this driver
    // answers with false as well.
    if (kind != 0)
        return false;
    return useRenderTargetTexture(nullptr, clearBackBuffer, clearDepthBuffer, clearColor);
}

bool CNullRenderDriver::useRenderTargetTexture(IDriverTexture*, bool, bool, CColor) {
    return false;
}

void CNullRenderDriver::setViewportRect(const CPixelRect&) {}

CRefPointer<IDriverTexture> CNullRenderDriver::createDeviceTexture(CSoftwareImage*) {
    return nullptr;
}

void CNullRenderDriver::drawPrimitives(const void*, uint32_t, const void*, uint32_t primitiveCount,
                                       uint32_t, uint32_t, uint32_t) {
    // Sums the primitives of every draw since the last startFrame. The vertex data, index type and
    // primitive kind are ignored.
    m_framePrimitives += primitiveCount;
}

// This and the four draw helpers below differ only in vertex type and primitive kind. Each passes
// 16-bit indices and its triangle count to drawPrimitives.
void CNullRenderDriver::drawIndexedTrianglesTangents(const CVertexTangents* vertices,
                                                     uint32_t vertexCount, const uint16_t* indices,
                                                     uint32_t triangleCount) {
    drawPrimitives(vertices, vertexCount, indices, triangleCount, VERTEX_TYPE_TANGENTS,
                   INDEX_TYPE_16_BIT, PRIMITIVE_TRIANGLES);
}

void CNullRenderDriver::drawIndexedTrianglesTwoCoords(const CVertexTwoCoords* vertices,
                                                      uint32_t vertexCount, const uint16_t* indices,
                                                      uint32_t triangleCount) {
    drawPrimitives(vertices, vertexCount, indices, triangleCount, VERTEX_TYPE_TWO_COORDS,
                   INDEX_TYPE_16_BIT, PRIMITIVE_TRIANGLES);
}

void CNullRenderDriver::drawIndexedTriangles(const CVertexNormal* vertices, uint32_t vertexCount,
                                             const uint16_t* indices, uint32_t triangleCount) {
    drawPrimitives(vertices, vertexCount, indices, triangleCount, VERTEX_TYPE_NORMAL,
                   INDEX_TYPE_16_BIT, PRIMITIVE_TRIANGLES);
}

void CNullRenderDriver::drawTriangleFanTwoCoords(const CVertexTwoCoords* vertices,
                                                 uint32_t vertexCount, const uint16_t* indices,
                                                 uint32_t triangleCount) {
    drawPrimitives(vertices, vertexCount, indices, triangleCount, VERTEX_TYPE_TWO_COORDS,
                   INDEX_TYPE_16_BIT, PRIMITIVE_TRIANGLE_FAN);
}

void CNullRenderDriver::drawTriangleFan(const CVertexNormal* vertices, uint32_t vertexCount,
                                        const uint16_t* indices, uint32_t triangleCount) {
    drawPrimitives(vertices, vertexCount, indices, triangleCount, VERTEX_TYPE_NORMAL,
                   INDEX_TYPE_16_BIT, PRIMITIVE_TRIANGLE_FAN);
}

void CNullRenderDriver::drawImageScaled(IDriverTexture*, const CPixelRect&, const CPixelRect&,
                                        const CPixelRect*, const CColor*, bool) {}

// Draws the listed source rectangles left to right. After each one, the pen moves by that
// rectangle's width plus spacing. With widths 8 and 10, spacing 2 and x starting at 100, the
// second part lands at x 110 and the pen ends at 122. An index outside sourceRects is skipped
// without moving the pen.
void CNullRenderDriver::drawImageRun(IDriverTexture* texture, CPixelPoint position,
                                     const CArray<CPixelRect>& sourceRects,
                                     const CArray<int32_t>& indices, int32_t spacing,
                                     const CPixelRect* clip, CColor color, bool useAlphaChannel) {
    for (const int32_t index : indices) {
        if (index < 0 || uint32_t(index) >= sourceRects.size())
            continue;
        const CPixelRect& source = sourceRects[uint32_t(index)];
        drawImagePart(texture, position, source, clip, color, useAlphaChannel);
        position.x += source.right - source.left + spacing;
    }
}

void CNullRenderDriver::drawImagePart(IDriverTexture*, CPixelPoint, const CPixelRect&,
                                      const CPixelRect*, CColor, bool) {}

void CNullRenderDriver::drawImage(IDriverTexture* texture, CPixelPoint position) {
    if (!texture)
        return;
    // Uses the whole source image from its top-left, unclipped, in opaque white, with the alpha
    // channel off.
    const CPixelRect source = rectFromPositionAndSize({0, 0}, texture->getSourceSize());
    drawImagePart(texture, position, source, nullptr, CColor(0xFFFFFFFF), false);
}

void CNullRenderDriver::drawRectGradient(const CPixelRect&, CColor, CColor, CColor, CColor,
                                         const CPixelRect*) {}

void CNullRenderDriver::drawRect(CColor color, const CPixelRect& rect, const CPixelRect* clip) {
    // A solid rectangle is a gradient whose four corners share one colour.
    drawRectGradient(rect, color, color, color, color, clip);
}

void CNullRenderDriver::drawLine2D(CVector2d, CVector2d, CColor) {}

void CNullRenderDriver::plotPixel(uint32_t, uint32_t, CColor) {}

void CNullRenderDriver::drawRegularPolygon(CVector2d centre, float radius, CColor color,
                                           int32_t cornerCount) {
    // Fewer than two corners draws nothing. Two corners draw the same segment twice, once in the
    // loop and once when closing.
    if (cornerCount < 2)
        return;
    constexpr float kTwoPi = 6.28318530718f;
    CVector2d first;
    CVector2d previous;
    for (int32_t i = 0; i < cornerCount; ++i) {
        // Corner i lies at angle i / cornerCount × 2π. x takes the sine and y the cosine, so the
        // first corner is at (centre.x, centre.y + radius). Four corners of radius 10 about (0, 0)
        // come out as roughly (0, 10), (10, 0), (0, -10) and (-10, 0).
        const float angle = float(i) / float(cornerCount) * kTwoPi;
        const CVector2d point(centre.x + std::sin(angle) * radius,
                              centre.y + std::cos(angle) * radius);
        if (i == 0)
            first = point;
        else
            drawLine2D(point, previous, color);
        previous = point;
    }
    // Closes the outline from the last corner back to the first.
    drawLine2D(previous, first, color);
}

void CNullRenderDriver::drawStencilShadowVolume(const CVector3d*, uint32_t, bool) {}

void CNullRenderDriver::drawStencilShadow(bool, CColor, CColor, CColor, CColor) {}

void CNullRenderDriver::drawGeometryBuffer(const IMeshBuffer* mesh) {
    if (!mesh)
        return;
    // Uses the mesh's own primitive count and kind, always with 16-bit indices.
    drawPrimitives(mesh->getVertices(), mesh->getVertexCount(), mesh->getIndices(),
                   mesh->primitiveCount, mesh->getVertexType(), INDEX_TYPE_16_BIT,
                   mesh->primitiveType);
}

void CNullRenderDriver::setFogParameters(CColor color, bool linearFog, float start, float end,
                                         float density, bool perPixelFog, bool rangeFog) {
    // The fog values are only kept. Nothing on this driver reads them.
    m_fog.color = color;
    m_fog.linear = linearFog;
    m_fog.start = start;
    m_fog.end = end;
    m_fog.density = density;
    m_fog.perPixel = perPixelFog;
    m_fog.range = rangeFog;
}

int32_t CNullRenderDriver::getBackBufferFormat() const {
    return COLOR_FORMAT_R5G6B5;
}

uint32_t CNullRenderDriver::getPrimitiveCount(uint32_t mode) const {
    // Mode 0 gives the last frame's primitives and mode 1 the primitives per second. Any other
    // mode gives the running total.
    switch (mode) {
    case 0:
        return m_frameRateCounter.getLastFramePrimitives();
    case 1:
        return m_frameRateCounter.getPrimitivesPerSecond();
    default:
        return m_frameRateCounter.getTotalPrimitives();
    }
}

void CNullRenderDriver::removeAllLights() {
    m_lights.clear();
}

int32_t CNullRenderDriver::addLight(const CLight& light) {
    m_lights.append(light);
    // The returned index is the light's position in the list. removeAllLights restarts the
    // numbering at 0.
    return int32_t(m_lights.size() - 1);
}

uint32_t CNullRenderDriver::getMaxLightCount() const {
    return 0;
}

void CNullRenderDriver::setLightEnabled(uint32_t, bool) {}

const CLight* CNullRenderDriver::getLight(uint32_t index) const {
    return index < m_lights.size() ? &m_lights[index] : nullptr;
}

const char16_t* CNullRenderDriver::getDriverName() const {
    return u"Null Device";
}

uint32_t CNullRenderDriver::getMaxPrimitiveCount() const {
    // This maximum makes every uint32_t count pass checkPrimitiveCount's test on this class.
    return 0xFFFFFFFFu;
}

uint32_t CNullRenderDriver::setTextureOption(uint32_t option, bool on) {
    // The two size preferences exclude each other: turning either on first clears both. Options of
    // mip-maps plus prefer-32, with prefer-16 turned on, become mip-maps plus prefer-16. Turning
    // an option off clears only its own bits.
    if (on && (option == TEXTURE_PREFER_16_BIT || option == TEXTURE_PREFER_32_BIT))
        m_textureOptions &= ~uint32_t(TEXTURE_PREFER_16_BIT | TEXTURE_PREFER_32_BIT);
    if (on)
        m_textureOptions |= option;
    else
        m_textureOptions &= ~option;
    // Returns the whole option set after the change, not only the bit that was asked about.
    return m_textureOptions;
}

bool CNullRenderDriver::getTextureOption(uint32_t option) const {
    return (m_textureOptions & option) != 0;
}

CRefPointer<CSoftwareImage> CNullRenderDriver::makeImageFromData(int32_t colorFormat,
                                                                 CPixelSize size, void* data,
                                                                 bool adoptData, bool ownsData) {
    // The data pointer and both ownership flags are passed straight to the image, which decides
    // what becomes of the data.
    return CRefPointer<CSoftwareImage>(new CSoftwareImage(CContentKey(), colorFormat,
                                                          int32_t(size.width), int32_t(size.height),
                                                          data, adoptData, ownsData));
}

void CNullRenderDriver::handleResize(CPixelSize size) {
    // A viewport that covered the whole screen keeps covering it; a partial one stays put.
    if (int64_t(m_viewport.right) - m_viewport.left == int64_t(m_screenSize.width) &&
        int64_t(m_viewport.bottom) - m_viewport.top == int64_t(m_screenSize.height))
        m_viewport = {0, 0, int32_t(size.width), int32_t(size.height)};
    // The screen size is stored only after the viewport test, because that test compares against
    // the old size. From 800×600 to 1024×768, a viewport of 0,0,800,600 grows to the new screen,
    // while 10,10,400,300 stays put.
    m_screenSize = size;
}

int32_t CNullRenderDriver::setMaterialPass(int32_t index, IMaterialPass* pass, const char* name) {
    // A null pass or a negative index is refused with -1, which is also the failure value of the
    // material creators below.
    if (!pass || index < 0)
        return -1;
    if (!name) {
        const char* builtIn = builtInMaterialName(uint32_t(index));
        // Without a name, indices below 26 take their built-in name and later ones take the empty
        // string.
        name = builtIn ? builtIn : "";
    }
    // Filling gaps keeps indices equal to material types. With 26 entries, setting index 30 first
    // adds entries 26 to 29, named "null" with no pass.
    while (m_materialPasses.size() < uint32_t(index) + 1)
        m_materialPasses.append(MaterialPassEntry{CString("null"), nullptr});
    MaterialPassEntry& entry = m_materialPasses[uint32_t(index)];
    entry.name = name;
    entry.pass = CRefPointer<IMaterialPass>::share(pass);
    return index;
}

IMaterialPass* CNullRenderDriver::getMaterialPass(uint32_t index) const {
    return index < m_materialPasses.size() ? m_materialPasses[index].pass.get() : nullptr;
}

const char* CNullRenderDriver::getMaterialPassName(uint32_t index) const {
    return index < m_materialPasses.size() ? m_materialPasses[index].name.c_str() : nullptr;
}

void CNullRenderDriver::renameMaterialPass(uint32_t index, const char* name) {
    // Built-in names stay fixed. Renaming applies only from index 26 up to the last existing
    // entry, and a null name becomes the empty string.
    if (index >= MATERIAL_BUILT_IN_COUNT && index < m_materialPasses.size())
        m_materialPasses[index].name = name ? name : "";
}

CRefPointer<CProperties> CNullRenderDriver::createPropertiesFromMaterial(const RenderMaterial&) {
    // A new, empty property set, whatever the material holds. fillMaterialFromProperties below
    // leaves the material unchanged.
    return CRefPointer<CProperties>(new CProperties());
}

void CNullRenderDriver::fillMaterialFromProperties(RenderMaterial&, const CProperties*) {}

uint32_t CNullRenderDriver::getDriverKind() const {
    return DRIVER_KIND_NULL;
}

IShaderServices* CNullRenderDriver::getShaderServices() {
    return nullptr;
}

void CNullRenderDriver::clearDepthBuffer() {}

CRefPointer<CSoftwareImage> CNullRenderDriver::captureScreen() {
    return nullptr;
}

bool CNullRenderDriver::setClipPlane(uint32_t, const CClipPlane&, bool) {
    return false;
}

void CNullRenderDriver::enableClipPlane(uint32_t, bool) {}

void CNullRenderDriver::setScissorRect(const CPixelRect&) {}

void CNullRenderDriver::enableScissor(bool) {}

void CNullRenderDriver::setAmbientLight(const CColorf&) {}

const char* CNullRenderDriver::getAdapterDescription() const {
    return "Not available on this driver.";
}

void CNullRenderDriver::draw2DPrimitives(const void*, uint32_t, const void*, uint32_t, uint32_t,
                                         uint32_t, uint32_t) {}

int32_t CNullRenderDriver::chooseTextureFormat(int32_t colorFormat) const {
    // The no-alpha option is applied before the size preferences, so both can stack. A8R8G8B8 with
    // no-alpha and prefer-16 becomes R8G8B8 and then R5G6B5.
    if (getTextureOption(TEXTURE_NO_ALPHA_CHANNEL)) {
        if (colorFormat == COLOR_FORMAT_A1R5G5B5 || colorFormat == COLOR_FORMAT_A4R4G4B4)
            colorFormat = COLOR_FORMAT_R5G6B5;
        else if (colorFormat == COLOR_FORMAT_A8R8G8B8)
            colorFormat = COLOR_FORMAT_R8G8B8;
    }
    switch (colorFormat) {
    case COLOR_FORMAT_A1R5G5B5:
    case COLOR_FORMAT_A4R4G4B4:
    case COLOR_FORMAT_R5G6B5:
        // Any 16-bit format widens to A8R8G8B8 when 32-bit is preferred, even one that had no
        // alpha.
        return getTextureOption(TEXTURE_PREFER_32_BIT) ? COLOR_FORMAT_A8R8G8B8 : colorFormat;
    case COLOR_FORMAT_R8G8B8:
        return getTextureOption(TEXTURE_PREFER_16_BIT) ? COLOR_FORMAT_R5G6B5 : COLOR_FORMAT_R8G8B8;
    case COLOR_FORMAT_A8R8G8B8:
        // A4R4G4B4 keeps some alpha, which sprites need more than colour depth.
        return getTextureOption(TEXTURE_PREFER_16_BIT) ? COLOR_FORMAT_A4R4G4B4
                                                       : COLOR_FORMAT_A8R8G8B8;
    default:
        // A format not listed above falls back to A8R8G8B8.
        return COLOR_FORMAT_A8R8G8B8;
    }
}

void CNullRenderDriver::drawLine3D(const CVector3d&, const CVector3d&, CColor) {}

bool CNullRenderDriver::checkPrimitiveCount(uint32_t primitiveCount) const {
    const uint32_t maximum = getMaxPrimitiveCount();
    if (primitiveCount <= maximum)
        return true;
    char message[128];
    // Two unsigned values of at most ten digits each keep this message well inside the
    // 128-character buffer.
    std::snprintf(message, sizeof(message),
                  "Could not draw triangles, too many primitives(%u), maxium is %u.",
                  primitiveCount, maximum);
    CLogger::instance()->logChars(message, CLogger::LevelError);
    return false;
}

int32_t CNullRenderDriver::createHighLevelMaterial(const char*, const char*, int32_t, const char*,
                                                   const char*, int32_t, IShaderCallback*, int32_t,
                                                   int32_t) {
    // The message is logged and -1 is returned on every call, whatever program text arrives.
    CLogger::instance()->logChars(
        "High level shader materials not available (yet) in this driver, sorry",
        CLogger::LevelInformation);
    return -1;
}

int32_t CNullRenderDriver::createHighLevelMaterialFromFiles(
    IInputFile* vertexFile, const char* vertexEntry, int32_t vertexTarget, IInputFile* pixelFile,
    const char* pixelEntry, int32_t pixelTarget, IShaderCallback* callback,
    int32_t baseMaterialType, int32_t userData) {
    // The texts live until this call returns, which is as long as the pointers handed on stay
    // valid. An absent file passes a null text.
    const ProgramTexts texts(vertexFile, pixelFile);
    return createHighLevelMaterial(texts.vertexText, vertexEntry, vertexTarget, texts.pixelText,
                                   pixelEntry, pixelTarget, callback, baseMaterialType, userData);
}

int32_t CNullRenderDriver::createHighLevelMaterialFromPaths(
    const char16_t* vertexPath, const char* vertexEntry, int32_t vertexTarget,
    const char16_t* pixelPath, const char* pixelEntry, int32_t pixelTarget,
    IShaderCallback* callback, int32_t baseMaterialType, int32_t userData) {
    // The opened files are held only for this call. A path that fails to open ends the call with
    // -1 before any text is read.
    ProgramFiles files;
    if (!files.open(m_fileSystem.get(), vertexPath, pixelPath))
        return -1;
    return createHighLevelMaterialFromFiles(files.vertex.get(), vertexEntry, vertexTarget,
                                            files.pixel.get(), pixelEntry, pixelTarget, callback,
                                            baseMaterialType, userData);
}

int32_t CNullRenderDriver::createAsmMaterial(const char*, const char*, IShaderCallback*, int32_t,
                                             int32_t) {
    CLogger::instance()->logChars("Shader materials not implemented yet in this driver, sorry.",
                                  CLogger::LevelInformation);
    return -1;
}

int32_t CNullRenderDriver::createAsmMaterialFromPaths(const char16_t* vertexPath,
                                                      const char16_t* pixelPath,
                                                      IShaderCallback* callback,
                                                      int32_t baseMaterialType, int32_t userData) {
    ProgramFiles files;
    // The same opening rules as the high-level path apply. A missing path means no program of that
    // kind rather than a failure.
    if (!files.open(m_fileSystem.get(), vertexPath, pixelPath))
        return -1;
    return createAsmMaterialFromFiles(files.vertex.get(), files.pixel.get(), callback,
                                      baseMaterialType, userData);
}

int32_t CNullRenderDriver::createAsmMaterialFromFiles(IInputFile* vertexFile, IInputFile* pixelFile,
                                                      IShaderCallback* callback,
                                                      int32_t baseMaterialType, int32_t userData) {
    const ProgramTexts texts(vertexFile, pixelFile);
    return createAsmMaterial(texts.vertexText, texts.pixelText, callback, baseMaterialType,
                             userData);
}

CRefPointer<IRenderDriver> createNullRenderDriver(const CreationParameters& parameters,
                                                  IVirtualFileSystem* fileSystem,
                                                  CRefPointer<CTimer> timer) {
    CRefPointer<IRenderDriver> driver(
        new CNullRenderDriver(parameters, fileSystem, std::move(timer)));
    // Registers a fresh, empty pass for each of the 26 built-in types in index order, so no "null"
    // filler entries arise. The null name gives each one its built-in name.
    for (uint32_t type = 0; type < MATERIAL_BUILT_IN_COUNT; ++type) {
        CRefPointer<IMaterialPass> pass(new IMaterialPass());
        driver->setMaterialPass(int32_t(type), pass.get(), nullptr);
    }
    return driver;
}
