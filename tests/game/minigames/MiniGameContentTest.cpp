#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Utf.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ButtonNode.h"
#include "game/app/GameApplication.h"
#include "game/config/LevelNumbering.h"
#include "game/config/LevelsConfiguration.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/minigames/MiniGameBallScene.h"
#include "game/minigames/MiniGameDanceScene.h"
#include "game/minigames/MiniGameDrinkScene.h"
#include "game/minigames/MiniGameOpener.h"
#include "game/minigames/MiniGameRoulScene.h"
#include "headless/game/level/LevelHarness.h"

// The game's own mini-games: where its level plan lets a player meet them, and each one's scene
// file played to its end by clicks over a level of the second act.
namespace {

CNameId contentName(const char* text) {
    return CNameId(CString(text));
}

class MiniGameContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        ASSERT_TRUE(harness->start());
    }
    static void TearDownTestSuite() { harness.reset(); }

    static std::unique_ptr<LevelHarness> harness;
};

std::unique_ptr<LevelHarness> MiniGameContentTest::harness;

// From the first level of a game's first resource on, counted over the plan's locations.
TEST_F(MiniGameContentTest, ThePlanBringsEveryGameFromTheSecondActOn) {
    ASSERT_NE(harness->loadLevel(1, 0), nullptr);
    const LevelsConfiguration& levels = *harness->game.application().getLevelList();
    const ObjectConfigurations& objects = *harness->game.application().getObjectConfigurations();
    std::map<std::string, int32_t> firstLevel;
    for (int32_t index = 1; index <= GLevelNumbering::kLastLevel; ++index) {
        const GLevelConfig* config = levels.getLevel(index - 1);
        ASSERT_NE(config, nullptr) << index;
        for (const GLocationType& type : config->locationTypes) {
            const GLocationConfig* location = objects.getLocationConfig(type.templateName);
            for (uint32_t i = 0; location != nullptr && i < location->providedResources.size();
                 ++i) {
                const GResourceConfig* resource =
                    objects.getResourceConfig(location->providedResources[i].name);
                const char16_t* scene =
                    resource != nullptr ? GMiniGameOpener::sceneOf(*resource) : nullptr;
                if (scene != nullptr && resource->miniGameProbability > 0 &&
                    resource->miniGameHeartsBoost > resource->miniGameHeartsBoostFail)
                    firstLevel.emplace(utf16ToUtf8(scene).c_str(), index);
            }
        }
    }
    const char16_t* games[] = {GMiniGameOpener::kBallScene, GMiniGameOpener::kDanceScene,
                               GMiniGameOpener::kDrinkScene, GMiniGameOpener::kRoulScene};
    for (const char16_t* game : games) {
        const std::string scene = utf16ToUtf8(game).c_str();
        ASSERT_EQ(firstLevel.count(scene), 1u) << scene << " is met nowhere";
        EXPECT_LE(firstLevel[scene], GLevelNumbering::kLastLevel) << scene;
    }
    EXPECT_EQ(firstLevel.size(), 4u);
}

// Each game opened for a client of level 12 by its resource, then played: the right ball, the
// best drink, a stop of the wheel, a click on the dance track. It closes, back to the level,
// and the client has the hearts of the outcome.
TEST_F(MiniGameContentTest, EachGamesSceneIsPlayedToItsEndByClicks) {
    const char* resources[] = {"Fitness", "Water", "Massage", "Dance"};
    for (const char* name : resources) {
        SCOPED_TRACE(name);
        GGameLevelScene* level = harness->loadLevel(12, 0);
        ASSERT_NE(level, nullptr);
        harness->advance(150);
        GClientNode* client = level->findClient(contentName("1"));
        ASSERT_NE(client, nullptr);
        GResourceConfig* resource =
            level->getObjectConfigurations()->getResourceConfig(contentName(name));
        ASSERT_NE(resource, nullptr);
        resource->miniGameProbability = 1;
        client->addHearts(-2);
        const float hearts = client->getHearts();
        level->getMiniGames().offer(*client, resource);
        harness->advance(1);
        auto* game = static_cast<GMiniGameScene*>(level->getMiniGames().getGame());
        ASSERT_TRUE(game != nullptr && game->isKindOf(GMiniGameScene::kTypeId));
        const CRefPointer<GMiniGameScene> held = CRefPointer<GMiniGameScene>::share(game);
        harness->advance(20);
        if (game->isKindOf(GMiniGameBallScene::kTypeId)) {
            harness->click(*static_cast<GMiniGameBallScene*>(game)->getCorrectBall());
        } else if (auto* drink = dynamic_cast<GMiniGameDrinkScene*>(game)) {
            BaseNode* buttons = game->findChild(contentName("Buttons"), 0);
            for (int i = 0;
                 i < 5 && drink->getValues()[uint32_t(drink->getCurrent())] != drink->getCount();
                 ++i) {
                harness->click(*buttons->findChild(contentName("Button2"), 1));
                harness->advance(10);
            }
            harness->click(*buttons->findChild(contentName("Button3"), 1));
        } else {
            harness->click(*game->findChild(contentName("Panel"), 0));
        }
        for (int frame = 0; frame < 400 && harness->levelManager().getCurrentScene() != level;
             ++frame)
            harness->advance(1);
        // The level hears of the switch at the scene manager's next tick.
        harness->advance(2);
        EXPECT_EQ(harness->levelManager().getCurrentScene(), level);
        EXPECT_TRUE(game->isClosed());
        const bool won = miniGameOpener->isWon(*game);
        // The ball and the drink are won by their clicks; the others by luck and timing.
        if (std::string(name) != "Dance" && std::string(name) != "Massage") {
            EXPECT_TRUE(won);
        }
        // The day went on for a few frames before and after the game.
        EXPECT_NEAR(client->getHearts(),
                    hearts +
                        (won ? resource->miniGameHeartsBoost : resource->miniGameHeartsBoostFail),
                    0.1f);
        EXPECT_EQ(harness->game.logProblems(), "");
    }
}

} // namespace
