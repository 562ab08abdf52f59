/*
 * Sets the fixed-function GL state for each built-in material type. applyStates is the entry
 * point. It binds the material's layer textures, has the renderer services send the states every
 * type shares (with depth writes forced off where the type needs it), and then sets this type's
 * combiners, blending, alpha test and texture-coordinate generation. restoreStates undoes what a
 * type left behind, and the driver calls it before a different type is applied. The pass keeps no
 * GL state of its own: it works through the driver's stage selection, feature tests and
 * sphereMappedStage. The helpers in the anonymous namespace only wrap the TexEnv, blend and
 * alpha-test calls.
 */
#include "engine/video/opengl/OpenGLMaterialPass.h"

#include <cmath>

#include "engine/platform/host/GLFunctions.h"
#include "engine/video/IRendererServices.h"
#include "engine/video/RenderMaterial.h"
#include "engine/video/opengl/OpenGLRenderDriver.h"
#include "engine/video/textures/ImageTexture.h"

namespace {

// One texture stage's combiner: RGB and alpha each as an operation on up to two sources.
struct Combiner {
    GLint rgb;
    GLint rgbSource0;
    GLint rgbSource1;
    GLint alpha;
    GLint alphaSource0;
    GLint alphaSource1;
};

// Switching the stage to combine mode comes first, because the operation and source values only
// take effect in that mode. Only the texture stage the driver has selected at the time of the call
// is changed.
void setCombiner(const GLFunctions& gl, const Combiner& c) {
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, c.rgb);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, c.rgbSource0);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, c.rgbSource1);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, c.alpha);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, c.alphaSource0);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, c.alphaSource1);
}

void setEnvironment(const GLFunctions& gl, GLint mode) {
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
}

void blend(const GLFunctions& gl, GLenum source, GLenum destination) {
    gl.BlendFunc(source, destination);
    gl.Enable(GL_BLEND);
}

// The alpha test passes texels whose alpha reaches floor(reference x 255).
void alphaTest(const GLFunctions& gl, float reference) {
    // Example: a reference of 0.5 gives floor(127.5) = 127, so the GL reference is 127/255 and
    // texels with an 8-bit alpha of 127 or more pass.
    gl.AlphaFunc(GL_GEQUAL, std::floor(reference * 255.0f) / 255.0f);
    gl.Enable(GL_ALPHA_TEST);
}

// Codes 1 to 10 map to GL factors, and 0 or any other value gives GL_ZERO. Codes 6 to 10 are the
// factors that read alpha, and applyOneTextureBlend tests for them by that range.
GLenum blendFactor(uint32_t code) {
    switch (code) {
    case 1:
        return GL_ONE;
    case 2:
        return GL_DST_COLOR;
    case 3:
        return GL_ONE_MINUS_DST_COLOR;
    case 4:
        return GL_SRC_COLOR;
    case 5:
        return GL_ONE_MINUS_SRC_COLOR;
    case 6:
        return GL_SRC_ALPHA;
    case 7:
        return GL_ONE_MINUS_SRC_ALPHA;
    case 8:
        return GL_DST_ALPHA;
    case 9:
        return GL_ONE_MINUS_DST_ALPHA;
    case 10:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ZERO;
    }
}

// These are the types that sample a second layer on stage 1; bindLayers binds layer 1 only for
// them.
bool usesTwoLayers(uint32_t type) {
    return type == MATERIAL_SOLID_2LAYER || type == MATERIAL_DETAIL_MAP ||
           type == MATERIAL_REFLECTION_2LAYER || type == MATERIAL_TRANS_REFLECTION_2LAYER;
}

IDriverTexture* layerTexture(const RenderMaterial& material, uint32_t layer) {
    // Returns null for a layer past the material's count or the fixed array, and for a layer
    // without an image texture; the stage is then bound to null.
    if (layer >= material.layerCount || layer >= RenderMaterial::kMaxLayers)
        return nullptr;
    const CImageTexture* texture = material.layers[layer].texture;
    return texture ? texture->getTexture() : nullptr;
}

