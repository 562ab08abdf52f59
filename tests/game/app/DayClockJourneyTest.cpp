#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/ProfileManager.h"
#include "engine/platform/host/HostMessages.h"
#include "engine/scene/SceneManager.h"
#include "game/config/LevelConfig.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/InGameMenuScene.h"
#include "headless/game/app/GameHarness.h"
#include "headless/game/app/ScreenInput.h"
#include "tests/game/screens/GamePlaySceneFixture.h"

// The day's clock as a player meets it through the game's window: after the pop-ups that open
// a day and after a restart, while the window is in the background and once it is back.
namespace {

constexpr uint32_t kAwayMs = 10000;
constexpr int kPlayedSeconds = 60;

class DayClockJourneyTest : public ::testing::Test {
protected:
    // One game for the program's days, started as the program starts it for an easy player
    // without tutorials who may play any day, up to the main menu.
    static void SetUpTestSuite() {
        game = std::make_unique<GameHarness>();
        ASSERT_TRUE(game->start());
        CProfileParameters& player = game->player();
        player.setInt("MaxUnlockedLevelIndex", 42);
        player.setInt("PlayerDifficulty", 1);
        player.setBool("ShowTutorialOn", false);
        game->profiles().saveUserProfiles();
        ASSERT_TRUE(game->start());
        for (int ms = 0; ms < 20000 && currentType() != "GMainMenuScene"; ms += 100) {
            if (currentType() == "GLogosScene")
                screen_input::clickNode(*game, *current());
            game->advance(100);
        }
        ASSERT_EQ(currentType(), "GMainMenuScene");
    }
    static void TearDownTestSuite() { game.reset(); }

    static SceneNode* current() { return game->application().getSceneManager()->getCurrentScene(); }
    static std::string currentType() {
        const SceneNode* scene = current();
        return scene != nullptr ? CString(scene->getTypeName().c_str()).c_str() : "";
    }
    static bool reach(const char* type, uint32_t ms) {
        for (uint32_t waited = 0; waited < ms && currentType() != type; waited += 100)
            game->advance(100);
        return currentType() == type;
    }
    static void click(const char* path) {
        BaseNode* node = nodeAtPath(current(), path);
        ASSERT_NE(node, nullptr) << path << " on " << currentType();
        screen_input::clickNode(*game, *node);
        game->advance(600);
    }
    static void setWindowActive(bool active) {
        HostMessage message;
        message.window = game->window();
        message.message = WM_ACTIVATE;
        message.wParam = active ? WA_ACTIVE : WA_INACTIVE;
        game->host.postMessage(message);
        game->runMessages();
    }
    static bool isPopUp() {
        return currentType() == "GGameBriefingScene" || currentType() == "GGameNewClientScene";
    }
    // The day of the in-level screen in front or under the pause menu; none elsewhere.
    static GGameLevelScene* day() {
        SceneNode* scene = current();
        if (scene != nullptr && currentType() == "GInGameMenuScene")
            scene = scene->getPreviousScene();
        return scene != nullptr && scene->isKindOf(GGamePlayScene::kTypeId)
                   ? static_cast<GGamePlayScene*>(scene)->getLevel()
                   : nullptr;
    }
    static bool clientsToCome(const GGameLevelScene& played) {
        for (const GArrivalQueue::SpawnRecord& record : played.getArrivalQueue().getRecords()) {
            if (!record.spawned)
                return true;
        }
        return false;
    }

    // The window goes to the background as the screen before the day leaves; while it is
    // away the day stands, and back it finds the day under the pause menu, resumed from there.
    static void comeBackAfterAWhile(GGameLevelScene& played, const char* when) {
        game->advance(kAwayMs);
        EXPECT_EQ(played.getElapsedMs(), 0) << when << ": the day ran while the window was away";
        setWindowActive(true);
        game->advance(100);
        ASSERT_EQ(currentType(), "GInGameMenuScene") << when;
        EXPECT_EQ(played.getElapsedMs(), 0) << when;
        click("Scene/ResumeButton");
        ASSERT_EQ(currentType(), "GGamePlayScene") << when;
    }

    // Second by second: the day's clock (its time and the closing clock) moves a second a
    // second while a client is still to come; once all have come it runs 101 times as fast, so
    // the day closes within the next two seconds.
    static void expectClockAtItsSpeed(GGameLevelScene& played, const char* when) {
        const int32_t limit = played.getLevelConfig()->levelTime * 1000;
        int closeBy = kPlayedSeconds + 2;
        for (int second = 0; second < kPlayedSeconds && !played.isClosed(); ++second) {
            const int32_t before = played.getElapsedMs() + played.getClosingClockMs();
            if (!clientsToCome(played))
                closeBy = std::min(closeBy, second + 2);
            game->advance(1000);
            ASSERT_EQ(currentType(), "GGamePlayScene") << when << " at " << second << " s";
            if (clientsToCome(played)) {
                EXPECT_EQ(played.getElapsedMs() + played.getClosingClockMs() - before, 1000)
                    << when << " at " << second << " s";
                EXPECT_EQ(played.getClosingClockMs(), 0) << when << " at " << second << " s";
            }
            EXPECT_TRUE(played.isClosed() || second + 1 < closeBy)
                << when << " at " << second << " s";
            EXPECT_LT(played.getElapsedMs(), limit) << when << " at " << second << " s";
        }
    }

