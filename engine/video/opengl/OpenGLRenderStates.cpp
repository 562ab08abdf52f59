/*
 * Applies a render material's fixed-function state to the OpenGL context, tracks which driver
 * texture is bound at each texture stage, and forwards assembly-program constants.
 * setBaseRenderStates compares the new material m with the last one l and issues calls only for
 * fields that differ, unless reset forces every state. Texture filter and wrap parameters are the
 * exception: they are reapplied on each call to the textures already recorded in m_boundTextures,
 * so bindMaterialLayers or bindTexture should run before it for the same material.
 * selectTextureStage makes a stage active before any per-stage call, and setBaseRenderStates
 * leaves stage 0 active when it returns.
 */
#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/platform/host/GLFunctions.h"
#include "engine/video/opengl/OpenGLDriverTexture.h"
#include "engine/video/opengl/OpenGLRenderDriver.h"
#include "engine/video/textures/ImageTexture.h"

// The render states every material type shares, texture stages, and the assembly-program
// constants of the renderer services.

namespace {

// Converts 0 to 255 channels to the 0 to 1 floats glMaterial expects, so 255 gives 1.0 and 51
// gives 0.2, and sets the same color on front and back faces.
void setMaterialColor(const GLFunctions& gl, GLenum which, CColor color) {
    const GLfloat values[4] = {color.getRed() / 255.0f, color.getGreen() / 255.0f,
                               color.getBlue() / 255.0f, color.getAlpha() / 255.0f};
    gl.Materialfv(GL_FRONT_AND_BACK, which, values);
}

void setEnabled(const GLFunctions& gl, GLenum capability, bool on) {
    if (on)
        gl.Enable(capability);
    else
        gl.Disable(capability);
}

// Maps the color-material code to the property that follows vertex colors: 2 ambient, 3 emission,
// 4 specular, 5 ambient and diffuse, and anything else, 1 included, diffuse. Code 0 never reaches
// here, because the caller disables color material instead.
GLenum colorMaterialMode(uint8_t colorMaterial) {
    switch (colorMaterial) {
    case 2:
        return GL_AMBIENT;
    case 3:
        return GL_EMISSION;
    case 4:
        return GL_SPECULAR;
    case 5:
        return GL_AMBIENT_AND_DIFFUSE;
    default:
        return GL_DIFFUSE;
    }
}

// Code 0 means no depth test and is handled by the caller. Codes 2 to 7 select the listed
// comparisons, and 1 or any unknown code gives less-or-equal.
GLenum depthFunction(uint8_t depthTest) {
    switch (depthTest) {
    case 2:
        return GL_EQUAL;
    case 3:
        return GL_LESS;
    case 4:
        return GL_NOTEQUAL;
    case 5:
        return GL_GEQUAL;
    case 6:
        return GL_GREATER;
    case 7:
        return GL_ALWAYS;
    default:
        return GL_LEQUAL;
    }
}

// Returns null when the layer has no image texture or the image has no driver texture yet. The
// layer must be below kMaxLayers.
IDriverTexture* layerTexture(const RenderMaterial& material, uint32_t layer) {
    const CImageTexture* texture = material.layers[layer].texture;
    return texture ? texture->getTexture() : nullptr;
}

// Four floats a register, from the first register on.
void setLocalParameters(const GLFunctions& gl, GLenum target, const float* data, int32_t first,
                        int32_t count) {
    // Does nothing when the program-parameter entry point isn't loaded or data is null, and a
    // count of zero or less writes nothing. With first 2 and count 3, registers 2, 3 and 4 receive
    // data[0..3], data[4..7] and data[8..11].
    if (!gl.ProgramLocalParameter4fvARB || !data)
        return;
    for (int32_t i = 0; i < count; ++i)
        gl.ProgramLocalParameter4fvARB(target, GLuint(first + i), data + 4 * i);
}

} // namespace

