#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>

#include "tests/game/app/program/ProgramFixture.h"

namespace {

// A point of the main menu's Quit button, in the game's 1024 x 768 screen: on its pink face,
// left of its label.
constexpr float kQuitX = 720.0f;
constexpr float kQuitY = 622.0f;

bool isQuitButtonPink(uint32_t pixel) {
    const uint32_t red = pixel >> 16;
    const uint32_t green = (pixel >> 8) & 0xFF;
    const uint32_t blue = pixel & 0xFF;
    return red > 200 && green < 150 && blue > 90 && blue < 200;
}

// A windowed player on a display larger than the game.
class WindowResizeTest : public ProgramFixture {
protected:
    void SetUp() override {
        const CRefPointer<CProfileManager> profiles = storedProfiles();
        ASSERT_TRUE(profiles->addProfile(u"Mia"));
        profiles->setActiveProfile(0);
        profiles->getActiveProfile()->setBool("FullScreen", false);
        ASSERT_TRUE(profiles->saveUserProfiles());
    }
};

// A window manager set the window's size: the picture was scaled to the window, but the pointer
// was read as if it were not, so a click pressed what lies there unscaled (at 800 x 600 the main
// menu's buttons could not be reached). The game's screen fits the window as it fits a full
// screen, the same way for the picture and the pointer: evenly, between black bars when the
// window's shape is not the game's. A click where the Quit button is drawn ends the game.
TEST_F(WindowResizeTest, AClickWhereAButtonIsDrawnInAResizedWindowPressesIt) {
    struct Case {
        int width;
        int height;
        int quitX; // where the button is drawn in the window
        int quitY;
    };
    // Scaled by 800 / 1024, 1100 / 1024, and between bars of 150 pixels by 600 / 768.
    const Case cases[] = {{800, 600, 562, 486}, {1100, 825, 773, 668}, {1100, 600, 712, 486}};
    XvfbServer server;
    ASSERT_TRUE(server.isRunning());
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        ProgramProcess program(work(), onDisplay(server));
        ASSERT_TRUE(waitUntilPrinted(program, "INF: Application activated")) << size;
        const Window window = server.findWindow("Velmora");
        ASSERT_NE(window, 0u) << size;
        server.resizeWindow(window, unsigned(c.width), unsigned(c.height));
        const std::string resized = "INF: Resizing window (" + std::to_string(c.width) + " " +
                                    std::to_string(c.height) + ")";
        ASSERT_TRUE(waitUntilPrinted(program, resized.c_str())) << size;

        // Past the logos, clicking on the title, until the main menu shows its Quit button.
        const auto end = std::chrono::steady_clock::now() + kProgramTimeout;
        while (!isQuitButtonPink(server.pixelAt(window, c.quitX, c.quitY)) &&
               std::chrono::steady_clock::now() < end &&
               !program.pollExit(std::chrono::seconds(0))) {
            server.clickAt(window, c.width / 10, c.height / 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_TRUE(isQuitButtonPink(server.pixelAt(window, c.quitX, c.quitY)))
            << size << ": the Quit button is drawn where the screen's fit puts it";

        // The menu's buttons take clicks once it has come in.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        server.clickAt(window, c.quitX, c.quitY);
        EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 0)
            << size << ": the click on the drawn button ended the game";
        EXPECT_TRUE(contains(readFile(work() / "stdout.txt"), "INF: closeDevice() was called"))
            << size;
    }
}

} // namespace
