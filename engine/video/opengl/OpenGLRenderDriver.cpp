/*
 * Creates and drives a fixed-function GL renderer on top of a host GL interface. create builds the
 * driver, and initContext picks a pixel format (falling back step by step and trying
 * multisampling), makes the context current, loads the GL functions and lets initDriver set the
 * default GL state and one material pass per fixed-function type. For each frame, startFrame
 * clears, setRenderStates2D or setRenderStates3D switches the render mode, reloads matrices and
 * sends the current material through its pass, and presentFrame swaps the buffers. Transform slots
 * are pushed to GL as they are set, and texture matrices also carry a v flip for render-target
 * textures. Render targets are FBO textures when supported and otherwise plain textures that copy
 * the frame buffer. The destructor releases everything that uses GL before deleting the context.
 */
#include "engine/video/opengl/OpenGLRenderDriver.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Logger.h"
#include "engine/platform/host/GLFunctions.h"
#include "engine/platform/host/IHostWindowSystem.h"
#include "engine/video/RenderMaterial.h"
#include "engine/video/image/SoftwareImage.h"
#include "engine/video/opengl/OpenGLAsmShaderPass.h"
#include "engine/video/opengl/OpenGLDriverTexture.h"
#include "engine/video/opengl/OpenGLFboTexture.h"
#include "engine/video/opengl/OpenGLGlslPass.h"
#include "engine/video/opengl/OpenGLMaterialPass.h"
#include "engine/video/textures/ImageTexture.h"

namespace {

void logLine(const char* text, CLogger::Level level) {
    CLogger::instance()->logChars(text, level);
}

// GetString returns bytes; callers check the result for null before using it.
const char* glText(const GLFunctions& gl, GLenum name) {
    return reinterpret_cast<const char*>(gl.GetString(name));
}

// The matrix as GL takes it for a 2D texture transform: the upper-left 2 x 2 block and the
// translation in the third row.
void loadTextureTransform2D(const GLFunctions& gl, const CMatrix4& matrix) {
    if (matrix.isIdentity()) {
        gl.LoadIdentity();
        return;
    }
    // GL keeps its matrices column-major, so a 2D translation goes in elements 12 and 13. Example:
    // a u scale of 2 and a u shift of 0.25 arrive as matrix[0] = 2 and matrix[8] = 0.25 and are
    // loaded as elements[0] = 2 and elements[12] = 0.25.
    GLfloat elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    elements[0] = matrix[0];
    elements[1] = matrix[1];
    elements[4] = matrix[4];
    elements[5] = matrix[5];
    elements[12] = matrix[8];
    elements[13] = matrix[9];
    gl.LoadMatrixf(elements);
}

} // namespace

CRefPointer<COpenGLRenderDriver> COpenGLRenderDriver::create(const CreationParameters& parameters,
                                                             IVirtualFileSystem* fileSystem,
                                                             CRefPointer<CTimer> timer,
                                                             IHostGL& host) {
    CRefPointer<COpenGLRenderDriver> driver(
        new COpenGLRenderDriver(parameters, fileSystem, std::move(timer), host));
    // If context creation fails, null is returned and the reference pointer releases the partly
    // set-up driver.
    if (!driver->initContext(parameters))
        return nullptr;
    return driver;
}

COpenGLRenderDriver::COpenGLRenderDriver(const CreationParameters& parameters,
                                         IVirtualFileSystem* fileSystem, CRefPointer<CTimer> timer,
                                         IHostGL& host)
    : CNullRenderDriver(parameters, fileSystem, std::move(timer)), m_host(host),
      m_gl(new GLFunctions()), m_antiAliasSamples(parameters.antiAlias),
      m_window(parameters.windowHandle) {}

// Everything that calls GL goes while the context still exists.
COpenGLRenderDriver::~COpenGLRenderDriver() {
    m_lights.clear();
    m_lightEntries.clear();
    m_materialPasses.clear();
    m_currentRenderTarget.reset();
    // Textures can outlive the driver through their own references, and onDriverGone stops them
    // from calling back into it.
    for (COpenGLDriverTexture* texture : m_textures)
        texture->onDriverGone();
    m_textures.clear();
    if (m_context == kNoHostGLContext)
        return;
    // The context is made not current before it is deleted. Failures are only logged, because
    // destruction cannot be stopped.
    if (!m_host.makeCurrent(m_window, kNoHostGLContext))
        logLine("Release of dc and rc failed.", CLogger::LevelWarning);
    if (!m_host.deleteContext(m_context))
        logLine("Release of rendering context failed.", CLogger::LevelWarning);
}

