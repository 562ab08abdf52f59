#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "game/config/AwardTracker.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GamePlayScene.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/bot/DayRecorder.h"
#include "tools/bot/LevelBot.h"
#include "tools/bot/ScreenDay.h"

// The awards a day's end reports, on one finished day in the in-level screen: those the bot's
// day recorder counts are those the gameplay screen books, from a progress one report short of
// each of them.
namespace {

constexpr int32_t kDayLevel = 1;
constexpr int32_t kDayDifficulty = 1;
// LastLevel 0 of 1, Master30 and Expert30 29 of 30, NoLostClient10 9 of 10, NoLostMoney5 4 of 5.
constexpr const char16_t* kOneShort = u"0;29;29;0;0;0;0;0;0;0;0;0;0;0;9;0;4";

class DayEndAwardsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        ASSERT_TRUE(harness->start());
        harness->startAwardProgress = kOneShort;
        harness->startAwardViewState = u"";
    }
    static void TearDownTestSuite() { harness.reset(); }

    static GAwardTracker& tracker() { return *harness->game.application().getAwardTracker(); }
    static void fromOneShort() {
        tracker().loadProgress(kOneShort);
        tracker().loadViewState(u"");
    }
    static std::vector<std::string> reached() {
        std::vector<std::string> names;
        for (int32_t award = 0; award < kAwardCount; ++award) {
            if (tracker().isAchieved(award) != 0)
                names.push_back(DayReport::awardName(award));
        }
        return names;
    }

    // The in-level screen of a day started past its tutorials, or null.
    static GGamePlayScene* startDay() {
        LevelBot bot(*harness, BotSettings{BotStrength::Good, 1, false, true});
        if (!harness->openLoadingScreen(kDayLevel, kDayDifficulty))
            return nullptr;
        bot.seedLoading(kDayLevel, kDayDifficulty);
        ScreenDay day(*harness, bot, kDayDifficulty);
        day.skipsTutorials = true;
        for (uint32_t frame = 0; frame < 3000 && !day.hasStarted() && day.step(); ++frame)
            harness->advance(1);
        if (!day.hasStarted())
            return nullptr;
        return ScreenDay::inLevelScreen(
            harness->game.application().getSceneManager()->getCurrentScene());
    }

    static std::unique_ptr<LevelHarness> harness;
};

std::unique_ptr<LevelHarness> DayEndAwardsTest::harness;

TEST_F(DayEndAwardsTest, TheBotCountsTheAwardsTheScreenBooks) {
    struct Case {
        const char* what;
        // The money earned, by the level's targets.
        float GLevelConfig::*target;
        float recycling;
        bool lastLevel;
        std::vector<std::string> awards;
    };
    const Case cases[] = {
        {"the goal", &GLevelConfig::targetMoney, 0, false, {"Award15", "Award17"}},
        {"expert, money lost", &GLevelConfig::targetExpertMoney, -10, false, {"Award3", "Award15"}},
        {"master on the last level",
         &GLevelConfig::targetMasterMoney,
         0,
         true,
         {"Award1", "Award2", "Award15", "Award17"}},
    };
    for (const Case& c : cases) {
        GGamePlayScene* screen = startDay();
        ASSERT_NE(screen, nullptr) << c.what;
        GGameLevelScene& level = harness->level();
        if (c.lastLevel)
            level.getLevelConfig()->levelIndex = GLevelNumbering::kLastLevel;
        level.getMoneyLedger().add(level.getLevelConfig()->*c.target - c.recycling,
                                   MoneyComponent::Other, CVector3d(), CStringW());
        level.getMoneyLedger().add(c.recycling, MoneyComponent::Recycling, CVector3d(), CStringW());

        fromOneShort();
        LevelRun run;
        run.finished = true;
        run.passed = true;
        const std::vector<std::string> counted = DayRecorder(*harness).finish(run).awards;
        fromOneShort();
        screen->finishLevel(true);
        EXPECT_EQ(reached(), c.awards) << c.what;
        EXPECT_EQ(counted, reached()) << c.what;
    }
}

// The screen reports the money as it changes and each money award keeps its best, so a mark
// passed and lost again stays earned; the bot counts it so too.
TEST_F(DayEndAwardsTest, TheBotCountsAMoneyMarkPassedAndLostAgain) {
    ASSERT_NE(startDay(), nullptr);
    fromOneShort();
    DayRecorder recorder(*harness);
    GMoneyLedger& money = harness->level().getMoneyLedger();
    money.add(10100 - money.getTotal(), MoneyComponent::Other, CVector3d(), CStringW());
    money.settle();
    recorder.tick();
    money.add(-200, MoneyComponent::Other, CVector3d(), CStringW());
    money.settle();
    recorder.tick();
    const std::vector<std::string> counted = recorder.finish(LevelRun()).awards;
    EXPECT_EQ(counted, std::vector<std::string>{"Award10"});
}

} // namespace
