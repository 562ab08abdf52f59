/*
 * Exercises the Direct3D 9 render driver's start-up, device creation, adapter naming, feature
 * reporting, frame calls and device-loss recovery against a scripted fake Direct3D 9 runtime. Each
 * test sets fields of runtime.script and the creation parameters, calls start(), then checks what
 * the fake device was created with, what the driver answers, which lines it logged and which calls
 * the fake recorded in runtime.log. Table-driven tests call start() once per case; each call
 * builds a new driver on the same fixture runtime, so script fields set by one case stay set for
 * the next unless overwritten. lineOf pulls out whole log lines for exact comparison.
 */
#include <cmath>
#include <functional>

#include "engine/video/d3d/D3DDriverFactories.h"
#include "engine/video/image/ColorFormat.h"
#include "tests/video/d3d/BaseStatesPass.h"
#include "tests/video/d3d/D3DDriverFixture.h"

namespace {

// Returns the whole line of log holding the first occurrence of part, without its line break, or
// an empty string if part is absent. For log "INF: a\nWRN: b\n" and part "b": at is 12, start is
// the newline at 6 and end the newline at 13, so the result is substr(7, 13 - 6 - 1), that is
// "WRN: b".
std::string lineOf(const std::string& log, const std::string& part) {
    const size_t at = log.find(part);
    if (at == std::string::npos)
        return "";
    // On the first line start is npos: the ternary starts the substring at 0, and end - start - 1
    // wraps around to exactly end, so the length still comes out right.
    const size_t start = log.rfind('\n', at);
    // Searching for either '\r' or '\n' keeps a carriage return out of the result on CRLF logs.
    const size_t end = log.find_first_of("\r\n", at);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end == std::string::npos ? std::string::npos : end - start - 1);
}

} // namespace

// Breaks each start-up step in turn, from loading the library to creating the device, and requires
// that creation returns null, logs every listed line and leaves the fake without a device.
TEST(D3D9DriverInitTest, EveryFailingStepLogsItsLineAndGivesNoDriver) {
    struct Case {
        const char* name;
        // Breaks one step of the fake runtime before the driver is created.
        std::function<void(FakeD3D9Runtime&)> setUp;
        // Each listed line must appear somewhere in the captured log; other lines may appear as
        // well.
        std::vector<const char*> lines;
    };
    // Cases run in the order of the start-up steps: the library, its Direct3DCreate9 entry point,
    // the Direct3D object, the display mode, a depth format and the device. Unregistering the
    // module, or registering it with an empty table, fails the first two steps. The last case
    // refuses the behavior bits 0x20, 0x40 and 0x80, which the fallback test below shows are the
    // three device-creation attempts, so every attempt fails and both error lines must be logged.
    const Case cases[] = {
        {"no library",
         [](FakeD3D9Runtime&) { CD3DModuleRegistry::instance().unregisterModule("d3d9.dll"); },
         {"ERR: Error, could not load d3d9.dll."}},
        {"no entry point",
         [](FakeD3D9Runtime&) { CD3DModuleRegistry::instance().registerModule("d3d9.dll", {}); },
         {"ERR: Error, could not get proc adress of Direct3DCreate9."}},
        {"no Direct3D object",
         [](FakeD3D9Runtime& r) { r.script.createGivesNone = true; },
         {"ERR: Error initializing D3D."}},
        {"no display mode",
         [](FakeD3D9Runtime& r) { r.script.displayModeFails = true; },
         {"ERR: Could not get Adapter Display mode."}},
        {"no depth format",
         [](FakeD3D9Runtime& r) {
             // Refusing every depth format logs only a warning, yet creation still ends with no
             // driver.
             r.script.refusedFormats = {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16};
         },
         {"WRN: Device does not support required depth buffer."}},
        {"no device of any vertex processing",
         [](FakeD3D9Runtime& r) { r.script.refusedBehaviorBits = 0x20 | 0x40 | 0x80; },
         {"ERR: Was not able to create Direct3D9 device.",
          "ERR: Was not able to create DIRECT3D9 device."}},
    };
    // A fresh FakeD3D9Runtime per case keeps one case's script from reaching the next.
    for (const Case& c : cases) {
        FakeD3D9Runtime runtime;
        c.setUp(runtime);
        CreationParameters parameters;
        CRefPointer<IRenderDriver> driver;
        // The driver logs to standard output, so the capture wraps the creation call alone.
        testing::internal::CaptureStdout();
        driver = createD3D9Driver(parameters, nullptr);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(driver, nullptr) << c.name;
        for (const char* line : c.lines)
            EXPECT_NE(log.find(line), std::string::npos) << c.name << ": " << line << "\n" << log;
        // No device may exist, even in the last case where creation was attempted and refused.
        EXPECT_EQ(runtime.device(), nullptr) << c.name;
    }
}

