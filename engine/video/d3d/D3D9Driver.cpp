/*
 * Brings up and runs a Direct3D 9 device on top of the shared D3D driver base. initDevice loads
 * the runtime when none is loaded yet, reads the adapter, fills the present parameters, steps the
 * multisample level down until the device accepts one, picks a depth-stencil format and creates
 * the device, then sets states and reads the back buffer format that render-target textures copy.
 * presentFrame ends the scene and presents, flagging a lost device; resetDevice reapplies
 * m_presentParams and restores states, and handleResize resizes the back buffer through it.
 * Textures are created only while a device exists.
 */
#include "engine/video/d3d/D3D9Driver.h"

#include "engine/core/Logger.h"
#include "engine/video/d3d/D3D9DriverTexture.h"
#include "engine/video/d3d/D3D9Formats.h"
#include "engine/video/d3d/D3DFixedFunctionRenderer.h"
#include "engine/video/d3d/D3DLog.h"
#include "engine/video/d3d/host/IDirect3DSurface9.h"
#include "engine/video/image/ColorFormat.h"

namespace {

// Passed as the format in probeAlphaToCoverage's device-format check; a successful check on an
// adapter matching kVendorNvidia turns alpha to coverage on.
constexpr uint32_t kAlphaToCoverageFormat = makeFourCC('A', 'T', 'O', 'C');
// chooseMultiSampling clamps the requested level to this before counting down, so a request of 20
// starts its search at 16.
constexpr uint32_t kMaxMultiSampleLevel = 16;

// Handed to the base class together with its three failure messages, which the base logs when
// clearing, beginning a scene or clearing the Z buffer fails.
const CD3DDriverBase::Traits kTraits = {
    DRIVER_KIND_DIRECT3D9,
    "DIRECT3D9 clear failed.",
    "DIRECT3D9 begin scene failed.",
    "CD3D9Driver clearZBuffer() failed.",
    true,
    true,
    true,
    true,
};

// Maps a PCI vendor id to a display name, so 0x10DE gives "NVIDIA Corporation"; any id not listed
// gives the "Unknown VendorId: " text with the id appended.
CString vendorNameOf(uint32_t vendorId) {
    switch (vendorId) {
    case 0x1002:
        return "ATI Technologies Inc.";
    case 0x102B:
        return "Matrox Electronic Systems Ltd.";
    case 0x10DE:
        return "NVIDIA Corporation";
    case 0x121A:
        return "3dfx Interactive Inc";
    case 0x5333:
        return "S3 Graphics Co., Ltd.";
    case 0x8086:
        return "Intel Corporation";
    default:
        return CString("Unknown VendorId: ").append(vendorId);
    }
}

} // namespace

// The back buffer colour format starts as A8R8G8B8 and keeps that value until readBackBufferFormat
// replaces it after the device exists.
CD3D9Driver::CD3D9Driver(const CreationParameters& parameters, IVirtualFileSystem* fileSystem)
    : CD3DDriverBase(parameters, fileSystem, kTraits),
      m_backBufferColorFormat(COLOR_FORMAT_A8R8G8B8), m_fullScreen(parameters.fullScreen) {}

CD3D9Driver::~CD3D9Driver() {
    // The driver's device resources go with it, so textures made by this driver must not be used
    // after it is destroyed.
    dropDeviceResources();
}

void CD3D9Driver::readAdapterIdentifier() {
    D3DADAPTER_IDENTIFIER9 identifier;
    // On failure the vendor id and name keep their earlier values, and probeAlphaToCoverage later
    // decides from whatever id is stored.
    if (FAILED(m_d3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier)))
        return;
    logAdapterIdentifier(identifier);
    // The identifier's 32-bit vendor id is cut to 16 bits, which is enough for every id that
    // vendorNameOf knows.
    m_vendorId = uint16_t(identifier.VendorId);
    m_vendorName = vendorNameOf(m_vendorId);
}

void CD3D9Driver::fillPresentParameters(const CreationParameters& parameters,
                                        const D3DDISPLAYMODE& displayMode) {
    // Starts from a zeroed structure on every call, so nothing from an earlier device survives;
    // multisampling is still off until chooseMultiSampling runs.
    m_presentParams = D3DPRESENT_PARAMETERS();
    m_presentParams.BackBufferCount = 1;
    m_presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    m_presentParams.EnableAutoDepthStencil = true;
    m_presentParams.PresentationInterval =
        parameters.verticalSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    // Full screen uses the requested size; 32 bits selects X8R8G8B8 and any other depth selects
    // R5G6B5, and a refresh rate of 0 lets the runtime choose its default.
    if (m_fullScreen) {
        m_presentParams.BackBufferWidth = m_d3dScreenSize.width;
        m_presentParams.BackBufferHeight = m_d3dScreenSize.height;
        m_presentParams.BackBufferFormat = parameters.bits == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
        m_presentParams.Windowed = false;
        m_presentParams.FullScreen_RefreshRateInHz = 0;
        return;
    }
    // A windowed back buffer takes the desktop's format, and a width and height of zero make
    // Direct3D 9 size it to the window's client area.
    m_presentParams.BackBufferFormat = displayMode.Format;
    m_presentParams.hDeviceWindow = m_window;
    m_presentParams.Windowed = true;
}

