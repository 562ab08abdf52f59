/*
 * Checks the level plan and how stored progress is read into it. There are four acts: the first
 * three have eleven places and the last has ten, and levels are numbered from 1 so that level =
 * act × 11 + place. For example, act 3, place 9 gives 33 + 9 = 42. Values read from a profile are
 * clamped into the levels in play.
 */
#include "game/config/LevelNumbering.h"

#include <gtest/gtest.h>

#include "engine/core/RefPointer.h"
#include "engine/io/ProfileParameters.h"

namespace {

// Act, place and the level a first pass unlocks, at the edges of the acts.
TEST(LevelNumberingTest, ActsOfElevenEndAtTheirTenthAndEleventhPlaces) {
    struct Case {
        int32_t level;
        int32_t act;
        int32_t place;
        bool onMainLine;
        int32_t next;
    };
    // Place 11 of an act is off the main line, and both places 10 and 11 lead to the next act's
    // first level. In act 0, level 10 goes to 12 and skips 11. Act 3 has ten places, so 43 leads
    // to 45, which is out of play.
    const Case cases[] = {
        {1, 0, 1, true, 2},     {9, 0, 9, true, 10},  {10, 0, 10, true, 12},
        {11, 0, 11, false, 12}, {12, 1, 1, true, 13}, {21, 1, 10, true, 23},
        {33, 2, 11, false, 34}, {42, 3, 9, true, 43}, {43, 3, 10, true, 45},
        {44, 3, 11, false, 45},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GLevelNumbering::actOf(c.level), c.act) << c.level;
        EXPECT_EQ(GLevelNumbering::placeOf(c.level), c.place) << c.level;
        EXPECT_EQ(GLevelNumbering::isOnMainLine(c.level), c.onMainLine) << c.level;
        EXPECT_EQ(GLevelNumbering::nextAfter(c.level), c.next) << c.level;
        EXPECT_EQ(GLevelNumbering::levelAt(c.act, c.place), c.level) << c.level;
    }
    EXPECT_FALSE(GLevelNumbering::isInPlay(GLevelNumbering::nextAfter(43))) << "43 is the last";
    // Acts outside 0 to 3 count zero places.
    const int32_t places[] = {0, 11, 11, 11, 10, 0};
    for (int32_t act = -1; act <= 4; ++act)
        EXPECT_EQ(GLevelNumbering::placesIn(act), places[act + 1]) << act;
    EXPECT_EQ(GLevelNumbering::kActCount, 4);
}

// Whatever the profile holds, the screens read a level of the plan; the profile keeps it.
TEST(LevelNumberingTest, StoredProgressIsReadIntoTheLevelsInPlay) {
    struct Case {
        int32_t stored;
        int32_t levelIndex;
        int32_t maxUnlocked;
    };
    // Stored values are clamped: the level index to 1 through 43, and the highest unlocked level
    // to 0 through 42. For example, 43 reads as 43 and 42, and INT32_MIN reads as 1 and 0.
    const Case cases[] = {
        {INT32_MIN, 1, 0}, {-1, 1, 0},   {0, 1, 0},    {1, 1, 1},
        {42, 42, 42},      {43, 43, 42}, {44, 43, 42}, {INT32_MAX, 43, 42},
    };
    const CRefPointer<CProfileParameters> stored(new CProfileParameters(nullptr));
    CProfileParameters& player = *stored;
    for (const Case& c : cases) {
        player.setInt("LevelIndex", c.stored);
        player.setInt("MaxUnlockedLevelIndex", c.stored);
        EXPECT_EQ(GLevelNumbering::levelIndexOf(player), c.levelIndex) << c.stored;
        EXPECT_EQ(GLevelNumbering::maxUnlockedOf(player), c.maxUnlocked) << c.stored;
        // Only the result is clamped; the value stored in the profile stays as written.
        EXPECT_EQ(player.getInt("LevelIndex"), c.stored);
    }
}

} // namespace
