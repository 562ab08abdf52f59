#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "headless/game/level/LevelHarness.h"
#include "tools/bot/LevelBot.h"

// The playing bot on the shipped levels: it finishes the first level and the first with the
// drinks machine, the same seed gives the same day whatever was played before (under the
// stand-in and in the in-level screen), every client of the queue comes, and the strong bot earns
// at least what the good one does.
namespace {

class LevelBotTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        ASSERT_TRUE(harness->start());
    }
    static void TearDownTestSuite() { harness.reset(); }

    static DayReport play(int32_t level, int32_t difficulty, BotStrength strength,
                          uint32_t seed = 1) {
        LevelBot bot(*harness, BotSettings{strength, seed});
        const std::optional<DayReport> day = bot.playDay(level, difficulty);
        EXPECT_TRUE(day.has_value()) << "level " << level;
        return day.value_or(DayReport());
    }

    static std::unique_ptr<LevelHarness> harness;
};

std::unique_ptr<LevelHarness> LevelBotTest::harness;

struct LevelCase {
    int32_t level;
    int32_t difficulty;
};

class LevelBotDaysTest : public LevelBotTest, public testing::WithParamInterface<LevelCase> {};

// Days through the in-level screen load what the program's intro loads, which the harness's own
// days do without: they run in a game of their own.
class LevelBotInScreenTest : public LevelBotTest {};

// Level 1 and level 3, whose clients ask for drinks the hero fetches from the machine.
TEST_P(LevelBotDaysTest, FinishesTheDayWithoutLosingClients) {
    const LevelCase day = GetParam();
    for (const BotStrength strength : {BotStrength::Good, BotStrength::Strong}) {
        const DayReport report = play(day.level, day.difficulty, strength);
        EXPECT_TRUE(report.passed) << strengthName(strength);
        EXPECT_EQ(report.lost, 0) << strengthName(strength);
        EXPECT_GT(report.served, 0) << strengthName(strength);
        EXPECT_GE(report.moneyTotal, report.money[0]) << strengthName(strength);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelBotDaysTest,
                         testing::Values(LevelCase{1, 0}, LevelCase{1, 1}, LevelCase{3, 0}));

// Days of other levels, settings, strengths and difficulties between two plays of a day leave
// its whole report as it was: the game, the harness and the bot keep nothing from one day that
// the next one runs on. Level 16 is a day whose report moved when its screen's clock did.
TEST_F(LevelBotTest, TheSameSeedGivesTheSameDayWhateverWasPlayedBefore) {
    const DayReport first = play(16, 1, BotStrength::Good, 1);
    play(1, 0, BotStrength::Strong, 3);
    play(12, 1, BotStrength::Strong, 2);
    play(3, 0, BotStrength::Good, 2);
    const DayReport again = play(16, 1, BotStrength::Good, 1);
    EXPECT_EQ(again.toJson(), first.toJson());
}

// From the loading screen through the in-level screen's pop-ups, as the program plays it: the
// day passes and is the same after another one.
TEST_F(LevelBotInScreenTest, TheSameSeedGivesTheSameDayInTheInLevelScreen) {
    const auto inScreen = [](int32_t level, uint32_t seed) {
        LevelBot bot(*harness, BotSettings{BotStrength::Good, seed, false, true});
        const std::optional<DayReport> day = bot.playDay(level, 1);
        EXPECT_TRUE(day.has_value()) << "level " << level;
        return day.value_or(DayReport());
    };
    const DayReport first = inScreen(2, 3);
    EXPECT_TRUE(first.passed);
    EXPECT_GT(first.served, 0);
    inScreen(4, 1);
    EXPECT_EQ(inScreen(2, 3).toJson(), first.toJson());
}

// Two clients of level 27 waited for the end of a dance that the client before them never
// asked for (a sandwich dance, a fitness session), so they came only once it had left, and the
// rest of the queue after them: on this day three clients never came before the club closed.
TEST_F(LevelBotTest, EveryClientOfTheQueueComes) {
    const DayReport day = play(27, 0, BotStrength::Strong, 1);
    int32_t clients = 0;
    for (const GArrivalQueue::SpawnRecord& record :
         harness->level().getArrivalQueue().getRecords()) {
        EXPECT_TRUE(record.spawned);
        clients += int32_t(record.createdClients.size());
    }
    EXPECT_EQ(day.served + day.lost, clients);
}

TEST_F(LevelBotTest, TheStrongBotEarnsAtLeastWhatTheGoodOneDoes) {
    for (const int32_t level : {1, 3}) {
        const DayReport good = play(level, 0, BotStrength::Good);
        const DayReport strong = play(level, 0, BotStrength::Strong);
        EXPECT_GE(strong.moneyTotal, good.moneyTotal) << "level " << level;
    }
}

TEST(DayReportTest, PrintsOneJsonObjectWithTheLevelsMoneyComponents) {
    DayReport report;
    report.level = 7;
    report.difficulty = 1;
    report.strength = "strong";
    report.seed = 2;
    report.money[0] = 120;
    report.money[1] = 30;
    report.money[4] = -2;
    report.moneyTotal = 148;
    report.hearts = 12.5f;
    report.served = 3;
    report.passed = true;
    report.awards = {DayReport::awardName(8), DayReport::awardName(13)};
    report.levelSeconds = 61.04;
    report.miniGamesByKind[2][1] = 1;
    EXPECT_EQ(report.toJson(),
              "{\"level\":7,\"difficulty\":1,\"strength\":\"strong\",\"seed\":2,\"money\":{"
              "\"checkOut\":120,\"colorMatch\":30,\"chainBonus\":0,\"swapBonus\":0,"
              "\"recycling\":-2,\"other\":0},\"moneyTotal\":148,\"hearts\":12.5,\"served\":3,"
              "\"lost\":0,\"passed\":true,\"maxChain\":0,\"superPadWins\":0,\"miniGamesWon\":0,"
              "\"miniGamesLost\":0,\"miniGames\":{\"balls\":[0,0],\"dance\":[0,0],"
              "\"roulette\":[0,1],\"drink\":[0,0]},\"fiveHeartServices\":0,\"awards\":[\"Award9\","
              "\"Award14\"],"
              "\"levelSeconds\":61.04}");
}

} // namespace
