/*
 * Plays clients through the fixture clients' level and checks both the state events each client
 * leaves in the harness trace and the values it ends with. Each scenario or case reloads level 1,
 * spawns clients from wish lists, moves them to named locations, hires staff where needed and
 * advances the harness by frames. statesOf reads a client's states back from the trace by pointer.
 * A final check on the client runs only while the level still finds a client named C1, because a
 * client that has left may already be gone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/level/FixtureClientTest.h"

// Clients on the fixture level: through their states, served alone and by staff, asking for
// items, choosing, paying, running out of hearts and leaving.
namespace {

using namespace fixture_clients;

class ClientNodeTest : public FixtureClientTest {
protected:
    // Returns null when no location of the level has that name, so each place used here must exist
    // in the fixture scene.
    static GLocationNode* place(const char* name) { return findLocation(name); }
};

// What a scenario did, beyond the states it went through.
struct Outcome {
    // The client whose trace events the loop compares with the expected states; this still happens
    // after the client has left.
    GClientNode* client = nullptr;
    // Final checks on the client; they run only while the level finds C1, so they may dereference
    // the client without testing it first.
    std::function<void(GClientNode&)> check;
};

TEST_F(ClientNodeTest, ScenariosGoThroughTheStateTable) {
    using K = GClientNode;
    struct Scenario {
        const char* name;
        std::function<Outcome()> play;
        // Every new state the trace records for the client, in order, from the spawn on.
        std::vector<int32_t> states;
    };
    const Scenario scenarios[] = {
        {"self service ends at the check-out with the money earned",
         [] {
             // The one-leaf wish makes the pad's service the only choice.
             GClientNode* c = spawn("Dancer", wishes({{{"Dance"}}}));
             c->moveToLocation(place("DancePad1"));
             // 201 frames outlast the self service, so the client reaches the check-out and the
             // scenario expects 20 in money.
             harness->advance(201);
             return Outcome{c, [](GClientNode& k) { EXPECT_EQ(k.getMoney(), 20.0f); }};
         },
         {K::kStateWaiting, K::kStateSelfServing, K::kStateAtCheckOut}},
        {"staff service shows the pie, then the client finishes alone",
         [] {
             GClientNode* c = spawn("Dancer", wishes({{{"Massage"}}}));
             GStaffNode* staff = hire();
             c->moveToLocation(place("Table"));
             // The client asks for this staff member, and the serve task for C1 at the same table
             // then starts the service.
             c->requestService(staff);
             staff->enqueueTask(place("Table"), named("C1"), GStaffNode::kTaskServe);
             // After 25 frames the pie is about half full (180 ± 8 degrees) while staff works; 30
             // more frames end it and hide the icon.
             harness->advance(25);
             auto* pie = static_cast<GSectorSpriteNode*>(
                 staff->getProgressIcon()->findChild(named("ActionProgress1"), 1));
             EXPECT_TRUE(staff->getProgressIcon()->isVisible());
             EXPECT_NEAR(pie->getAngle2(), 180, 8);
             EXPECT_EQ(staff->getStaffState(), GStaffNode::kStateWorking);
             harness->advance(30);
             EXPECT_FALSE(staff->getProgressIcon()->isVisible());
             return Outcome{c, [](GClientNode& k) { EXPECT_EQ(k.getStaff(), nullptr); }};
         },
         {K::kStateWaiting, K::kStateWaitingForStart, K::kStateWaitingForAttendant,
          K::kStateServedByStaff, K::kStateSelfServing, K::kStateAtCheckOut}},
        {"an item asked at 2000 ms of 0/4000 and brought by staff",
         [] {
             GClientNode* c = spawn("Dancer", wishes({{{"Dance", {item("Water", 50, 50)}}}}));
             GStaffNode* staff = hire();
             c->moveToLocation(place("DancePad1"));
             // At 20 ms a frame, 99 frames (1980 ms) are still self service and the 100th frame
             // (2000 ms) raises the item request, as the scenario's name says.
             harness->advance(99);
             EXPECT_EQ(c->getClientState(), GClientNode::kStateSelfServing);
             harness->advance(1);
             EXPECT_EQ(c->getClientState(), GClientNode::kStateWantsItem);
             // The fetch at Water1 and the serve at the pad are expected to complete without
             // advancing, so the carried slot is already empty.
             staff->enqueueTask(place("Water1"), CNameId(), GStaffNode::kTaskFetch);
             staff->enqueueTask(place("DancePad1"), named("C1"), GStaffNode::kTaskServe);
             EXPECT_EQ(staff->getCarried()[0], CNameId()) << "handed over";
             return Outcome{c, [](GClientNode& k) {
                                EXPECT_EQ(k.getItemRequests().size(), 0u);
                                // The item's hearts would go past five and are held at five.
                                EXPECT_EQ(k.getHearts(), 5.0f) << "capped";
                            }};
         },
         {K::kStateWaiting, K::kStateSelfServing, K::kStateWantsItem, K::kStateItemComing, 0,
          K::kStateSelfServing}},
        {"a speed-up item in state 3 leaves the client waiting for its staff",
         [] {
             GClientNode* c = spawn("Dancer", wishes({{{"Massage"}}}));
             c->moveToLocation(place("Table"));
             // Without staff the client waits for an attendant; the speed-up given in that state
             // adds no state.
             c->requestService(nullptr);
             EXPECT_TRUE(c->giveItem(nullptr, named("Speed")));
             return Outcome{c, [](GClientNode& k) {
                                EXPECT_EQ(k.getServingSpeedMul(), 2.0f);
                                EXPECT_TRUE(k.isStaffCompleting());
                            }};
         },
         {K::kStateWaiting, K::kStateWaitingForStart, K::kStateWaitingForAttendant}},
        {"a speed-up item in state 7 resumes the service at once",
         [] {
             GClientNode* c = spawn("Dancer", wishes({{{"Dance", {item("Water", -1, 0)}}}}));
             c->moveToLocation(place("DancePad1"));
             // One frame is enough for this item to be asked, so the speed-up is given in the
             // item-wanting state.
             harness->advance(1);
             EXPECT_TRUE(c->giveItem(nullptr, named("Speed")));
             return Outcome{c, [](GClientNode& k) {
                                EXPECT_EQ(k.getItemRequests().size(), 0u);
                                EXPECT_EQ(k.getServingSpeedMul(), 2.0f);
                            }};
         },
         {K::kStateWaiting, K::kStateSelfServing, K::kStateWantsItem, K::kStateSelfServing}},
        {"one entry of a panel is served at once with that entry",
         [] {
             // A single entry skips the action panel and is chosen at once.
             GClientNode* c = spawn("Dancer", wishes({{{"Single"}}}));
             c->moveToLocation(place("DancePad1"));
             EXPECT_EQ(c->getLook().getActionPanel(), nullptr);
             return Outcome{
                 c, [](GClientNode& k) { EXPECT_EQ(k.getChosenLeaf()->name, named("Dance")); }};
         },
         {K::kStateWaiting, K::kStateSelfServing}},
        {"hearts (0.499 once snapped) running out while served: the client leaves angry and the "
         "pad gets dirty",
         [] {
             GClientNode* c = spawn("Fading", wishes({{{"Dance", {item("Water", -1, 0)}}}}));
             c->moveToLocation(place("DancePad2"));
             // After 26 frames the hearts have run out during service; the client is expected to
             // leave, soil the pad and play the angry cue once.
             harness->advance(26);
             EXPECT_TRUE(place("DancePad2")->isDirty());
             EXPECT_EQ(cueCount("ClientGoneAngryM"), 1u);
             return Outcome{c, [](GClientNode& k) {
                                EXPECT_EQ(k.getHearts(), 0.0f);
                                EXPECT_EQ(k.getWishList(), nullptr);
                            }};
         },
         {K::kStateWaiting, K::kStateSelfServing, K::kStateWantsItem, K::kStateLeaving}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // Each scenario starts from a fresh level 1, so clients and trace contents of earlier
        // scenarios do not affect its expected states.
        load(1);
        const Outcome outcome = s.play();
        EXPECT_EQ(statesOf(outcome.client), s.states);
        if (outcome.check && level().findClient(named("C1")) != nullptr)
            outcome.check(*outcome.client);
    }
}

// A client type with a rotation time moves to the next request of the same time, while one without
// it keeps the first request.
TEST_F(ClientNodeTest, ItemsOfOneTimeRotateOnlyWithARotationTime) {
    for (const char* type : {"Rotator", "Dancer"}) {
        SCOPED_TRACE(type);
        load(1);
        GClientNode* c =
            spawn(type, wishes({{{"Dance", {item("Water", -1, 0), item("Towel", -1, 0)}}}}));
        c->moveToLocation(place("DancePad1"));
        // One frame raises the first of the two requests.
        harness->advance(1);
        ASSERT_EQ(c->getCurrentItemRequest(), 0);
        // After 250 frames only the Rotator has moved to request 1, and it plays the club cues
        // once.
        harness->advance(250);
        const bool rotates = std::string(type) == "Rotator";
        EXPECT_EQ(c->getCurrentItemRequest(), rotates ? 1 : 0);
        EXPECT_EQ(cueCount("ClubBefore"), rotates ? 1u : 0u);
        EXPECT_EQ(cueCount("ClubAction"), rotates ? 1u : 0u);
        // The client's current request is answered. For the Rotator this leaves no request and it
        // resumes self service. The Dancer still has one request and keeps wanting it.
        c->requestService(nullptr);
        EXPECT_TRUE(c->giveItem(
            nullptr, c->getItemRequests()[uint32_t(c->getCurrentItemRequest())].resource));
        EXPECT_EQ(c->getItemRequests().size(), rotates ? 0u : 1u);
        EXPECT_EQ(c->getClientState(),
                  rotates ? GClientNode::kStateSelfServing : GClientNode::kStateWantsItem);
    }
}

TEST_F(ClientNodeTest, SuperDanceNeedsTheQueueRecordsHearts) {
    struct Case {
        float minimum;
        int32_t state;
    };
    // A queue record whose minimum is 4 sends the client straight to the check-out, while a
    // minimum of 3.51 leaves it waiting.
    const Case cases[] = {{4.0f, GClientNode::kStateAtCheckOut},
                          {3.51f, GClientNode::kStateWaiting}};
    for (const Case& c : cases) {
        load(1);
        GQueuedClient queued;
        queued.superPadHearts = c.minimum;
        GClientNode* client = spawn("Low", wishes({{{"SuperDance"}}}), "C1", "Dancer", &queued);
        EXPECT_EQ(client->getClientState(), c.state) << c.minimum;
    }
    // No reload comes first, so C2 joins the level of the last case. Without a queue record it
    // keeps waiting.
    GClientNode* unqueued = spawn("Low", wishes({{{"SuperDance"}}}), "C2");
    EXPECT_EQ(unqueued->getClientState(), GClientNode::kStateWaiting)
        << "without a queue record the wish is kept";
}

TEST_F(ClientNodeTest, TheCheckOutPaysForTheHeartsAndTheGoodbyeRemovesTheClient) {
    GClientNode* client = spawn("Dancer", wishes({{{"Dance"}}}));
    // The weak reference is cleared once the node is destroyed. This lets the test see the removal
    // without touching a dangling pointer.
    const GObjectRef<GClientNode> weak(client);
    client->moveToLocation(place("DancePad1"));
    harness->advance(201);
    ASSERT_EQ(client->getClientState(), GClientNode::kStateAtCheckOut);
    // Walking to the desk keeps the check-out state until staff serves it.
    client->moveToLocation(place("Desk"));
    EXPECT_EQ(client->getClientState(), GClientNode::kStateAtCheckOut);
    GStaffNode* staff = hire();
    staff->enqueueTask(place("Desk"), named("C1"), GStaffNode::kTaskServe);
    // One frame of the serve task pays exactly once, under the check-out component.
    harness->advance(1);
    const auto earned = harness->trace().eventsOf<GMoneyEarnedEvent>();
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0]->getAmount(), 20.0f) << "floor(5 x 20 / 5 + 0.5) at 4.999 hearts";
    EXPECT_EQ(earned[0]->getComponent(), MoneyComponent::CheckOut);
    ASSERT_EQ(client->getClientState(), GClientNode::kStateLeaving);
    EXPECT_EQ(client->getAnimations().getGoodbyeAnimation(), named("GoodBye"));
    // While the goodbye animation plays, the client is leaving but is still in the level.
    EXPECT_EQ(level().findClient(named("C1")), client) << "the goodbye still plays";
    // Ten frames let the goodbye finish. After that the client is gone from the level, the weak
    // reference is null and the desk holds no client.
    harness->advance(10);
    EXPECT_EQ(level().findClient(named("C1")), nullptr);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(place("Desk")->hasClients());
}

TEST_F(ClientNodeTest, WithoutAGoodbyeStateTheClientLeavesAtOnce) {
    // An empty wish list with a client type that has no goodbye state gives one Leaving event and
    // immediate removal.
    GClientNode* client = spawn("Dancer", wishes({}, false), "C1", "QuickDancer");
    EXPECT_EQ(statesOf(client), std::vector<int32_t>{GClientNode::kStateLeaving});
    EXPECT_EQ(level().findClient(named("C1")), nullptr);
    // Frames still run cleanly after the removal.
    harness->advance(2);
}

TEST_F(ClientNodeTest, AHeadLeavingPromotesItsFollower) {
    GLocationNode* slot = level().getQueueSlots()[0].get();
    GClientNode* head = spawn("Counter", wishes({{{"Dance"}}}), "Head");
    GClientNode* follower = spawn("Counter", wishes({{{"Dance"}}}), "Follower");
    head->setFollower(follower);
    head->moveToLocation(slot);
    // A drain far beyond any heart count makes the head leave at once.
    head->decreaseHearts(10000, true);
    EXPECT_EQ(head->getClientState(), GClientNode::kStateLeaving);
    // The follower is unlinked from its leader and takes the head's queue slot as that slot's only
    // client.
    EXPECT_EQ(follower->getParentLinker(), nullptr);
    EXPECT_EQ(follower->getLocation(), slot);
    ASSERT_EQ(slot->getClients().size(), 1u);
    EXPECT_EQ(slot->getClients()[0].get(), follower);

    GClientNode* second = spawn("Counter", wishes({{{"Dance"}}}), "Second");
    follower->setFollower(second);
    second->decreaseHearts(10000, true);
    // The second follower leaves before reaching any place, and the leader's follower link must
    // still be cleared.
    EXPECT_EQ(follower->getFollower(), nullptr) << "a leaving follower clears its leader's link";
}

TEST_F(ClientNodeTest, AWishIsChosenByTheLocationsOrderAndQueueSlotsCountNoVisit) {
    GClientNode* client = spawn("Counter", wishes({{{"Massage"}, {"Dance"}}}));
    // With two open leaves no order is chosen yet (-1).
    EXPECT_EQ(client->getCurrentOrderIndex(), -1) << "two open leaves";
    // A queue slot counts no visit and chooses nothing.
    client->moveToLocation(level().getQueueSlots()[0].get());
    EXPECT_EQ(client->getVisitedLocationCount(), 0);
    EXPECT_EQ(client->getCurrentOrderIndex(), -1);
    // The dance pad picks the second leaf (index 1), and the leaf that is not chosen stays as the
    // one other option.
    client->moveToLocation(place("DancePad1"));
    EXPECT_EQ(client->getVisitedLocationCount(), 1);
    EXPECT_EQ(client->getCurrentOrderIndex(), 1);
    EXPECT_EQ(client->getOtherOptions().size(), 1u);
}

} // namespace