bool COpenGLRenderDriver::initContext(const CreationParameters& parameters) {
    HostGLPixelFormat descriptor;
    // Depth is requested at 24 bits and stencil at one bit; chooseWithFallBacks lowers these when
    // no format matches.
    descriptor.colorBits = int32_t(parameters.bits);
    descriptor.depthBits = 24;
    descriptor.stencilBits = parameters.stencilBuffer ? 1 : 0;
    int32_t format = 0;
    if (!probePixelFormat(parameters, descriptor, format, m_antiAliasSamples))
        return false;
    if (!m_host.setPixelFormat(m_window, format)) {
        logLine("Cannot set the pixel format.", CLogger::LevelError);
        return false;
    }
    m_context = m_host.createContext(m_window);
    if (m_context == kNoHostGLContext) {
        logLine("Cannot create a GL rendering context.", CLogger::LevelError);
        return false;
    }
    if (!m_host.makeCurrent(m_window, m_context)) {
        logLine("Cannot activate GL rendering context", CLogger::LevelError);
        m_host.deleteContext(m_context);
        m_context = kNoHostGLContext;
        return false;
    }
    HostGLPixelFormat described;
    m_host.describePixelFormat(format, described);
    // The back-buffer format is read from the format actually granted, not the one requested. An
    // 8-bit red channel means a 32- or 24-bit format, and anything else a 16-bit one.
    if (described.alphaBits > 0)
        m_backBufferFormat = described.redBits == 8 ? COLOR_FORMAT_A8R8G8B8 : COLOR_FORMAT_A1R5G5B5;
    else
        m_backBufferFormat = described.redBits == 8 ? COLOR_FORMAT_R8G8B8 : COLOR_FORMAT_R5G6B5;
    m_doubleBuffered = described.doubleBuffer;
    const char* missing = nullptr;
    // GL functions can only be loaded once a context is current. missing names a function that
    // could not be found.
    if (!m_gl->load(m_host, &missing)) {
        CLogger::instance()->logNarrow(CString("Missing OpenGL function: ").append(missing),
                                       CLogger::LevelError);
        return false;
    }
    // Stencil use follows the granted format's stencil bits rather than the request.
    initDriver(m_screenSize, described.stencilBits > 0);
    // Offscreen drivers and virtual displays have no retrace to wait for; that is no error.
    m_host.setSwapInterval(parameters.verticalSync ? 1 : 0);
    m_platformData[0] = m_window;
    m_platformData[1] = m_context;
    m_platformData[2] = m_window;
    return true;
}

bool COpenGLRenderDriver::probePixelFormat(const CreationParameters& parameters,
                                           const HostGLPixelFormat& descriptor, int32_t& format,
                                           uint8_t& samples) {
    // Without anti-aliasing, a single fallback search gives the format.
    if (samples == 0) {
        format = chooseWithFallBacks(parameters, descriptor,
                                     "Cannot create a GL device context: No suitable format.");
        return format != 0;
    }
    // With anti-aliasing, a plain format is found first so that one is available if no multisample
    // format matches. In that case the plain format stays and samples keeps its clamped value.
    format = chooseWithFallBacks(
        parameters, descriptor,
        "Cannot create a GL device context: No suitable format for temporary window.");
    if (format == 0)
        return false;
    samples = std::min<uint8_t>(samples, 16);
    // Counts down from the clamped request, so the highest count the host offers wins. For
    // example, a request of 8 tries 8, 7 and so on down to 2, and stops at the first match.
    for (int32_t count = samples; count > 1; --count) {
        HostGLPixelFormat wanted;
        // Colour and alpha are requested as 24 + 8 bits for 32-bit colour and 15 + 1 otherwise.
        // The caller's depth bits are used here, not the 24 bits of the first search.
        wanted.colorBits = parameters.bits == 32 ? 24 : 15;
        wanted.alphaBits = parameters.bits == 32 ? 8 : 1;
        wanted.depthBits = parameters.depthBits;
        wanted.stencilBits = parameters.stencilBuffer ? 1 : 0;
        wanted.samples = count;
        if (const int32_t found = m_host.choosePixelFormat(wanted)) {
            format = found;
            samples = uint8_t(count);
            break;
        }
    }
    return true;
}

// The descriptor is taken by value, so the caller's copy is untouched. The attempts go in order:
// as asked, then without stencil, then with 24-bit depth, then with 16-bit depth unless the colour
// depth is 16. Each step keeps the changes of the steps before it. 0 means nothing matched, and
// finalMessage is logged.
int32_t COpenGLRenderDriver::chooseWithFallBacks(const CreationParameters& parameters,
                                                 HostGLPixelFormat descriptor,
                                                 const char* finalMessage) {
    if (const int32_t format = m_host.choosePixelFormat(descriptor))
        return format;
    if (descriptor.stencilBits > 0) {
        logLine("Cannot create a GL device with stencil buffer, disabling stencil shadows.",
                CLogger::LevelWarning);
        descriptor.stencilBits = 0;
        if (const int32_t format = m_host.choosePixelFormat(descriptor))
            return format;
    }
    descriptor.depthBits = 24;
    if (const int32_t format = m_host.choosePixelFormat(descriptor))
        return format;
    if (parameters.bits != 16) {
        descriptor.depthBits = 16;
        if (const int32_t format = m_host.choosePixelFormat(descriptor))
            return format;
    }
    logLine(finalMessage, CLogger::LevelError);
    return 0;
}