// Texture colour times the previous stage's result, with alpha taken from the texture alone.
constexpr Combiner kTextureTimesPrevious{GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_ARB,
                                         GL_REPLACE,  GL_TEXTURE, GL_PREVIOUS_ARB};

} // namespace

void COpenGLMaterialPass::bindLayers(const RenderMaterial& material) {
    // Two-layer types clear stages 2 and up and bind layer 1, while every other type clears from
    // stage 1 up. Layer 0 is bound in both cases.
    if (usesTwoLayers(m_type)) {
        m_driver->unbindTexturesFrom(2);
        m_driver->bindTexture(1, layerTexture(material, 1));
    } else {
        m_driver->unbindTexturesFrom(1);
    }
    m_driver->bindTexture(0, layerTexture(material, 0));
}

void COpenGLMaterialPass::applyStates(const RenderMaterial& material, const RenderMaterial& last,
                                      bool resetAllStates, IRendererServices* services) {
    bindLayers(material);
    // Types that do not write depth get a copy with depthWrite off, so the shared states cannot
    // turn depth writes back on for them. The caller's material is left as it is.
    if (materialWritesDepth(m_type)) {
        services->setBaseRenderStates(material, last, resetAllStates);
    } else {
        m_driver->disableCurrentDepthWrite();
        RenderMaterial withoutDepthWrite = material;
        withoutDepthWrite.depthWrite = false;
        services->setBaseRenderStates(withoutDepthWrite, last, resetAllStates);
    }
    // A type's own states depend only on its type, so they are resent only on a reset or a type
    // change. TRANS_ALPHACH also resends when its parameter changes, because the parameter is its
    // alpha reference. ONETEXTURE_BLEND reads its parameter and is applied on every call.
    const bool changed = resetAllStates || material.type != last.type;
    const bool parameterChanged = material.typeParameter != last.typeParameter;
    if (m_type == MATERIAL_ONETEXTURE_BLEND)
        applyOneTextureBlend(material);
    else
        applyOwnStates(material, changed || (m_type == MATERIAL_TRANS_ALPHACH && parameterChanged));
}

