#include <gtest/gtest.h>

#include "engine/io/ProfileManager.h"
#include "tests/game/app/GameJourney.h"

// The last level's end, as a player who has come that far plays it through the window.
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
    EXPECT_FALSE(player.getBool("ShowFinalCredits"));

    current()->openSceneFile(u"scenes/MapScene.qscn", false, CNameId(), CNameId());
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    EXPECT_EQ(playLastLevelAndGoOn(), "GMapScene");
    EXPECT_FALSE(player.getBool("ShowFinalCredits"));
}

} // namespace