void COpenGLRenderDriver::readDriverName() {
    const char* version = glText(*m_gl, GL_VERSION);
    m_name = CStringW(u"OpenGL ");
    m_name.append(version ? version : "");
    // Vendor words after the version number go.
    for (uint32_t i = 7; i < m_name.length(); ++i) {
        if (m_name[i] == u' ') {
            m_name = m_name.subString(0, i);
            break;
        }
    }
    CLogger::instance()->log(CStringW(u"Using renderer: ") + m_name, CLogger::LevelInformation);
    const char* renderer = glText(*m_gl, GL_RENDERER);
    const char* vendor = glText(*m_gl, GL_VENDOR);
    if (renderer && vendor) {
        // Renderer and vendor are logged joined with no separator, and only the vendor is kept.
        CLogger::instance()->logNarrow(CString(renderer).append(vendor), CLogger::LevelInformation);
        m_vendor = vendor;
    }
}

void COpenGLRenderDriver::initDriver(CPixelSize size, bool stencilBuffer) {
    const GLFunctions& gl = *m_gl;
    readDriverName();
    std::fill(std::begin(m_boundTextures), std::end(m_boundTextures), nullptr);
    // Extensions must be read before hasFeature is used below.
    m_extensions.init(gl, stencilBuffer);
    if (hasFeature(FEATURE_GLSL)) {
        char line[48];
        const uint32_t version = m_extensions.getShadingLanguageVersion();
        // The version is kept as major x 100 + minor, so 120 is logged as 1.20.
        std::snprintf(line, sizeof(line), "GLSL version: %u.%u", version / 100, version % 100);
        logLine(line, CLogger::LevelInformation);
    } else {
        logLine("GLSL not available.", CLogger::LevelInformation);
    }
    // Pixel reads come from the back buffer when double-buffered and from the front buffer
    // otherwise.
    gl.ReadBuffer(m_doubleBuffered ? GL_BACK : GL_FRONT);
    // Unpack alignment 1 allows uploads whose rows have any byte length. For example, a 5-texel
    // RGB row is 15 bytes long.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reads of rows whose length is not a multiple of four must not be padded.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    setViewport(0, 0, size);
    setAmbientLight(CColorf(0, 0, 0, 0));
    if (m_extensions.has(GL_EXTENSION_EXT_SEPARATE_SPECULAR_COLOR))
        gl.LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    gl.LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    gl.ClearDepth(1.0);
    gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.FrontFace(GL_CW);
    // The first-vertex convention makes flat shading take the colour of a primitive's first
    // vertex. Either entry point is used when present, and neither is required.
    if (gl.ProvokingVertex)
        gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    else if (gl.ProvokingVertexEXT)
        gl.ProvokingVertexEXT(GL_FIRST_VERTEX_CONVENTION_EXT);
    // Line smoothing is enabled only with anti-aliasing, and the multisample switch only when its
    // extension exists.
    if (m_antiAliasSamples > 1) {
        if (m_extensions.has(GL_EXTENSION_ARB_MULTISAMPLE))
            gl.Enable(GL_MULTISAMPLE_ARB);
        gl.Enable(GL_LINE_SMOOTH);
    }
    gl.Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl.Hint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
    // One entry per GL clip plane is added, each disabled.
    for (uint32_t i = 0; i < m_extensions.getMaxClipPlanes(); ++i)
        m_clipPlanes.append(ClipPlaneEntry{CClipPlane{0, 1, 0, 0}, false});
    // Every transform slot is set to identity, and setMatrix also loads each one into GL.
    for (uint32_t slot = 0; slot < TRANSFORM_COUNT; ++slot)
        setMatrix(slot, CMatrix4::identity());
    // The passes must exist before setRenderStates3D sends the current material through them. The
    // reset flag makes every state go out once.
    createMaterialPasses();
    m_resetAllStates = true;
    setRenderStates3D();
    setFogParameters(m_fog.color, m_fog.linear, m_fog.start, m_fog.end, m_fog.density,
                     m_fog.perPixel, m_fog.range);
    // v becomes 1 - v: render targets hold their rows bottom-up.
    m_textureFlip.set(5, -1.0f);
    // With element 5 at -1 and element 9 at 1, v is mapped to -v + 1, so a v of 0.25 becomes 0.75.
    m_textureFlip.set(9, 1.0f);
}

void COpenGLRenderDriver::createMaterialPasses() {
    for (const uint32_t type : kFixedFunctionMaterialTypes) {
        CRefPointer<IMaterialPass> pass(new COpenGLMaterialPass(this, type));
        setMaterialPass(int32_t(type), pass.get(), nullptr);
    }
}

