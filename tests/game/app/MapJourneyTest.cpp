#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundCue.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/StringFunctions.h"
#include "engine/io/ProfileManager.h"
#include "engine/platform/host/HostMessages.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TextNode.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelsConfiguration.h"
#include "game/config/MoneyText.h"
#include "game/effects/SplineMovableNode.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "headless/game/app/GameHarness.h"
#include "headless/game/app/ScreenInput.h"
#include "tests/game/app/StoredProfiles.h"

// A new player's road from the main menu through the first level back to the map, as the
// program runs it: the game's own start-up, content and profile, the window's mouse and
// keyboard, and the developer keys for a quick master day.
namespace {

class MapJourneyTest : public ::testing::Test {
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
            node = node->findChild(CNameId(CString(path.substr(start, end - start).c_str())), 1);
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
    static CStringW textOf(const BaseNode* node) {
        return node != nullptr ? static_cast<const TextNode*>(node)->getText() : CStringW();
    }

    // From the first start to the main menu, through the name entry and player selection.
    void becomeNewPlayer() {
        ASSERT_TRUE(game.start());
        for (int ms = 0; ms < 20000 && currentType() != "GSelectPlayerInputNameScene"; ms += 100) {
            if (currentType() == "GLogosScene")
                screen_input::clickNode(game, *current());
            game.advance(100);
        }
        ASSERT_EQ(currentType(), "GSelectPlayerInputNameScene");
        game.advance(1000);
        for (char16_t letter : std::u16string(u"MIA"))
            game.typeKey(letter, char16_t(letter + 32));
        click("Scene/EasyButton");
        click("Scene/OkButton");
        ASSERT_TRUE(reach("GSelectPlayerScene", 3000)) << currentType();
        click("Scene/OkButton");
        ASSERT_TRUE(reach("GMainMenuScene", 3000)) << currentType();
    }

    // The briefing and the new client closed, then a master day ended by the developer keys,
    // End pressed while the money E adds still counts up; the results show the money booked.
    // A new player's new game: the first comic comes over the map, which is handed back.
    void startANewGame(GMapScene*& map) {
        becomeNewPlayer();
        click("Scene/Menu/NewGameButton");
        ASSERT_TRUE(reach("GComicsScene", 2000)) << currentType();
        map = static_cast<GMapScene*>(current()->getPreviousScene());
        ASSERT_TRUE(map != nullptr && map->isKindOf(GMapScene::kTypeId))
            << "the comic over the map";
    }

    // The developer's keys earn the day's money and end it; the results arrive.
    void winTheDayAtOnce() {
        developerMode = true;
        game.typeKey('E', 0);
        game.advance(100);
        game.typeKey(VK_END, 0);
        game.advance(100);
        developerMode = false;
        ASSERT_TRUE(reach("GLevelCompletedScene", 20000)) << currentType();
        game.advance(3000);
    }

    void playLevelOneToTheEnd() {
        ASSERT_TRUE(reach("GGameBriefingScene", 20000)) << currentType();
        for (const char* popup : {"GGameBriefingScene", "GGameNewClientScene"}) {
            ASSERT_TRUE(reach(popup, 2000)) << currentType();
            game.advance(1000);
            click("Scene/BackButton");
        }
        ASSERT_TRUE(reach("GGamePlayScene", 2000));
        game.advance(2000);
        ASSERT_NO_FATAL_FAILURE(winTheDayAtOnce());
        const CArray<int> stats =
            parseIntListNarrow(game.player().getString("Level1Stats").c_str());
        ASSERT_EQ(stats.size(), 3u);
        EXPECT_GT(stats[0], int(game.application().getLevelList()->getLevel(0)->targetMasterMoney));
        EXPECT_EQ(textOf(find(current(), "Scene/MoneyText")), formatMoneyText(stats[0]));
    }

