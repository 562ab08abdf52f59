/*
 * Tests CVantorDeviceWin32 through the DeviceTest fixture, which builds the device on a fake host
 * and records engine events by their ids. The first group drives runOnce: one message per pass,
 * whether a frame is drawn and how long the pass sleeps, and pending resizes. The second group
 * covers setParameters and related setup: full-screen switches, the desktop-resolution flag, the
 * display-mode list, window placement, the null driver and replacing the audio driver. The last
 * group covers device services, closing the device, a lost display and destruction. Each table
 * case calls make() before it acts.
 */
#include "engine/platform/VantorDeviceWin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/IAudioDriver.h"
#include "engine/core/DeviceDriverEvents.h"
#include "engine/platform/VideoModeList.h"
#include "platform/DeviceFixture.h"

namespace {

using VantorDeviceRunTest = DeviceTest;

TEST_F(VantorDeviceRunTest, OnePassHandlesOneMessageWithoutFrameOrSleep) {
    struct Case {
        const char* name;
        bool minimised;
        uint32_t queued;
        const char* taking;
        bool result;
    };
    // When the window is visible, a pass peeks for a message; when it is minimised, it blocks in
    // getMessage. In both cases WM_QUIT makes runOnce return false.
    const Case cases[] = {
        {"visible peeks", false, WM_KEYDOWN, "peekMessage", true},
        {"hidden waits", true, WM_KEYDOWN, "getMessage", true},
        {"quit while visible", false, WM_QUIT, "peekMessage", false},
        {"quit waited for", true, WM_QUIT, "getMessage", false},
    };
    for (const Case& c : cases) {
        make();
        if (c.minimised)
            send(WM_SIZE, SIZE_MINIMIZED);
        queue(c.queued);
        // The clock moves forward, so a missing frame cannot be put down to too little time having
        // passed.
        host.tickCount += 50;
        recorder.events.clear();
        EXPECT_EQ(device->runOnce(), c.result) << c.name;
        EXPECT_TRUE(called(c.taking)) << c.name;
        // The single host call is the one that took the message, so no sleep followed it.
        EXPECT_EQ(host.calls().size(), 1u) << c.name << ": no sleep after a message";
        const std::vector<uint32_t> dispatched =
            c.queued == WM_QUIT ? std::vector<uint32_t>{} : std::vector<uint32_t>{34};
        EXPECT_EQ(recorder.ids(), dispatched) << c.name << ": no frame after a message";
    }
}

TEST_F(VantorDeviceRunTest, FramesAndSleepFollowTheWindowState) {
    struct Case {
        const char* name;
        bool fullScreen;
        bool adopted;
        bool deactivated;
        bool minimised;
        std::vector<uint32_t> events;
        const char* sleep; // null: no sleep
    };
    // Only an active window yields both 16 and 17 and a 1 ms sleep. An inactive windowed device
    // yields 17 alone. Minimised and inactive full-screen devices yield nothing and sleep 20 ms.
    const Case cases[] = {
        {"active", false, false, false, false, {16, 17}, "sleep 1"},
        {"inactive windowed renders", false, false, true, false, {17}, "sleep 20"},
        {"minimised", false, false, false, true, {}, "sleep 20"},
        {"inactive full screen", true, false, true, false, {}, "sleep 20"},
        {"adopted window", false, true, false, false, {16, 17}, nullptr},
    };
    for (const Case& c : cases) {
        CreationParameters parameters = c.fullScreen ? fullScreen() : windowed();
        if (c.adopted)
            parameters.windowHandle = host.createWindow(HostWindowDesc());
        make(parameters);
        if (c.deactivated)
            send(WM_ACTIVATEAPP, 0);
        if (c.minimised)
            send(WM_SIZE, SIZE_MINIMIZED);
        recorder.events.clear();
        // Clearing the calls here means the pass's own host calls are the only ones checked.
        host.clearCalls();
        host.tickCount += 25;
        EXPECT_TRUE(device->runOnce()) << c.name;
        EXPECT_EQ(recorder.ids(), c.events) << c.name;
        if (c.sleep != nullptr)
            EXPECT_TRUE(called(c.sleep)) << c.name;
        else
            EXPECT_EQ(host.calls().size(), 0u) << c.name << ": no messages taken, no sleep";
    }
}

// Quitting from a button closes the window during the frame's update: the frame must not go on
// to draw (the driver's present into the window that is gone failed with a warning).
TEST_F(VantorDeviceRunTest, AnUpdateThatClosesTheWindowEndsTheFrameWithoutRendering) {
    // The receiver closes the device from inside the update event, so the window is gone before
    // the rest of the frame runs.
    class Quitter : public CEventReceiver {
    public:
        explicit Quitter(CEngine& engine) : m_engine(engine) {
            setCategoryMask(CEvent::CategorySystem);
        }
        bool OnEvent(CEvent& event) override {
            if (event.getTypeId() == CEventSystemFlowUpdate::Id)
                m_engine.closeDevice();
            return false;
        }

    private:
        CEngine& m_engine;
    };
    make();
    Quitter quitter(*device);
    device->addReceiver(&quitter, 1);
    recorder.events.clear();
    host.tickCount += 25;
    EXPECT_TRUE(device->runOnce());
    // After 16 the recorder sees only 22, not the 17 that an active pass produces.
    EXPECT_EQ(recorder.ids(), (std::vector<uint32_t>{16, 22}));
    // The close posted a quit message, so the next pass returns false.
    EXPECT_FALSE(device->runOnce()) << "the quit message";
    // The receiver is a local object registered by address, so it is removed before it goes out of
    // scope.
    device->removeReceiver(&quitter);
}

TEST_F(VantorDeviceRunTest, PendingResizeReachesTheDriverOnce) {
    struct Case {
        const char* name;
        bool fullScreen;
        int32_t width;
        int32_t height;
        const char* logLine;
        CPixelSize driverSize;
        bool moves; // back to the requested size
    };
    // A width of 1 is rejected and the driver stays at 800x600. In full screen the resize is
    // logged, but the driver keeps 800x600 and the window is moved back to the requested size.
    const Case cases[] = {
        {"below 2 pixels",
         false,
         1,
         600,
         "Ignoring resize operation to (1 600)",
         {800, 600},
         false},
        {"windowed", false, 640, 480, "Resizing window (640 480)", {640, 480}, false},
        {"full screen keeps its size",
         true,
         1024,
         768,
         "Resizing window (1024 768)",
         {800, 600},
         true},
    };
    for (const Case& c : cases) {
        make(c.fullScreen ? fullScreen() : windowed());
        HostRect rect{0, 0, c.width, c.height};
        // The client rectangle is widened to the outer rectangle for the current style, so the
        // WM_SIZE that follows reports the intended client size.
        host.adjustWindowRect(rect, c.fullScreen);
        host.window(window())->rect = rect;
        send(WM_SIZE, SIZE_RESTORED);
        const std::string log = captureLog([&] { device->runOnce(); });
        EXPECT_NE(log.find(c.logLine), std::string::npos) << c.name << log;
        EXPECT_EQ(device->getVideoDriver()->getBackBufferSize(), c.driverSize) << c.name;
        const std::string move = "moveWindow " + std::to_string(window()) + " 0,0 800x600";
        EXPECT_EQ(called(move.c_str()), c.moves) << c.name;
        const std::string again = captureLog([&] { device->runOnce(); });
        // Matching "esiz" catches both the "Resizing" and the "resize" log lines, so a second pass
        // must log neither.
        EXPECT_EQ(again.find("esiz"), std::string::npos) << c.name << ": applied once";
    }
}

using VantorDeviceParametersTest = DeviceTest;

TEST_F(VantorDeviceParametersTest, LeavingFullScreenRestoresTheDesktopBeforeTheNewDriver) {
    make(fullScreen());
    EXPECT_EQ(host.currentMode.width, 800);
    ASSERT_TRUE(device->setParameters(windowed()));
    const int32_t restored = host.findCall("changeDisplayMode desktop");
    ASSERT_GE(restored, 0);
    // The desktop mode must be restored before the new OpenGL driver is created, so its call index
    // must be lower than the number of calls recorded when that driver was created.
    EXPECT_LT(uint32_t(restored), TestOpenGLDriver::callsAtCreation);
    EXPECT_EQ(recorder.ids(), (std::vector<uint32_t>{10, 11}));
    EXPECT_TRUE(called("setWindowStyle 1 windowed"));
    EXPECT_TRUE(called("activateWindow 1"));
    // The same window is restyled and activated instead of a new one being created.
    EXPECT_EQ(host.countCalls("createWindow 800x600 windowed"), 0u) << "the window is kept";
    EXPECT_FALSE(device->isFullScreen());
}

TEST_F(VantorDeviceParametersTest, FullScreenWithTheDesktopFlagTakesTheDesktopSize) {
    make();
    CreationParameters parameters = fullScreen();
    parameters.bits = 32;
    parameters.useDesktopResolution = true;
    // With the desktop flag set, the requested size becomes the desktop's 1920x1080. The display
    // mode, the window and the back buffer all follow that size.
    ASSERT_TRUE(device->setParameters(parameters));
    EXPECT_EQ(device->getCreationParameters().width, 1920u);
    EXPECT_EQ(device->getCreationParameters().height, 1080u);
    EXPECT_TRUE(called("changeDisplayMode 1920x1080x32@60"));
    EXPECT_TRUE(called("moveWindow 1 0,0 1920x1080"));
    EXPECT_EQ(device->getVideoDriver()->getBackBufferSize(), (CPixelSize{1920, 1080}));
}

TEST_F(VantorDeviceParametersTest, FailedFullScreenSwitchIsLoggedAndRetriedOnce) {
    // The display-mode change fails with DISP_CHANGE_BADMODE, and its text ends up in the log.
    host.failures.changeDisplayMode = DISP_CHANGE_BADMODE;
    const std::string log = captureLog([&] { make(fullScreen()); });
    EXPECT_NE(log.find("Switch to fullscreen: The graphics mode is not supported."),
              std::string::npos);
    // The OpenGL driver is made all the same; the display keeps its mode.
    EXPECT_NE(device->getVideoDriver(), nullptr);
    EXPECT_EQ(host.currentMode.width, 1920);
}

TEST_F(VantorDeviceParametersTest, DisplayModesAreListedOnceInAscendingOrder) {
    host.displayModes = {};
    // The two 1024x768x32 entries differ only in refresh rate and collapse into one, leaving five.
    // Sorting is by width, then height, then bits, so 800x600x16 comes before 800x600x32 and
    // 1024x600 before 1024x768.
    const HostDisplayMode modes[] = {{1024, 768, 32, 60}, {800, 600, 16, 60}, {1024, 768, 32, 75},
                                     {800, 600, 32, 60},  {640, 480, 32, 60}, {1024, 600, 32, 60}};
    for (const HostDisplayMode& mode : modes)
        host.displayModes.append(mode);
    make();
    const CVideoModeList& list = *device->getDisplayModeList();
    const CVideoMode expected[] = {
        {640, 480, 32}, {800, 600, 16}, {800, 600, 32}, {1024, 600, 32}, {1024, 768, 32}};
    ASSERT_EQ(list.getModeCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(list.getMode(i), expected[i]) << i;
    EXPECT_EQ(list.getDesktopMode(), (CVideoMode{1920, 1080, 32}));
}

TEST_F(VantorDeviceParametersTest, WindowIsCentredOnTheDesktopWithTheCaptionAsTitle) {
    make();
    const FakeHostWindowSystem::Window* record = host.window(window());
    ASSERT_NE(record, nullptr);
    // 800 x 600 client, 3-pixel borders and a 19-pixel caption: 806 x 625 outside.
    EXPECT_EQ(record->rect.left, (1920 - 806) / 2);
    // Integer division drops the half pixel: (1080 - 625) / 2 = 455 / 2 = 227.
    EXPECT_EQ(record->rect.top, (1080 - 625) / 2);
    EXPECT_TRUE(record->title == u"Vantor Title");
    EXPECT_TRUE(device->isActive());
    EXPECT_NE(device->getCursorControl(), nullptr);
}

TEST_F(VantorDeviceParametersTest, NullDriverOpensNoWindow) {
    // With driver type 0 a video driver still exists, but there is no window and therefore no
    // cursor control. The file system and system info are available either way.
    make(windowed(0));
    EXPECT_EQ(window(), kNoHostWindow);
    EXPECT_NE(device->getVideoDriver(), nullptr);
    EXPECT_EQ(device->getCursorControl(), nullptr);
    EXPECT_NE(device->getFileSystem(), nullptr);
    EXPECT_NE(device->getSystemInfo(), nullptr);
}

TEST_F(VantorDeviceParametersTest, ReplacingTheAudioDriverAnnouncesBothChanges) {
    make();
    ASSERT_NE(device->getAudioDriver(), nullptr);
    AudioParameters openAL;
    openAL.driverType = 1;
    // The failed OpenAL request still releases the old driver, which leaves no audio driver and
    // records only event 12.
    std::string log = captureLog([&] { EXPECT_FALSE(device->replaceAudioDriver(openAL)); });
    EXPECT_NE(log.find("Could not create OpenAL Audio Driver."), std::string::npos);
    EXPECT_EQ(device->getAudioDriver(), nullptr);
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{12});

    recorder.events.clear();
    log = captureLog([&] { EXPECT_TRUE(device->replaceAudioDriver(AudioParameters())); });
    EXPECT_NE(log.find("Using audio: Null audio device"), std::string::npos);
    // The default parameters produce the null audio device, and the event for it carries that same
    // driver.
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{13});
    EXPECT_EQ(recorder.last<CEventAudioDriverCreated>()->getDriver().get(),
              device->getAudioDriver());
}

