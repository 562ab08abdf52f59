/*
 * Converts between the engine's colour format codes and D3DFORMAT values and gives bytes per pixel
 * for the D3D formats. The three mappings differ in what they accept: only the D3D-to-engine
 * direction and the render-target direction know the float formats, and each falls back
 * differently on unknown input.
 */
#include "engine/video/d3d/D3D9Formats.h"

#include "engine/video/image/ColorFormat.h"

namespace {

// Codes 5 to 10 map in order onto the six Direct3D float formats from D3DFMT_R16F to
// D3DFMT_A32B32G32R32F.
constexpr int32_t kFirstFloatFormat = 5;
constexpr int32_t kLastFloatFormat = 10;

} // namespace

int32_t colorFormatOfD3DFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
        return COLOR_FORMAT_R8G8B8;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
        // X8R8G8B8 and A8B8G8R8 both fold into A8R8G8B8, so the channel order of A8B8G8R8 is not
        // kept.
        return COLOR_FORMAT_A8R8G8B8;
    case D3DFMT_R5G6B5:
        return COLOR_FORMAT_R5G6B5;
    case D3DFMT_A4R4G4B4:
        return COLOR_FORMAT_A4R4G4B4;
    default:
        // A float format maps by its offset from D3DFMT_R16F, so D3DFMT_R32F, three past it, gives
        // code 8. Every other format, A1R5G5B5 included, falls to A1R5G5B5.
        if (format >= D3DFMT_R16F && format <= D3DFMT_A32B32G32R32F)
            return int32_t(format - D3DFMT_R16F) + kFirstFloatFormat;
        return COLOR_FORMAT_A1R5G5B5;
    }
}

// Image uploads know no float formats; any other code becomes A1R5G5B5.
D3DFORMAT d3dFormatOfImageFormat(int32_t colorFormat) {
    switch (colorFormat) {
    case COLOR_FORMAT_A4R4G4B4:
        return D3DFMT_A4R4G4B4;
    case COLOR_FORMAT_R5G6B5:
        return D3DFMT_R5G6B5;
    case COLOR_FORMAT_R8G8B8:
        return D3DFMT_R8G8B8;
    case COLOR_FORMAT_A8R8G8B8:
        return D3DFMT_A8R8G8B8;
    default:
        return D3DFMT_A1R5G5B5;
    }
}

D3DFORMAT d3dFormatOfRenderTargetFormat(int32_t colorFormat) {
    switch (colorFormat) {
    case COLOR_FORMAT_A1R5G5B5:
        return D3DFMT_A1R5G5B5;
    case COLOR_FORMAT_R5G6B5:
        return D3DFMT_R5G6B5;
    case COLOR_FORMAT_R8G8B8:
        return D3DFMT_R8G8B8;
    case COLOR_FORMAT_A8R8G8B8:
        return D3DFMT_A8R8G8B8;
    default:
        // Inverse of the float range above, so code 8 gives D3DFMT_R32F; other unlisted codes give
        // D3DFMT_UNKNOWN.
        if (colorFormat >= kFirstFloatFormat && colorFormat <= kLastFloatFormat)
            return D3DFORMAT(D3DFMT_R16F + uint32_t(colorFormat - kFirstFloatFormat));
        return D3DFMT_UNKNOWN;
    }
}

uint32_t bytesPerPixelOfD3DFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return 2;
    default:
        // Float and other unlisted formats report 0 bytes per pixel.
        return 0;
    }
}
