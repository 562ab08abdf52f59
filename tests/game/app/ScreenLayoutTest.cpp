#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Utf.h"
#include "engine/io/ContentManager.h"
#include "engine/io/IInputFile.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileParameters.h"
#include "engine/platform/host/HostMessages.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TextNode.h"
#include "engine/ui/MessageBoxNode.h"
#include "engine/video/IRenderDriver.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameServices.h"
#include "game/config/MoneyComponent.h"
#include "game/screens/AwardUnlockedScene.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "headless/game/app/GameHarness.h"
#include "headless/game/app/ScreenInput.h"
#include "tests/game/app/ScreenChecks.h"

// The game's screens as a new player meets them, from the name entry through the menus, a
// comic, the first level and its results to the map with its goals window, the shop and the
// other comics: on each, every text stays on the screen and clear of every other text, and no
// picture covers a text or a control (a button, an award) that it is not part of. The figures
// (money, counts, times) at the largest values they hold stay in their fields besides.
namespace screen_layout {

using screen_checks::expectReadable;
using screen_checks::expectTextsInFields;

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
    void becomeNewPlayer(const CStringW& extraContent = CStringW()) {
        ASSERT_TRUE(game.start(extraContent));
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

    // The screen looked at, and its figures in their fields.
    void lookAtFigures(const std::string& where, uint32_t settleMs = 1500) {
        look(where, settleMs);
        expectTextsInFields(*current(), where + " (" + currentType() + ")");
    }
    // The screen of that type, through the pop-ups on the way (the briefing, a new client,
    // awards), each looked at and closed.
    bool reachPastPopUps(const char* type, uint32_t ms) {
        for (uint32_t waited = 0; waited < ms && currentType() != type; waited += 100) {
            const std::string shown = currentType();
            if (shown == "GGameBriefingScene" || shown == "GGameNewClientScene" ||
                shown == "GAwardUnlockedScene") {
                lookAtFigures(shown);
                click("Scene/BackButton");
            }
            game.advance(100);
        }
        return currentType() == type;
    }
    // The game's file rewritten, every match of the pattern replaced, into the extra content
    // folder, which the game reads before its own.
    void rewriteGameFile(const std::string& name, const char* pattern, const char* replacement) {
        const std::filesystem::path path = game.contentBase() / "extra" / name;
        const CRefPointer<IInputFile> file =
            game.engine().getFileSystem()->openInputFile(utf8ToUtf16(name.c_str()));
        ASSERT_TRUE(file) << name;
        std::string text(size_t(file->getLength()), '\0');
        file->readBytes(text.data(), int32_t(text.size()));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << std::regex_replace(text, std::regex(pattern), replacement);
    }
    // A saved day, for the restore the developer mode makes at the level's start: each money
    // component holds the amount and every count and time more than a save may carry, which
    // the reader brings down to the most it takes.
    void writeSavedDay(int32_t money) {
        std::string amounts = std::to_string(money);
        for (int32_t component = 1; component < kMoneyComponentCount; ++component)
            amounts += ";" + std::to_string(money);
        const std::string most = " Value=\"2147483647\"/>\n";
        std::ofstream(game.dataHome() / "QuorvaneTessmark" / "Velmora" / "save.dat")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SaveData>\n"
            << "<Money Value=\"" << amounts << "\"/>\n<ServedClients" << most << "<LostClients"
            << most << "<Hearts" << most << "<ElapsedTime" << most << "</SaveData>\n";
        game.player().setBool("Cheat_LoadAfterRestart", true);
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
    typeDeveloperKey(VK_END);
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

// Days restored at the largest sums a save holds, earned and lost, with every goal and price
// past what an int holds: the figures of the briefing, the in-level screen, the results, the
// map's goals window and the shop stay in their fields, clear of their labels and neighbours.
TEST_F(ScreenLayoutTest, TheLargestFiguresStayInTheirFields) {
    std::filesystem::create_directories(game.contentBase() / "extra");
    ASSERT_NO_FATAL_FAILURE(becomeNewPlayer(u"extra"));
    const char* const levels = "levels/common/LevelConfigsEasy.xml";
    rewriteGameFile(levels, "<(Target(Expert|Master)?Money) Value=\"[^\"]*\"",
                    "<$1 Value=\"9999999999\"");
    // Days long enough for any restored time, so that each runs until the End key.
    rewriteGameFile(levels, "<LevelTime Value=\"[^\"]*\"", "<LevelTime Value=\"2000000\"");
    rewriteGameFile("levels/setting1/UpgradesEasy.xml", "Price=\"[1-9][0-9]*\"",
                    "Price=\"9999999999\"");
    CProfileParameters& player = game.player();
    player.setBool("ShowTutorialOn", false);
    player.setInt("LevelIndex", 1);
    player.setInt("MaxUnlockedLevelIndex", 2);
    player.setString("Level1Stats", "2147483647;0;0");
    player.setString("Level2Stats", "2147483647;0;0");
    click("Scene/Menu/NewGameButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    struct Day {
        const char* start;
        int32_t money;
    };
    const Day days[] = {{"Scene/PlayButton", INT32_MAX}, {"Scene/RestartButton", INT32_MIN}};
    for (const Day& day : days) {
        const std::string money = std::to_string(day.money);
        writeSavedDay(day.money);
        developerMode = true;
        click(day.start);
        ASSERT_TRUE(reachPastPopUps("GGamePlayScene", 20000)) << currentType();
        developerMode = false;
        lookAtFigures("in-level screen, money " + money, 300);
        typeDeveloperKey(VK_END);
        ASSERT_TRUE(reachPastPopUps("GLevelCompletedScene", 20000)) << currentType();
        lookAtFigures("results, money " + money, 4000);
    }
    click("Scene/MapButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    game.advance(3000);
    auto& map = *static_cast<GMapScene*>(current());
    pointAt(*map.getLevelButtons()[0]);
    lookAtFigures("map, goals of level 1", 100);
    click(map.getLevelButtons()[2]);
    click("Scene/PlayButton");
    ASSERT_TRUE(reach("GGameShopScene", 20000)) << currentType();
    lookAtFigures("shop", 3000);
}

} // namespace screen_layout