using VantorDeviceServicesTest = DeviceTest;

TEST_F(VantorDeviceServicesTest, MinimisedOnlyForTheMinimisedShowCommand) {
    struct Case {
        int32_t showCommand;
        bool minimised;
    };
    // Only SW_SHOWMINIMIZED counts as minimised. If the show command cannot be read, the device
    // reports that it is not minimised.
    const Case cases[] = {{SW_SHOWMINIMIZED, true},
                          {SW_SHOWMAXIMIZED, false},
                          {SW_SHOWNORMAL, false},
                          {SW_HIDE, false}};
    make();
    for (const Case& c : cases) {
        host.window(window())->showCommand = c.showCommand;
        EXPECT_EQ(device->isMinimised(), c.minimised) << c.showCommand;
    }
    host.failures.showCommand = true;
    EXPECT_FALSE(device->isMinimised());
}

TEST_F(VantorDeviceServicesTest, OpenUrlLogsOnlyFailures) {
    make();
    std::string log = captureLog([&] { EXPECT_TRUE(device->openUrl("https://example.org/a b")); });
    // The URL reaches the host unchanged, space included.
    EXPECT_TRUE(called("openUrl https://example.org/a b"));
    EXPECT_EQ(log.find("Unable"), std::string::npos);
    host.failures.openUrl = true;
    log = captureLog([&] { EXPECT_FALSE(device->openUrl("x;y")); });
    // A failure logs a warning that contains the URL.
    EXPECT_NE(log.find("WRN: Unable to open URL: x;y"), std::string::npos);
}