    // A player who has passed level 1, without tutorials, on whose profile the game is started
    // again up to the main menu.
    void startAsReturningPlayer() {
        ASSERT_TRUE(game.start());
        CProfileParameters& player = game.player();
        player.setInt("LevelIndex", 2);
        player.setInt("MaxUnlockedLevelIndex", 1);
        player.setBool("ShowTutorialOn", false);
        game.profiles().saveUserProfiles();
        ASSERT_TRUE(game.start());
        for (int ms = 0; ms < 20000 && currentType() != "GMainMenuScene"; ms += 100) {
            if (currentType() == "GLogosScene")
                screen_input::clickNode(game, *current());
            game.advance(100);
        }
        ASSERT_EQ(currentType(), "GMainMenuScene");
        game.advance(1000);
    }

    // What the map holds: the children of the traffic's parents (the scene file's own and the
    // movers), and all its nodes.
    struct MapCount {
        uint32_t traffic = 0;
        uint32_t nodes = 0;
    };
    static MapCount countOf(GMapScene& map) {
        uint32_t traffic = 0;
        for (uint32_t group = 0; group < GMapTraffic::GROUP_COUNT; ++group) {
            if (const BaseNode* parent = map.getTraffic().getParent(GMapTraffic::EGroup(group)))
                traffic += parent->getChildCount();
        }
        return {traffic, countNodes(map)};
    }

    // From the map through the level's pop-ups into the day, then back by the pause menu; what
    // the map held while the level was played.
    void playLevelAndReturnToTheMap(GMapScene& map, MapCount& away) {
        screen_input::clickNode(game, *find(current(), "Scene/PlayButton"));
        for (int popup = 0; popup < 3 && !reach("GGamePlayScene", 20000); ++popup)
            click("Scene/BackButton");
        ASSERT_EQ(currentType(), "GGamePlayScene");
        game.advance(1000);
        away = countOf(map);
        game.typeKey(VK_ESCAPE, 0);
        game.advance(600);
        ASSERT_EQ(currentType(), "GInGameMenuScene");
        click("Scene/MapButton");
        ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    }

    // The tutorial windows shown under the node: visible, as every node above them is.
    static uint32_t shownTutorialWindows(const BaseNode& node) {
        if (!node.isVisible())
            return 0;
        const CString name = node.getName().toString();
        uint32_t shown = name == "TutorialWindow" || name == "TutorialIconWindow" ? 1 : 0;
        for (uint32_t i = 0; i < node.getChildCount(); ++i)
            shown += shownTutorialWindows(*node.getChild(i));
        return shown;
    }

    static uint32_t countNodes(const BaseNode& node) {
        uint32_t count = 1;
        for (uint32_t i = 0; i < node.getChildCount(); ++i)
            count += countNodes(*node.getChild(i));
        return count;
    }
    uint32_t playing(const char* cue) {
        uint32_t count = 0;
        for (const CRefPointer<SoundCue>& instance :
             game.engine().getSoundPlayer()->getPlayingInstances())
            count += instance->getName() == CNameId(CString(cue)) ? 1 : 0;
        return count;
    }