void COpenGLRenderDriver::setBaseRenderStates(const RenderMaterial& m, const RenderMaterial& l,
                                              bool reset) {
    const GLFunctions& gl = *m_gl;
    const uint8_t colorMaterial = m.colorMaterial;
    // Color material is touched only when the code changes. Turning it on sets the tracked
    // property before enabling it.
    if (reset || colorMaterial != l.colorMaterial) {
        if (colorMaterial == 0) {
            gl.Disable(GL_COLOR_MATERIAL);
        } else {
            gl.ColorMaterial(GL_FRONT_AND_BACK, colorMaterialMode(colorMaterial));
            gl.Enable(GL_COLOR_MATERIAL);
        }
    }
    if (reset || !(m.ambientColor == l.ambientColor) || !(m.diffuseColor == l.diffuseColor) ||
        !(m.emissiveColor == l.emissiveColor) || colorMaterial != l.colorMaterial) {
        // Properties that follow the vertex color are not given a material value: ambient for
        // codes 2 and 5, diffuse for 1 and 5, emission for 3. The block also reruns when the code
        // changes, because a property that stops tracking needs its material value again.
        if (colorMaterial != 2 && colorMaterial != 5)
            setMaterialColor(gl, GL_AMBIENT, m.ambientColor);
        if (colorMaterial != 1 && colorMaterial != 5)
            setMaterialColor(gl, GL_DIFFUSE, m.diffuseColor);
        if (colorMaterial != 3)
            setMaterialColor(gl, GL_EMISSION, m.emissiveColor);
    }
    const bool separateSpecular = m_extensions.has(GL_EXTENSION_EXT_SEPARATE_SPECULAR_COLOR);
    if (reset || !(m.specularColor == l.specularColor) || m.shininess != l.shininess ||
        colorMaterial != l.colorMaterial) {
        gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
        // Zero shininess or the specular-tracking code 4 gives a black specular. With the
        // separate-specular extension, the light model then also goes back to a single color sum.
        const bool specular = m.shininess != 0 && colorMaterial != 4;
        if (specular) {
            setMaterialColor(gl, GL_SPECULAR, m.specularColor);
        } else {
            const GLfloat black[4] = {0, 0, 0, 1};
            gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        }
        if (separateSpecular)
            gl.LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                           specular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    }
    // Filters belong to the bound textures, not to the context: set on every application.
    const uint32_t filteredLayers = std::min<uint32_t>(
        m.layerCount, m_extensions.hasMultitexture() ? RenderMaterial::kMaxLayers : 1);
    // Only layers whose texture is the one currently bound at that stage are filtered.
    // glTexParameter acts on the bound texture, so otherwise some other texture would be changed.
    for (uint32_t layer = 0; layer < filteredLayers; ++layer) {
        IDriverTexture* texture = layerTexture(m, layer);
        if (!texture || m_boundTextures[layer] != texture)
            continue;
        const RenderMaterialLayer& settings = m.layers[layer];
        selectTextureStage(layer);
        // Either filter flag makes magnification linear. With mip levels, trilinear wins over
        // bilinear; without mip levels, minification matches magnification.
        const bool linear = settings.bilinearFilter || settings.trilinearFilter;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        GLint minification = linear ? GL_LINEAR : GL_NEAREST;
        if (texture->hasMipLevels()) {
            minification = settings.trilinearFilter  ? GL_LINEAR_MIPMAP_LINEAR
                           : settings.bilinearFilter ? GL_LINEAR_MIPMAP_NEAREST
                                                     : GL_NEAREST_MIPMAP_NEAREST;
        }
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
        if (m_extensions.has(GL_EXTENSION_EXT_TEXTURE_FILTER_ANISOTROPIC)) {
            // Anisotropy 0 means off and is sent as 1. Other values are capped at the driver's
            // maximum, so 16 with a maximum of 8 gives 8.
            const uint8_t anisotropy =
                settings.anisotropy ? std::min(settings.anisotropy, m_extensions.getMaxAnisotropy())
                                    : uint8_t(1);
            gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(anisotropy));
        }
    }
    if (reset || m.wireframe != l.wireframe || m.pointCloud != l.pointCloud) {
        // Wireframe wins when both wireframe and point cloud are set.
        gl.PolygonMode(GL_FRONT_AND_BACK,
                       m.wireframe ? GL_LINE : (m.pointCloud ? GL_POINT : GL_FILL));
    }
    if (reset || m.smoothShading != l.smoothShading)
        gl.ShadeModel(m.smoothShading ? GL_SMOOTH : GL_FLAT);
    if (reset || m.lighting != l.lighting)
        setEnabled(gl, GL_LIGHTING, m.lighting);
    if (reset || m.depthTest != l.depthTest) {
        if (m.depthTest == 0) {
            gl.Disable(GL_DEPTH_TEST);
        } else {
            gl.Enable(GL_DEPTH_TEST);
            gl.DepthFunc(depthFunction(m.depthTest));
        }
    }
    if (reset || m.depthWrite != l.depthWrite)
        gl.DepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
    if (reset || m.backFaceCulling != l.backFaceCulling)
        setEnabled(gl, GL_CULL_FACE, m.backFaceCulling);
    if (reset || m.fog != l.fog)
        setEnabled(gl, GL_FOG, m.fog);
    if (reset || m.normalizeNormals != l.normalizeNormals)
        setEnabled(gl, GL_NORMALIZE, m.normalizeNormals);
    if (reset || m.colorWriteMask != l.colorWriteMask) {
        const uint8_t mask = m.colorWriteMask;
        // Bit 1 is alpha, 2 red, 4 green and 8 blue, so mask 7 writes alpha, red and green but not
        // blue.
        gl.ColorMask((mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0, (mask & 1) != 0);
    }
    if (reset || m.thickness != l.thickness) {
        // One thickness value drives both point size and line width.
        gl.PointSize(m.thickness);
        gl.LineWidth(m.thickness);
    }
    if (reset || m.antiAliasFlags != l.antiAliasFlags) {
        const uint8_t flags = m.antiAliasFlags;
        const uint8_t lastFlags = l.antiAliasFlags;
        if (m_extensions.has(GL_EXTENSION_ARB_MULTISAMPLE)) {
            // Bit 16 is alpha-to-coverage. It is disabled only when the last material had it on.
            if (flags & 16)
                gl.Enable(GL_SAMPLE_ALPHA_TO_COVERAGE_ARB);
            else if (lastFlags & 16)
                gl.Disable(GL_SAMPLE_ALPHA_TO_COVERAGE_ARB);
            // Bits 1 and 2 request multisampling, which is enabled only when more than one sample
            // is configured. In every other case multisampling is turned off.
            if (m_antiAliasSamples > 1 && (flags & 3)) {
                gl.Enable(GL_MULTISAMPLE_ARB);
                if (m_extensions.has(GL_EXTENSION_NV_MULTISAMPLE_FILTER_HINT))
                    gl.Hint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_NICEST);
            } else {
                gl.Disable(GL_MULTISAMPLE_ARB);
            }
        }
        // Bit 4 smooths lines and bit 8 smooths points, only when more than one sample is
        // configured. Like alpha-to-coverage, each is disabled only when the last flags had it.
        if (m_antiAliasSamples > 1) {
            if (flags & 4)
                gl.Enable(GL_LINE_SMOOTH);
            else if (lastFlags & 4)
                gl.Disable(GL_LINE_SMOOTH);
            if (flags & 8)
                gl.Enable(GL_POINT_SMOOTH);
            else if (lastFlags & 8)
                gl.Disable(GL_POINT_SMOOTH);
        }
    }
    // Wrapping also belongs to the textures; only stages holding one of this material's.
    const uint32_t version = m_extensions.getVersion();
    // Stages are limited by the material's layers, by kMaxLayers and by the available texture
    // units, which is one without multitexture. Unlike filtering, every stage with any bound
    // texture is wrapped.
    const uint32_t wrappedStages =
        std::min<uint32_t>(std::min<uint32_t>(m.layerCount, RenderMaterial::kMaxLayers),
                           m_extensions.hasMultitexture() ? m_extensions.getTextureUnits() : 1);
    for (uint32_t stage = 0; stage < wrappedStages; ++stage) {
        if (!m_boundTextures[stage])
            continue;
        const bool edgeClamp =
            version >= 102 || m_extensions.has(GL_EXTENSION_SGIS_TEXTURE_EDGE_CLAMP);
        GLint wrap = GL_REPEAT;
        // Codes 1 and 2 clamp, 3 clamps to the border and 4 mirrors. Each falls back to plain
        // clamping or repeating when version 102, 103 or 104 and the matching extension are both
        // absent, and all other codes repeat.
        switch (m.layers[stage].wrapMode) {
        case 1:
        case 2:
            // Clamping samples the edge texels, as the other drivers do, not the border.
            wrap = edgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
            break;
        case 3:
            wrap = version >= 103 || m_extensions.has(GL_EXTENSION_ARB_TEXTURE_BORDER_CLAMP) ||
                           m_extensions.has(GL_EXTENSION_SGIS_TEXTURE_BORDER_CLAMP)
                       ? GL_CLAMP_TO_BORDER
                       : GL_CLAMP;
            break;
        case 4:
            wrap = version >= 104 || m_extensions.has(GL_EXTENSION_ARB_TEXTURE_MIRRORED_REPEAT)
                       ? GL_MIRRORED_REPEAT
                       : GL_REPEAT;
            break;
        default:
            break;
        }
        selectTextureStage(stage);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    // Leaves stage 0 active, so later calls that don't select a stage act on the first one.
    selectTextureStage(0);
}