void CD3D9Driver::chooseMultiSampling() {
    // A level of 0 means no anti-aliasing was asked for, so the present parameters keep their
    // zeroed multisample type.
    if (m_antiAliasing == 0)
        return;
    if (m_antiAliasing > kMaxMultiSampleLevel)
        m_antiAliasing = kMaxMultiSampleLevel;
    // Tries every level from the clamped request down to 1 and keeps the first one the device
    // accepts for this back buffer format and window mode. For example, a request of 8 where only
    // 4 is supported, with 3 quality levels, gives type 4 and quality 2.
    for (; m_antiAliasing > 0; --m_antiAliasing) {
        uint32_t qualityLevels = 0;
        if (FAILED(m_d3d->CheckDeviceMultiSampleType(
                D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_presentParams.BackBufferFormat, !m_fullScreen,
                D3DMULTISAMPLE_TYPE(m_antiAliasing), &qualityLevels)))
            continue;
        m_presentParams.MultiSampleType = D3DMULTISAMPLE_TYPE(m_antiAliasing);
        // Takes the highest quality the device reports, which is the count minus one, and 0 when
        // the count is zero.
        m_presentParams.MultiSampleQuality = qualityLevels > 0 ? qualityLevels - 1 : 0;
        // Multisampled back buffers need the discard swap effect in Direct3D 9.
        m_presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
        return;
    }
    // Reached when every level failed; m_antiAliasing has counted down to 0 by then and the
    // multisample type stays at its zeroed value.
    logD3DWarning("Anti aliasing disabled because hardware/driver lacks necessary caps.");
}

void CD3D9Driver::probeAlphaToCoverage() {
    // Depends on readAdapterIdentifier having stored the vendor id. Adapters matching
    // kVendorNvidia need the format check to succeed, adapters matching kVendorAti get the feature
    // without a check, and all others go without it.
    if (m_vendorId == kVendorNvidia)
        m_alphaToCoverage =
            !FAILED(m_d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0,
                                             D3DRTYPE_SURFACE, D3DFORMAT(kAlphaToCoverageFormat)));
    else
        m_alphaToCoverage = m_vendorId == kVendorAti;
}

void CD3D9Driver::readBackBufferFormat() {
    // The value kept when the back buffer cannot be fetched.
    m_backBufferD3DFormat = D3DFMT_A8R8G8B8;
    IDirect3DSurface9* backBuffer = nullptr;
    if (!FAILED(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        D3DSURFACE_DESC desc;
        backBuffer->GetDesc(&desc);
        // An X8R8G8B8 back buffer is recorded as A8R8G8B8, so render targets that copy the back
        // buffer's format get an alpha channel.
        m_backBufferD3DFormat = desc.Format == D3DFMT_X8R8G8B8 ? D3DFMT_A8R8G8B8 : desc.Format;
        // GetBackBuffer adds a reference, which is released here once the description has been
        // read.
        backBuffer->release();
    }
    m_backBufferColorFormat = colorFormatOfD3DFormat(m_backBufferD3DFormat);
}

bool CD3D9Driver::initDevice(const CreationParameters& parameters) {
    // The order of the steps matters: multisampling and the depth-stencil choice both read
    // BackBufferFormat, which fillPresentParameters sets, and everything after createDevice needs
    // m_device.
    m_fullScreen = parameters.fullScreen;
    m_d3dScreenSize = {parameters.width, parameters.height};
    m_antiAliasing = parameters.antiAlias;
    m_window = HWND(parameters.windowHandle);
    // A runtime loaded by an earlier call is reused, so a second initDevice call skips loading the
    // library.
    if (!m_d3d && !loadRuntime(m_module, m_d3d, "d3d9.dll", "Direct3DCreate9", D3D_SDK_VERSION))
        return false;
    readAdapterIdentifier();
    D3DDISPLAYMODE displayMode;
    if (FAILED(m_d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &displayMode))) {
        logD3DError("Could not get Adapter Display mode.");
        return false;
    }
    fillPresentParameters(parameters, displayMode);
    chooseMultiSampling();
    if (!chooseDepthStencilFormat(*m_d3d, m_presentParams.BackBufferFormat, displayMode.Format,
                                  m_presentParams.AutoDepthStencilFormat) ||
        !createDevice(*m_d3d, m_presentParams, parameters.highPrecisionFloat, m_device,
                      "Was not able to create Direct3D9 device.",
                      "Was not able to create DIRECT3D9 device."))
        return false;
    // The caps must be read before checkStencilCaps uses them.
    m_device->GetDeviceCaps(&m_caps);
    checkStencilCaps();
    setVertexType(VERTEX_TYPE_STANDARD);
    reapplyFog();
    fillPlatformData(1, uintptr_t(m_d3d.get()), uintptr_t(m_device.get()));
    // Raised before the fixed-function renderers are placed and the 3D states are set, so the next
    // state setting starts from a full set.
    m_resetAllStates = true;
    placeFixedFunctionRenderers(*this);
    probeAlphaToCoverage();
    setRenderStates3D();
    // Runs last because it needs the created device's back buffer.
    readBackBufferFormat();
    return true;
}

