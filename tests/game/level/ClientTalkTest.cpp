/*
 * Checks how clients on neighbouring pads act on one another: talkers drain listeners' hearts,
 * stoppers pause service, blockers suppress abilities, and hip-hop, tecktonik and street dancers
 * give boosts. Clients are placed with arrive on pads 1 to 3 as neighbours, or on pads 5 and 6,
 * where the configuration gives none of these effects. The harness advances 20 ms frames, so 4
 * frames fall before the 100 ms talk start and 6 frames fall after it. Results are read from each
 * client's neighbourhood, from its hearts and from the number of cue ticks the trace holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/PropertyDataScalars.h"
#include "engine/core/Random.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/ui/SpawnerNode.h"
#include "tests/game/level/FixtureTalkTest.h"

// Neighbours on the pads: talkers saddening or stopping listeners, blockers, place boosts,
// tecktoniks and street dancers, and pads where none of it works.
namespace {

using namespace fixture_talk;

class ClientTalkTest : public FixtureTalkTest {
protected:
    // Returns the first value of the first key of the cloud's MoveTo animator, which is where the
    // cloud starts its flight. The cloud must have that state and a key-frame animator.
    static CVector3d cloudStart(const BaseNode& cloud) {
        const KeyFrame* frames = asKeyFrame(cloud.findState(named("MoveTo"))->getAnimator(0));
        return getPropertyVector3d(frames->getKeys()[0].values[0]);
    }
};

TEST_F(ClientTalkTest, TheLargestTalkOfTheListenersTalkersApplies) {
    struct Case {
        const char* leaver;
        bool leavesTheLevel;
        float left;
    };
    // left is the listener's seconds per heart after the leaver goes: with both talkers present it
    // is 20, so without T20 it is 10 and without T10 it stays 20.
    const Case cases[] = {
        {"T20", false, 10},
        {"T10", false, 20},
        {"T20", true, 10},
        {"T10", true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leaver) + (c.leavesTheLevel ? " leaving" : " moving away"));
        load(1);
        // The previous case's cue has ended.
        harness->advance(25);
        GClientNode* listener = arrive("Listener", 2, "L");
        GClientNode* slow = arrive("Talker10", 1, "T10", "Talker");
        GClientNode* fast = arrive("Talker20", 3, "T20", "Talker");
        // 4 frames (80 ms) are before the 100 ms talk start, and 2 more frames (120 ms in all)
        // start both talkers.
        harness->advance(4);
        EXPECT_FALSE(slow->getNeighbourhood().isTalking()) << "before 100 ms";
        harness->advance(2);
        ASSERT_TRUE(slow->getNeighbourhood().isTalking());
        ASSERT_TRUE(fast->getNeighbourhood().isTalking());
        EXPECT_EQ(listener->getNeighbourhood().getTalkSecondsPerHeart(), 20);
        // Two talkers starting together give a single cue.
        EXPECT_EQ(cueCount("WaverAction"), 1u);
        const BaseNode* cloud = listener->getNeighbourhood().getCloudEffect();
        ASSERT_NE(cloud, nullptr) << "one cloud, from the first talker";
        EXPECT_EQ(cloud->getParent(), listener);
        const CVector3d start = cloudStart(*cloud);
        // Talkers sit on pads 1 and 3, so the cloud starts 140 to one side or the other of the
        // listener on pad 2.
        EXPECT_EQ(std::fabs(start.x), 140.0f) << "it flies from a talker a pad away";
        EXPECT_EQ(start.z, 10.0f);
        GClientNode* leaver = std::string(c.leaver) == "T10" ? slow : fast;
        // Leaving the level and leaving the pad must both stop the talk and lower the listener's
        // rate.
        if (c.leavesTheLevel)
            leaver->setState(GClientNode::kStateLeaving);
        else
            leaver->moveToLocation(nullptr);
        EXPECT_FALSE(leaver->getNeighbourhood().isTalking());
        EXPECT_EQ(listener->getNeighbourhood().getTalkSecondsPerHeart(), c.left);
        EXPECT_EQ(listener->getNeighbourhood().getCloudEffect(), cloud)
            << "the other talker keeps it";
        (leaver == slow ? fast : slow)->moveToLocation(nullptr);
        EXPECT_EQ(listener->getNeighbourhood().getTalkSecondsPerHeart(), 0);
        EXPECT_EQ(listener->getNeighbourhood().getCloudEffect(), nullptr);
    }
}

TEST_F(ClientTalkTest, ATalkerLosesTheListenerHeartsAtItsRateAndAStopperPausesIt) {
    GClientNode* listener = arrive("Listener", 2, "L");
    arrive("Talker10", 1, "T10", "Talker");
    // Six frames (120 ms) start the talk before the hearts are measured.
    harness->advance(6);
    const float before = listener->getHearts();
    // 50 frames are one second; at 10 s a heart the listener loses 0.1.
    harness->advance(50);
    EXPECT_NEAR(before - listener->getHearts(), 0.1f, 0.001f) << "a second at 10 s a heart";

    // The level is reloaded so the stopper case starts with no talkers.
    load(1);
    GClientNode* dancer = arrive("Listener", 2, "D", "Dancer", "Dance");
    ASSERT_EQ(dancer->getClientState(), GClientNode::kStateSelfServing);
    arrive("Stopper", 3, "S");
    // After 7 frames the stopper beside the self-serving dancer is counted and pauses it.
    harness->advance(7);
    EXPECT_EQ(dancer->getNeighbourhood().getStopperCount(), 1u);
    EXPECT_EQ(dancer->getClientState(), GClientNode::kStatePaused);
}

TEST_F(ClientTalkTest, ABlockerStopsATalkerForAsLongAsItStays) {
    GClientNode* listener = arrive("Listener", 1, "L");
    GClientNode* talker = arrive("Talker10", 2, "T", "Talker");
    harness->advance(6);
    ASSERT_TRUE(talker->getNeighbourhood().isTalking());
    GClientNode* blocker = arrive("Blocker", 3, "B");
    // A blocker's arrival stops the talk at once and sets the listener's rate to 0.
    EXPECT_FALSE(talker->getNeighbourhood().isTalking());
    EXPECT_EQ(listener->getNeighbourhood().getTalkSecondsPerHeart(), 0);
    EXPECT_EQ(talker->getNeighbourhood().getAbilityBlockerCount(), 1u);
    harness->advance(20);
    // Forcing the talk actions after 20 frames must still start nothing while the blocker is
    // counted.
    talker->getNeighbourhood().applyTalkActions(true);
    EXPECT_FALSE(talker->getNeighbourhood().isTalking())
        << "no talk starts while the blocker stays";
    EXPECT_EQ(listener->getNeighbourhood().getTalkSecondsPerHeart(), 0);
    EXPECT_EQ(cueCount("UrbanDancerAction"), 1u);

    blocker->moveToLocation(nullptr);
    EXPECT_EQ(talker->getNeighbourhood().getAbilityBlockerCount(), 0u);
    // One frame after the blocker leaves the talk restarts, because the talker's wait has already
    // run out.
    harness->advance(1);
    EXPECT_TRUE(talker->getNeighbourhood().isTalking()) << "its time in its state has long passed";
    EXPECT_EQ(listener->getNeighbourhood().getTalkSecondsPerHeart(), 10);
}

TEST_F(ClientTalkTest, PlaceBoostsOfProbabilityNearOneAlwaysApplyAndOfZeroNever) {
    GClientNode* hipHop = arrive("HipHop", 1, "H", "Hopper");
    // Its orbiting hearts start with the first frame drawn.
    harness->advance(2);
    // Twenty rounds rule out chance: every Listener gets one heart (3 to 4) and a sender, and no
    // Stranger gets either.
    for (int32_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        for (const char* type : {"Listener", "Stranger"}) {
            const bool boosted = std::string(type) == "Listener";
            GClientNode* guest = arrive(type, 2, type);
            EXPECT_NEAR(guest->getHearts(), boosted ? 4.0f : 3.0f, 0.001f);
            EXPECT_EQ(guest->getNeighbourhood().getHipHopSenderCount(), boosted ? 1u : 0u);
            guest->moveToLocation(nullptr);
        }
    }
    // Twenty half hearts would pass five, so the hip-hop's own hearts stop at five, while one
    // flying heart is counted for each listener.
    EXPECT_EQ(hipHop->getHearts(), 5) << "0.5 for each listener, up to its five";
    EXPECT_EQ(harness->flyingHearts(), 20u);
    harness->advance(1);
    // Twenty arrivals still give only one hip-hop cue.
    EXPECT_EQ(cueCount("HipHopAction"), 1u);
}

TEST_F(ClientTalkTest, AFullNameTwoSideGetsNoHeartWhileTheNameOneSideGetsItsOwn) {
    // Both arrival orders must give the same result: the full client gets nothing and nothing
    // flies.
    for (const bool hipHopArrives : {false, true}) {
        SCOPED_TRACE(hipHopArrives ? "the hip-hop arrives" : "the full client arrives");
        load(1);
        GClientNode* full = hipHopArrives ? arrive("Content", 2, "C") : nullptr;
        GClientNode* hipHop = arrive("HipHop", 1, "H", "Hopper");
        harness->advance(2);
        if (!hipHopArrives)
            full = arrive("Content", 2, "C");
        EXPECT_EQ(full->getHearts(), 5);
        EXPECT_EQ(full->getNeighbourhood().getHipHopSenderCount(), 0u);
        EXPECT_EQ(harness->flyingHearts(), 0u);
        EXPECT_NEAR(hipHop->getHearts(), 3.499f, 0.0001f) << "3 + 0.5, snapped";
    }
}

TEST_F(ClientTalkTest, ATecktonikGivesBothNeighboursASixthHeartAndFiveHearts) {
    GClientNode* left = arrive("Listener", 1, "L");
    GClientNode* right = arrive("Listener", 3, "R");
    // The existing comment's 0.499 is what these clients are expected to hold before the tecktonik
    // arrives.
    for (GClientNode* client : {left, right})
        client->addHearts(-2.5f);
    harness->advance(1);
    arrive("Tecktonik", 2, "T", "Hopper");
    for (GClientNode* client : {left, right}) {
        EXPECT_EQ(client->getMaxHearts(), 6);
        // Child 5 is the sixth heart icon, which the new maximum of six makes visible.
        EXPECT_TRUE(client->getLook().getHeartsNode()->getChild(5)->isVisible())
            << "the sixth icon";
        EXPECT_NEAR(client->getHearts(), 5.499f, 0.0001f) << "0.499 + 5";
        EXPECT_EQ(client->getNeighbourhood().getTecktonikSenderCount(), 1u);
    }
    harness->advance(1);
    EXPECT_EQ(cueCount("TecktonikAction"), 1u);
}

TEST_F(ClientTalkTest, AStreetDancerSpeedsItsNeighbourUpWithOneCue) {
    GClientNode* dancer = arrive("Listener", 2, "D", "Dancer", "Dance");
    harness->advance(1);
    const float served = dancer->getChosenLeaf()->orderTime;
    GClientNode* street = arrive("StreetDancer", 1, "S1", "Hopper");
    // Street dancers on both sides still give 1.5 and not a stacked multiplier.
    arrive("StreetDancer", 3, "S2", "Hopper");
    EXPECT_EQ(dancer->getNeighbourhood().getNeighbourServingMul(), 1.5f);
    harness->advance(1);
    // One 20 ms frame adds 30 to the order time at 1.5.
    EXPECT_NEAR(dancer->getChosenLeaf()->orderTime - served, 30.0f, 0.001f) << "20 ms x 1.5";
    EXPECT_EQ(cueCount("StreetDancerAction"), 1u);
    // The spawners under its "Ability" start anew as fresh copies.
    const BaseNode* ability = street->findChild(named("Ability"), 1);
    uint32_t spawners = 0;
    for (uint32_t i = 0; i < ability->getChildCount(); ++i)
        spawners += ability->getChild(i)->isKindOf(SpawnerNode::kTypeId) ? 1 : 0;
    // Exactly one spawner shows that restarting the ability left no extra copy.
    EXPECT_EQ(spawners, 1u);

    street->moveToLocation(nullptr);
    // The boost from the dancer on pad 3 stays after the one on pad 1 leaves.
    EXPECT_EQ(dancer->getNeighbourhood().getNeighbourServingMul(), 1.5f) << "the other one stays";
    GClientNode* blocker = arrive("Blocker", 1, "B");
    EXPECT_EQ(dancer->getNeighbourhood().getAbilityBlockerCount(), 1u);
    blocker->moveToLocation(nullptr);
    // Once given, the boost is not taken away when a blocker comes and goes.
    EXPECT_EQ(dancer->getNeighbourhood().getNeighbourServingMul(), 1.5f)
        << "a blocker gone keeps the boost received";
}

TEST_F(ClientTalkTest, NothingHappensOnArrivalAtAPadConfiguredOtherwise) {
    // Pad 6 with a guest on pad 5; the listener must keep 3 of 5 hearts, a multiplier of 1 and no
    // blocker for every guest type.
    GClientNode* listener = arrive("Listener", 6, "L");
    for (const char* type : {"Tecktonik", "StreetDancer", "HipHop", "Blocker"}) {
        SCOPED_TRACE(type);
        GClientNode* guest = arrive(type, 5, type, "Hopper");
        harness->advance(2);
        EXPECT_EQ(listener->getMaxHearts(), 5);
        EXPECT_EQ(listener->getHearts(), 3);
        EXPECT_EQ(listener->getNeighbourhood().getNeighbourServingMul(), 1);
        EXPECT_EQ(listener->getNeighbourhood().getAbilityBlockerCount(), 0u);
        guest->moveToLocation(nullptr);
    }
    // No guest type's cue plays at all on these pads.
    for (const char* cue :
         {"TecktonikAction", "StreetDancerAction", "HipHopAction", "UrbanDancerAction"})
        EXPECT_EQ(cueCount(cue), 0u) << cue;
}

} // namespace