// Without multitexture there is only one stage. Nothing is selected, and any stage number acts on
// that one stage.
void COpenGLRenderDriver::selectTextureStage(uint32_t stage) const {
    if (m_extensions.hasMultitexture())
        m_gl->ActiveTextureARB(GL_TEXTURE0_ARB + stage);
}

// Returns false for stages past the texture units and for textures of another driver. A null
// texture unbinds the stage by disabling 2D texturing.
bool COpenGLRenderDriver::bindTexture(uint32_t stage, IDriverTexture* texture) {
    if (stage >= m_extensions.getTextureUnits())
        return false;
    // Callers set the stage's parameters next, also when the texture was bound already.
    selectTextureStage(stage);
    // Rebinding the same texture is skipped, but only after the stage is selected, so the
    // per-stage calls that follow still act on it.
    if (m_boundTextures[stage] == texture)
        return true;
    // A foreign texture empties the stage instead of keeping the old binding, and the stage is
    // left with texturing disabled.
    if (texture && texture->getDriverKind() != DRIVER_KIND_OPENGL) {
        m_boundTextures[stage] = nullptr;
        m_gl->Disable(GL_TEXTURE_2D);
        CLogger::instance()->logChars(
            "Fatal Error: Tried to set a texture not owned by this driver.", CLogger::LevelError);
        return false;
    }
    m_boundTextures[stage] = texture;
    if (!texture) {
        m_gl->Disable(GL_TEXTURE_2D);
        return true;
    }
    m_gl->Enable(GL_TEXTURE_2D);
    // This cast is reached only after the driver-kind check above.
    m_gl->BindTexture(GL_TEXTURE_2D, static_cast<COpenGLDriverTexture*>(texture)->getGLName());
    return true;
}