bool COpenGLRenderDriver::hasFeature(uint32_t feature) const {
    // Ids out of range and features switched off in m_featureEnabled report false before any GL
    // check.
    if (feature >= FEATURE_COUNT || !m_featureEnabled[feature])
        return false;
    switch (feature) {
    case FEATURE_RENDER_TO_TEXTURE:
    case FEATURE_BILINEAR_FILTER:
    case FEATURE_MIP_MAPS:
    case FEATURE_NON_SQUARE_TEXTURES:
    case FEATURE_COLOR_WRITE_MASK:
        return true;
    case FEATURE_MULTITEXTURE:
        return m_extensions.hasMultitexture();
    case FEATURE_AUTO_MIP_MAPS:
        return m_extensions.has(GL_EXTENSION_SGIS_GENERATE_MIPMAP);
    case FEATURE_STENCIL_BUFFER:
        return m_extensions.hasStencilBuffer();
    case FEATURE_ASM_VERTEX_PROGRAMS:
        return m_extensions.has(GL_EXTENSION_ARB_VERTEX_PROGRAM);
    case FEATURE_ASM_FRAGMENT_PROGRAMS:
        return m_extensions.has(GL_EXTENSION_ARB_FRAGMENT_PROGRAM);
    case FEATURE_GLSL:
        // GLSL counts as available when its extension is listed or the version value is 200 or
        // more.
        return m_extensions.has(GL_EXTENSION_ARB_SHADING_LANGUAGE_100) ||
               m_extensions.getVersion() >= 200;
    case FEATURE_NON_POWER_OF_TWO_TEXTURES:
        return m_extensions.has(GL_EXTENSION_ARB_TEXTURE_NON_POWER_OF_TWO);
    case FEATURE_FRAME_BUFFER_OBJECTS:
        return m_extensions.has(GL_EXTENSION_EXT_FRAMEBUFFER_OBJECT);
    case FEATURE_VERTEX_BUFFER_OBJECTS:
        return m_extensions.has(GL_EXTENSION_ARB_VERTEX_BUFFER_OBJECT);
    case FEATURE_MULTISAMPLING:
        return m_extensions.has(GL_EXTENSION_ARB_MULTISAMPLE);
    default:
        return false;
    }
}

bool COpenGLRenderDriver::startFrame(bool clearBackBuffer, bool clearDepthBuffer, CColor clearColor,
                                     void* presentationWindow, const CPixelRect* sourceRect) {
    CNullRenderDriver::startFrame(clearBackBuffer, clearDepthBuffer, clearColor, presentationWindow,
                                  sourceRect);
    // The stencil buffer is never cleared here.
    clear(clearBackBuffer, clearDepthBuffer, false, clearColor);
    return true;
}