    static std::unique_ptr<GameHarness> game;
};

std::unique_ptr<GameHarness> DayClockJourneyTest::game;

// Days of each act played from the main menu: the window leaves as the last pop-up closes, then
// the first minute; the window leaves as the day restarts from the pause menu, then the first
// minute again; back to the main menu for the next day.
TEST_F(DayClockJourneyTest, TheDayKeepsItsSpeedAfterThePopUpsAndAfterARestart) {
    for (const int32_t levelIndex : {1, 12, 34}) {
        SCOPED_TRACE("level " + std::to_string(levelIndex));
        game->player().setInt("LevelIndex", levelIndex);
        current()->openSceneFile(u"scenes/LoadingLevelScene.qscn", false, CNameId(), CNameId());
        ASSERT_TRUE(reach("GGameBriefingScene", 20000)) << currentType();
        while (isPopUp()) {
            game->advance(1000);
            setWindowActive(false);
            click("Scene/BackButton");
            if (isPopUp())
                setWindowActive(true);
        }
        GGameLevelScene* played = day();
        ASSERT_NE(played, nullptr) << currentType();
        ASSERT_NO_FATAL_FAILURE(comeBackAfterAWhile(*played, "after the pop-ups"));
        expectClockAtItsSpeed(*played, "after the pop-ups");

        game->typeKey(VK_ESCAPE, 0);
        game->advance(600);
        setWindowActive(false);
        click("Scene/RestartButton");
        for (int ms = 0; ms < 20000 && currentType() == "GLoadingLevelScene"; ms += 100)
            game->advance(100);
        ASSERT_EQ(day(), played) << "the same day again, not " << currentType();
        ASSERT_NO_FATAL_FAILURE(comeBackAfterAWhile(*played, "after a restart"));
        expectClockAtItsSpeed(*played, "after a restart");

        game->typeKey(VK_ESCAPE, 0);
        game->advance(600);
        click("Scene/ExitGameButton");
        ASSERT_TRUE(reach("GMainMenuScene", 3000)) << currentType();
        game->advance(1000);
    }
}

// Options or Help clicked in the pause menu and Escape pressed 20 ms later, while the click's
// press still plays: either the screen opens over the menu with the day standing, or nothing
// opens and the day goes on; never a screen over the running day.
TEST_F(DayClockJourneyTest, AMenuClickThatEscapeOvertakesOpensNothingOverTheRunningDay) {
    game->player().setInt("LevelIndex", 1);
    current()->openSceneFile(u"scenes/LoadingLevelScene.qscn", false, CNameId(), CNameId());
    ASSERT_TRUE(reach("GGameBriefingScene", 20000)) << currentType();
    while (isPopUp()) {
        game->advance(1000);
        click("Scene/BackButton");
    }
    GGameLevelScene* played = day();
    ASSERT_NE(played, nullptr) << currentType();
    for (const char* button : {"Scene/OptionsButton", "Scene/HelpButton"}) {
        game->typeKey(VK_ESCAPE, 0);
        game->advance(600);
        ASSERT_EQ(currentType(), "GInGameMenuScene") << button;
        screen_input::clickNode(*game, *nodeAtPath(current(), button));
        game->advance(20);
        game->typeKey(VK_ESCAPE, 0);
        const int32_t escaped = played->getElapsedMs();
        for (uint32_t ms = 20; ms <= 2000; ms += 20) {
            const int32_t before = played->getElapsedMs();
            game->advance(20);
            if (currentType() == "GGamePlayScene")
                continue;
            const SceneNode* under = current()->getPreviousScene();
            ASSERT_TRUE(under != nullptr && under->isKindOf(GInGameMenuScene::kTypeId))
                << button << " opened over the day " << ms << " ms after Escape";
            ASSERT_EQ(played->getElapsedMs(), before)
                << button << ": the day ran under it " << ms << " ms after Escape";
        }
        if (currentType() == "GGamePlayScene") {
            EXPECT_GT(played->getElapsedMs(), escaped) << button << ": the day goes on";
            continue;
        }
        click("Scene/BackButton");
        click("Scene/ResumeButton");
        ASSERT_EQ(currentType(), "GGamePlayScene") << button;
    }
    game->typeKey(VK_ESCAPE, 0);
    game->advance(600);
    click("Scene/ExitGameButton");
    ASSERT_TRUE(reach("GMainMenuScene", 3000)) << currentType();
    game->advance(1000);
}

} // namespace