bool COpenGLRenderDriver::unbindTexturesFrom(uint32_t firstStage) {
    // Always returns true. Stages that are already empty are skipped, so no GL calls are made for
    // them.
    for (uint32_t stage = firstStage; stage < m_extensions.getTextureUnits(); ++stage) {
        if (!m_boundTextures[stage])
            continue;
        selectTextureStage(stage);
        m_boundTextures[stage] = nullptr;
        m_gl->Disable(GL_TEXTURE_2D);
    }
    return true;
}

void COpenGLRenderDriver::bindMaterialLayers(const RenderMaterial& material) {
    // Stages past the material's layer count are bound to null, which disables texturing there.
    // Stages at or past the texture units are refused by bindTexture without any message.
    for (uint32_t stage = 0; stage < RenderMaterial::kMaxLayers; ++stage)
        bindTexture(stage, stage < material.layerCount ? layerTexture(material, stage) : nullptr);
}

void COpenGLRenderDriver::setVertexShaderConstants(const float* data, int32_t firstRegister,
                                                   int32_t registerCount) {
    setLocalParameters(*m_gl, GL_VERTEX_PROGRAM_ARB, data, firstRegister, registerCount);
}

void COpenGLRenderDriver::setPixelShaderConstants(const float* data, int32_t firstRegister,
                                                  int32_t registerCount) {
    setLocalParameters(*m_gl, GL_FRAGMENT_PROGRAM_ARB, data, firstRegister, registerCount);
}

// Forwards to setPixelShaderConstant, so named vertex constants fail in the same way and log the
// same message.
bool COpenGLRenderDriver::setVertexShaderConstant(const char* name, const float* data,
                                                  int32_t count) {
    return setPixelShaderConstant(name, data, count);
}

// Named constants are not handled by this driver: the call logs an informational message and
// returns false.
bool COpenGLRenderDriver::setPixelShaderConstant(const char*, const float*, int32_t) {
    CLogger::instance()->logChars("Error: Please call services->setPixelShaderConstant(), not "
                                  "VideoDriver->setPixelShaderConstant().",
                                  CLogger::LevelInformation);
    return false;
}
