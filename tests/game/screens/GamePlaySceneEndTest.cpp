#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/InputEvents.h"
#include "engine/platform/SystemFlowEvents.h"
#include "game/config/AwardTracker.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/LevelCompletedScene.h"
#include "headless/game/app/ScreenInput.h"
#include "tests/game/app/StoredProfiles.h"
#include "tests/game/screens/GamePlaySceneFixture.h"
#include "tests/game/screens/LevelResults.h"

namespace {

constexpr uint32_t kEscape = 27;
constexpr uint32_t kEnd = 35;
constexpr MoneyComponent kSwapEarning = MoneyComponent::SwapBonus;
constexpr MoneyComponent kOther = MoneyComponent::Other;

// The level played on, with no tutorial or pop-up in the way.
class GamePlaySceneEndTest : public GamePlaySceneTest {
protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        playRestarted();
        ASSERT_EQ(manager().getCurrentScene(), screen.get());
    }

    std::string currentName() const {
        const SceneNode* current = manager().getCurrentScene();
        return current != nullptr ? current->getName().toString().c_str() : "";
    }
    BaseNode* inMenu(const std::string& path) const {
        return nodeAtPath(manager().getCurrentScene(), path);
    }
    GAwardTracker& awards() const { return *harness.game.application().getAwardTracker(); }
    float goal() const { return level->getLevelConfig()->targetMoney; }
    // Money of "other", still to be counted up and credited when the day ends.
    void earn(float amount) {
        level->getMoneyLedger().add(amount, kOther, CVector3d(), CStringW());
    }
    void typeEndKey() {
        developerMode = true;
        const CRefPointer<CEvent> end(new CEventInputKeyUp(0, kEnd, false, false));
        screen->OnEvent(*end);
        developerMode = false;
    }
    // The award the pop-up on top shows, by its text key; empty without one.
    std::string awardShown() const {
        const BaseNode* text = inMenu("Scene/AwardDesc");
        return currentName() == "NewAwardScene" && text != nullptr
                   ? CString(static_cast<const TextNode*>(text)->getText().c_str()).c_str()
                   : "";
    }
    // Its back button clicked once it has come in, and its way out shown; the milliseconds the
    // level's time moved meanwhile.
    int32_t closeAwardPopUp() {
        const int32_t elapsed = level->getElapsedMs();
        harness.advance(40);
        screen_input::clickNode(harness.game, *inMenu("Scene/BackButton"));
        harness.advance(40);
        return level->getElapsedMs() - elapsed;
    }
    uint32_t resultsOpen() const {
        uint32_t count = 0;
        for (uint32_t i = 0; i < manager().getChildCount(); ++i)
            count += manager().getChild(i)->isKindOf(GLevelCompletedScene::kTypeId) ? 1 : 0;
        return count;
    }
    // The player's value as the profile file on disk holds it.
    CString stored(const char* key) const {
        const CRefPointer<CProfileManager> profiles = readStoredProfiles(harness.game);
        const CProfileParameters* player = profiles->findProfile(u"Tester");
        return player != nullptr ? player->getString(key) : CString();
    }
};

// Escape and the menu button pause the level under the menu; Resume lets it go on.
TEST_F(GamePlaySceneEndTest, MenuStopsTheLevelsTimeUntilResume) {
    const auto escape = [this] {
        const CRefPointer<CEvent> up(new CEventInputKeyUp(0, kEscape, false, false));
        screen->OnEvent(*up);
    };
    const auto menuButton = [this] {
        screen_input::clickNode(harness.game, *find("Scene/MenuButton"));
    };
    for (const auto& open : {std::function<void()>(escape), std::function<void()>(menuButton)}) {
        harness.advance(20);
        open();
        harness.advance(60);
        ASSERT_EQ(currentName(), "InGameMenuScene");
        const int32_t elapsed = level->getElapsedMs();
        harness.advance(50);
        EXPECT_EQ(level->getElapsedMs(), elapsed);
        screen_input::clickNode(harness.game, *inMenu("Scene/ResumeButton"));
        harness.advance(60);
        ASSERT_EQ(manager().getCurrentScene(), screen.get());
        harness.advance(20);
        EXPECT_GT(level->getElapsedMs(), elapsed);
    }
}