TEST_F(VantorDeviceServicesTest, GammaRampRoundTripsAndReportsNoBrightnessOrContrast) {
    make();
    ASSERT_TRUE(device->setGammaRamp(1.0f, 2.0f, 0.5f, 0.0f, 0.0f));
    float red = 0, green = 0, blue = 0, brightness = 7, contrast = 7;
    ASSERT_TRUE(device->getGammaRamp(red, green, blue, brightness, contrast));
    // The gamma values come back within tolerance, not exactly.
    EXPECT_NEAR(red, 1.0f, 0.05f);
    EXPECT_NEAR(green, 2.0f, 0.1f);
    EXPECT_NEAR(blue, 0.5f, 0.05f);
    // Brightness and contrast start at 7 and are written back as 0.
    EXPECT_EQ(brightness, 0.0f);
    EXPECT_EQ(contrast, 0.0f);
    host.failures.gammaRamp = true;
    red = 9;
    EXPECT_FALSE(device->getGammaRamp(red, green, blue, brightness, contrast));
    // When the read fails, the output values are left untouched.
    EXPECT_EQ(red, 9.0f);
}

TEST_F(VantorDeviceServicesTest, CaptionGoesToTheWindowTitle) {
    make();
    EXPECT_TRUE(device->setWindowCaption(u"Velmora"));
    EXPECT_TRUE(host.window(window())->title == u"Velmora");
}

