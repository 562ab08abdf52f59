/*
 * Checks the award tracker from two sides. Bare trackers are checked for how progress reports
 * answer, how a seen award is reset to new, which indices are refused and how the text keys are
 * built. A started GameHarness is used to check how the tracker's progress and view-state lists
 * are stored in the active player's properties as semicolon-separated numbers and read back from
 * the profile file. Progress is seeded through loadProgress with a list built by progressAt, so
 * each case starts from a known count.
 */
#include "game/config/AwardTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/io/ProfileManager.h"
#include "headless/game/app/GameHarness.h"

namespace {

// A fresh tracker: every award starts at progress 0 and state 0, as the second test checks before
// any report.
CRefPointer<GAwardTracker> makeTracker() {
    return CRefPointer<GAwardTracker>(new GAwardTracker());
}

// The progress of award index as its place in a progress list.
std::string progressAt(int32_t index, int32_t value) {
    // For example, progressAt(2, 5) gives "0;0;5;0;…", with one zero for every other award up to
    // kAwardCount.
    std::string text;
    for (int32_t i = 0; i < kAwardCount; ++i)
        text += (i > 0 ? ";" : "") + std::to_string(i == index ? value : 0);
    return text;
}

TEST(AwardTrackerTest, ReportsAnswerTrueOnlyWhenTheyReachTheTarget) {
    struct Case {
        const char* what;
        GAward award;
        int32_t progress;
        std::vector<std::pair<int32_t, bool>> reports;
    };
    // Each report's expected answer follows the previous one. A report of 0 resets a counting
    // award, so NoLostMoney5 at 4 reaches its target on the first 1, and only again after five
    // more.
    const Case cases[] = {
        {"counting, one short", GAward::FiveHearts30, 29, {{1, true}, {1, false}}},
        {"counting, a report past the target is dropped",
         GAward::LastLevel,
         0,
         {{2, false}, {1, true}}},
        {"counting, negative reports change nothing",
         GAward::NoLostClient10,
         9,
         {{-3, false}, {1, true}}},
        {"best value, lower values are not kept",
         GAward::Chain8,
         0,
         {{5, false}, {7, false}, {9, true}}},
        {"best value, reached once",
         GAward::Money10000,
         0,
         {{10000, true}, {12000, false}, {20000, false}}},
        {"best value, the target itself", GAward::Money15000, 0, {{14999, false}, {15000, true}}},
        {"counting with a reset",
         GAward::NoLostMoney5,
         4,
         {{1, true}, {0, false}, {1, false}, {1, false}, {1, false}, {1, false}, {1, true}}},
    };
    for (const Case& c : cases) {
        // A new tracker per case, so no progress carries over from the previous award.
        const CRefPointer<GAwardTracker> awards = makeTracker();
        awards->loadProgress(CStringW(progressAt(int32_t(c.award), c.progress).c_str()));
        for (size_t i = 0; i < c.reports.size(); ++i) {
            EXPECT_EQ(awards->reportProgress(c.award, c.reports[i].first), c.reports[i].second)
                << c.what << ", report " << i;
        }
    }
}

TEST(AwardTrackerTest, ReachingSetsTheStateToNewEvenAfterItWasSeen) {
    const CRefPointer<GAwardTracker> awards = makeTracker();
    EXPECT_EQ(awards->isAchieved(16), 0);
    for (int i = 0; i < 5; ++i)
        awards->reportProgress(GAward::NoLostMoney5, 1);
    // Five reports of 1 move award 16 to state 1, which the next steps treat as new and unseen.
    EXPECT_EQ(awards->isAchieved(16), 1);
    awards->setAchieved(16, 2);
    // A 0 report resets the count, but award 16 keeps state 2.
    awards->reportProgress(GAward::NoLostMoney5, 0);
    EXPECT_EQ(awards->isAchieved(16), 2) << "a reset keeps the state";
    for (int i = 0; i < 5; ++i)
        awards->reportProgress(GAward::NoLostMoney5, 1);
    EXPECT_EQ(awards->isAchieved(16), 1);
    // Award 15 got no reports, so reaching award 16 leaves every other state alone.
    EXPECT_EQ(awards->isAchieved(15), 0);
}

TEST(AwardTrackerTest, IndicesOutsideTheAwardsAreRefused) {
    const CRefPointer<GAwardTracker> awards = makeTracker();
    // kAwardCount is the first index past the list, so it is refused like -1 and 1000.
    for (int32_t index : {-1, kAwardCount, 1000}) {
        EXPECT_FALSE(awards->reportProgress(GAward(index), 1)) << index;
        awards->setAchieved(index, 2);
        EXPECT_EQ(awards->isAchieved(index), 0) << index;
    }
}

// Sums are made past the int range, so a damaged profile's progress cannot overflow them.
TEST(AwardTrackerTest, ProgressReadPastItsTargetStaysSafe) {
    const CRefPointer<GAwardTracker> awards = makeTracker();
    // Puts INT_MAX into the first two places, which LastLevel and Master30 read. LastLevel's
    // target is 1 (the second case above), so INT_MAX + 1 is already past it and answers false.
    // After the 0 reset, one report of 1 reaches it.
    awards->loadProgress(u"2147483647;2147483647");
    EXPECT_FALSE(awards->reportProgress(GAward::LastLevel, 1));
    EXPECT_FALSE(awards->reportProgress(GAward::Master30, 2147483647));
    EXPECT_FALSE(awards->reportProgress(GAward::LastLevel, 0));
    EXPECT_TRUE(awards->reportProgress(GAward::LastLevel, 1)) << "reset, then reached";
}

TEST(AwardTrackerTest, TextKeysCountAwardsFromOne) {
    EXPECT_EQ(GAwardTracker::getBeforeTextKey(0), CStringW(u"%AwardBefore_1%"));
    EXPECT_EQ(GAwardTracker::getAfterTextKey(0), CStringW(u"%AwardAfter_1%"));
    EXPECT_EQ(GAwardTracker::getAfterTextKey(16), CStringW(u"%AwardAfter_17%"));
}

class AwardStorageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }

    // The tracker the running game owns, so save() writes to the harness's player.
    GAwardTracker& awards() const { return *game.application().getAwardTracker(); }
    std::string stored(const char* key) { return game.player().getString(key).c_str(); }

    GameHarness game;
};