void COpenGLRenderDriver::clear(bool backBuffer, bool depthBuffer, bool stencilBuffer,
                                CColor color) {
    GLbitfield mask = 0;
    if (backBuffer) {
        // Components are scaled from 0..255 to 0..1, so 128 becomes about 0.502.
        m_gl->ClearColor(color.getRed() / 255.0f, color.getGreen() / 255.0f,
                         color.getBlue() / 255.0f, color.getAlpha() / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depthBuffer) {
        // A depth buffer with writes masked off is not cleared by GL, so writes are switched on
        // first. m_lastMaterial records this so the next material is compared against the real GL
        // state.
        m_gl->DepthMask(GL_TRUE);
        m_lastMaterial.depthWrite = true;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencilBuffer)
        mask |= GL_STENCIL_BUFFER_BIT;
    if (mask)
        m_gl->Clear(mask);
}

bool COpenGLRenderDriver::presentFrame() {
    CNullRenderDriver::presentFrame();
    // The buffers are flushed before the swap, and the swap's result is returned.
    m_gl->Flush();
    return m_host.swapBuffers(m_window);
}

void COpenGLRenderDriver::clearDepthBuffer() {
    clear(false, true, false, CColor());
}

// 3D and batch 2D drawing start from no blending and send every state of the material again.
void COpenGLRenderDriver::enterMaterialMode(uint32_t mode) {
    const GLFunctions& gl = *m_gl;
    // The alpha combine mode is set only when the combine extension exists.
    if (m_extensions.has(GL_EXTENSION_ARB_TEXTURE_ENV_COMBINE))
        gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    gl.Disable(GL_ALPHA_TEST);
    gl.Disable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    m_renderMode = mode;
    m_resetAllStates = true;
}

bool COpenGLRenderDriver::setRenderStates3D() {
    if (m_renderMode != RENDER_MODE_3D) {
        // Entering 3D reloads the modelview and the perspective projection, which 2D replaced.
        enterMaterialMode(RENDER_MODE_3D);
        loadModelView();
        loadProjection();
    }
    applyCurrentMaterial();
    return true;
}

bool COpenGLRenderDriver::setRenderStates2D() {
    if (m_renderMode != RENDER_MODE_2D) {
        enterMaterialMode(RENDER_MODE_2D);
        // Entering 2D forces the ortho projection, the modelview and the texture matrices to
        // reload.
        m_transformChanged = true;
    }
    if (m_transformChanged) {
        loadOrthoProjection();
        loadModelView();
        for (uint32_t stage = 0; stage < m_extensions.getTextureUnits(); ++stage)
            loadTextureMatrix(stage);
        m_transformChanged = false;
    }
    applyCurrentMaterial();
    return true;
}

bool COpenGLRenderDriver::applyCurrentMaterial() {
    const uint32_t type = m_currentMaterial.type;
    // When no reset is pending and the material equals the last one sent, the state work is
    // skipped, but the pass's beforeDraw still runs.
    if (m_resetAllStates || m_currentMaterial.differsFrom(m_lastMaterial)) {
        // The old type's restoreStates runs before the new type's applyStates, so the old type's
        // blending or coordinate generation is undone first.
        if (m_lastMaterial.type != type) {
            if (IMaterialPass* last = getMaterialPass(m_lastMaterial.type))
                last->restoreStates();
        }
        if (IMaterialPass* pass = getMaterialPass(type))
            pass->applyStates(m_currentMaterial, m_lastMaterial, m_resetAllStates, this);
        // From here on, m_lastMaterial describes what GL holds, and passes compare against it.
        m_lastMaterial = m_currentMaterial;
        m_resetAllStates = false;
        // Render-target textures are sampled upside down; their stages need the flip.
        for (uint32_t stage = 0; stage < m_extensions.getTextureUnits(); ++stage)
            loadTextureMatrix(stage);
    }
    IMaterialPass* pass = getMaterialPass(type);
    // With no pass at the material's index, drawing goes ahead.
    return pass ? pass->beforeDraw(this, 1) : true;
}

// The pass of the material leaves its states behind, and direct drawing starts from the
// states of a plain material.
void COpenGLRenderDriver::leaveMaterialMode() {
    // Only the 2D and 3D modes have material states to undo.
    if (m_renderMode != RENDER_MODE_2D && m_renderMode != RENDER_MODE_3D)
        return;
    if (IMaterialPass* pass = getMaterialPass(m_currentMaterial.type))
        pass->restoreStates();
    RenderMaterial plain;
    // A plain material without depth test or lighting is sent with a reset, so every shared state
    // matches it.
    plain.depthTest = 0;
    plain.lighting = false;
    setBaseRenderStates(plain, m_lastMaterial, true);
    m_lastMaterial = plain;
}

void COpenGLRenderDriver::loadOrthoProjection() {
    const CPixelSize size = getRenderTargetSize();
    GLfloat projection[16] = {};
    // Pixel x 0..width maps to -1..1, and y 0..height maps to 1..-1, so y grows downwards. For a
    // width of 800, x = 400 lands at 0. Depth is scaled by -1/10000, and a size of 0 is treated as
    // 1.
    projection[0] = 2.0f / float(std::max(size.width, 1u));
    projection[5] = -2.0f / float(std::max(size.height, 1u));
    projection[10] = -1.0f / 10000.0f;
    projection[12] = -1.0f;
    projection[13] = 1.0f;
    projection[15] = 1.0f;
    m_gl->MatrixMode(GL_PROJECTION);
    m_gl->LoadMatrixf(projection);
}

// The projection slot with its 13th element negated, moved half a pixel right and down: the
// centre of the view lands on a pixel's centre, where the Direct3D drivers put it, not on the
// corner between four. A little less than half down, so that an edge through a row's centre
// covers it when it is a top edge and not when it is a bottom one, Direct3D's rule for such
// ties, although GL's rows count upwards.
void COpenGLRenderDriver::loadProjection() {
    constexpr float kTieNudge = 1.0f / 256.0f;
    CMatrix4 projection = getMatrix(TRANSFORM_PROJECTION);
    projection.set(12, -projection[12]);
    CMatrix4 halfPixel;
    // For an 800 x 600 viewport, x moves by 1/800 in clip space, which is half a pixel because
    // clip space spans 2 over 800 pixels. y moves by -(1 - 2/256)/600, just under half a pixel.
    halfPixel.set(12, 1.0f / float(std::max(m_viewportSize.width, 1u)));
    halfPixel.set(13, -(1.0f - 2.0f * kTieNudge) / float(std::max(m_viewportSize.height, 1u)));
    m_gl->MatrixMode(GL_PROJECTION);
    m_gl->LoadMatrixf((projection * halfPixel).pointer());
}

// The 3D projection's half pixel follows the viewport's size.
void COpenGLRenderDriver::setViewport(int32_t x, int32_t y, CPixelSize size) {
    m_gl->Viewport(x, y, GLsizei(size.width), GLsizei(size.height));
    m_viewportSize = size;
    // Only the 3D projection depends on the viewport, since the 2D ortho projection follows the
    // render-target size.
    if (m_renderMode == RENDER_MODE_3D)
        loadProjection();
}

void COpenGLRenderDriver::loadModelView() {
    m_gl->MatrixMode(GL_MODELVIEW);
    if (m_renderMode == RENDER_MODE_3D) {
        // The world and view matrices are combined into one GL modelview, while 2D uses the world
        // matrix alone.
        const CMatrix4 modelView = getMatrix(TRANSFORM_WORLD) * getMatrix(TRANSFORM_VIEW);
        m_gl->LoadMatrixf(modelView.pointer());
    } else {
        m_gl->LoadMatrixf(getMatrix(TRANSFORM_WORLD).pointer());
    }
}

bool COpenGLRenderDriver::isRenderTargetLayer(uint32_t stage) const {
    // Stages beyond the material's layers or the fixed array have no render-target texture.
    if (stage >= m_currentMaterial.layerCount || stage >= RenderMaterial::kMaxLayers)
        return false;
    const CImageTexture* texture = m_currentMaterial.layers[stage].texture;
    return texture && texture->getTexture() && texture->getTexture()->isRenderTarget();
}

int32_t COpenGLRenderDriver::sphereMappedStage(uint32_t materialType) const {
    switch (materialType) {
    case MATERIAL_SPHERE_MAP:
        return 0;
    case MATERIAL_REFLECTION_2LAYER:
    case MATERIAL_TRANS_REFLECTION_2LAYER:
        // Reflections generate their coordinates on stage 1 when multitexture exists and on stage
        // 0 otherwise. -1 means no stage is sphere-mapped.
        return m_extensions.hasMultitexture() ? 1 : 0;
    default:
        return -1;
    }
}

// 3D draws use the stage's matrix, 2D batch draws none. A sphere-mapped stage takes its
// generated camera-space x and y from -1..1 onto 0..1, v downwards, in either mode, as the
// Direct3D drivers do. Render targets hold their rows bottom-up: they are flipped on top, never
// into the slot.
void COpenGLRenderDriver::loadTextureMatrix(uint32_t stage) {
    const bool renderTarget = isRenderTargetLayer(stage);
    selectTextureStage(stage);
    m_gl->MatrixMode(GL_TEXTURE);
    if (sphereMappedStage(m_currentMaterial.type) == int32_t(stage)) {
        CMatrix4 sphere = sphereMapMatrix();
        // For a render target, v's scale is set to +0.5 instead of applying the flip, so v runs
        // upwards over the bottom-up rows.
        if (renderTarget)
            sphere.set(5, 0.5f);
        m_gl->LoadMatrixf(sphere.pointer());
        return;
    }
    CMatrix4 matrix = m_renderMode == RENDER_MODE_3D ? getMatrix(TRANSFORM_TEXTURE_0 + stage)
                                                     : CMatrix4::identity();
    if (renderTarget)
        matrix = matrix * m_textureFlip;
    loadTextureTransform2D(*m_gl, matrix);
}

void COpenGLRenderDriver::setMatrix(uint32_t slot, const CMatrix4& matrix) {
    // Slots out of range are ignored.
    if (slot >= TRANSFORM_COUNT)
        return;
    m_transforms[slot] = matrix;
    // Marks the transforms for reload at the next setRenderStates2D.
    m_transformChanged = true;
    switch (slot) {
    case TRANSFORM_VIEW:
    case TRANSFORM_WORLD:
        loadModelView();
        // GL stores clip planes in the eye space of the modelview in force when they are set, so
        // they are reloaded whenever view or world changes.
        reloadClipPlanes();
        break;
    case TRANSFORM_PROJECTION:
        loadProjection();
        break;
    default:
        // The subtraction is unsigned, so slots below the texture slots wrap to large values and
        // fail the test. Only slots that belong to existing texture units are loaded.
        if (slot - TRANSFORM_TEXTURE_0 < m_extensions.getTextureUnits())
            loadTextureMatrix(slot - TRANSFORM_TEXTURE_0);
        break;
    }
}

void COpenGLRenderDriver::applyMaterial(const RenderMaterial& material) {
    // The material is only stored here; GL sees it at the next setRenderStates2D or
    // setRenderStates3D.
    m_currentMaterial = material;
}

CPixelSize COpenGLRenderDriver::getRenderTargetSize() const {
    return m_currentRenderTarget ? m_renderTargetSize : m_screenSize;
}

void COpenGLRenderDriver::setViewportRect(const CPixelRect& rect) {
    const CPixelSize size = getRenderTargetSize();
    // The rect is clamped into the target, with left and top kept no further than right and
    // bottom. GL's viewport y counts from the bottom, so a bottom of 500 on a 600-high target
    // gives y = 100. An empty rect leaves the GL viewport unchanged but is still stored.
    CPixelRect clipped = rect;
    clipped.right = std::min(clipped.right, int32_t(size.width));
    clipped.bottom = std::min(clipped.bottom, int32_t(size.height));
    clipped.left = std::max(clipped.left, 0);
    clipped.top = std::max(clipped.top, 0);
    clipped.left = std::min(clipped.left, clipped.right);
    clipped.top = std::min(clipped.top, clipped.bottom);
    if (clipped.right > clipped.left && clipped.bottom > clipped.top) {
        setViewport(
            clipped.left, int32_t(size.height) - clipped.bottom,
            {uint32_t(clipped.right - clipped.left), uint32_t(clipped.bottom - clipped.top)});
    }
    m_viewport = clipped;
}

void COpenGLRenderDriver::handleResize(CPixelSize size) {
    CNullRenderDriver::handleResize(size);
    setViewport(0, 0, size);
    m_transformChanged = true;
}

bool COpenGLRenderDriver::useRenderTargetKind(uint32_t kind, bool clearBackBuffer,
                                              bool clearDepthBuffer, CColor clearColor) {
    // Changing kinds first returns from any texture target to the screen.
    if (kind != m_renderTargetKind)
        useRenderTargetTexture(nullptr, false, false, CColor());
    if (kind == 1) {
        logLine("Fatal Error: For render textures call setRenderTarget with the actual texture "
                "as first parameter.",
                CLogger::LevelError);
        return false;
    }
    // Stereo buffers (kinds 3 and 4) need a stereo format, which is never made.
    if (kind >= 5 && kind - 5 < m_extensions.getAuxBuffers()) {
        // Kind 5 draws into auxiliary buffer 0, kind 6 into buffer 1, and so on, as far as the
        // context has them. Other kinds draw to the normal buffer and fail unless the kind is 0.
        m_gl->DrawBuffer(GL_AUX0 + (kind - 5));
    } else {
        m_gl->DrawBuffer(m_doubleBuffered ? GL_BACK : GL_FRONT);
        if (kind != 0)
            return false;
    }
    // The kind is recorded and the buffers cleared only on success.
    m_renderTargetKind = kind;
    clear(clearBackBuffer, clearDepthBuffer, false, clearColor);
    return true;
}

bool COpenGLRenderDriver::useRenderTargetTexture(IDriverTexture* texture, bool clearBackBuffer,
                                                 bool clearDepthBuffer, CColor clearColor) {
    if (texture && texture->getDriverKind() != DRIVER_KIND_OPENGL) {
        logLine("Fatal Error: Tried to set a texture not owned by this driver.",
                CLogger::LevelError);
        return false;
    }
    // A texture must not be sampled while it is drawn into.
    if (m_boundTextures[0]) {
        selectTextureStage(0);
        m_boundTextures[0] = nullptr;
        m_gl->Disable(GL_TEXTURE_2D);
    }
    m_resetAllStates = true;
    // The 2D projection follows the size of the target.
    m_transformChanged = true;
    if (m_currentRenderTarget)
        static_cast<COpenGLDriverTexture*>(m_currentRenderTarget.get())->unbindRenderTarget();
    if (texture) {
        const CPixelSize size = texture->getSize();
        setViewport(0, 0, size);
        // The driver shares ownership of the texture while it is the target.
        m_currentRenderTarget = CRefPointer<IDriverTexture>::share(texture);
        // This comes after setViewport, because a plain texture sets a viewport of its own size in
        // bindRenderTarget.
        static_cast<COpenGLDriverTexture*>(texture)->bindRenderTarget();
        m_renderTargetSize = size;
        m_renderTargetKind = 1;
    } else {
        setViewport(0, 0, m_screenSize);
        m_currentRenderTarget.reset();
        m_renderTargetSize = CPixelSize();
        m_renderTargetKind = 0;
    }
    // The clear applies to the new target.
    clear(clearBackBuffer, clearDepthBuffer, false, clearColor);
    return true;
}

CRefPointer<CSoftwareImage> COpenGLRenderDriver::captureScreen() {
    const int32_t width = int32_t(m_screenSize.width);
    const int32_t height = int32_t(m_screenSize.height);
    CRefPointer<CSoftwareImage> image =
        CSoftwareImage::create(CContentKey(), COLOR_FORMAT_R8G8B8, width, height);
    if (!image || !image->getData())
        return nullptr;
    // With the invert extension, GL writes the rows top-down itself; the setting is switched back
    // afterwards so later reads are unaffected.
    const bool packInvert = m_extensions.has(GL_EXTENSION_MESA_PACK_INVERT);
    if (packInvert)
        m_gl->PixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    m_gl->ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image->getData());
    if (packInvert) {
        m_gl->PixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
        return image;
    }
    // GL rows run bottom-up.
    const size_t pitch = size_t(image->getPitch());
    uint8_t* data = image->getData();
    // Rows are swapped in pairs from both ends towards the middle. With 5 rows, 0 swaps with 4 and
    // 1 with 3, and row 2 stays.
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(data + size_t(top) * pitch, data + size_t(top + 1) * pitch,
                         data + size_t(bottom) * pitch);
    return image;
}