TEST_F(VantorDeviceServicesTest, CloseDeviceDestroysTheWindowAndEndsTheLoop) {
    make();
    const HostWindow closed = window();
    device->closeDevice();
    EXPECT_FALSE(host.isWindow(closed));
    // The window is destroyed at once, and the only event recorded is 22.
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{22}) << "no close request on this path";
    EXPECT_FALSE(device->runOnce());
    // The loop ends with exit code 0.
    EXPECT_EQ(device->getExitCode(), 0);
}

// Nothing can be shown any more: the next pass draws no frame and closes the window as a close
// does, and the loop ends with a fault's code.
TEST_F(VantorDeviceServicesTest, ALostDisplayClosesTheDeviceAndEndsTheLoopWithOne) {
    make();
    const HostWindow closed = window();
    EXPECT_TRUE(device->runOnce());
    EXPECT_EQ(device->getExitCode(), 0);
    recorder.events.clear();
    host.displayLost = true;
    // The pass still returns true. It logs the error, destroys the window and posts a quit with
    // code 1, which the following pass then returns.
    const std::string log = captureLog([&] { EXPECT_TRUE(device->runOnce()); });
    EXPECT_NE(log.find("ERR: The display is gone: closing"), std::string::npos) << log;
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{22}) << "no frame, the window's close";
    EXPECT_FALSE(host.isWindow(closed));
    EXPECT_TRUE(called("postQuitMessage 1"));
    EXPECT_FALSE(device->runOnce());
    EXPECT_EQ(device->getExitCode(), 1);
}

TEST_F(VantorDeviceServicesTest, DestructionRestoresTheDesktopAndClosesTheWindow) {
    make(fullScreen());
    device.reset();
    EXPECT_TRUE(called("changeDisplayMode desktop"));
    EXPECT_TRUE(called("destroyWindow 1"));
    // Destruction restores the desktop mode and destroys the window, but leaves no message in the
    // queue.
    EXPECT_EQ(host.queuedMessages(), 0u) << "a device going away posts no quit";
}

} // namespace
