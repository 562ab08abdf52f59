/*
 * Tests the briefing screen against a level list written by the fixture. Eleven levels have the
 * same round targets and the twelfth has a fractional target and large ones. The fixture loads the
 * game's dictionary and this list, then opens a plain scene as the base. Each case sets
 * LevelIndex, opens the briefing, reads the title, description and target texts, and presses Back
 * to return to that base.
 */
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/Utf.h"
#include "engine/io/Dictionary.h"
#include "engine/scene/TextNode.h"
#include "game/app/GameApplication.h"
#include "game/config/LevelsConfiguration.h"
#include "tests/game/screens/ScreenFixture.h"

// The briefing opened over a plain scene with the game's dictionary and a level list of its
// own: twelve levels, the last with odd targets.
namespace {

class GameBriefingSceneTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::string levels = "<LevelsConfiguration>";
        for (int level = 1; level <= 11; ++level)
            levels += "<Level><TargetMoney Value=\"200\"/><TargetExpertMoney Value=\"300\"/>"
                      "<TargetMasterMoney Value=\"400\"/></Level>";
        // The fractional 1234.9 is expected to show as "$1,234", so the cents are dropped rather
        // than rounded up.
        levels += "<Level><TargetMoney Value=\"1234.9\"/><TargetExpertMoney Value=\"99999\"/>"
                  "<TargetMasterMoney Value=\"1000000\"/></Level></LevelsConfiguration>";
        write("levels/common/LevelConfigsEasy.xml", levels);
        CProfileParameters& player = game.player();
        // The difficulty is set before loadFile, which is handed the player's profile.
        player.setInt("PlayerDifficulty", 1);
        IVirtualFileSystem& files = *game.engine().getFileSystem();
        CEngineServices::instance()->getDictionary()->readXml(
            files.openXmlReader(u"strings/Dictionary.xml").get());
        // Clearing first leaves only the twelve levels written above in the list, so index 13 has
        // no record.
        theApplication->getLevelList()->clear();
        theApplication->getLevelList()->loadFile(files, player, nullptr);
        opener = plainScene();
        manager().openScene(opener.get(), CNameId());
        settle();
    }

    std::string shown(const char* path) const {
        const auto* text = findAs<TextNode>(path);
        // A missing text node reads as "", just like an empty one.
        return text != nullptr ? utf16ToUtf8(text->getShownText().c_str()).c_str() : "";
    }

    CRefPointer<SceneNode> opener;
};

TEST_F(GameBriefingSceneTest, ShowsTheLevelsActPlaceBriefingAndTargets) {
    struct Case {
        int32_t levelIndex;
        const char* title;
        const char* description;
        const char* bronze;
        const char* silver;
        const char* gold;
    };
    const Case cases[] = {
        {1, "Level 1.1", "Welcome to your club!", "$200", "$300", "$400"},
        {11, "Level 1.11", "The busiest day", "$200", "$300", "$400"},
        {12, "Level 2.1", "A new club in town", "$1,234", "$99,999", "$1,000,000"},
        // No record: the targets stay as the scene file has them.
        {13, "Level 2.2", "Hip-hop dancers", "", "", ""},
        // A profile edited past the plan shows the level the loading screen loads.
        {44, "Level 4.10", "", "", "", ""},
        {INT32_MAX, "Level 4.10", "", "", "", ""},
        {0, "Level 1.1", "Welcome to your club!", "$200", "$300", "$400"},
    };
    for (const Case& c : cases) {
        game.player().setInt("LevelIndex", c.levelIndex);
        open(u"scenes/BriefingScene.qscn");
        EXPECT_EQ(currentName(), "BriefingScene");
        EXPECT_EQ(shown("Scene/TitleText"), c.title);
        // Only a prefix of the description is compared, so an empty expected description matches
        // any text.
        EXPECT_EQ(shown("Scene/DescText").substr(0, std::string(c.description).size()),
                  c.description);
        EXPECT_EQ(shown("Scene/BronzeGoal/Money"), c.bronze) << c.levelIndex;
        EXPECT_EQ(shown("Scene/SilverGoal/Money"), c.silver) << c.levelIndex;
        EXPECT_EQ(shown("Scene/GoldGoal/Money"), c.gold) << c.levelIndex;
        click("Scene/BackButton");
        // Returning to the opener each time means every case opens the briefing over the same base
        // scene.
        EXPECT_EQ(current(), opener.get()) << "back goes back";
    }
}

} // namespace