bool CD3D9Driver::presentFrame() {
    // The base bookkeeping runs and m_resetSincePresent is cleared even when there is no device or
    // presenting fails.
    CNullRenderDriver::presentFrame();
    m_resetSincePresent = false;
    if (!m_device)
        return false;
    if (FAILED(m_device->EndScene())) {
        logD3DWarning("DIRECT3D9 end scene failed.");
        return false;
    }
    const HRESULT result = presentToWindow();
    // Any result that does not count as a failure counts as presented.
    if (!FAILED(result))
        return true;
    switch (result) {
    case D3DERR_DEVICELOST:
        // Only a lost device raises m_deviceLost; the other failures are logged and the device is
        // left as it is.
        m_deviceLost = true;
        logD3DWarning("Present failed: DIRECT3D9 device lost.");
        break;
    case D3DERR_INVALIDCALL:
        logD3DWarning("Present failed: Invalid Call");
        break;
    case D3DERR_DEVICEREMOVED:
        logD3DWarning("Present failed: Device removed.");
        break;
    default:
        logD3DWarning("DIRECT3D9 present failed.");
        break;
    }
    return false;
}

bool CD3D9Driver::resetDevice() {
    logD3DInformation("Resetting D3D9 device.");
    // Raised before the attempt, so it stays set even when the reset fails, until the next
    // presentFrame clears it.
    m_resetSincePresent = true;
    // Reset uses the current present parameters, so a new size written by handleResize takes
    // effect here.
    const HRESULT result = m_device->Reset(&m_presentParams);
    if (FAILED(result)) {
        switch (result) {
        case D3DERR_OUTOFVIDEOMEMORY:
            logD3DWarning("Resetting failed due to out of memory.");
            break;
        case D3DERR_DRIVERINTERNALERROR:
            logD3DWarning("Resetting failed due to internal error.");
            break;
        case D3DERR_DEVICELOST:
            m_deviceLost = true;
            logD3DWarning("Resetting failed due to device lost.");
            break;
        case D3DERR_DEVICENOTRESET:
            logD3DWarning("Resetting failed due to not reset.");
            break;
        case D3DERR_INVALIDCALL:
            logD3DWarning("Resetting failed due to invalid call.");
            break;
        case D3DERR_DEVICEREMOVED:
            logD3DWarning("Resetting failed due to device removed.");
            break;
        default:
            logD3DWarning(CString("Resetting failed due to unknown reason: ").append(int(result)));
            break;
        }
        return false;
    }
    // A successful Reset drops the device's render states, so they must be sent again before
    // drawing.
    restoreStatesAfterReset();
    return true;
}

// The screen that drawing addresses follows the back buffer, so a window resized from outside
// is drawn pixel for pixel, as the other drivers draw it, and the game fits its picture into it.
void CD3D9Driver::handleResize(CPixelSize size) {
    // Before a device exists the resize is ignored entirely, including the base class's handling.
    if (!m_device)
        return;
    CNullRenderDriver::handleResize(size);
    // Both the driver's screen size and the present parameters must change before the reset,
    // because Reset reads only the present parameters; the reset's result is not checked.
    m_d3dScreenSize = size;
    m_presentParams.BackBufferWidth = size.width;
    m_presentParams.BackBufferHeight = size.height;
    resetDevice();
}

CRefPointer<IDriverTexture> CD3D9Driver::createDeviceTexture(CSoftwareImage* image) {
    // Returns null for a null image or when no device exists yet.
    if (!image || !m_device)
        return nullptr;
    return CRefPointer<IDriverTexture>(new CD3D9DriverTexture(image, this));
}

CRefPointer<IDriverTexture> CD3D9Driver::createRenderTargetTexture(CPixelSize size,
                                                                   int32_t formatCode) {
    // The format code is passed on unchanged; the texture constructor turns the back-buffer code
    // into the driver's own back buffer format.
    if (!m_device)
        return nullptr;
    return CRefPointer<IDriverTexture>(new CD3D9DriverTexture(this, size, formatCode));
}
