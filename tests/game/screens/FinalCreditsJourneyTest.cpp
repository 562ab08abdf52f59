#include <gtest/gtest.h>

#include "engine/io/ProfileManager.h"
#include "game/config/LevelConfig.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "tests/game/app/GameJourney.h"
#include "tests/game/app/StoredProfiles.h"

// The last level's end, as a player who has come that far plays it through the window, and the
// map of a game played to its end.
namespace {

constexpr uint32_t kEndKey = 35;

class FinalCreditsJourneyTest : public GameJourneyTest {
protected:
    BaseNode* named(const char* name) {
        SceneNode* scene = current();
        return scene != nullptr ? scene->findChild(CNameId(CString(name)), 0) : nullptr;
    }
    void clickNamed(const char* name) {
        BaseNode* node = named(name);
        ASSERT_NE(node, nullptr) << name;
        screen_input::clickNode(game(), *node);
        game().advance(600);
    }
    // From the map into the last level, its shop and pop-ups passed; the day ended at once by
    // the developer's E and End keys, a master's day; the award pop-ups closed up to the results,
    // and their Next pressed. The type of the screen it leads to.
    std::string playLastLevelAndGoOn() {
        game().player().setInt("LevelIndex", 43);
        current()->openSceneFile(u"scenes/LoadingLevelScene.qscn", false, CNameId(), CNameId());
        for (int step = 0; step < 200 && currentType() != "GGamePlayScene"; ++step) {
            if (currentType() == "GGameShopScene")
                clickNamed("ContinueButton");
            else if (currentType() == "GGameBriefingScene" ||
                     currentType() == "GGameNewClientScene")
                clickNamed("BackButton");
            else
                game().advance(200);
        }
        EXPECT_EQ(currentType(), "GGamePlayScene");
        game().advance(1000);
        developerMode = true;
        game().typeKey('E', 0);
        game().typeKey(kEndKey, 0);
        game().runMessages();
        developerMode = false;
        for (int step = 0; step < 100 && currentType() != "GLevelCompletedScene"; ++step) {
            if (currentType() == "GAwardUnlockedScene")
                clickNamed("BackButton");
            else
                game().advance(200);
        }
        EXPECT_EQ(currentType(), "GLevelCompletedScene");
        game().advance(2000);
        clickNamed("NextButton");
        game().advance(2000);
        return currentType();
    }
    // The map's last act: 4.10 the current level and no button after it.
    void expectTheLastActEndsAtItsTenthPlace() {
        ASSERT_EQ(currentType(), "GMapScene");
        auto& map = *static_cast<GMapScene*>(current());
        screen_input::clickNode(game(), *map.getActButtons()[3]);
        game().advance(1000);
        EXPECT_EQ(map.getSelectedAct(), 3);
        const CArray<GMapLocationButton*>& buttons = map.getLevelButtons();
        EXPECT_EQ(map.getCurrentLevelButton(), buttons[9]);
        for (uint32_t slot = 0; slot < 10; ++slot)
            EXPECT_TRUE(buttons[slot]->isVisible() && buttons[slot]->isEnabled()) << slot;
        EXPECT_FALSE(buttons[10]->isVisible()) << "no 4.11";
    }
    bool creditsRoll() {
        const BaseNode* tip = named("CreditsTipText");
        return currentType() == "GMainMenuScene" && tip != nullptr && tip->isVisible();
    }
};

TEST_F(FinalCreditsJourneyTest, TheFirstCompletionOfTheLastLevelRollsTheCreditsAndAReplayDoesNot) {
    ASSERT_TRUE(game().start());
    CProfileParameters& player = game().player();
    player.setInt("MaxUnlockedLevelIndex", 42);
    player.setBool("ShowTutorialOn", false);
    ASSERT_TRUE(passLogos("GMainMenuScene")) << currentType();
    current()->openSceneFile(u"scenes/MapScene.qscn", false, CNameId(), CNameId());
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();

    EXPECT_EQ(playLastLevelAndGoOn(), "GMainMenuScene");
    EXPECT_TRUE(creditsRoll());
    // The heroine's greeting would stand under the rolling credits' panel.
    const BaseNode* bubble = named("Bubble");
    ASSERT_NE(bubble, nullptr);
    for (int step = 0; step < 30; ++step, game().advance(100))
        EXPECT_TRUE(!bubble->isVisible() || bubble->getTintColor().getAlpha() == 0) << step;
    EXPECT_FALSE(player.getBool("ShowFinalCredits"));

    current()->openSceneFile(u"scenes/MapScene.qscn", false, CNameId(), CNameId());
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    EXPECT_EQ(playLastLevelAndGoOn(), "GMapScene");
    EXPECT_FALSE(player.getBool("ShowFinalCredits"));
    EXPECT_EQ(player.getInt("LevelIndex"), 43);
    EXPECT_EQ(player.getInt("MaxUnlockedLevelIndex"), 42);
    expectTheLastActEndsAtItsTenthPlace();
}

// A profile that an earlier game left past the plan (the level after 4.10 chosen, everything
// unlocked) shows 4.10, the developer's unlock opens no more than the plan, and Play starts
// the last level.
TEST_F(FinalCreditsJourneyTest, ProgressPastThePlanOpensTheLastLevel) {
    ASSERT_TRUE(game().start());
    CProfileParameters& player = game().player();
    player.setInt("LevelIndex", 44);
    player.setInt("MaxUnlockedLevelIndex", 1000);
    player.setInt("S4_LevelIndex", 10);
    player.setBool("ShowTutorialOn", false);
    ASSERT_TRUE(passLogos("GMainMenuScene")) << currentType();
    current()->openSceneFile(u"scenes/MapScene.qscn", false, CNameId(), CNameId());
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    expectTheLastActEndsAtItsTenthPlace();
    developerMode = true;
    game().typeKey('U', 0);
    game().advance(600);
    developerMode = false;
    const CRefPointer<CProfileManager> stored = readStoredProfiles(game());
    const CProfileParameters* saved = stored->findProfile(player.getName());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getInt("MaxUnlockedLevelIndex"), 42) << "every level of the plan";
    expectTheLastActEndsAtItsTenthPlace();

    clickNamed("PlayButton");
    ASSERT_TRUE(reach("GGameShopScene", 20000)) << currentType();
    EXPECT_EQ(static_cast<GGameShopScene*>(current())->getLevel()->getLevelConfig()->levelIndex,
              43);
}

} // namespace
