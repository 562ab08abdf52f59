#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/io/ProfileManager.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/bot/LevelBot.h"
#include "tools/journey/JourneyLog.h"
#include "tools/journey/ProgramDay.h"
#include "tools/journey/ProgramScreens.h"
#include "tools/journey/ScreenCensus.h"
#include "tools/journey/ShopLedger.h"
#include "tools/journey/TutorialFollower.h"
#include "tools/journey/TutorialLedger.h"

// A day of each player played in the program, from the map's Play to the results, and the
// same day played again in the level harness, as the journey compares them: the two reports
// are one, the player's way of playing included.
namespace {

constexpr int32_t kComparedLevel = 2;
constexpr int32_t kOnEasy = 1;
constexpr uint32_t kScreenSwitchMs = 5000;

class ProgramDayReportTest : public testing::TestWithParam<BotStrength> {
protected:
    // A player at the level on Easy without tutorials, from the main menu to the loading
    // screen, which the bot seeds as it opens.
    void openTheLevel(const BotSettings& settings) {
        ASSERT_TRUE(hands.game.start());
        CProfileParameters& player = hands.game.player();
        player.setInt("PlayerDifficulty", kOnEasy);
        player.setInt("LevelIndex", kComparedLevel);
        player.setInt("MaxUnlockedLevelIndex", kComparedLevel - 1);
        player.setBool("ShowTutorialOn", false);
        hands.game.profiles().saveUserProfiles();
        ASSERT_TRUE(hands.game.start());
        ASSERT_TRUE(screens.reachPastLogos("GMainMenuScene", 20000)) << screens.currentType();
        screens.wait(2000);
        ASSERT_TRUE(screens.click("Scene/Menu/NewGameButton"));
        ASSERT_TRUE(screens.reach("GMapScene", kScreenSwitchMs)) << screens.currentType();
        screens.wait(1500);
        ASSERT_TRUE(screens.press("Scene/PlayButton"));
        ASSERT_TRUE(screens.reachInFrames("GLoadingLevelScene", kScreenSwitchMs))
            << screens.currentType();
        LevelBot(hands, settings).seedLoading(kComparedLevel, kOnEasy);
    }

    LevelHarness hands;
    ProgramScreens screens{hands};
    TutorialFollower follower{screens};
    TutorialLedger ledger;
    ScreenCensus census;
    JourneyLog log;
    ShopLedger shops{log};
};

TEST_P(ProgramDayReportTest, ADayGivesOneReportInTheProgramAndInTheHarness) {
    const BotSettings settings{GetParam(), 1, false};
    ASSERT_NO_FATAL_FAILURE(openTheLevel(settings));
    ProgramDay day(screens, follower, ledger, shops, census, log);
    const std::optional<DayReport> program = day.play(kComparedLevel, kOnEasy, true, settings);
    ASSERT_TRUE(program.has_value()) << log.describe();
    hands.game.stop();

    ASSERT_TRUE(hands.start());
    LevelBot bot(hands, BotSettings{GetParam(), 1, false, true});
    const std::optional<DayReport> harness = bot.playDay(kComparedLevel, kOnEasy);
    ASSERT_TRUE(harness.has_value());
    EXPECT_EQ(program->toJson(), harness->toJson());
}

INSTANTIATE_TEST_SUITE_P(EachPlayer, ProgramDayReportTest,
                         testing::Values(BotStrength::Newcomer, BotStrength::Good,
                                         BotStrength::Strong),
                         [](const testing::TestParamInfo<BotStrength>& info) {
                             return std::string(strengthName(info.param));
                         });

} // namespace
