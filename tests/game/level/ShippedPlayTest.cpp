#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "game/level/ClientNode.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/machines/DrinksMachineNode.h"
#include "headless/game/app/ScreenInput.h"
#include "tests/game/level/FixtureClientTest.h"

// Levels of the game's own content played through the mouse where a playing bot found the
// player stuck: friends dropped on two pads, and the check-out after the hero's help.
namespace {

using fixture_clients::item;
using fixture_clients::wishes;

class ShippedPlayTest : public fixture_clients::FixtureClientTest {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        ASSERT_TRUE(harness->start());
    }
    void SetUp() override {}
    void TearDown() override {
        harness->setDragViaClick(true);
        harness->armClientQueue = true;
    }

    // The head of a pair waiting in the queue, or none.
    static GClientNode* waitingPair() {
        for (const CRefPointer<GLocationNode>& slot : harness->level().getQueueSlots()) {
            for (const GObjectRef<GCharacterNode>& entry : slot->getClients()) {
                GClientNode* client = asGClientNode(entry.get());
                if (client != nullptr && client->getFollower() != nullptr &&
                    client->getClientState() == GClientNode::kStateWaiting)
                    return client;
            }
        }
        return nullptr;
    }
};

// The first level where friends come in twos: the pair is carried by its head and dropped on
// two neighbouring pads, where both dance.
TEST_F(ShippedPlayTest, APairDroppedOnTwoNeighbouringPadsDancesThere) {
    ASSERT_NE(harness->loadLevel(15, 1), nullptr);
    harness->setDragViaClick(false);
    GClientNode* head = nullptr;
    for (uint32_t frame = 0; frame < 6000 && head == nullptr; ++frame) {
        harness->advance(1);
        head = waitingPair();
    }
    ASSERT_NE(head, nullptr) << "a pair comes";
    GClientNode* follower = head->getFollower();
    // Two free pads side by side where both friends dance.
    const auto fits = [head, follower](const GLocationNode& pad) {
        return pad.canTakeClient() && head->canBeServedAt(pad) && follower->canBeServedAt(pad);
    };
    GLocationNode* left = nullptr;
    GLocationNode* right = nullptr;
    for (const GClientCarrier::PairArea& area : harness->level().getCarrier().getPairAreas()) {
        if (fits(*area.first) && fits(*area.second)) {
            left = area.first.get();
            right = area.second.get();
            break;
        }
    }
    ASSERT_NE(right, nullptr) << "two pads side by side";
    harness->press(*head);
    ASSERT_EQ(harness->level().getCarrier().getHeldClient(), head);
    const CVector3d overRight = harness->pointOf(*right) + CVector3d(-20, 0, 0);
    screen_input::moveTo(harness->game, overRight);
    screen_input::post(harness->game, WM_LBUTTONUP, overRight);
    harness->advance(2);
    EXPECT_EQ(harness->level().getCarrier().getHeldClient(), nullptr);
    const std::set<GLocationNode*> places = {head->getLocation(), follower->getLocation()};
    EXPECT_EQ(places, (std::set<GLocationNode*>{left, right}));
    for (const GClientNode* friendOf : {head, follower})
        EXPECT_EQ(friendOf->getClientState(), GClientNode::kStateSelfServing);
}

// Level 11 with a dancer of the test's own who asks for a drink: the player has the drinks
// machine make it and clicks the dancer, the hero hands it over, and once the dance is over
// nobody is still on the way to her, and one click on her has the hero check her out.
TEST_F(ShippedPlayTest, AfterTheHeroHandsOverADrinkOneClickChecksTheDancerOut) {
    harness->armClientQueue = false;
    load(11);
    GClientNode* client =
        spawn("Dancer", wishes({{{"DanceDrink", {item("Drink", 0, 0)}}}}), "C1", "Dancer");
    const CRefPointer<GClientNode> held = CRefPointer<GClientNode>::share(client);
    GLocationNode* pad = findLocation("DancePad1");
    client->placeAtClientPoint(*pad);
    client->moveToLocation(pad);
    level().getCarrier().startClientAction(*pad, *client);
    ASSERT_TRUE(advanceUntil(300, [&] { return inState(*held, GClientNode::kStateWantsItem); }));
    const CNameId drink = held->getRequestedItem()->name;
    auto& machine = *static_cast<GDrinksMachineNode*>(findLocation("DrinksMachine"));
    BaseNode* button = machine.getButtonsPanel()->findChild(drink, 1);
    ASSERT_NE(button, nullptr);
    machine.OnEvent(*CRefPointer<CEventControlClicked>(new CEventControlClicked(button)));
    const CArray<CNameId>& hands = level().getHero()->getCarried();
    ASSERT_TRUE(advanceUntil(
        1500, [&] { return std::find(hands.begin(), hands.end(), drink) != hands.end(); }));
    harness->click(*client);
    ASSERT_TRUE(advanceUntil(1500, [&] { return inState(*held, GClientNode::kStateAtCheckOut); }));
    EXPECT_EQ(held->getComingAttendant(), nullptr);
    harness->click(*client);
    EXPECT_TRUE(advanceUntil(1500, [&] { return inState(*held, GClientNode::kStateLeaving); }));
}

} // namespace
