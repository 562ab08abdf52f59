#include <gtest/gtest.h>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/io/ProfileManager.h"
#include "engine/ui/SliderNode.h"
#include "game/config/GameServices.h"
#include "game/screens/OptionsScene.h"
#include "tests/game/app/GameJourney.h"
#include "tests/game/app/StoredProfiles.h"

// The options as a developer meets them after the developer mode's full-screen key: what they
// show is what the game does.
namespace {

class OptionsJourneyTest : public GameJourneyTest {
protected:
    void TearDown() override { developerMode = false; }

    // A player whose settings are the defaults (full screen, the game's cursor), on the main
    // menu in the developer mode.
    void startAsDeveloper() {
        ASSERT_TRUE(game().start());
        game().player();
        game().profiles().saveUserProfiles();
        ASSERT_TRUE(game().start());
        ASSERT_TRUE(passLogos("GMainMenuScene")) << currentType();
        game().advance(1000);
        type(u"quillbox");
        ASSERT_TRUE(developerMode);
    }
    void pressF() {
        game().typeKey('F', u'f');
        game().advance(600);
    }
    bool isOn(const char* toggle) {
        return GOptionsScene::isToggleOn(
            static_cast<ButtonNode*>(find(std::string("Scene/") + toggle)));
    }
    const FakeHostWindowSystem::Window& window() { return *game().host.window(game().window()); }
    float sliderValue(const char* name) {
        return static_cast<SliderNode*>(find(std::string("Scene/") + name))->getValue();
    }
    bool storedFullScreen() {
        return readStoredProfiles(game())->getActiveProfile()->getBool("FullScreen");
    }
};

// F made a window, and the options said "On": a click turned only the label to "Off". Now they
// show the window, a click goes back to full screen, and the key pressed while they are open
// moves the label with it. The cursor and the volumes shown are those in use.
TEST_F(OptionsJourneyTest, OptionsShowTheFullScreenTheDevelopersKeyLeft) {
    ASSERT_NO_FATAL_FAILURE(startAsDeveloper());
    ASSERT_TRUE(window().fullScreen);
    pressF();
    ASSERT_FALSE(window().fullScreen) << "the key made a window";
    click("Scene/Menu/OptionsButton");
    ASSERT_TRUE(reach("GOptionsScene", 2000)) << currentType();
    EXPECT_FALSE(isOn("FullscreenButton")) << "the game shows a window";

    click("Scene/FullscreenButton");
    EXPECT_TRUE(window().fullScreen) << "the click switched the game, not only its label";
    EXPECT_TRUE(isOn("FullscreenButton"));
    EXPECT_TRUE(storedFullScreen());

    pressF();
    EXPECT_FALSE(window().fullScreen);
    EXPECT_FALSE(isOn("FullscreenButton")) << "the label follows the key while shown";
    click("Scene/FullscreenButton");
    EXPECT_TRUE(window().fullScreen);
    EXPECT_TRUE(isOn("FullscreenButton"));

    EXPECT_FALSE(isOn("CursorButton"));
    EXPECT_NE(window().cursor, kSystemArrowCursor) << "the game's cursor, through both switches";
    const CProfileParameters& player = game().player();
    CSoundPlayer& sound = *game().engine().getSoundPlayer();
    EXPECT_EQ(sliderValue("SoundSlider"), player.getFloat("SoundVolume"));
    EXPECT_FLOAT_EQ(sound.getGroupVolume(0), player.getFloat("SoundVolume") / 100);
    EXPECT_EQ(sliderValue("MusicSlider"), player.getFloat("MusicVolume"));
    EXPECT_FALSE(isOn("MuteButton"));
}

} // namespace
