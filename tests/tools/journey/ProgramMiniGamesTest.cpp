#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundCue.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/io/ProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "game/config/ResourceConfig.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/IMiniGameOpener.h"
#include "game/minigames/MiniGameScene.h"
#include "game/screens/GamePlayScene.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/bot/LevelBot.h"
#include "tools/journey/ProgramScreens.h"

// Mini-games in the program itself: a player of act 2 goes from the main menu through the map,
// the loading screen and the shop into the day and serves clients with the window's mouse, as
// the bot plays; a service opens its game over the level, which is played and closes, its
// client gets the game's hearts and the day goes on.
namespace {

constexpr int32_t kLevel = 20;
constexpr uint32_t kSwitchMs = 5000;
constexpr uint32_t kDayMs = 150000;
constexpr float kFullHearts = 5;

class ProgramMiniGamesTest : public ::testing::Test {
protected:
    // A player at level 2.9 on Easy without tutorials, on whose profile the game starts again.
    void startAtLevel() {
        ASSERT_TRUE(game().start());
        CProfileParameters& player = game().player();
        player.setInt("PlayerDifficulty", 1);
        player.setInt("LevelIndex", kLevel);
        player.setInt("MaxUnlockedLevelIndex", kLevel - 1);
        player.setBool("ShowTutorialOn", false);
        game().profiles().saveUserProfiles();
        ASSERT_TRUE(game().start());
        ASSERT_TRUE(screens.reachPastLogos("GMainMenuScene", 20000)) << screens.currentType();
        screens.wait(2000);
    }
    // Main menu, map, loading screen and shop, then the day's pop-ups closed.
    GGameLevelScene* enterTheDay() {
        EXPECT_TRUE(screens.click("Scene/Menu/NewGameButton"));
        EXPECT_TRUE(screens.reach("GMapScene", kSwitchMs)) << screens.currentType();
        screens.wait(1500);
        EXPECT_TRUE(screens.click("Scene/PlayButton"));
        EXPECT_TRUE(screens.reach("GGameShopScene", 30000)) << screens.currentType();
        screens.wait(1000);
        EXPECT_TRUE(screens.click("Scene/Menu/ContinueButton"));
        for (uint32_t ms = 0; ms < kSwitchMs * 4 && screens.currentType() != "GGamePlayScene";
             ms += 700) {
            screens.wait(600);
            screens.press("Scene/BackButton");
            screens.wait(100);
        }
        if (screens.currentType() != "GGamePlayScene")
            return nullptr;
        return static_cast<GGamePlayScene*>(screens.current())->getLevel();
    }
    GameHarness& game() { return hands.game; }
    bool isPlaying(const char* cue) {
        for (const CRefPointer<SoundCue>& playing :
             game().engine().getSoundPlayer()->getPlayingInstances()) {
            if (playing->getName() == CNameId(CString(cue)))
                return true;
        }
        return false;
    }

    LevelHarness hands;
    ProgramScreens screens{hands};
};

TEST_F(ProgramMiniGamesTest, AServiceOpensItsGameOverTheLevelAndTheGameGivesItsHearts) {
    ASSERT_NO_FATAL_FAILURE(startAtLevel());
    GGameLevelScene* level = enterTheDay();
    ASSERT_NE(level, nullptr) << screens.currentType();
    hands.follow(*level);
    LevelBot bot(hands, BotSettings{BotStrength::Good, 1, false});
    bot.startDay(*level, 1);

    // Served through the window until a game opens.
    uint32_t ms = 0;
    for (; ms < kDayMs && !level->getMiniGames().isOpen() && !level->isFinishedPosted();
         ms += ProgramScreens::kFrameMs) {
        bot.tick();
        screens.frame();
    }
    ASSERT_TRUE(level->getMiniGames().isOpen())
        << "no game in " << ms / 1000 << " s of level " << kLevel << " played in the program";
    auto* opened = static_cast<GMiniGameScene*>(level->getMiniGames().getGame());
    ASSERT_TRUE(opened->isKindOf(GMiniGameScene::kTypeId));
    EXPECT_EQ(level->getSceneManager()->getCurrentScene(), opened) << "over the level";
    EXPECT_EQ(screens.currentType(), "GGamePlayScene") << "inside the in-level screen";
    GClientNode* client = opened->getClient();
    ASSERT_NE(client, nullptr);
    const CRefPointer<GMiniGameScene> game = CRefPointer<GMiniGameScene>::share(opened);
    const int32_t elapsed = level->getElapsedMs();

    // Played through the window to its close; the day stood still meanwhile.
    float before = client->getHearts();
    for (uint32_t played = 0; played < 30000 && level->getMiniGames().getGame() != nullptr;
         played += ProgramScreens::kFrameMs) {
        before = client->getHearts();
        bot.tick();
        screens.frame();
        if (level->getMiniGames().getGame() != nullptr) {
            ASSERT_EQ(level->getElapsedMs(), elapsed) << "the day waits for the game";
        }
    }
    ASSERT_TRUE(game->isClosed());
    // Won or lost, the game's hearts come with its cue; none takes hearts away.
    const bool won = miniGameOpener->isWon(*game);
    EXPECT_TRUE(isPlaying(won ? "MiniGameWon" : "MiniGameLost"));
    EXPECT_GE(client->getHearts(), before);
    if (won) {
        EXPECT_TRUE(client->getHearts() > before || client->getHearts() == kFullHearts);
    }
    EXPECT_EQ(level->getSceneManager()->getCurrentScene(), level);
    screens.wait(2000);
    EXPECT_GT(level->getElapsedMs(), elapsed) << "the day goes on";
}

} // namespace
