#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/ContentManager.h"
#include "engine/platform/host/HostMessages.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TextNode.h"
#include "engine/ui/MessageBoxNode.h"
#include "engine/video/IRenderDriver.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameServices.h"
#include "game/screens/AwardUnlockedScene.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "headless/game/app/GameHarness.h"
#include "headless/game/app/ScreenInput.h"
#include "tests/game/app/ScreenChecks.h"

// The game's screens as a new player meets them, from the name entry through the menus, a
// comic, the first level and its results to the map with its goals window, the shop and the
// other comics: on each, every text stays on the screen and clear of every other text, and no
// picture covers a text or a control (a button, an award) that it is not part of.
namespace screen_layout {

using screen_checks::expectReadable;

constexpr uint32_t kEndKey = 35;

CNameId named(const std::string& name) {
    return CNameId(CString(name.c_str()));
}

class ScreenLayoutTest : public ::testing::Test {
protected:
    SceneNode* current() { return game.application().getSceneManager()->getCurrentScene(); }
    std::string currentType() {
        SceneNode* scene = current();
        return scene != nullptr ? CString(scene->getTypeName().c_str()).c_str() : "";
    }
    BaseNode* find(BaseNode* from, const std::string& path) {
        BaseNode* node = from;
        for (size_t start = 0; node != nullptr && start <= path.size();) {
            const size_t end = std::min(path.find('/', start), path.size());
            node = node->findChild(named(path.substr(start, end - start)), 1);
            start = end + 1;
        }
        return node;
    }
    bool reach(const char* type, uint32_t ms) {
        for (uint32_t waited = 0; waited < ms && currentType() != type; waited += 100)
            game.advance(100);
        return currentType() == type;
    }
    void click(BaseNode* node) {
        ASSERT_NE(node, nullptr);
        screen_input::clickNode(game, *node);
        game.advance(600);
    }
    void click(const char* path) { click(find(current(), path)); }
    void pointAt(const BaseNode& node) {
        screen_input::moveTo(game, screen_input::centreOf(node));
        game.advance(700);
    }
    // The current screen, once it has settled, looked at.
    void look(const std::string& where, uint32_t settleMs = 1500,
              const std::vector<const BaseNode*>& guarded = {}) {
        game.advance(settleMs);
        expectReadable(*current(), where + " (" + currentType() + ")", guarded);
    }

    // From the first start to the main menu, through the name entry and the player list.
    void becomeNewPlayer() {
        ASSERT_TRUE(game.start());
        // Every picture keeps its pixels, so that its seen part can be told.
        game.engine().getVideoDriver()->setTextureOption(TEXTURE_RELEASE_SOURCE_IMAGE, false);
        bool introSeen = false;
        for (int ms = 0; ms < 20000 && currentType() != "GSelectPlayerInputNameScene"; ms += 100) {
            if (currentType() == "GLogosScene")
                screen_input::clickNode(game, *current());
            if (currentType() == "GIntroScene" && !introSeen) {
                introSeen = true;
                look("intro", 0);
            }
            game.advance(100);
        }
        ASSERT_EQ(currentType(), "GSelectPlayerInputNameScene");
        game.advance(1000);
        for (char16_t letter : std::u16string(u"MIA"))
            game.typeKey(letter, char16_t(letter + 32));
        look("name entry");
        click("Scene/EasyButton");
        click("Scene/OkButton");
        ASSERT_TRUE(reach("GSelectPlayerScene", 3000)) << currentType();
        look("players");
        click("Scene/OkButton");
        ASSERT_TRUE(reach("GMainMenuScene", 3000)) << currentType();
        look("main menu");
    }
    // A developer key, typed in the developer mode.
    void typeDeveloperKey(uint32_t key) {
        developerMode = true;
        game.typeKey(key, 0);
        game.advance(100);
        developerMode = false;
    }
    // The comic's parts and boxes, clicked through until its Next shows.
    void lookThroughComic(const std::string& where) {
        for (int click = 0; click < 12; ++click) {
            look(where + ", click " + std::to_string(click), 1200);
            BaseNode* next = find(current(), "Scene/NextButton");
            if (next != nullptr && next->isVisible())
                break;
            screen_input::click(game, CVector3d(512, 700, 0));
        }
    }