void COpenGLMaterialPass::applyOwnStates(const RenderMaterial& material, bool changed) {
    // false means the states this type set on an earlier call are still in place.
    if (!changed)
        return;
    const GLFunctions& gl = m_driver->gl();
    const bool multitexture = m_driver->hasFeature(FEATURE_MULTITEXTURE);
    switch (m_type) {
    case MATERIAL_SOLID:
        setEnvironment(gl, GL_MODULATE);
        break;
    case MATERIAL_SOLID_2LAYER:
        // The second layer over the first by the vertex alpha; the first unlit by colour.
        if (multitexture) {
            m_driver->selectTextureStage(1);
            setCombiner(gl, {GL_INTERPOLATE_ARB, GL_TEXTURE, GL_PREVIOUS_ARB, GL_REPLACE,
                             GL_PREVIOUS_ARB, GL_PREVIOUS_ARB});
            // Interpolate computes texture x weight + previous x (1 - weight), where the weight is
            // the vertex alpha. A vertex alpha of 1 shows layer 1, and 0 shows layer 0.
            gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_PRIMARY_COLOR_ARB);
            gl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
            m_driver->selectTextureStage(0);
        }
        // Stage 0 passes its texture colour through unchanged, and its alpha is the vertex alpha.
        setCombiner(gl, {GL_REPLACE, GL_TEXTURE, GL_TEXTURE, GL_REPLACE, GL_PRIMARY_COLOR_ARB,
                         GL_PRIMARY_COLOR_ARB});
        break;
    case MATERIAL_DETAIL_MAP:
        setCombiner(gl, kTextureTimesPrevious);
        if (multitexture) {
            m_driver->selectTextureStage(1);
            // Add signed gives previous + detail - 0.5. A mid-grey detail texel leaves the base
            // unchanged, lighter texels brighten it and darker ones darken it.
            setCombiner(gl, {GL_ADD_SIGNED_ARB, GL_PREVIOUS_ARB, GL_TEXTURE, GL_REPLACE,
                             GL_PREVIOUS_ARB, GL_PREVIOUS_ARB});
            m_driver->selectTextureStage(0);
        }
        break;
    case MATERIAL_SPHERE_MAP:
        setEnvironment(gl, GL_MODULATE);
        generateCoordinates(true);
        break;
    case MATERIAL_REFLECTION_2LAYER:
        applyReflection();
        break;
    case MATERIAL_TRANS_ADD:
        // The result is source + destination x (1 - source), which adds towards white without
        // passing it.
        blend(gl, GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        setEnvironment(gl, GL_MODULATE);
        break;
    case MATERIAL_TRANS_ALPHACH:
        setCombiner(gl, kTextureTimesPrevious);
        blend(gl, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // A parameter of 0 falls back to 0.5, the reference that TRANS_ALPHACH_REF always uses.
        alphaTest(gl, material.typeParameter != 0 ? material.typeParameter : 0.5f);
        break;
    case MATERIAL_TRANS_ALPHACH_REF:
        setCombiner(gl, kTextureTimesPrevious);
        alphaTest(gl, 0.5f);
        break;
    case MATERIAL_TRANS_VERTEX_ALPHA:
        setCombiner(gl, {GL_MODULATE, GL_PRIMARY_COLOR_ARB, GL_TEXTURE, GL_REPLACE,
                         GL_PRIMARY_COLOR_ARB, GL_PRIMARY_COLOR_ARB});
        blend(gl, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case MATERIAL_TRANS_REFLECTION_2LAYER:
        applyReflection();
        blend(gl, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case MATERIAL_TRANS_ALPHACH_VERTEXALPHA:
    case MATERIAL_TRANS_ALPHACH_VERTEXALPHA_ADD:
        // The vertex colour either multiplies or is added to the texture colour. Alpha is always
        // texture alpha times vertex alpha, and blending then uses it.
        setCombiner(gl, {m_type == MATERIAL_TRANS_ALPHACH_VERTEXALPHA ? GL_MODULATE : GL_ADD,
                         GL_TEXTURE, GL_PRIMARY_COLOR_ARB, GL_MODULATE, GL_TEXTURE,
                         GL_PRIMARY_COLOR_ARB});
        blend(gl, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    default:
        break;
    }
}

// The first layer lit by the vertex colour, the second mapped on the sphere over it.
void COpenGLMaterialPass::applyReflection() {
    const GLFunctions& gl = m_driver->gl();
    if (m_driver->hasFeature(FEATURE_MULTITEXTURE)) {
        setCombiner(gl, {GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR_ARB, GL_REPLACE,
                         GL_PRIMARY_COLOR_ARB, GL_PRIMARY_COLOR_ARB});
        m_driver->selectTextureStage(1);
        // Stage 1 multiplies the lit first layer by the sphere-mapped second layer. Without
        // multitexture no combiner is set here, and only the coordinates are generated.
        setCombiner(gl, {GL_MODULATE, GL_PREVIOUS_ARB, GL_TEXTURE, GL_REPLACE, GL_PREVIOUS_ARB,
                         GL_PREVIOUS_ARB});
    }
    generateCoordinates(true);
}

// The sphere-mapped stage's coordinates: the camera-space normal for the sphere map, the
// camera-space reflection vector for the reflections, as Direct3D's fixed function makes them;
// the driver's texture matrix of that stage takes them onto the texture.
void COpenGLMaterialPass::generateCoordinates(bool on) {
    const GLFunctions& gl = m_driver->gl();
    // Only the sphere-map and reflection types call this, and sphereMappedStage gives 0 or 1 for
    // them.
    m_driver->selectTextureStage(uint32_t(m_driver->sphereMappedStage(m_type)));
    if (on) {
        const GLint mode =
            m_type == MATERIAL_SPHERE_MAP ? GL_NORMAL_MAP_ARB : GL_REFLECTION_MAP_ARB;
        gl.TexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
        gl.TexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
        gl.Enable(GL_TEXTURE_GEN_S);
        gl.Enable(GL_TEXTURE_GEN_T);
    } else {
        gl.Disable(GL_TEXTURE_GEN_S);
        gl.Disable(GL_TEXTURE_GEN_T);
    }
    // Stage 0 is selected again on return, whichever stage was changed.
    m_driver->selectTextureStage(0);
}

// The first type parameter packs the blend: destination factor in its lowest byte, source
// factor in the next, the colour scale above.
void COpenGLMaterialPass::applyOneTextureBlend(const RenderMaterial& material) {
    const GLFunctions& gl = m_driver->gl();
    // Example: a packed value of 0x020607 gives source 6 (GL_SRC_ALPHA), destination 7
    // (GL_ONE_MINUS_SRC_ALPHA) and a scale of 2.
    const uint32_t packed = uint32_t(material.typeParameter);
    const uint32_t source = (packed >> 8) & 0xFF;
    const uint32_t destination = packed & 0xFF;
    const uint32_t modulation = (packed >> 16) & 0xFF;
    // When either factor reads alpha, the alpha is taken from the texture alone so that the blend
    // sees the texel's own alpha. Otherwise the alpha is texture times previous.
    const bool alphaFactor =
        (source >= 6 && source <= 10) || (destination >= 6 && destination <= 10);
    setCombiner(gl, {GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_ARB,
                     alphaFactor ? GL_REPLACE : GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_ARB});
    // Only 2 and 4 are used as colour scales; any other value, 0 included, scales by 1.
    gl.TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB,
               modulation == 2 || modulation == 4 ? float(modulation) : 1.0f);
    // This type draws without the alpha test, whatever state the driver had before.
    gl.Disable(GL_ALPHA_TEST);
    // Source colour over nothing is the source itself.
    if (source == 4 && destination == 0)
        gl.Disable(GL_BLEND);
    else
        blend(gl, blendFactor(source), blendFactor(destination));
}

// The stage-0 states are taken back on stage 0, whichever stage the driver used last.
void COpenGLMaterialPass::restoreStates() {
    const GLFunctions& gl = m_driver->gl();
    m_driver->selectTextureStage(0);
    switch (m_type) {
    case MATERIAL_SPHERE_MAP:
        generateCoordinates(false);
        break;
    case MATERIAL_REFLECTION_2LAYER:
    case MATERIAL_TRANS_REFLECTION_2LAYER:
        generateCoordinates(false);
        // Of the two reflection types, only the transparent one enabled blending.
        if (m_type == MATERIAL_TRANS_REFLECTION_2LAYER)
            gl.Disable(GL_BLEND);
        break;
    case MATERIAL_TRANS_ALPHACH:
        gl.Disable(GL_ALPHA_TEST);
        gl.Disable(GL_BLEND);
        break;
    case MATERIAL_TRANS_ALPHACH_REF:
        gl.Disable(GL_ALPHA_TEST);
        break;
    case MATERIAL_TRANS_VERTEX_ALPHA:
        // The vertex-alpha type replaced the stage-0 combiner, so the plain texture-times-previous
        // setup is put back.
        setCombiner(gl, {GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_ARB, GL_MODULATE, GL_TEXTURE,
                         GL_PREVIOUS_ARB});
        gl.Disable(GL_BLEND);
        break;
    case MATERIAL_ONETEXTURE_BLEND:
        // Undoes the RGB scale this type set and points source 1 back at the previous stage.
        gl.TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1.0f);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PREVIOUS_ARB);
        gl.Disable(GL_BLEND);
        gl.Disable(GL_ALPHA_TEST);
        break;
    case MATERIAL_TRANS_ADD:
    case MATERIAL_TRANS_ALPHACH_VERTEXALPHA:
    case MATERIAL_TRANS_ALPHACH_VERTEXALPHA_ADD:
        gl.Disable(GL_BLEND);
        break;
    default:
        break;
    }
}

bool COpenGLMaterialPass::usesTransparency() const {
    return materialUsesTransparency(m_type);
}