TEST_F(GamePlaySceneEndTest, LosingTheWindowFocusOpensTheMenu) {
    const CRefPointer<CEvent> active(new CEventSystemFlowActivate(true));
    screen->OnEvent(*active);
    harness.advance(10);
    EXPECT_EQ(manager().getCurrentScene(), screen.get()) << "gaining the focus does nothing";
    const CRefPointer<CEvent> inactive(new CEventSystemFlowActivate(false));
    screen->OnEvent(*inactive);
    harness.advance(60);
    EXPECT_EQ(currentName(), "InGameMenuScene");
    const int32_t elapsed = level->getElapsedMs();
    harness.advance(20);
    EXPECT_EQ(level->getElapsedMs(), elapsed);
}

// The progress a passed level L books, the player's furthest level being M and the profile's
// "LevelIndex" held as the loading screen found it (a restart after a first pass finds the
// next level there); -1: the key is not written.
TEST_F(GamePlaySceneEndTest, LevelEndBooksTheLevelPlayedOnce) {
    struct Case {
        int32_t level;
        int32_t held;
        int32_t furthest;
        bool passed;
        int32_t next;
        int32_t unlocked;
    };
    const Case cases[] = {
        {5, 5, 4, true, 6, 5},      {10, 10, 9, true, 12, 11},  {21, 21, 20, true, 23, 22},
        {32, 32, 31, true, 34, 33}, {42, 42, 41, true, 43, 42}, {43, 43, 42, true, -1, -1},
        {3, 3, 7, true, -1, -1},    // replay
        {1, 2, 1, true, -1, -1},    // replay restarted after the first pass
        {10, 12, 11, true, -1, -1}, // the same at an act's end
        {5, 5, 4, false, -1, -1},   // failed
    };
    CProfileParameters& player = harness.game.player();
    for (const Case& c : cases) {
        load().reset(false);
        show();
        harness.advance(5);
        level->getLevelConfig()->levelIndex = c.level;
        player.setInt("LevelIndex", c.held);
        player.setInt("MaxUnlockedLevelIndex", c.furthest);
        player.setInt("LastCompletedLevelIndex", -1);
        const CString key = CString("Level").append(c.level).append("Stats");
        player.setString(key, "");
        earn(goal());
        screen->finishLevel(c.passed);
        EXPECT_EQ(player.getInt("LastCompletedLevelIndex"), c.passed ? c.level : -1) << c.level;
        EXPECT_EQ(player.getInt("LevelIndex"), c.next < 0 ? c.held : c.next) << c.level;
        EXPECT_EQ(player.getInt("MaxUnlockedLevelIndex"), c.next < 0 ? c.furthest : c.unlocked)
            << c.level;
        CString stats;
        stats.append(int32_t(goal())).append(";").append(level->getElapsedMs()).append(";0");
        EXPECT_EQ(player.getString(key), c.passed ? stats : CString()) << c.level;
        if (!c.passed) {
            EXPECT_EQ(currentName(), "LevelCompletedScene") << "no award waits";
        }
    }
}

// A profile edited past the plan (an earlier game left "LevelIndex" 44 after 4.10) plays and
// books the last level in play, as the loading screen loads it, and unlocks nothing the plan
// lacks.
TEST_F(GamePlaySceneEndTest, ProgressPastThePlanBooksTheLastLevel) {
    CProfileParameters& player = harness.game.player();
    const std::pair<int32_t, int32_t> cases[] = {{44, 42}, {INT32_MAX, 41}, {44, -5}};
    for (const auto& [levelIndex, furthest] : cases) {
        load().reset(false);
        show();
        harness.advance(5);
        level->getLevelConfig()->levelIndex = 43;
        player.setInt("LevelIndex", levelIndex);
        player.setInt("MaxUnlockedLevelIndex", furthest);
        earn(goal());
        screen->finishLevel(true);
        EXPECT_EQ(player.getInt("LastCompletedLevelIndex"), 43) << levelIndex;
        EXPECT_EQ(player.getInt("LevelIndex"), levelIndex) << "the profile keeps it";
        EXPECT_EQ(player.getInt("MaxUnlockedLevelIndex"), furthest) << levelIndex;
    }
}

