#include <gtest/gtest.h>

#include "engine/platform/InputEvents.h"
#include "game/level/ClientNode.h"
#include "game/minigames/MiniGameRoulScene.h"
#include "headless/game/app/ScreenInput.h"
#include "tests/game/screens/GamePlaySceneFixture.h"

// A mini-game over the level in the in-level screen: the pause menu stops it as it stops the
// level, and the level's day waits for it through the menu too.
namespace {

constexpr uint32_t kEscapeKey = 27;

class GamePlaySceneMiniGameTest : public GamePlaySceneTest {
protected:
    SceneManager& levelManager() const { return harness.levelManager(); }
    // The roulette drawn for level 1's first client, played as a level of the second act.
    GMiniGameRoulScene* openRoulette() {
        level->getLevelConfig()->levelIndex = 12;
        harness.advance(150);
        GClientNode* client = level->findClient(CNameId(CString("1")));
        EXPECT_NE(client, nullptr);
        GResourceConfig* massage =
            level->getObjectConfigurations()->getResourceConfig(CNameId(CString("Massage")));
        if (client == nullptr || massage == nullptr)
            return nullptr;
        massage->miniGameProbability = 1;
        level->getMiniGames().offer(*client, massage);
        harness.advance(20);
        SceneNode* game = level->getMiniGames().getGame();
        EXPECT_TRUE(game != nullptr && game->isKindOf(GMiniGameRoulScene::kTypeId));
        return static_cast<GMiniGameRoulScene*>(game);
    }
};

TEST_F(GamePlaySceneMiniGameTest, TheMenuStopsTheGameAndTheDayWaitsUntilTheGameCloses) {
    playRestarted();
    GMiniGameRoulScene* game = openRoulette();
    ASSERT_NE(game, nullptr);
    const CRefPointer<GMiniGameRoulScene> held = CRefPointer<GMiniGameRoulScene>::share(game);
    ASSERT_EQ(levelManager().getCurrentScene(), game);
    const int32_t elapsed = level->getElapsedMs();

    const CRefPointer<CEvent> escape(new CEventInputKeyUp(0, kEscapeKey, false, false));
    screen->OnEvent(*escape);
    harness.advance(60);
    BaseNode* menu = manager().getCurrentScene();
    ASSERT_NE(menu, screen.get());
    const uint32_t stopped = game->getAngle();
    harness.advance(30);
    EXPECT_EQ(game->getAngle(), stopped) << "the wheel waits under the menu";
    screen_input::clickNode(harness.game, *nodeAtPath(menu, "Scene/ResumeButton"));
    harness.advance(60);
    ASSERT_EQ(manager().getCurrentScene(), screen.get());
    EXPECT_NE(game->getAngle(), stopped) << "and turns again after it";
    EXPECT_EQ(level->getElapsedMs(), elapsed) << "the day waits for the game";

    screen_input::clickNode(harness.game, *nodeAtPath(game, "Scene/Panel"));
    harness.advance(60);
    EXPECT_TRUE(game->isClosed());
    EXPECT_EQ(levelManager().getCurrentScene(), level);
    EXPECT_GT(level->getElapsedMs(), elapsed);

    // A game left open when the program ends goes with the level.
    ASSERT_NE(openRoulette(), nullptr);
}

} // namespace
