#include "engine/platform/host/X11ConnectionWatch.h"

#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <chrono>
#include <cstdlib>
#include <thread>

// Last: Xlib's macros would rename words in the headers above.
#include "tests/support/XvfbServer.h"

// SDL's x11 video on an X server of the test's own, which ends under it. A break may end the
// process, so each case runs in a child process of its own.
namespace {

// What the child ends with when the break did not end it.
constexpr int kGoesOn = 0;
constexpr int kNoBreak = 2;
constexpr int kNoWindow = 3;

// Where the break is found: inside SDL's event pump, or in a call of anyone else to the server
// (Mesa's software GL asks the window's size so, and takes a failed answer for a real one).
enum class FoundBy { EventPump, OtherCall };

[[noreturn]] void breakUnder(const XvfbServer& server, FoundBy foundBy) {
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        ::_exit(kNoWindow);
    CX11ConnectionWatch watch;
    watch.start();
    SDL_Window* window = SDL_CreateWindow("Velmora", 0, 0, 64, 64, 0);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info))
        ::_exit(kNoWindow);
    watch.watch(window);

    ::kill(server.pid(), SIGKILL);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!watch.isBroken() && std::chrono::steady_clock::now() < end) {
        if (foundBy == FoundBy::EventPump) {
            const CX11ConnectionWatch::EventCall call(watch);
            SDL_PumpEvents();
        } else {
            Window root = 0;
            int x = 0;
            int y = 0;
            unsigned size[4] = {};
            XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &size[0],
                         &size[1], &size[2], &size[3]);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::_exit(watch.isBroken() ? kGoesOn : kNoBreak);
}

// The event pump goes on and the window layer reads the break; anywhere else the process ends
// at once, with the lost display's code, before the caller can go on with a failed answer.
TEST(X11ConnectionWatchTest, ABreakEndsTheProcessButInsideTheEventPump) {
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const auto& [foundBy, code] :
         {std::pair{FoundBy::EventPump, kGoesOn}, std::pair{FoundBy::OtherCall, 1}}) {
        XvfbServer server;
        ASSERT_TRUE(server.isRunning());
        // The child would inherit it, and Xlib would end the test at the break.
        server.closeOwnConnection();
        EXPECT_EXIT(breakUnder(server, foundBy), ::testing::ExitedWithCode(code), "")
            << (foundBy == FoundBy::EventPump ? "event pump" : "other call");
    }
}

} // namespace