    GameHarness game;
};

TEST_F(MapJourneyTest, ANewPlayerPlaysLevelOneFromTheMapAndComesBackToIt) {
    GMapScene* map = nullptr;
    ASSERT_NO_FATAL_FAILURE(startANewGame(map));
    EXPECT_EQ(map->getCurrentLevelButton(), map->getLevelButtons()[0]);
    game.advance(1000);
    click("Scene/NextButton");
    ASSERT_TRUE(reach("GLoadingLevelScene", 2000)) << currentType();
    playLevelOneToTheEnd();

    click("Scene/NextButton");
    ASSERT_TRUE(reach("GMapScene", 2000)) << currentType();
    ASSERT_EQ(current(), map);
    BaseNode& effects = *find(map, "Scene/Effects");
    ASSERT_EQ(effects.getChildCount(), 1u) << "the star flies";
    const auto& flight = *static_cast<GSplineMovableNode*>(effects.getChild(0));
    EXPECT_EQ(flight.getPoints()[1].x, 219);
    EXPECT_EQ(flight.getPoints()[1].y, 712);
    game.advance(3000);
    EXPECT_EQ(effects.getChildCount(), 0u) << "landed";
    const CArray<GMapLocationButton*>& buttons = map->getLevelButtons();
    EXPECT_EQ(buttons[0]->getStarType(), 3);
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_FALSE(buttons[2]->isEnabled());
    EXPECT_EQ(map->getCurrentLevelButton(), buttons[1]);
    EXPECT_EQ(game.player().getInt("LevelIndex"), 2);
    // The map's tutorial, its first time in front: a click goes past its first hint.
    ASSERT_NE(map->getTutorial(), nullptr);
    screen_input::click(game, CVector3d(500, 400, 0));
    game.advance(600);

    screen_input::moveTo(game, screen_input::centreOf(*buttons[1]));
    game.advance(700);
    EXPECT_TRUE(map->getInfoWindow()->isVisible());
    const GLevelConfig* levelTwo = game.application().getLevelList()->getLevel(1);
    ASSERT_NE(levelTwo, nullptr);
    EXPECT_EQ(textOf(find(map, "Scene/Hint/GoalMoney")),
              formatMoneyText(int32_t(levelTwo->targetMoney)));
    EXPECT_EQ(textOf(find(map, "Scene/Hint/ExpertMoney")),
              formatMoneyText(int32_t(levelTwo->targetExpertMoney)));
    EXPECT_EQ(textOf(find(map, "Scene/Hint/MasterMoney")),
              formatMoneyText(int32_t(levelTwo->targetMasterMoney)));
    EXPECT_EQ(textOf(find(map, "Scene/Hint/LevelText")), CStringW(u"Level 2"));

    // Level 2 loads and starts with its pop-ups; its pause menu leads back to the map.
    screen_input::clickNode(game, *find(current(), "Scene/PlayButton"));
    ASSERT_TRUE(reach("GGameBriefingScene", 20000)) << currentType();
    EXPECT_EQ(game.application().getLevelList()->getLevel(1)->levelIndex, 2);
    for (int popup = 0; popup < 3 && currentType() != "GGamePlayScene"; ++popup) {
        game.advance(1000);
        click("Scene/BackButton");
        game.advance(600);
    }
    ASSERT_EQ(currentType(), "GGamePlayScene");
    game.typeKey(VK_ESCAPE, 0);
    game.advance(600);
    ASSERT_EQ(currentType(), "GInGameMenuScene");
    click("Scene/MapButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    game.advance(600);
    click("Scene/BackButton");
    EXPECT_TRUE(reach("GMainMenuScene", 3000)) << currentType();
}

// The first level's tutorial skipped, the day won and the map reached: the map's tutorial,
// loaded while the first comic hid the map, does not come either.
TEST_F(MapJourneyTest, ATutorialSkippedInTheFirstLevelStaysSkippedOnTheMap) {
    GMapScene* map = nullptr;
    ASSERT_NO_FATAL_FAILURE(startANewGame(map));
    game.advance(1000);
    click("Scene/NextButton");
    for (int popup = 0; popup < 3 && !reach("GGamePlayScene", 20000); ++popup)
        click("Scene/BackButton");
    ASSERT_EQ(currentType(), "GGamePlayScene");
    game.advance(1000);
    ASSERT_EQ(static_cast<GGamePlayScene*>(current())->getTutorials().size(), 1u);
    ASSERT_EQ(shownTutorialWindows(*current()), 1u) << "the level's first hint";
    click("Scene/GameMenu/SkipTutorialButton");
    EXPECT_FALSE(game.player().getBool("ShowTutorialOn"));
    // The day starts again with its briefing, and is won at once.
    for (int popup = 0; popup < 3 && !reach("GGamePlayScene", 3000); ++popup)
        click("Scene/BackButton");
    ASSERT_EQ(currentType(), "GGamePlayScene");
    EXPECT_EQ(shownTutorialWindows(*current()), 0u);
    game.advance(1000);
    ASSERT_NO_FATAL_FAILURE(winTheDayAtOnce());

    click("Scene/NextButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    ASSERT_EQ(current(), map);
    for (int step = 0; step < 30; ++step, game.advance(100))
        ASSERT_EQ(shownTutorialWindows(*map), 0u) << step * 100 << " ms on the map";
    EXPECT_EQ(map->getTutorial(), nullptr);
}

// A new player leaves the first comic, clicks the day the map selects and presses Play at once,
// passes the day and presses Next: from then on the map selects the day the pass opened and the
// profile keeps it, though the day's click was still playing its press when the map was left.
TEST_F(MapJourneyTest, AHurriedPlayLeavesTheMapOnTheDayThePassOpened) {
    GMapScene* map = nullptr;
    ASSERT_NO_FATAL_FAILURE(startANewGame(map));
    game.advance(1000);
    game.typeKey(VK_ESCAPE, 0);
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    game.advance(1000);
    const CArray<GMapLocationButton*>& buttons = map->getLevelButtons();
    screen_input::clickNode(game, *buttons[0]);
    game.advance(300);
    screen_input::clickNode(game, *find(current(), "Scene/PlayButton"));
    playLevelOneToTheEnd();

    click("Scene/NextButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    for (uint32_t ms = 0; ms <= 3000; ms += 100, game.advance(100)) {
        ASSERT_EQ(map->getCurrentLevelButton(), buttons[1]) << ms << " ms on the map";
        ASSERT_EQ(game.player().getInt("LevelIndex"), 2) << ms << " ms on the map";
    }
    EXPECT_EQ(readStoredProfiles(game)->getActiveProfile()->getInt("LevelIndex"), 2);
}

// The selected day's look plays its press as briefly as another day's: its click goes out as
// soon, so that a Play pressed right after it comes second.
TEST_F(MapJourneyTest, TheSelectedDaysClickGoesOutAsSoonAsAnotherDays) {
    startAsReturningPlayer();
    click("Scene/Menu/NewGameButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    auto& map = static_cast<GMapScene&>(*current());
    game.advance(1000);
    const CArray<GMapLocationButton*>& buttons = map.getLevelButtons();
    const auto pressMs = [this](GMapLocationButton& button) {
        screen_input::clickNode(game, button);
        uint32_t ms = 0;
        for (; ms < 3000 && button.isClickPending(); ms += 20)
            game.advance(20);
        game.advance(600);
        return ms;
    };
    ASSERT_EQ(map.getCurrentLevelButton(), buttons[1]);
    const uint32_t selected = pressMs(*buttons[1]);
    const uint32_t other = pressMs(*buttons[0]);
    EXPECT_EQ(map.getCurrentLevelButton(), buttons[0]);
    EXPECT_LE(other, 200u);
    EXPECT_EQ(selected, other) << "the selected day's click waited " << selected << " ms";
}

// Each return to the map in one run meets the streets as the first visit did: what a visit
// starts (walkers, cars, the ambient loop) ends when the map is left.
TEST_F(MapJourneyTest, EveryVisitOfTheMapHoldsOnlyWhatOneVisitMakes) {
    startAsReturningPlayer();
    click("Scene/Menu/NewGameButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    auto& map = static_cast<GMapScene&>(*current());
    game.advance(3000);
    const MapCount first = countOf(map);
    EXPECT_EQ(playing("MapAmbient"), 1u);
    MapCount firstAway;
    for (int visit = 2; visit <= 4; ++visit) {
        MapCount away;
        ASSERT_NO_FATAL_FAILURE(playLevelAndReturnToTheMap(map, away));
        if (visit == 2)
            firstAway = away;
        EXPECT_EQ(away.nodes, firstAway.nodes) << visit << ": only the scene's own while away";
        EXPECT_LT(away.traffic, first.traffic) << visit;
        game.advance(3000);
        // A few seconds of a visit spawn a few movers and let a few go, at random: far fewer
        // than another visit's walkers.
        const MapCount now = countOf(map);
        EXPECT_LE(now.traffic, first.traffic + 10) << visit;
        EXPECT_LE(int64_t(now.nodes) - away.nodes, (int64_t(first.nodes) - away.nodes) * 3 / 2)
            << visit;
        EXPECT_EQ(playing("MapAmbient"), 1u) << visit;
    }
}

} // namespace
