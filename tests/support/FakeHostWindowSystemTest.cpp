/*
 * Checks the scripted host window system used in headless runs: its message queue, window and
 * client geometry, programmed failures and cursors. Each test drives one FakeHostWindowSystem. It
 * checks both the results of each call and the fake's log of calls, read through calls, countCalls
 * and findCall.
 */
#include "headless/platform/host/FakeHostWindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a message with only an id and a wParam; the other fields keep HostMessage's defaults.
HostMessage fakeMessage(uint32_t id, uint64_t wParam = 0) {
    HostMessage message;
    message.message = id;
    message.wParam = wParam;
    return message;
}

// Copies the host's call log into std strings so gtest can compare and print it.
std::vector<std::string> calls(const FakeHostWindowSystem& host) {
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < host.calls().size(); ++i) {
        lines.emplace_back(host.calls()[i].c_str());
    }
    return lines;
}

TEST(FakeHostWindowSystemTest, QueueHandsOutScriptedMessagesInOrder) {
    FakeHostWindowSystem host;
    host.postMessage(fakeMessage(WM_PAINT));
    // The quit message queues behind the paint message rather than jumping ahead of it.
    host.postQuitMessage(3);
    host.postMessage(fakeMessage(WM_KEYDOWN, 'A'));

    HostMessage message;
    // peekMessage here takes the message off the queue, since the next call returns the message
    // after it.
    ASSERT_TRUE(host.peekMessage(message));
    EXPECT_EQ(message.message, WM_PAINT);
    ASSERT_TRUE(host.getMessage(message));
    // getMessage returns true even for the quit message, whose code arrives in wParam.
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
    ASSERT_TRUE(host.peekMessage(message));
    EXPECT_EQ(message.wParam, uint64_t('A'));
    EXPECT_FALSE(host.peekMessage(message));
    // On an empty queue both calls return false instead of waiting.
    EXPECT_FALSE(host.getMessage(message));
    // postMessage is not logged, while every peek and get is, failed ones included.
    EXPECT_EQ(calls(host),
              (std::vector<std::string>{"postQuitMessage 3", "peekMessage", "getMessage",
                                        "peekMessage", "peekMessage", "getMessage"}));
}

TEST(FakeHostWindowSystemTest, WindowedFrameSurroundsTheClientArea) {
    struct Case {
        bool fullScreen;
        HostRect windowRect;
        HostPoint clientOrigin;
    };
    // When windowed, the frame adds 6 to the width and 25 to the height, and the client origin is
    // (103, 72), so the borders are 3 on the left and right, 22 on top and 3 at the bottom. In
    // full screen, the window is exactly the requested rectangle and the client origin is its
    // corner.
    const Case cases[] = {
        {false, {100, 50, 100 + 806, 50 + 625}, {103, 72}},
        {true, {100, 50, 100 + 800, 50 + 600}, {100, 50}},
    };
    for (const Case& c : cases) {
        FakeHostWindowSystem host;
        HostWindowDesc desc;
        desc.x = 100;
        desc.y = 50;
        desc.width = 800;
        desc.height = 600;
        desc.fullScreen = c.fullScreen;
        const HostWindow window = host.createWindow(desc);

        HostRect rect;
        ASSERT_TRUE(host.getWindowRect(window, rect));
        EXPECT_EQ(rect.left, c.windowRect.left) << c.fullScreen;
        EXPECT_EQ(rect.bottom, c.windowRect.bottom) << c.fullScreen;
        EXPECT_EQ(rect.right, c.windowRect.right) << c.fullScreen;
        ASSERT_TRUE(host.getClientRect(window, rect));
        EXPECT_EQ(rect.width(), 800) << c.fullScreen;
        EXPECT_EQ(rect.height(), 600) << c.fullScreen;
        HostPoint origin;
        ASSERT_TRUE(host.clientToScreen(window, origin));
        EXPECT_EQ(origin.x, c.clientOrigin.x) << c.fullScreen;
        EXPECT_EQ(origin.y, c.clientOrigin.y) << c.fullScreen;
    }
}

TEST(FakeHostWindowSystemTest, ProgrammedFailuresAreReportedAndLogged) {
    FakeHostWindowSystem host;
    host.failures.createWindow = true;
    EXPECT_EQ(host.createWindow(HostWindowDesc()), kNoHostWindow);
    // The failed call is still logged, with the default description printed as 0x0 windowed.
    EXPECT_EQ(host.countCalls("createWindow 0x0 windowed"), 1u);

    host.failures.createWindow = false;
    const HostWindow window = host.createWindow(HostWindowDesc());
    host.failures.showCommand = true;
    int32_t showCommand = -1;
    EXPECT_FALSE(host.getShowCommand(window, showCommand));

    // This failure field holds the result code to return rather than a flag.
    host.failures.changeDisplayMode = DISP_CHANGE_BADMODE;
    const HostDisplayMode mode{1024, 768, 32, 60};
    EXPECT_EQ(host.changeDisplayMode(&mode), DISP_CHANGE_BADMODE);
    // A failed change leaves the current mode at the desktop width.
    EXPECT_EQ(host.currentMode.width, host.desktopMode.width);
    // Passing null asks for the desktop mode, which succeeds even though a failure code is still
    // set.
    EXPECT_EQ(host.changeDisplayMode(nullptr), DISP_CHANGE_SUCCESSFUL);
    // The log places the desktop restore no earlier than the failed request.
    EXPECT_GE(host.findCall("changeDisplayMode desktop"),
              host.findCall("changeDisplayMode 1024x768x32@60"));

    host.failures.gammaRamp = true;
    HostGammaRamp ramp;
    EXPECT_FALSE(host.setGammaRamp(window, ramp));
    EXPECT_FALSE(host.getGammaRamp(window, ramp));
}

TEST(FakeHostWindowSystemTest, CursorImagesKeepPixelsAndHotSpot) {
    FakeHostWindowSystem host;
    const uint32_t pixels[] = {0xFF000000, 0x00FFFFFF, 0x80FF0000, 0xFF00FF00};
    // The cursor is 2 by 2 with its hot spot at (1, 0).
    const HostCursor cursor = host.createCursor(pixels, 2, 2, 1, 0);
    ASSERT_NE(cursor, kSystemArrowCursor);
    ASSERT_NE(host.cursor(cursor), nullptr);
    EXPECT_EQ(host.cursor(cursor)->hotSpot.x, 1);
    // The pixels are kept in the order given, so index 2 is the third value.
    EXPECT_EQ(host.cursor(cursor)->pixels[2], 0x80FF0000u);

    host.failures.createCursor = true;
    // A failed creation falls back to the system arrow cursor.
    EXPECT_EQ(host.createCursor(pixels, 2, 2, 0, 0), kSystemArrowCursor);
    // showCursor returns a counter: hiding takes it to -1, and showing again brings it back to 0.
    EXPECT_EQ(host.showCursor(false), -1);
    EXPECT_EQ(host.showCursor(true), 0);
}

} // namespace