// The developer's End key ends the level as its real end does: booked, then the results; a
// finished event later books nothing more and opens no second results screen.
TEST_F(GamePlaySceneEndTest, EndKeyEndsTheLevelOnce) {
    CProfileParameters& player = harness.game.player();
    level->getLevelConfig()->levelIndex = 5;
    player.setInt("LevelIndex", 5);
    player.setInt("MaxUnlockedLevelIndex", 4);
    earn(goal());
    typeEndKey();
    EXPECT_EQ(player.getInt("LastCompletedLevelIndex"), 5);
    EXPECT_EQ(player.getInt("LevelIndex"), 6);
    EXPECT_TRUE(level->isFinishedPosted()) << "the level posts no end of its own";
    harness.advance(60);
    EXPECT_EQ(currentName(), "LevelCompletedScene");
    screen->finishLevel(true);
    harness.advance(10);
    EXPECT_EQ(player.getInt("LevelIndex"), 6) << "booked once";
    EXPECT_EQ(resultsOpen(), 1u);
}

// Whatever ends the day, the developer's End too, books it as passed only when its money
// reached the goal: the results greet such a day and console any other, whose progress, stats
// line and awards stay as they were.
TEST_F(GamePlaySceneEndTest, OnlyADayThatReachedItsGoalIsBooked) {
    struct Case {
        float shareOfGoal;
        bool booked;
    };
    const Case cases[] = {
        {0.0f, false}, {0.47f, false}, {0.99f, false}, {1.0f, true}, {3.0f, true}};
    CProfileParameters& player = harness.game.player();
    for (const Case& c : cases) {
        load().reset(false);
        show();
        player.setInt("LevelIndex", 1);
        player.setInt("MaxUnlockedLevelIndex", 0);
        player.setInt("LastCompletedLevelIndex", -1);
        player.setString("Level1Stats", "");
        // One day short of "no client lost" (14).
        awards().loadProgress(u"0;0;0;0;0;0;0;0;0;0;0;0;0;0;9");
        awards().loadViewState(u"");
        earn(std::floor(goal() * c.shareOfGoal));
        typeEndKey();
        for (int popUp = 0; popUp < 3 && currentName() == "NewAwardScene"; ++popUp)
            closeAwardPopUp();
        harness.advance(60);
        ASSERT_EQ(currentName(), "LevelCompletedScene") << c.shareOfGoal;
        const BaseNode* greeting = inMenu("Scene/GreatingText");
        ASSERT_NE(greeting, nullptr);
        const std::string key =
            CString(static_cast<const TextNode*>(greeting)->getText().c_str()).c_str();
        EXPECT_EQ(key.rfind(c.booked ? "%LevelCompleted_Greeting" : "%LevelCompleted_Fail", 0), 0u)
            << c.shareOfGoal << " " << key;
        EXPECT_EQ(player.getInt("LastCompletedLevelIndex"), c.booked ? 1 : -1) << c.shareOfGoal;
        EXPECT_EQ(player.getInt("LevelIndex"), c.booked ? 2 : 1) << c.shareOfGoal;
        EXPECT_EQ(player.getInt("MaxUnlockedLevelIndex"), c.booked ? 1 : 0) << c.shareOfGoal;
        EXPECT_EQ(player.getString("Level1Stats").isEmpty(), !c.booked) << c.shareOfGoal;
        EXPECT_EQ(awards().isAchieved(14), c.booked ? 1 : 0) << c.shareOfGoal;
    }
}