CRefPointer<IDriverTexture> COpenGLRenderDriver::createDeviceTexture(CSoftwareImage* image) {
    if (!image)
        return nullptr;
    return CRefPointer<IDriverTexture>(new COpenGLDriverTexture(image, this));
}

namespace {

bool isPowerOfTwo(uint32_t value) {
    // 0 is not a power of two; 8 is, because 8 & 7 is 0.
    return value != 0 && (value & (value - 1)) == 0;
}

uint32_t largestPowerOfTwoAtMost(uint32_t value) {
    // Gives the largest power of two not above the value, and 1 for 0 or 1. For example, 600 gives
    // 512.
    uint32_t power = 1;
    while (power * 2 <= value)
        power *= 2;
    return power;
}

} // namespace

CRefPointer<IDriverTexture> COpenGLRenderDriver::createRenderTargetTexture(CPixelSize size,
                                                                           int32_t formatCode) {
    // Render targets are never given mip levels, and the caller's option is restored afterwards.
    const bool mipLevels = getTextureOption(TEXTURE_CREATE_MIP_MAPS);
    setTextureOption(TEXTURE_CREATE_MIP_MAPS, false);
    CRefPointer<IDriverTexture> texture;
    if (hasFeature(FEATURE_FRAME_BUFFER_OBJECTS)) {
        CRefPointer<COpenGLFboTexture> target(new COpenGLFboTexture(size, this, formatCode));
        // An FBO target is returned only if a depth attachment could be made. Otherwise the result
        // is null, and no copy-based target is tried.
        if (target->attachDepth())
            texture = target;
    } else {
        // Copy-based targets cannot be larger than the screen they copy from. Requests that are
        // powers of two stay powers of two: 1024 x 1024 on an 800 x 600 screen becomes 512 x 512.
        CPixelSize fitted{std::min(size.width, m_screenSize.width),
                          std::min(size.height, m_screenSize.height)};
        if (isPowerOfTwo(size.width) && isPowerOfTwo(size.height))
            fitted = {largestPowerOfTwoAtMost(fitted.width),
                      largestPowerOfTwoAtMost(fitted.height)};
        texture = createBlankTexture(fitted, COLOR_FORMAT_A8R8G8B8);
        if (texture)
            static_cast<COpenGLDriverTexture*>(texture.get())->markRenderTarget();
    }
    setTextureOption(TEXTURE_CREATE_MIP_MAPS, mipLevels);
    return texture;
}

