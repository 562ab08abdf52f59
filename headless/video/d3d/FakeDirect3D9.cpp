/*
 * Answers the adapter queries and device creation of the fake Direct3D object from the runtime's
 * script. Every method first logs its name with its numeric arguments through the runtime and only
 * then answers, so refused calls still appear in the log. Out values are written only on success.
 * CreateDevice is the one place that makes a FakeDirect3DDevice9, and it hands the device both to
 * the caller and to the runtime.
 */
#include "headless/video/d3d/FakeDirect3D9.h"

#include <string>

#include "headless/video/d3d/FakeD3D9Runtime.h"
#include "headless/video/d3d/FakeDirect3DDevice9.h"

HRESULT FakeDirect3D9::GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                            D3DADAPTER_IDENTIFIER9* identifier) {
    m_runtime.record("GetAdapterIdentifier(" + std::to_string(adapter) + ", " +
                     std::to_string(flags) + ")");
    // On failure *identifier is left untouched.
    if (m_runtime.script.identifierFails)
        return D3DERR_INVALIDCALL;
    *identifier = m_runtime.script.identifier;
    return D3D_OK;
}

HRESULT FakeDirect3D9::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) {
    m_runtime.record("GetAdapterDisplayMode(" + std::to_string(adapter) + ")");
    if (m_runtime.script.displayModeFails)
        return D3DERR_INVALIDCALL;
    *mode = m_runtime.script.displayMode;
    return D3D_OK;
}

HRESULT FakeDirect3D9::CheckDeviceFormat(uint32_t, D3DDEVTYPE, D3DFORMAT adapterFormat,
                                         uint32_t usage, D3DRESOURCETYPE, D3DFORMAT checkFormat) {
    // Only checkFormat decides the answer; adapterFormat and usage are logged but play no part in
    // it.
    m_runtime.record("CheckDeviceFormat(" + std::to_string(adapterFormat) + ", " +
                     std::to_string(usage) + ", " + std::to_string(checkFormat) + ")");
    return m_runtime.script.refusedFormats.count(checkFormat) ? D3DERR_NOTAVAILABLE : D3D_OK;
}

HRESULT FakeDirect3D9::CheckDeviceMultiSampleType(uint32_t, D3DDEVTYPE, D3DFORMAT surfaceFormat,
                                                  bool windowed, D3DMULTISAMPLE_TYPE type,
                                                  uint32_t* qualityLevels) {
    m_runtime.record("CheckDeviceMultiSampleType(" + std::to_string(surfaceFormat) + ", " +
                     std::to_string(windowed) + ", " + std::to_string(type) + ")");
    // Keyed by the sample type itself: with multiSampleLevels {4}, type 4 passes and type 2 is
    // refused. Every accepted type reports the same qualityLevels.
    if (!m_runtime.script.multiSampleLevels.count(type))
        return D3DERR_NOTAVAILABLE;
    *qualityLevels = m_runtime.script.qualityLevels;
    return D3D_OK;
}

HRESULT FakeDirect3D9::CheckDepthStencilMatch(uint32_t, D3DDEVTYPE, D3DFORMAT adapterFormat,
                                              D3DFORMAT renderTargetFormat,
                                              D3DFORMAT depthStencilFormat) {
    m_runtime.record("CheckDepthStencilMatch(" + std::to_string(adapterFormat) + ", " +
                     std::to_string(renderTargetFormat) + ", " +
                     std::to_string(depthStencilFormat) + ")");
    // One switch covers every combination of formats.
    return m_runtime.script.depthStencilMismatch ? D3DERR_NOTAVAILABLE : D3D_OK;
}

HRESULT FakeDirect3D9::CreateDevice(uint32_t, D3DDEVTYPE, HWND focusWindow, uint32_t behaviorFlags,
                                    D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    m_runtime.record("CreateDevice(" + std::to_string(focusWindow) + ", " +
                     std::to_string(behaviorFlags) + ")");
    // Refused when the flags share any bit with refusedBehaviorBits: with 0x40 there, flags 0x50
    // fail and 0x20 pass; zero refuses nothing.
    if (behaviorFlags & m_runtime.script.refusedBehaviorBits)
        return D3DERR_NOTAVAILABLE;
    // The device copies *parameters; the runtime keeps it so tests can reach it through device().
    auto* created = new FakeDirect3DDevice9(m_runtime, behaviorFlags, *parameters);
    m_runtime.adoptDevice(created);
    *device = created;
    return D3D_OK;
}