// The developer's E then End at once, with the money still counting up and a credit still
// waiting: the stats line books the money the results show, at the rank they show.
TEST_F(GamePlaySceneEndTest, EndKeyBooksTheMoneyTheResultsShow) {
    level->getMoneyLedger().add(400, kOther, CVector3d(), CStringW());
    level->getMoneyLedger().addDelayed(MoneyComponent::CheckOut, 50, 5000);
    harness.advance(1);
    ASSERT_LT(level->getMoneyLedger().getTotal(), 400) << "still counting";
    typeEndKey();
    harness.advance(60);
    ASSERT_EQ(currentName(), "LevelCompletedScene");
    const BaseNode* shown = inMenu("Scene/MoneyText");
    ASSERT_TRUE(shown != nullptr && shown->isKindOf(GCounterTextNode::kTypeId));
    EXPECT_EQ(static_cast<const GCounterTextNode*>(shown)->getEndValue(), 450);
    const CString line = stored("Level1Stats");
    EXPECT_EQ(std::string(line.c_str()).substr(0, 4), "450;") << line.c_str();
    EXPECT_EQ(level->getMoneyLedger().getRank(), 3);
    const NodeState* state = inMenu("Scene/Star")->getCurrentState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(std::string(state->getName().toString().c_str()), "Master");
}

// Two awards reached at the end: their pop-ups one after the other, the level standing still
// between them, then the results once; the tracker is on disk by then.
TEST_F(GamePlaySceneEndTest, AwardsAtTheEndShowOneAfterAnotherThenTheResults) {
    // One short of "no client lost" (14) and "no money lost" (16).
    awards().loadProgress(u"0;0;0;0;0;0;0;0;0;0;0;0;0;0;9;0;4");
    harness.advance(20);
    earn(goal());
    typeEndKey();
    harness.advance(1);
    EXPECT_EQ(awardShown(), "%AwardAfter_15%");
    EXPECT_EQ(stored("AchievementsViewState"), "0;0;0;0;0;0;0;0;0;0;0;0;0;0;1;0;1");
    EXPECT_EQ(closeAwardPopUp(), 0);
    EXPECT_EQ(awardShown(), "%AwardAfter_17%");
    EXPECT_EQ(closeAwardPopUp(), 0);
    EXPECT_EQ(currentName(), "LevelCompletedScene");
    EXPECT_EQ(resultsOpen(), 1u);
}

// An award reached while the level runs shows at once, the level waiting under it; the tracker
// is saved as it comes.
TEST_F(GamePlaySceneEndTest, AnAwardInPlayPausesTheLevelUnderItsPopUp) {
    // One swap short of the swap award (15).
    awards().loadProgress(u"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;14");
    harness.advance(20);
    level->getMoneyLedger().add(5, kSwapEarning, CVector3d(10, 10, 0), u"Swap");
    harness.advance(1);
    EXPECT_EQ(awardShown(), "%AwardAfter_16%");
    EXPECT_EQ(stored("AchievementsProgress"), "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;15;0");
    const int32_t elapsed = level->getElapsedMs();
    harness.advance(30);
    EXPECT_EQ(level->getElapsedMs(), elapsed);
    EXPECT_GT(closeAwardPopUp(), 0) << "the level goes on";
    EXPECT_EQ(manager().getCurrentScene(), screen.get());
    EXPECT_EQ(resultsOpen(), 0u);
}

// The developer's End pressed while an award's pop-up is up, as the key comes from the window:
// the pop-up closes and the day ends, booked, with its results.
TEST_F(GamePlaySceneEndTest, EndKeyOverAnAwardPopUpClosesItAndEndsTheDay) {
    CProfileParameters& player = harness.game.player();
    player.setInt("LevelIndex", 1);
    player.setInt("MaxUnlockedLevelIndex", 0);
    // One swap short of the swap award (15).
    awards().loadProgress(u"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;14");
    harness.advance(20);
    earn(goal());
    level->getMoneyLedger().add(5, kSwapEarning, CVector3d(10, 10, 0), u"Swap");
    harness.advance(1);
    ASSERT_EQ(awardShown(), "%AwardAfter_16%");
    harness.advance(100);
    developerMode = true;
    harness.game.typeKey(kEnd, 0);
    harness.advance(60);
    developerMode = false;
    EXPECT_EQ(currentName(), "LevelCompletedScene");
    EXPECT_EQ(resultsOpen(), 1u);
    EXPECT_EQ(player.getInt("LastCompletedLevelIndex"), 1);
}

