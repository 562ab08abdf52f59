/*
 * Drives a started game harness through key presses and window messages, then reads the results
 * back from the engine, the profiles, the sound player, the data folder and the fake Direct3D
 * runtime. Each test begins from a fresh start in SetUp. Keys reach the application only when
 * runMessages delivers the queued messages, so every helper ends with that call. Most developer
 * keys act only after the code word has switched the developer mode on.
 */
#include "game/app/GameApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/io/ProfileManager.h"
#include "engine/video/IRenderDriver.h"
#include "headless/game/app/GameHarness.h"

namespace {

class GameApplicationEventsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }

    // Each character's key pressed and released; '^' stands for a key that gives none
    // (Shift).
    void type(const std::string& keys) {
        for (char key : keys) {
            if (key == '^') {
                game.typeKey(VK_SHIFT, 0);
                continue;
            }
            // Letter keys use the capital letter's code as the virtual key, and the typed
            // character is passed unchanged. For example, 'q' sends key 81 ('Q') with the
            // character 'q'.
            const char upper = key >= 'a' && key <= 'z' ? char(key - 'a' + 'A') : key;
            game.typeKey(uint32_t(upper), char16_t(key));
        }
        game.runMessages();
    }

    void typeWithControlAndShift(uint32_t virtualKey) {
        // Both modifiers are held on the host before the key is sent, so the handler sees Control
        // and Shift down. They are released afterwards so that later typing is plain.
        game.host.setKeyDown(VK_CONTROL, true);
        game.host.setKeyDown(VK_SHIFT, true);
        game.typeKey(virtualKey, 0);
        game.runMessages();
        game.host.setKeyDown(VK_CONTROL, false);
        game.host.setKeyDown(VK_SHIFT, false);
    }

    void activate(bool active) {
        HostMessage message;
        message.window = game.window();
        message.message = WM_ACTIVATE;
        // The window is activated or deactivated the way the platform reports it, through a posted
        // WM_ACTIVATE message.
        message.wParam = active ? WA_ACTIVE : WA_INACTIVE;
        game.host.postMessage(message);
        game.runMessages();
    }

    GameHarness game;
};

TEST_F(GameApplicationEventsTest, CodeWordSwitchesTheDeveloperModeOn) {
    struct Case {
        const char* keys;
        bool on;
    };
    const Case cases[] = {
        {"quillbox", true}, {"QUILLBOX", true},   {"myquillbox", true},
        {"quillbo", false}, {"quil^lbox", false}, {"quillbpx", false},
    };
    for (const Case& c : cases) {
        developerMode = false;
        // A Shift press inside the word breaks it (as "quil^lbox" shows), so eight of them clear
        // whatever part of the code word the previous case left behind.
        type("^^^^^^^^");
        type(c.keys);
        EXPECT_EQ(developerMode, c.on) << c.keys;
    }
}

TEST_F(GameApplicationEventsTest, DeveloperKeysNeedTheDeveloperMode) {
    type("d");
    // Before the code word, 'd' leaves the driver type at 2.
    EXPECT_EQ(game.engine().getCreationParameters().driverType, 2u);
    type("quillbox");
    ASSERT_TRUE(developerMode);

    // Direct3D 9, OpenGL (which the scripted window layer cannot give), Direct3D 8, and round
    // to Direct3D 9 again.
    const uint32_t cycle[] = {3, 1, 2};
    for (uint32_t driverType : cycle) {
        type("d");
        EXPECT_EQ(game.engine().getCreationParameters().driverType, driverType);
    }
    // The cycle ends on 2 again, so a video driver exists for the full-screen checks.
    ASSERT_NE(game.engine().getVideoDriver(), nullptr);

    type("f");
    EXPECT_FALSE(game.engine().getCreationParameters().fullScreen);
    EXPECT_EQ(game.engine().getVideoDriver()->getBackBufferSize().width, 1024u);
    type("f");
    EXPECT_TRUE(game.engine().getCreationParameters().fullScreen);
    EXPECT_EQ(game.engine().getVideoDriver()->getBackBufferSize().width, 1920u);
    // The driver switches made with 'd' change only the engine's creation parameters, not the
    // common profile's stored value.
    EXPECT_EQ(game.profiles().getCommonProfile()->getInt("VideoDriver"), 2) << "not stored";
}

TEST_F(GameApplicationEventsTest, ScreenshotsTakeTheFirstFreeNumber) {
    const std::filesystem::path folder = game.dataHome() / "QuorvaneTessmark" / "Velmora";
    type("quillbox");
    type("f");
    // A plain 's' takes no screenshot.
    type("s");
    EXPECT_FALSE(std::filesystem::exists(folder / "screenshot0.jpg")) << "needs Control and Shift";
    // Numbering starts at 0, and each shot takes the lowest number not yet in the folder, so two
    // shots give 0 and 1 and no 2.
    typeWithControlAndShift('S');
    typeWithControlAndShift('S');
    EXPECT_TRUE(std::filesystem::exists(folder / "screenshot0.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder / "screenshot1.jpg"));
    EXPECT_FALSE(std::filesystem::exists(folder / "screenshot2.jpg"));
}

TEST_F(GameApplicationEventsTest, SoundPackReloadsWithControlShiftM) {
    CSoundPlayer& sound = *game.engine().getSoundPlayer();
    const CNameId music(CString("MenuMusic"));
    type("quillbox");
    // The menu music cue is unknown until the sound pack is loaded, so it does not play yet.
    EXPECT_FALSE(sound.playCue(music));
    typeWithControlAndShift('M');
    EXPECT_TRUE(sound.playCue(music));
}

// In the background the game's clock stands still and nothing is heard.
TEST_F(GameApplicationEventsTest, WindowFocusStopsTheClockAndTheSound) {
    CSoundPlayer& sound = *game.engine().getSoundPlayer();
    activate(false);
    EXPECT_TRUE(game.engine().getTimer()->isStopped());
    EXPECT_EQ(sound.getGroupVolume(-1), 0.0f);
    const uint32_t time = game.engine().getTimer()->getTime();
    // Advancing the harness clock by 5 s leaves the stopped timer's time unchanged.
    game.clock.advanceMs(5000);
    EXPECT_EQ(game.engine().getTimer()->getTime(), time);

    activate(true);
    EXPECT_FALSE(game.engine().getTimer()->isStopped());
    EXPECT_EQ(sound.getGroupVolume(-1), 1.0f);
    // Group 3 stays paused after reactivation, because the current scene is not the map screen.
    EXPECT_TRUE(sound.getGroupSettings(3).paused) << "outside the map screen";
}

TEST_F(GameApplicationEventsTest, EveryFrameIsDrawnAndPresented) {
    FakeD3D9Runtime& direct3D = game.direct3D();
    const size_t before = direct3D.count("Present(");
    game.advance(200);
    // At one frame per 20 ms, 200 ms gives 10 presents. Each BeginScene must be paired with an
    // EndScene.
    EXPECT_EQ(direct3D.count("Present(") - before, 10u);
    EXPECT_EQ(direct3D.count("BeginScene"), direct3D.count("EndScene"));
}

} // namespace