    GameHarness game;
};

TEST_F(ScreenLayoutTest, TheMenusKeepTheirTextsAndControlsInSight) {
    ASSERT_NO_FATAL_FAILURE(becomeNewPlayer());
    BaseNode* menu = current();

    click(find(menu, "Scene/Menu/ChangePlayerButton"));
    click("Scene/NewPlayerButton");
    for (char16_t letter : std::u16string(u"BRUNO"))
        game.typeKey(letter, char16_t(letter + 32));
    click("Scene/HardButton");
    click("Scene/OkButton");
    ASSERT_TRUE(reach("GSelectPlayerScene", 3000)) << currentType();
    look("players, two of them");
    click("Scene/DeletePlayerButton");
    look("the question before a player is deleted");
    ASSERT_EQ(currentType(), "MessageBoxNode");
    click(static_cast<MessageBoxNode*>(current())->getButtons()[1].get());
    ASSERT_TRUE(reach("GSelectPlayerScene", 3000)) << currentType();
    click("Scene/OkButton");
    ASSERT_TRUE(reach("GMainMenuScene", 3000)) << currentType();
    look("main menu of the second player");
    menu = current();
    click(find(menu, "Scene/Menu/OptionsButton"));
    look("options");
    click("Scene/BackButton");
    for (int32_t award = 0; award < kAwardCount; ++award) {
        const CRefPointer<CContent> loaded = game.application().getContentManager()->load(
            contentType("snod"), u"scenes/NewAwardScene.qscn", true);
        auto* popUp = static_cast<GAwardUnlockedScene*>(static_cast<BaseNode*>(loaded.get()));
        popUp->setAward(award);
        current()->openScene(popUp, true, named("NavFrom"), named("NavTo"));
        look("new award " + std::to_string(award + 1));
        popUp->navigateBack(0, named("NavBackFrom"), named("NavBackTo"));
        ASSERT_TRUE(reach("GMainMenuScene", 3000)) << currentType();
        game.advance(1000);
    }
    click(find(menu, "Scene/Menu/AwardsButton"));
    look("awards");
    BaseNode* medals = find(current(), "Scene/AchievementsNode");
    ASSERT_NE(medals, nullptr);
    for (uint32_t i = 0; i < medals->getChildCount(); ++i) {
        pointAt(*medals->getChild(i));
        look("awards, pointing at award " + std::to_string(i + 1), 100, {medals});
    }
    click("Scene/BackButton");
    click(find(menu, "Scene/Menu/CreditsButton"));
    for (int second = 1; second <= 8; ++second)
        look("credits after " + std::to_string(second) + " s", 1000);
    click("Scene/BackButton");
    ASSERT_TRUE(reach("GMainMenuScene", 3000)) << currentType();
}

// The first comic, the first level's screens and its results, then the map with the goals of
// each level, each act and the other comics.
TEST_F(ScreenLayoutTest, TheLevelScreensAndTheMapKeepTheirTextsAndControlsInSight) {
    ASSERT_NO_FATAL_FAILURE(becomeNewPlayer());
    click("Scene/Menu/NewGameButton");
    ASSERT_TRUE(reach("GComicsScene", 3000)) << currentType();
    lookThroughComic("comic 1");
    click("Scene/NextButton");
    ASSERT_TRUE(reach("GLoadingLevelScene", 3000)) << currentType();
    look("loading", 300);
    for (const char* popup : {"GGameBriefingScene", "GGameNewClientScene"}) {
        ASSERT_TRUE(reach(popup, 20000)) << currentType();
        look(popup);
        click("Scene/BackButton");
    }
    ASSERT_TRUE(reach("GGamePlayScene", 3000)) << currentType();
    look("level 1");
    game.typeKey(VK_ESCAPE, 0);
    ASSERT_TRUE(reach("GInGameMenuScene", 3000)) << currentType();
    look("pause menu");
    click("Scene/HelpButton");
    for (int page = 1; page <= 3; ++page) {
        look("help page " + std::to_string(page));
        click("Scene/ButtonNext");
    }
    game.typeKey(VK_ESCAPE, 0);
    game.advance(600);
    game.typeKey(VK_ESCAPE, 0);
    ASSERT_TRUE(reach("GGamePlayScene", 3000)) << currentType();
    typeDeveloperKey('E');
    typeDeveloperKey(kEndKey);
    ASSERT_TRUE(reach("GLevelCompletedScene", 20000)) << currentType();
    look("results", 4000);
    click("Scene/NextButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    look("map", 3000);
    typeDeveloperKey('U');
    auto& map = *static_cast<GMapScene*>(current());
    for (int act = 1; act <= 4; ++act) {
        click(("Scene/ActButtons/Act" + std::to_string(act)).c_str());
        look("map, act " + std::to_string(act));
        const CArray<GMapLocationButton*>& buttons = map.getLevelButtons();
        for (uint32_t i = 0; i < buttons.size(); ++i) {
            pointAt(*buttons[i]);
            look("map, act " + std::to_string(act) + ", goals of level " + std::to_string(i + 1),
                 100);
        }
    }
    for (uint32_t comic = 2; comic <= 4; ++comic) {
        typeDeveloperKey('0' + comic);
        ASSERT_TRUE(reach("GComicsScene", 3000)) << currentType();
        lookThroughComic("comic " + std::to_string(comic));
        game.typeKey(VK_ESCAPE, 0);
        ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
        game.advance(1000);
    }
}

} // namespace screen_layout