// The stats line and the award reports of a passed day, the awards one short of their targets
// before: the pop-ups come in the order of the reports (14, the rank's 1 or 2, 0, 16), and a
// day with money lost starts "no money lost" (16) over.
TEST_F(GamePlaySceneEndTest, StatsLineAndAwardReportsOfAPassedDay) {
    struct Case {
        float money[kMoneyComponentCount];
        int served;
        int lost;
        int32_t configIndex;
        const char16_t* progress;
        std::vector<std::string> popUps;
        const char* progressAfter;
    };
    const Case cases[] = {
        {{300, 60, 0, 0, 0, 10},
         1,
         0,
         43,
         u"0;29;29;0;0;0;0;0;0;0;0;0;0;0;9;0;4",
         {"%AwardAfter_15%", "%AwardAfter_2%", "%AwardAfter_1%", "%AwardAfter_17%"},
         "1;30;29;0;0;0;0;0;0;0;0;0;0;0;10;0;5"},
        {{180, 40, 24, 12, -8, 30},
         1,
         1,
         1,
         u"0;29;29;0;0;0;0;0;0;0;0;0;0;0;9;0;4",
         {"%AwardAfter_3%"},
         "0;29;30;0;0;0;0;0;0;0;0;0;0;0;9;0;0"},
    };
    CProfileParameters& player = harness.game.player();
    for (const Case& c : cases) {
        load().reset(false);
        show();
        level->getLevelConfig()->levelIndex = c.configIndex;
        level_results::playAndEarn(harness, c.money);
        ASSERT_TRUE(level_results::clientsLeave(harness, c.served, c.lost));
        player.setInt("LevelIndex", c.configIndex);
        player.setInt("MaxUnlockedLevelIndex", c.configIndex);
        awards().loadProgress(c.progress);
        screen->finishLevel(true);
        harness.advance(1);
        CString key("Level");
        key.append(c.configIndex).append("Stats");
        CString line;
        line.append(int32_t(level->getMoneyLedger().getTotal()))
            .append(";")
            .append(level->getElapsedMs())
            .append(";")
            .append(int32_t(level->getHeartsTotal()));
        EXPECT_EQ(stored(key.c_str()), line) << c.configIndex;
        EXPECT_GT(level->getHeartsTotal(), 0.0f);
        EXPECT_EQ(stored("AchievementsProgress"), c.progressAfter) << c.configIndex;
        for (const std::string& popUp : c.popUps) {
            EXPECT_EQ(awardShown(), popUp) << c.configIndex;
            closeAwardPopUp();
        }
        EXPECT_EQ(currentName(), "LevelCompletedScene") << c.configIndex;
    }
}

// Without a player nothing is booked or reported, and the results open all the same.
TEST_F(GamePlaySceneEndTest, WithoutAPlayerOnlyTheResultsOpen) {
    awards().loadProgress(u"0;0;0;0;0;0;0;0;0;0;0;0;0;0;9;0;4");
    harness.game.profiles().removeProfile(0);
    ASSERT_EQ(harness.game.profiles().getActiveProfile(), nullptr);
    screen->finishLevel(true);
    harness.advance(30);
    EXPECT_EQ(currentName(), "LevelCompletedScene");
    EXPECT_EQ(awards().isAchieved(14), 0) << "nothing reported";
    EXPECT_EQ(readStoredProfiles(harness.game)->getProfileCount(), 0);
}

} // namespace
