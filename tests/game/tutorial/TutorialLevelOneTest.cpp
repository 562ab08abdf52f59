/*
 * Plays level 1 with its tutorial through a harness that the whole suite shares and starts once.
 * The test loads the level, starts the tutorial file through a LevelTutorialOwner, and installs a
 * player callback that the harness calls on each tick. The callback steps the tutorial and acts
 * once on each hint it meets. The test then checks that every hint was shown in order and that the
 * tutorial has ended. With the player removed, it runs the level on until the club closes and the
 * day ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include "game/level/ClientNode.h"
#include "game/level/LocationNode.h"
#include "game/tutorial/TutorialScript.h"
#include "headless/game/level/LevelHarness.h"
#include "tests/game/level/LevelTutorialOwner.h"

// The game's level 1 with its shipped tutorial, played by clicks as a player who does what each
// hint asks, after trying what it does not.
namespace {

// The hints of "levels/tutorials/Level1.xml".
enum Hint : int32_t {
    // Each value is a hint's index in the tutorial file. Only the hints the player acts on are
    // named. kHints is the count, so the hints run from 0 to 10.
    kWelcome = 0,
    kPickUp = 3,
    kPlace = 4,
    kCheckOut = 7,
    kOnYourOwn = 9,
    kHints = 11,
};

class TutorialLevelOneTest : public ::testing::Test {
protected:
    // The harness is built and started once for every test in the suite, and it is released in
    // TearDownTestSuite.
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        ASSERT_TRUE(harness->start());
    }
    static void TearDownTestSuite() { harness.reset(); }

    // Looks the client up by name in the current level. The test checks the result against nullptr
    // before it relies on a client being there.
    static GClientNode* client(const char* name) {
        return harness->level().findClient(CNameId(CString(name)));
    }
    static BaseNode& node(const char* name) { return *harness->node(name); }

    static inline std::unique_ptr<LevelHarness> harness;
};

TEST_F(TutorialLevelOneTest, AFollowingPlayerReachesEveryHintInOrderAndOthersAreNotPickedUp) {
    harness->setDragViaClick(true);
    harness->armClientQueue = false;
    ASSERT_NE(harness->loadLevel(1), nullptr);
    harness->armClientQueue = true;
    GGameLevelScene& level = harness->level();
    LevelTutorialOwner owner(*harness);
    ASSERT_TRUE(owner.startFile(u"levels/tutorials/Level1.xml"));
    ASSERT_EQ(owner.controller()->getScript()->getHintCount(), uint32_t(kHints));
    EXPECT_TRUE(level.hasTutorial());

    // The callback runs on every tick, but a hint lasts many ticks. A false from insert means this
    // hint was already handled, so the player acts only once per hint.
    std::set<int32_t> acted;
    bool otherPickedUp = false;
    harness->player = [&](uint32_t) {
        // The tutorial is stepped before the current hint is read, so the player acts on the hint
        // that is showing now.
        owner.step(20);
        if (!owner.isRunning() || !acted.insert(owner.controller()->getCurrentHint()).second)
            return;
        switch (owner.controller()->getCurrentHint()) {
        // A click the welcome and on-your-own hints do not ask for. The tutorial must still move
        // on.
        case kWelcome:
        case kOnYourOwn:
            harness->click(node("DancePad2"));
            break;
        case kPickUp:
            harness->click(*client("1"));
            break;
        case kPlace:
            // Not the pad the hint shows: the client stays carried.
            harness->click(node("DancePad2"));
            EXPECT_EQ(level.getCarrier().getHeldClient(), client("1"));
            harness->click(node("DancePad1"));
            break;
        case kCheckOut:
            // Checks that client 2 waits with its full starting hearts. It then tries to pick
            // client 2 up, which the hint does not ask for, and records whether that worked before
            // clicking client 1.
            ASSERT_NE(client("2"), nullptr);
            EXPECT_EQ(client("2")->getClientState(), GClientNode::kStateWaiting);
            EXPECT_EQ(client("2")->getHearts(),
                      float(client("2")->getClientConfig()->initialHearts))
                << "no client loses hearts while the tutorial runs";
            harness->click(*client("2"));
            otherPickedUp = level.getCarrier().getHeldClient() != nullptr;
            harness->click(*client("1"));
            break;
        default:
            break;
        }
    };
    // Gives up after 3000 ticks, or stops as soon as the tutorial ends.
    for (uint32_t tick = 0; tick < 3000 && owner.isRunning(); ++tick)
        harness->advance(1);
    ASSERT_FALSE(owner.isRunning()) << "stopped at hint " << owner.shownHints.back();

    // everyHint is 0, 1, …, 10. Equality means each hint was shown exactly once, in order.
    std::vector<int32_t> everyHint(kHints);
    std::iota(everyHint.begin(), everyHint.end(), 0);
    EXPECT_EQ(owner.shownHints, everyHint);
    EXPECT_FALSE(otherPickedUp);
    EXPECT_FALSE(level.hasTutorial());
    // Record 2 is the third arrival. A countdown of zero or more means it is still scheduled.
    EXPECT_GE(level.getArrivalQueue().getRecords()[2].countdown, 0)
        << "the last client is on its way";
    EXPECT_FALSE(level.isPaused());

    // As the last hint tells: the club closes once the last client is in, and the clients
    // inside are still served; the day then ends.
    harness->player = nullptr;
    for (uint32_t tick = 0; tick < 3000 && !level.getArrivalQueue().getRecords()[2].spawned; ++tick)
        harness->advance(1);
    ASSERT_TRUE(level.getArrivalQueue().getRecords()[2].spawned);
    EXPECT_FALSE(level.isClosed());
    // The message counts these 30 ticks as 0.6 s.
    harness->advance(30);
    EXPECT_TRUE(level.isClosed()) << "closed within 0.6 s of the last client's coming";
    EXPECT_NE(client("3"), nullptr) << "and still served";
    const LevelRun run = harness->run(5000);
    EXPECT_TRUE(run.finished);
    EXPECT_GE(run.servedClients, 1) << "the client of the tutorial";
    // Three clients come in all, and each one ends up either served or lost.
    EXPECT_EQ(run.servedClients + run.lostClients, 3);
}

} // namespace