TEST_F(D3D9DriverTest, StartsWindowedOnTheDisplayFormatAndLogsTheAdapter) {
    ASSERT_TRUE(start()) << startLog;
    // The driver must pass SDK version 32 when it creates the Direct3D object.
    EXPECT_EQ(runtime.lastSdkVersion, 32u);
    EXPECT_NE(startLog.find("INF: Fake Adapter fake.dll 6.14.10.9"), std::string::npos) << startLog;
    // The windowed back buffer takes the display format, and its width stays 0 while
    // getRenderTargetSize still reports 640 by 480. The device window is the handle 7 that
    // getPlatformData also returns. The depth format is D3DFMT_D32, the first one tried in the
    // depth fallback test below.
    const D3DPRESENT_PARAMETERS& p = runtime.device()->presentParameters;
    EXPECT_TRUE(p.Windowed);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.BackBufferWidth, 0u);
    EXPECT_EQ(p.hDeviceWindow, 7u);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D32);
    EXPECT_EQ(p.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    // With nothing refused, the first creation attempt, hardware vertex processing, succeeds.
    EXPECT_EQ(runtime.device()->behaviorFlags, uint32_t(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    // 0x142 is the vertex format set at start-up; the reset test expects it again as SetFVF(322),
    // its decimal form.
    EXPECT_EQ(runtime.device()->fvf, 0x142u);
    // An X8R8G8B8 back buffer is reported as A8R8G8B8.
    EXPECT_EQ(driver->getBackBufferFormat(), COLOR_FORMAT_A8R8G8B8);
    // Entry 2 is non-zero and differs between drivers (see EachDriverLoadsItsOwnDirect3DObject),
    // entry 3 is the device and entry 4 the window handle.
    const uintptr_t* data = driver->getPlatformData();
    EXPECT_EQ(data[0], 0u);
    EXPECT_EQ(data[1], 1u);
    EXPECT_NE(data[2], 0u);
    EXPECT_EQ(data[3], uintptr_t(static_cast<IDirect3DDevice9*>(runtime.device())));
    EXPECT_EQ(data[4], 7u);
    EXPECT_EQ(driver->getRenderTargetSize(), (CPixelSize{640, 480}));
    // The description is the vendor name from the vendor table below, not the adapter text logged
    // in the INF line.
    EXPECT_STREQ(driver->getAdapterDescription(), "Intel Corporation");
}

// In full screen, the back buffer takes the screen's 640 by 480 instead of 0 and no device window
// is passed. bits picks the format: 32 gives X8R8G8B8 and 16 gives R5G6B5. verticalSync picks
// interval one over immediate.
TEST_F(D3D9DriverTest, FullScreenTakesTheScreenSizeAndTheDepthOfTheParameters) {
    struct Case {
        uint32_t bits;
        bool verticalSync;
        D3DFORMAT format;
        uint32_t interval;
    };
    const Case cases[] = {
        {32, false, D3DFMT_X8R8G8B8, D3DPRESENT_INTERVAL_IMMEDIATE},
        {16, true, D3DFMT_R5G6B5, D3DPRESENT_INTERVAL_ONE},
    };
    for (const Case& c : cases) {
        parameters.fullScreen = true;
        parameters.bits = c.bits;
        parameters.verticalSync = c.verticalSync;
        // Each case calls start() again, so the parameters changed just above reach a new device.
        ASSERT_TRUE(start()) << startLog;
        const D3DPRESENT_PARAMETERS& p = runtime.device()->presentParameters;
        EXPECT_FALSE(p.Windowed) << c.bits;
        EXPECT_EQ(p.BackBufferWidth, 640u);
        EXPECT_EQ(p.BackBufferHeight, 480u);
        EXPECT_EQ(p.BackBufferFormat, c.format);
        EXPECT_EQ(p.hDeviceWindow, 0u);
        EXPECT_EQ(p.PresentationInterval, c.interval);
    }
}

TEST_F(D3D9DriverTest, DeviceCreationFallsBackFromHardwareToMixedToSoftware) {
    struct Case {
        uint32_t refused;
        bool preserveFloats;
        uint32_t flags;
    };
    // Refusing 0x40 yields 0x80, and refusing 0x40 and 0x80 yields 0x20, so creation tries 0x40,
    // then 0x80, then 0x20. highPrecisionFloat adds 0x2 to whichever attempt succeeds, as the last
    // two rows show.
    const Case cases[] = {
        {0x40, false, 0x80},
        {0x40 | 0x80, false, 0x20},
        {0x40 | 0x80, true, 0x20 | 0x2},
        {0, true, 0x40 | 0x2},
    };
    for (const Case& c : cases) {
        // Every row sets refusedBehaviorBits, so a refusal from one row never carries into the
        // next.
        runtime.script.refusedBehaviorBits = c.refused;
        parameters.highPrecisionFloat = c.preserveFloats;
        ASSERT_TRUE(start()) << startLog;
        EXPECT_EQ(runtime.device()->behaviorFlags, c.flags) << c.refused;
        // A fallback that ends in success must not log the creation error.
        EXPECT_EQ(startLog.find("Was not able"), std::string::npos);
    }
}

TEST_F(D3D9DriverTest, AntiAliasingTakesTheHighestAcceptedLevelFrom16Down) {
    // 20 lies above the highest level probed; probing starts at 16, as the next checks show.
    parameters.antiAlias = 20;
    runtime.script.multiSampleLevels = {4, 2};
    ASSERT_TRUE(start()) << startLog;
    EXPECT_TRUE(runtime.logged("CheckDeviceMultiSampleType(22, 1, 16)"));
    EXPECT_FALSE(runtime.logged("CheckDeviceMultiSampleType(22, 1, 20)"));
    // Thirteen probes: 16, 15 and so on down to 4, the first level the script accepts, after which
    // probing stops (16 - 4 + 1 = 13).
    EXPECT_EQ(runtime.count("CheckDeviceMultiSampleType"), 13u);
    // With these script values the driver settles on multisample type 4 and quality 2.
    EXPECT_EQ(runtime.device()->presentParameters.MultiSampleType, D3DMULTISAMPLE_TYPE(4));
    EXPECT_EQ(runtime.device()->presentParameters.MultiSampleQuality, 2u);
}

TEST_F(D3D9DriverTest, AntiAliasingRefusedAtEveryLevelWarnsOnceAndRunsWithout) {
    // No multisample level is scripted here, so every level from 4 down is refused.
    parameters.antiAlias = 4;
    ASSERT_TRUE(start()) << startLog;
    const std::string warning =
        "Anti aliasing disabled because hardware/driver lacks necessary caps.";
    // Equal first and last positions mean the warning occurs at most once; the next check rules
    // out zero.
    EXPECT_EQ(startLog.find(warning), startLog.rfind(warning));
    EXPECT_NE(startLog.find("WRN: " + warning), std::string::npos) << startLog;
    EXPECT_EQ(runtime.device()->presentParameters.MultiSampleType, D3DMULTISAMPLE_NONE);
    // Without multisampling, materials never switch it.
    driver->setMaterialPass(0, CRefPointer<IMaterialPass>(new BaseStatesPass).get(), nullptr);
    RenderMaterial material;
    // This flag would turn multisampling on if the device had it.
    material.antiAliasFlags = 1;
    driver->applyMaterial(material);
    driver->setRenderStates3D();
    EXPECT_EQ(runtime.count("SetRenderState(161,"), 0u);
}

TEST_F(D3D9DriverTest, DepthAndStencilFormatsFallBackInOrder) {
    struct Case {
        const char* name;
        bool stencil;
        std::set<uint32_t> refused;
        bool mismatch;
        // Replaces the fake's stencil caps; allCaps holds keep, saturating increment and
        // saturating decrement, and the last case keeps only keep.
        uint32_t stencilCaps;
        D3DFORMAT format;
        bool stencilKept;
        const char* warning;
    };
    const uint32_t allCaps = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_DECRSAT;
    // Stencil formats fall back D24S8, D24X4S4, D15S1. If none is accepted, or the depth-stencil
    // format does not match the display format, the stencil is dropped and depth-only D32 is used.
    // Without a stencil, D32 falls back to D24X8 and then D16. Lacking stencil caps keeps D24S8 as
    // the format but still disables the stencil feature.
    const Case cases[] = {
        {"D24S8", true, {}, false, allCaps, D3DFMT_D24S8, true, nullptr},
        {"D24S8 not matching",
         true,
         {},
         true,
         allCaps,
         D3DFMT_D32,
         false,
         "Depth-stencil format is not compatible with display format, disabling stencil buffer."},
        {"D24X4S4", true, {D3DFMT_D24S8}, false, allCaps, D3DFMT_D24X4S4, true, nullptr},
        {"D15S1",
         true,
         {D3DFMT_D24S8, D3DFMT_D24X4S4},
         false,
         allCaps,
         D3DFMT_D15S1,
         true,
         nullptr},
        {"no stencil format",
         true,
         {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1},
         false,
         allCaps,
         D3DFMT_D32,
         false,
         "Device does not support stencilbuffer, disabling stencil buffer."},
        {"D24X8", false, {D3DFMT_D32}, false, allCaps, D3DFMT_D24X8, false, nullptr},
        {"D16", false, {D3DFMT_D32, D3DFMT_D24X8}, false, allCaps, D3DFMT_D16, false, nullptr},
        {"stencil caps lacking",
         true,
         {},
         false,
         D3DSTENCILCAPS_KEEP,
         D3DFMT_D24S8,
         false,
         "Device not able to use stencil buffer, disabling stencil buffer."},
    };
    for (const Case& c : cases) {
        parameters.stencilBuffer = c.stencil;
        runtime.script.refusedFormats = c.refused;
        runtime.script.depthStencilMismatch = c.mismatch;
        runtime.script.caps.StencilCaps = c.stencilCaps;
        // Each case starts a new driver, so the script changes above take effect.
        ASSERT_TRUE(start()) << c.name << startLog;
        EXPECT_EQ(runtime.device()->presentParameters.AutoDepthStencilFormat, c.format) << c.name;
        EXPECT_EQ(driver->hasFeature(FEATURE_STENCIL_BUFFER), c.stencilKept) << c.name;
        if (c.warning)
            EXPECT_NE(startLog.find(std::string("WRN: ") + c.warning), std::string::npos)
                << c.name << startLog;
        else
            EXPECT_EQ(startLog.find("WRN: "), std::string::npos) << c.name << startLog;
        // Each frame clears the stencil only while the driver keeps a stencil buffer.
        runtime.log.clear();
        // startFrame(false, false) clears neither target nor depth, so the flags are the stencil
        // bit 4 or nothing. 1065353216 is the bit pattern of 1.0f, the depth value passed along.
        driver->startFrame(false, false, CColor(0), nullptr, nullptr);
        EXPECT_TRUE(runtime.logged(c.stencilKept ? "Clear(4, 0, 1065353216, 0)"
                                                 : "Clear(0, 0, 1065353216, 0)"))
            << c.name;
    }
}

TEST_F(D3D9DriverTest, VendorIdNamesTheAdapterAndDecidesAlphaToCoverage) {
    struct Case {
        uint32_t vendor;
        bool atocFormatRefused;
        const char* name;
        const char* coverageState; // the render state line alpha to coverage writes, or none
    };
    // std::to_string writes the state value in decimal, the form in which the fake logs it.
    const std::string nvidiaOn = "SetRenderState(181, " + std::to_string(0x434F5441) + ")";
    const std::string atiOn = "SetRenderState(154, " + std::to_string(0x314D3241) + ")";
    // NVIDIA writes its coverage state only while the fake accepts format 0x434F5441. ATI writes
    // its state even with that format refused. Every other vendor writes neither. An unknown id is
    // named by its decimal value: 0x1234 is 4660.
    const Case cases[] = {
        {0x10DE, false, "NVIDIA Corporation", nvidiaOn.c_str()},
        {0x10DE, true, "NVIDIA Corporation", nullptr},
        {0x1002, true, "ATI Technologies Inc.", atiOn.c_str()},
        {0x102B, false, "Matrox Electronic Systems Ltd.", nullptr},
        {0x121A, false, "3dfx Interactive Inc", nullptr},
        {0x5333, false, "S3 Graphics Co., Ltd.", nullptr},
        {0x8086, false, "Intel Corporation", nullptr},
        {0x1234, false, "Unknown VendorId: 4660", nullptr},
    };
    for (const Case& c : cases) {
        runtime.script.identifier.VendorId = c.vendor;
        // The fixture's runtime persists across start() calls, so the set is cleared on every
        // case, not only on the refusing ones.
        runtime.script.refusedFormats.clear();
        if (c.atocFormatRefused)
            runtime.script.refusedFormats.insert(0x434F5441);
        ASSERT_TRUE(start()) << startLog;
        EXPECT_STREQ(driver->getAdapterDescription(), c.name);
        driver->setMaterialPass(0, CRefPointer<IMaterialPass>(new BaseStatesPass).get(), nullptr);
        RenderMaterial material;
        // Flag 16 on the material is what makes the driver write the vendor's coverage state in
        // this test.
        material.antiAliasFlags = 16;
        driver->applyMaterial(material);
        runtime.log.clear();
        driver->setRenderStates3D();
        if (c.coverageState)
            EXPECT_TRUE(runtime.logged(c.coverageState)) << c.name;
        else
            EXPECT_EQ(runtime.count("SetRenderState(181,") + runtime.count("SetRenderState(154,"),
                      0u)
                << c.name;
    }
}

// A failing adapter identifier does not stop start-up; the description stays empty and no adapter
// line is logged.
TEST_F(D3D9DriverTest, WithoutAnAdapterIdentifierNoVendorIsRecorded) {
    runtime.script.identifierFails = true;
    ASSERT_TRUE(start());
    EXPECT_STREQ(driver->getAdapterDescription(), "");
    EXPECT_EQ(startLog.find("Fake Adapter"), std::string::npos);
}

TEST_F(D3D9DriverTest, FeaturesFollowTheDeviceCaps) {
    D3DCAPS9& caps = runtime.script.caps;
    // All caps are zeroed, then only vertex shader 1.1, pixel shader 1.3 and the power-of-two
    // texture cap are set, so features that need any other bit report false.
    caps = D3DCAPS9();
    caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps.PixelShaderVersion = D3DPS_VERSION(1, 3);
    caps.TextureCaps = D3DPTEXTURECAPS_POW2;
    ASSERT_TRUE(start()) << startLog;
    struct Case {
        uint32_t feature;
        bool available;
    };
    // Shader features follow the versions. 1.1 gives vertex shader 1.1 and HLSL but not 2.0, and
    // 1.3 gives pixel shader 1.3 but not 1.4. The power-of-two cap denies non-power-of-two
    // textures while non-square ones stay allowed. FEATURE_COUNT reports false.
    const Case cases[] = {
        {FEATURE_RENDER_TO_TEXTURE, false},
        {FEATURE_HARDWARE_TRANSFORM_LIGHTING, false},
        {FEATURE_MULTITEXTURE, true},
        {FEATURE_BILINEAR_FILTER, true},
        {FEATURE_MIP_MAPS, false},
        {FEATURE_AUTO_MIP_MAPS, false},
        {FEATURE_VERTEX_SHADER_1_1, true},
        {FEATURE_HLSL, true},
        {FEATURE_VERTEX_SHADER_2_0, false},
        {FEATURE_PIXEL_SHADER_1_3, true},
        {FEATURE_PIXEL_SHADER_1_4, false},
        {FEATURE_NON_SQUARE_TEXTURES, true},
        {FEATURE_NON_POWER_OF_TWO_TEXTURES, false},
        {FEATURE_COLOR_WRITE_MASK, false},
        {FEATURE_FRAME_BUFFER_OBJECTS, false},
        {FEATURE_COUNT, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driver->hasFeature(c.feature), c.available) << c.feature;
    // A feature the device has can still be switched off by the caller.
    driver->setFeatureEnabled(FEATURE_MULTITEXTURE, false);
    EXPECT_FALSE(driver->hasFeature(FEATURE_MULTITEXTURE));
    // Mip maps cannot be asked of a device without them.
    EXPECT_EQ(driver->setTextureOption(TEXTURE_CREATE_MIP_MAPS, true) & TEXTURE_CREATE_MIP_MAPS,
              0u);
    // With the caps zeroed, the driver reports no lights.
    EXPECT_EQ(driver->getMaxLightCount(), 0u);
}

// Starting twice on one fixture must load a second Direct3D object: the fake counts two creations,
// and platform entry 2 differs between the drivers.
TEST_F(D3D9DriverTest, EachDriverLoadsItsOwnDirect3DObject) {
    ASSERT_TRUE(start());
    // Holding the first driver keeps it alive while start() replaces the fixture's driver.
    CRefPointer<CD3D9Driver> first = driver;
    ASSERT_TRUE(start());
    EXPECT_EQ(runtime.createCalls, 2u);
    EXPECT_NE(first->getPlatformData()[2], driver->getPlatformData()[2]);
}

TEST_F(D3D9DriverTest, FramesClearBeginEndAndPresentWithTheStoredWindowAndRectangle) {
    parameters.stencilBuffer = true;
    device();
    runtime.log.clear();
    // CPixelRect is left, top, right, bottom, as the logged Present shows.
    const CPixelRect source{1, 2, 30, 40};
    EXPECT_TRUE(
        driver->startFrame(true, true, CColor(0xFF102030), reinterpret_cast<void*>(9), &source));
    EXPECT_TRUE(driver->presentFrame());
    // Flags 7 combine the target, depth and stencil clear bits 1, 2 and 4. 4279246896 is
    // 0xFF102030 in decimal. The window 9 and the rectangle given to startFrame reach Present
    // only.
    const std::vector<std::string> expected = {"Clear(7, 4279246896, 1065353216, 0)", "BeginScene",
                                               "EndScene", "Present(1 2 30 40, 9)"};
    EXPECT_EQ(runtime.log, expected);
    runtime.log.clear();
    EXPECT_TRUE(driver->startFrame(true, false, CColor(0), nullptr, nullptr));
    EXPECT_TRUE(driver->presentFrame());
    // Without a depth clear the flags drop to 5. With no window or rectangle stored, Present gets
    // none and 0.
    EXPECT_TRUE(runtime.logged("Clear(5, 0, 1065353216, 0)"));
    EXPECT_TRUE(runtime.logged("Present(none, 0)"));
}

// A failed Clear only warns, and the frame still begins. A failed BeginScene makes startFrame
// return false. A failed EndScene makes presentFrame return false and skips Present.
TEST_F(D3D9DriverTest, FrameFailuresAreLoggedAndReported) {
    device();
    runtime.script.clearResult = D3DERR_INVALIDCALL;
    std::string log = captureLog(
        [&] { EXPECT_TRUE(driver->startFrame(true, true, CColor(0), nullptr, nullptr)); });
    EXPECT_TRUE(contains(log, "WRN: DIRECT3D9 clear failed.")) << log;
    runtime.script.beginSceneResult = D3DERR_INVALIDCALL;
    log = captureLog(
        [&] { EXPECT_FALSE(driver->startFrame(true, true, CColor(0), nullptr, nullptr)); });
    EXPECT_TRUE(contains(log, "WRN: DIRECT3D9 begin scene failed.")) << log;
    runtime.script.endSceneResult = D3DERR_INVALIDCALL;
    log = captureLog([&] { EXPECT_FALSE(driver->presentFrame()); });
    EXPECT_TRUE(contains(log, "WRN: DIRECT3D9 end scene failed.")) << log;
    EXPECT_EQ(runtime.count("Present"), 0u);
}

TEST_F(D3D9DriverTest, PresentFailuresAreNamedAndOnlyALostDeviceIsRemembered) {
    struct Case {
        HRESULT result;
        const char* line;
        bool lost;
    };
    // Each Present error code has its own warning, and any other code gets the generic line. Only
    // D3DERR_DEVICELOST marks the device lost, which the next startFrame shows by calling
    // TestCooperativeLevel once.
    const Case cases[] = {
        {D3DERR_DEVICELOST, "WRN: Present failed: DIRECT3D9 device lost.", true},
        {D3DERR_INVALIDCALL, "WRN: Present failed: Invalid Call", false},
        {D3DERR_DEVICEREMOVED, "WRN: Present failed: Device removed.", false},
        {E_OUTOFMEMORY, "WRN: DIRECT3D9 present failed.", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(start());
        // A newly started driver begins with the reset flag raised.
        EXPECT_TRUE(driver->wasResetSincePresent());
        runtime.script.presentResults = {c.result};
        const std::string log = captureLog([&] { EXPECT_FALSE(driver->presentFrame()); });
        EXPECT_TRUE(contains(log, c.line)) << log;
        // Cleared even by a failed present.
        EXPECT_FALSE(driver->wasResetSincePresent());
        runtime.log.clear();
        driver->startFrame(true, false, CColor(0), nullptr, nullptr);
        EXPECT_EQ(runtime.count("TestCooperativeLevel"), c.lost ? 1u : 0u) << c.line;
    }
}

TEST_F(D3D9DriverTest, ALostDeviceSkipsFramesUntilItCanBeResetThenRestoresItsStates) {
    device();
    // Set before the loss so that the reset below has to restore it.
    driver->setAmbientLight(CColorf(1.0f, 0.5f, 0.0f, 1.0f));
    runtime.script.presentResults = {D3DERR_DEVICELOST};
    // Present fails with device lost, marking the device lost for the next frame.
    driver->presentFrame();

    // Still lost at the second test: the frame is skipped after one 100 ms sleep.
    runtime.script.cooperativeLevels = {D3DERR_DEVICELOST, D3DERR_DEVICELOST};
    runtime.log.clear();
    EXPECT_FALSE(driver->startFrame(true, false, CColor(0), nullptr, nullptr));
    // Both scripted levels are used up in one frame, and since neither allows a reset nothing is
    // cleared.
    EXPECT_EQ(runtime.count("TestCooperativeLevel"), 2u);
    EXPECT_EQ(runtime.count("Clear"), 0u);
    EXPECT_GE(host.findCall("sleep 100"), 0);

    // Lost, then ready to reset: reset and draw.
    runtime.script.cooperativeLevels = {D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET};
    // Clearing the fake's render states shows that the values checked below were written again
    // during the reset.
    runtime.device()->renderStates.clear();
    runtime.log.clear();
    const std::string log = captureLog(
        [&] { EXPECT_TRUE(driver->startFrame(true, false, CColor(0), nullptr, nullptr)); });
    EXPECT_TRUE(contains(log, "INF: Resetting D3D9 device.")) << log;
    EXPECT_TRUE(runtime.logged("Reset(0, 0)"));
    EXPECT_TRUE(runtime.logged("SetFVF(322)"));
    EXPECT_TRUE(runtime.logged("BeginScene"));
    EXPECT_TRUE(driver->wasResetSincePresent());
    // Fog and ambient light are back on the device.
    EXPECT_EQ(runtime.device()->renderState(D3DRS_AMBIENT), 0xFFFF7F00u);
    // This test never sets fog, so the fog end of 100 comes from the fog state the driver keeps.
    EXPECT_EQ(runtime.device()->floatRenderState(D3DRS_FOGEND), 100.0f);

    // Reset clears the lost state: the next frame does not test the device.
    runtime.log.clear();
    EXPECT_TRUE(driver->startFrame(true, false, CColor(0), nullptr, nullptr));
    EXPECT_EQ(runtime.count("TestCooperativeLevel"), 0u);
}

TEST_F(D3D9DriverTest, AFailedResetSkipsTheFrameAndNamesTheCause) {
    struct Case {
        HRESULT result;
        const char* line;
    };
    const Case cases[] = {
        {D3DERR_OUTOFVIDEOMEMORY, "WRN: Resetting failed due to out of memory."},
        {D3DERR_DRIVERINTERNALERROR, "WRN: Resetting failed due to internal error."},
        {D3DERR_DEVICELOST, "WRN: Resetting failed due to device lost."},
        {D3DERR_DEVICENOTRESET, "WRN: Resetting failed due to not reset."},
        {D3DERR_INVALIDCALL, "WRN: Resetting failed due to invalid call."},
        {D3DERR_DEVICEREMOVED, "WRN: Resetting failed due to device removed."},
        {E_OUTOFMEMORY, "WRN: Resetting failed due to unknown reason: -2147024882"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(start());
        // A failed Present first marks the device lost, so the next frame takes the reset path.
        runtime.script.presentResults = {D3DERR_DEVICELOST};
        driver->presentFrame();
        // Not-reset tells the driver to call Reset, which then returns the scripted failure.
        runtime.script.cooperativeLevels = {D3DERR_DEVICENOTRESET, D3DERR_DEVICENOTRESET};
        runtime.script.resetResults = {c.result};
        const std::string log = captureLog(
            [&] { EXPECT_FALSE(driver->startFrame(true, false, CColor(0), nullptr, nullptr)); });
        // lineOf compares the whole line, so nothing may follow the cause on it.
        EXPECT_EQ(lineOf(log, "Resetting failed"), c.line);
        // Still lost: the next frame tests the device again.
        runtime.log.clear();
        // The next frame tests the device exactly once and this time starts.
        EXPECT_TRUE(driver->startFrame(true, false, CColor(0), nullptr, nullptr)) << c.line;
        EXPECT_EQ(runtime.count("TestCooperativeLevel"), 1u) << c.line;
    }
}

// Resizing resets the device with the new size, moves the viewport to it and raises the reset
// flag.
TEST_F(D3D9DriverTest, ResizingResetsTheDeviceWithTheNewBackBufferSize) {
    device();
    runtime.log.clear();
    driver->handleResize({800, 600});
    // Reset logs the back buffer width and height, 800 and 600 here, against 0 and 0 in the
    // windowed loss test.
    EXPECT_TRUE(runtime.logged("Reset(800, 600)"));
    EXPECT_EQ(driver->getViewportRect().right, 800);
    EXPECT_EQ(driver->getViewportRect().bottom, 600);
    EXPECT_TRUE(driver->wasResetSincePresent());
}
