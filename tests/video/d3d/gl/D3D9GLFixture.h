/*
 * A gtest fixture that creates a Direct3D driver on the GL runtime inside an SDL host window and
 * reads its drawing back through the device's own GL functions. openD3D registers the host and the
 * GL Direct3D modules with the module registry, opens a window, creates the Direct3D 9 or Direct3D
 * 8 driver, and takes the IDirect3DDevice9 out of the driver's platform data. pixel and the
 * texture helpers need openD3D to have run first. TearDown releases the driver and then undoes the
 * registration.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/host/HostWindowSystemSdl.h"
#include "engine/video/IRenderDriver.h"
#include "engine/video/RenderMaterial.h"
#include "engine/video/d3d/D3DDriverFactories.h"
#include "engine/video/d3d/host/D3DModuleRegistry.h"
#include "engine/video/d3d/host/Direct3D8On9.h"
#include "engine/video/d3d/host/GLDirect3D9.h"
#include "engine/video/d3d/host/GLDirect3DDevice9.h"
#include "engine/video/image/SoftwareImage.h"
#include "engine/video/textures/ImageTexture.h"
#include "tests/support/TestImage.h"

// Channels are plain ints so that expectNear can subtract them and get signed differences.
struct Rgb {
    int r;
    int g;
    int b;
};

// The driver type is passed through unchanged; openD3D uses 1 for Direct3D 8 and 2 for Direct3D 9.
// The back buffer is always 32 bits with a stencil buffer.
inline CreationParameters parametersFor(uint32_t driverType, HostWindow window, int32_t width,
                                        int32_t height) {
    CreationParameters parameters;
    parameters.driverType = driverType;
    parameters.width = uint32_t(width);
    parameters.height = uint32_t(height);
    parameters.bits = 32;
    parameters.stencilBuffer = true;
    parameters.windowHandle = window;
    return parameters;
}

// Unlit, both faces: vertex colours as they are.
inline RenderMaterial flatMaterial(uint32_t type = MATERIAL_SOLID) {
    RenderMaterial material;
    material.type = type;
    material.lighting = false;
    material.backFaceCulling = false;
    return material;
}

// A Direct3D driver on the GL runtime, drawing into an offscreen SDL window on Mesa.
class D3D9GLTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.isReady()); }

    // The driver is released while its modules are still registered; only then are the modules and
    // the host taken out of the registry, leaving it as openD3D found it.
    void TearDown() override {
        d3d.reset();
        CD3DModuleRegistry::instance().unregisterModule("d3d9.dll");
        CD3DModuleRegistry::instance().unregisterModule("d3d8.dll");
        CD3DModuleRegistry::instance().setHostWindowSystem(nullptr);
    }

    HostWindow openWindow(int32_t width, int32_t height) {
        HostWindowDesc desc;
        desc.title = "Direct3D 9";
        desc.width = width;
        desc.height = height;
        const HostWindow window = host.createWindow(desc);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_NE(window, kNoHostWindow);
        return window;
    }

    // The Direct3D 9 driver, or the Direct3D 8 one for driver type 1.
    void openD3D(int32_t width, int32_t height, uint32_t driverType = 2) {
        CD3DModuleRegistry::instance().setHostWindowSystem(&host);
        registerGLDirect3DModules(host);
        const CreationParameters parameters =
            parametersFor(driverType, openWindow(width, height), width, height);
        d3d = driverType == 1 ? createD3D8Driver(parameters, nullptr)
                              : createD3D9Driver(parameters, nullptr);
        ASSERT_NE(d3d, nullptr);
        // Slot 3 of the platform data holds the device. For driver type 1 it is an
        // IDirect3DDevice8 implemented by CDirect3DDevice8On9, so device is always the Direct3D 9
        // device underneath.
        device = driverType == 1
                     ? static_cast<CDirect3DDevice8On9*>(
                           reinterpret_cast<IDirect3DDevice8*>(d3d->getPlatformData()[3]))
                           ->getDevice9()
                     : reinterpret_cast<IDirect3DDevice9*>(d3d->getPlatformData()[3]);
        // Kept for pixel, which has to turn top-down rows into GL's bottom-up rows.
        m_height = height;
    }

    // A pixel of the Direct3D back buffer, counted from the top-left corner.
    Rgb pixel(int32_t x, int32_t y) {
        const GLFunctions& gl = static_cast<CGLDirect3DDevice9*>(device)->functions();
        uint8_t rgba[4] = {};
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL counts rows from the bottom, so in a 48-row target y = 0 reads GL row 47.
        gl.ReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    // The driver's texture of an image, as a material layer holds it.
    CImageTexture* imageTexture(const CRefPointer<CSoftwareImage>& image) {
        CRefPointer<IDriverTexture> texture = d3d->createTexture(image.get());
        // The wrapper is kept in holders so that the returned raw pointer stays valid until the
        // fixture is destroyed.
        holders.push_back(
            CRefPointer<CImageTexture>(new CImageTexture(CContentKey(), u"", texture.get())));
        return holders.back().get();
    }

    // Each channel is checked separately against the tolerance. For example, an actual red of 120
    // against an expected 127 passes with tolerance 8 and fails with tolerance 4.
    static void expectNear(Rgb actual, Rgb expected, int tolerance, const std::string& where) {
        EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << where << " red " << actual.r;
        EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << where << " green " << actual.g;
        EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << where << " blue " << actual.b;
    }

    // Members are destroyed in reverse order: holders first, then the driver, then the host window
    // system it drew into.
    CHostWindowSystemSdl host;
    CRefPointer<IRenderDriver> d3d;
    // Borrowed from d3d's platform data, not owned; it is only valid while d3d lives.
    IDirect3DDevice9* device = nullptr;
    std::vector<CRefPointer<CImageTexture>> holders;

private:
    int32_t m_height = 0;
};