int32_t COpenGLRenderDriver::addShaderPass(IMaterialPass* pass) {
    // A shader pass takes the first free index at or after the built-in types. If none is free,
    // the index one past the end is used.
    uint32_t index = MATERIAL_BUILT_IN_COUNT;
    while (index < getMaterialPassCount() && getMaterialPass(index))
        ++index;
    return setMaterialPass(int32_t(index), pass, nullptr);
}

int32_t COpenGLRenderDriver::createAsmMaterial(const char* vertexProgram, const char* pixelProgram,
                                               IShaderCallback* callback, int32_t baseMaterialType,
                                               int32_t userData) {
    CRefPointer<COpenGLAsmShaderPass> pass(
        new COpenGLAsmShaderPass(this, vertexProgram, pixelProgram, callback,
                                 getMaterialPass(uint32_t(baseMaterialType)), userData));
    // Only compiled passes are registered. -1 means failure, and the pass is released along with
    // its pointer.
    return pass->isCompiled() ? addShaderPass(pass.get()) : -1;
}

int32_t COpenGLRenderDriver::createHighLevelMaterial(const char* vertexProgram, const char*,
                                                     int32_t, const char* pixelProgram, const char*,
                                                     int32_t, IShaderCallback* callback,
                                                     int32_t baseMaterialType, int32_t userData) {
    // The entry names and targets are ignored, and the sources are handed on as given.
    CRefPointer<COpenGLGlslPass> pass(
        new COpenGLGlslPass(this, vertexProgram, pixelProgram, callback,
                            getMaterialPass(uint32_t(baseMaterialType)), userData));
    return pass->isLinked() ? addShaderPass(pass.get()) : -1;
}

void COpenGLRenderDriver::addTexture(COpenGLDriverTexture* texture) {
    m_textures.append(texture);
}

void COpenGLRenderDriver::removeTexture(COpenGLDriverTexture* texture) {
    m_textures.eraseValue(texture);
    // A removed texture is also cleared from every stage it was bound to, so no stage record keeps
    // pointing at it.
    for (IDriverTexture*& bound : m_boundTextures) {
        if (bound == texture)
            bound = nullptr;
    }
}

CRefPointer<IRenderDriver> createOpenGLDriver(const CreationParameters& parameters,
                                              IVirtualFileSystem* fileSystem,
                                              CRefPointer<CTimer> timer, IHostWindowSystem& host) {
    IHostGL* gl = host.getGL();
    // No driver is made when the host window system offers no GL.
    if (!gl)
        return nullptr;
    return COpenGLRenderDriver::create(parameters, fileSystem, std::move(timer), *gl);
}
