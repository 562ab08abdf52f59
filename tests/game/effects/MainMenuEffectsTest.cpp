/*
 * Runs the main menu for sixty simulated seconds with one profile active, and checks that its
 * background effects all run on the menu scene's clock and keep moving. Before each test, SetUp
 * adds a player, makes profile 0 active and opens the menu, asserting that the menu scene is
 * current, so the test can look nodes up by path under Scene/Bg. The test advances the game in 200
 * ms steps. After each step it samples the balloon spawner, the sparkle and the dancers, and once
 * per second it counts the background's nodes, then checks the totals against loose bounds and
 * expects no logged problems.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "game/effects/BaloonNode.h"
#include "game/effects/BurstGravityNode.h"
#include "game/effects/CircularBirdNode.h"
#include "game/effects/CircularMovableNode.h"
#include "game/effects/JumpingRowNode.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

// The nodes of the subtree, the root included.
uint32_t countNodes(const BaseNode& node) {
    // Counts recursively: a leaf gives 1, so a node with two leaf children gives 3.
    uint32_t count = 1;
    for (uint32_t i = 0; i < node.getChildCount(); ++i)
        count += countNodes(*node.getChild(i));
    return count;
}

// A minute of the main menu as the game runs it: seeded and on the harness's clock.
class MainMenuEffectsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        addPlayer(u"Anna", 1);
        game.profiles().setActiveProfile(0);
        // Kept for its clock, which each effect checked below must share.
        menu = openMenu();
        ASSERT_EQ(currentName(), "MainMenuScene");
    }

    SceneNode* menu = nullptr;
};

TEST_F(MainMenuEffectsTest, ForAMinuteEveryEffectRunsOnTheMenusClockAndBalloonsComeAndGo) {
    BaseNode* bg = find("Scene/Bg");
    ASSERT_NE(bg, nullptr);
    const IScheduler* clock = menu->getClock();
    EXPECT_EQ(findAs<GCircularBirdNode>("Scene/Bg/Bird1")->getScheduler(), clock);
    EXPECT_EQ(findAs<GCircularBirdNode>("Scene/Bg/Bird2")->getScheduler(), clock);
    EXPECT_EQ(findAs<GCircularMovableNode>("Scene/Bg/NoteOrbit")->getScheduler(), clock);
    EXPECT_EQ(findAs<GJumpingRowNode>("Scene/Bg/Dancers")->getScheduler(), clock);
    EXPECT_EQ(findAs<GBurstGravityNode>("Scene/Bg/Sparkles/Sparkle1")->getScheduler(), clock);
    EXPECT_EQ(findAs<GBaloonNode>("Scene/Bg/BalloonLayer/Balloon1")->getScheduler(), clock);
    BaseNode* spawner = find("Scene/Bg/BalloonLayer/Balloons");
    ASSERT_NE(spawner, nullptr);
    // Baseline for the growth bound: spawned balloons may not push the subtree more than 16 nodes
    // above it.
    const uint32_t start = countNodes(*bg);
    uint32_t most = start;
    // Held, so that no later balloon is made at the address of one gone.
    std::map<const BaseNode*, CRefPointer<BaseNode>> balloons;
    int sparklesSeen = 0;
    int jumpsSeen = 0;
    const CVector3d noteStart = find("Scene/Bg/NoteOrbit/Note")->getPosition();
    for (int second = 0; second < 60; ++second) {
        for (int step = 0; step < 5; ++step) {
            game.advance(200);
            // Records the spawner's current children after every step; emplace ignores a pointer
            // already held, so the map's size counts distinct balloons over the minute.
            for (uint32_t i = 0; i < spawner->getChildCount(); ++i)
                balloons.emplace(spawner->getChild(i),
                                 CRefPointer<BaseNode>::share(spawner->getChild(i)));
            // isVisible converts to 0 or 1, so this counts the steps on which the sparkle showed.
            sparklesSeen += find("Scene/Bg/Sparkles/Sparkle1")->isVisible();
            // Each dancer above the row's line, at negative y, adds one per step.
            for (uint32_t i = 0; i < find("Scene/Bg/Dancers")->getChildCount(); ++i)
                jumpsSeen += find("Scene/Bg/Dancers")->getChild(i)->getPosition().y < 0;
        }
        // Sampled once per second, after the fifth 200 ms step.
        most = std::max(most, countNodes(*bg));
    }
    // Sixty seconds at about one balloon per two seconds gives around 30, so 15 leaves room for
    // the generator's spread.
    EXPECT_GE(balloons.size(), 15u) << "about one every two seconds";
    // A balloon is two nodes; at most about eight fly at once.
    EXPECT_LE(most, start + 16) << "balloons go as they come";
    EXPECT_EQ(find("Scene/Bg/BalloonLayer/Balloon1"), nullptr) << "a placed one goes too";
    EXPECT_GT(sparklesSeen, 10);
    EXPECT_GT(jumpsSeen, 10);
    // The orbiting note must have moved away from where it began.
    EXPECT_FALSE(find("Scene/Bg/NoteOrbit/Note")->getPosition() == noteStart);
    for (const char* path : {"Scene/Bg/Bird1", "Scene/Bg/Bird2"})
        EXPECT_NE(static_cast<GCircularBirdNode*>(find(path))->getBird(), nullptr) << path;
    EXPECT_EQ(game.logProblems(), "");
}

} // namespace