TEST_F(AwardStorageTest, SavedListsGoToTheActivePlayerAndItsFile) {
    awards().save();
    EXPECT_EQ(game.profiles().getProfileCount(), 0) << "nothing written without a player";

    // Makes sure there is an active player before the next saves.
    game.player();
    for (int i = 0; i < 30; ++i)
        awards().reportProgress(GAward::Master30, 1);
    awards().reportProgress(GAward::Chain6, 6);
    awards().setAchieved(4, 2);
    awards().save();
    EXPECT_EQ(stored("AchievementsProgress"), "0;30;0;0;6;0;0;0;0;0;0;0;0;0;0;0;0");
    // Place 1 is 1 because thirty reports reached Master30. Place 4 is 2 only because setAchieved
    // set it.
    EXPECT_EQ(stored("AchievementsViewState"), "0;1;0;0;2;0;0;0;0;0;0;0;0;0;0;0;0");

    // Starting again reloads the player from its file, so the progress must have reached disk, not
    // only the properties.
    ASSERT_TRUE(game.start());
    EXPECT_EQ(stored("AchievementsProgress"), "0;30;0;0;6;0;0;0;0;0;0;0;0;0;0;0;0")
        << "read back from the file";
}

TEST_F(AwardStorageTest, ListsAreReadNumberByNumberUpToSeventeen) {
    struct Case {
        const char16_t* text;
        const char* progress;
    };
    const Case cases[] = {
        {u"3;0;1", "3;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0"},
        {u"", "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0"},
        {u"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19",
         "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17"},
        // Damaged: words, empty places, a double sign, numbers past the int range.
        {u"x;;--5;99999999999;1e40;-1e40;2.9", "0;-5;2147483647;2147483647;-2147483648;2;0;0;0;"
                                               "0;0;0;0;0;0;0;0"},
    };
    game.player();
    // Each load replaces the whole list: after "3;0;1" the empty text gives all zeros, and places
    // past seventeen are dropped.
    for (const Case& c : cases) {
        awards().loadProgress(c.text);
        awards().save();
        EXPECT_EQ(stored("AchievementsProgress"), c.progress);
    }
}

} // namespace
