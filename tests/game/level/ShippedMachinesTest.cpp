#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Matrix4.h"
#include "engine/scene/SpriteNode.h"
#include "engine/scene/TextNode.h"
#include "game/config/LevelNumbering.h"
#include "game/level/machines/DrinksMachineNode.h"
#include "game/level/machines/RecycleNode.h"
#include "game/level/machines/SandwichMachineNode.h"
#include "game/level/machines/SuperPadNode.h"
#include "tests/game/level/FixtureClientTest.h"

// The machines, the super pad, the towel shelf and the action panel at work in level 11 of the
// shipped plan, the last of act 1, which has them all: its own content, records and places,
// with a client of the test's own at each and the hero sent as the player sends it.
namespace {

using fixture_clients::item;
using fixture_clients::wishes;
using fixture_levels::named;

// The first act's last place builds every machine the act brings.
constexpr int32_t kLastOfActOne = GLevelNumbering::levelAt(0, GLevelNumbering::kActLength);

class ShippedMachinesTest : public fixture_clients::FixtureClientTest {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        harness->armClientQueue = false;
        ASSERT_TRUE(harness->start());
    }

    void SetUp() override { load(kLastOfActOne); }
    void TearDown() override { EXPECT_EQ(harness->game.logProblems(), ""); }

    static GAdditionalItem variant(const char* name, std::initializer_list<int32_t> picks) {
        GAdditionalItem made = item(name, 0, 0);
        for (int32_t pick : picks)
            made.modifications.append(pick);
        return made;
    }

    // A client of the type wishing the one resource (with its items), dropped at the location.
    static GClientNode* seat(const char* type, fixture_clients::Leaf leaf, const char* location) {
        GClientNode* client = spawn(type, wishes({{leaf}}), "C1", type);
        GLocationNode* at = findLocation(location);
        EXPECT_NE(at, nullptr) << location;
        client->placeAtClientPoint(*at);
        client->moveToLocation(at);
        level().getCarrier().startClientAction(*at, *client);
        return client;
    }

    // The hero sent to the client at its place, as a click on the client sends it.
    static void attend(GClientNode& client) {
        client.requestService(level().getHero());
        level().getHero()->enqueueTask(client.getLocation(), client.getName(),
                                       GStaffNode::kTaskServe);
    }

    // Where the node's own origin is drawn, in window pixels.
    static CVector3d originOf(const BaseNode& node) {
        CVector3d at;
        node.getAbsoluteMatrix().transformPoint(at);
        return at;
    }

    static bool handsEmpty() {
        const CArray<CNameId>& carried = level().getHero()->getCarried();
        return std::all_of(carried.begin(), carried.end(),
                           [](CNameId name) { return name == CNameId(); });
    }

    static bool carries(const char* name) {
        const CArray<CNameId>& carried = level().getHero()->getCarried();
        return std::find(carried.begin(), carried.end(), named(name)) != carried.end();
    }

    static bool clickOn(GLocationNode& machine, BaseNode* button) {
        EXPECT_NE(button, nullptr);
        const CRefPointer<CEventControlClicked> clicked(new CEventControlClicked(button));
        return machine.OnEvent(*clicked);
    }

    // The places that show their mark for a carried client they take.
    static std::vector<std::string> litPlaces() {
        std::vector<std::string> lit;
        for (const CRefPointer<GLocationNode>& location : level().getLocations()) {
            const BaseNode* root = location->getTemplateRoot();
            const BaseNode* mark =
                root != nullptr ? root->findChild(named("DropHighlight"), 1) : nullptr;
            if (mark != nullptr && mark->isVisible())
                lit.push_back(location->getName().toString().c_str());
        }
        return lit;
    }

    static BaseNode* buttonOf(BaseNode* panel, const char* name) {
        EXPECT_NE(panel, nullptr) << name;
        return panel != nullptr ? panel->findChild(named(name), 1) : nullptr;
    }

    // The client takes the item the hero brings and goes on to pay; the hero's hands are free.
    static void deliverAndPay(GClientNode* client) {
        const CRefPointer<GClientNode> held = CRefPointer<GClientNode>::share(client);
        attend(*client);
        EXPECT_TRUE(
            advanceUntil(1500, [&] { return inState(*held, GClientNode::kStateAtCheckOut); }));
        EXPECT_TRUE(handsEmpty());
    }
};

TEST_F(ShippedMachinesTest, TheDrinksMachinesDrinkIsHandedOver) {
    GClientNode* client = seat("Dancer", {"DanceDrink", {variant("Drink", {2})}}, "DancePad1");
    ASSERT_TRUE(advanceUntil(100, [&] { return inState(*client, GClientNode::kStateWantsItem); }));
    auto& machine = *static_cast<GDrinksMachineNode*>(findLocation("DrinksMachine"));
    clickOn(machine, buttonOf(machine.getButtonsPanel(), "Drink2"));
    ASSERT_TRUE(advanceUntil(1500, [] { return carries("Drink2"); }));
    EXPECT_EQ(machine.getResources()[0].amount, 2.0f);
    deliverAndPay(client);
}

// The drinks machine's buttons are those on its face: a click on each sends the hero for its
// drink. A click on the machine beside them sends nobody while it is ready; the empty machine,
// whose arrow asks for it, is refilled by one.
TEST_F(ShippedMachinesTest, TheDrinksMachinesButtonsAreOnItsFace) {
    const auto machine = [] {
        return static_cast<GDrinksMachineNode*>(findLocation("DrinksMachine"));
    };
    const auto face = [&] { return machine()->getTemplateRoot()->findChild(named("Base"), 1); };
    EXPECT_FALSE(machine()->getMachineSelector()->isVisible()) << "no arrow while it is ready";
    level().updateAbsoluteTransform();
    harness->click(*face());
    harness->advance(1);
    EXPECT_EQ(level().getHero()->getTasks().size(), 0u) << "no drink named, nobody sent";
    machine()->setState(GLocationNode::kStateNeedsRecharge);
    EXPECT_TRUE(machine()->getMachineSelector()->isVisible());
    harness->click(*face());
    harness->advance(1);
    ASSERT_EQ(level().getHero()->getTasks().size(), 1u);
    EXPECT_EQ(level().getHero()->getTasks()[0].kind, GStaffNode::kTaskRecharge);

    for (const char* drink : {"Drink1", "Drink2", "Drink3"}) {
        SCOPED_TRACE(drink);
        load(kLastOfActOne);
        level().updateAbsoluteTransform();
        const CVector3d low = originOf(*face());
        CVector3d high = face()->getBounds();
        face()->getAbsoluteMatrix().transformPoint(high);
        BaseNode* button = buttonOf(machine()->getButtonsPanel(), drink);
        const CVector3d at = harness->pointOf(*button);
        EXPECT_TRUE(at.x > low.x && at.x < high.x && at.y > low.y && at.y < high.y)
            << "on the machine's face";
        harness->click(*button);
        EXPECT_TRUE(advanceUntil(1500, [&] { return carries(drink); }));
    }
}

TEST_F(ShippedMachinesTest, ASandwichIsComposedAndHandedOver) {
    GClientNode* client =
        seat("Dancer", {"DanceSandwich", {variant("Sandwich", {2, 3})}}, "DancePad1");
    ASSERT_TRUE(advanceUntil(100, [&] { return inState(*client, GClientNode::kStateWantsItem); }));
    auto& machine = *static_cast<GSandwichMachineNode*>(findLocation("SandwichMachine"));
    for (const char* pick : {"Sandwich2L", "Sandwich3R", "SandwichMake"})
        clickOn(machine, buttonOf(machine.getButtonsPanel(), pick));
    ASSERT_TRUE(
        advanceUntil(500, [&] { return machine.getState() == GLocationNode::kStateReady; }));
    EXPECT_EQ(machine.getResources()[0].name, named("Sandwich23"));
    level().sendHeroToLocation(machine);
    ASSERT_TRUE(advanceUntil(1500, [] { return carries("Sandwich23"); }));
    deliverAndPay(client);
}

// Each sandwich counter's panel says what to pick and how many and shows its tick, dim till both
// picks are made; once the tick is pressed, nothing of the panel stays over the counter, even
// with the pointer there: the counter of act 1's last level, and the second counter that the
// first level of act 4 brings.
TEST_F(ShippedMachinesTest, TheSandwichPanelsSayWhatToPickAndLeaveNothingBehind) {
    const std::pair<int32_t, const char*> counters[] = {
        {kLastOfActOne, "SandwichMachine"}, {GLevelNumbering::levelAt(3, 1), "SandwichMachine2"}};
    for (const auto& [index, name] : counters) {
        SCOPED_TRACE(name);
        load(index);
        auto& machine = *static_cast<GSandwichMachineNode*>(findLocation(name));
        BaseNode& panel = *machine.getButtonsPanel();
        level().updateAbsoluteTransform();
        const TextNode* words = nullptr;
        const BaseNode* dimTick = nullptr;
        const BaseNode& make = *machine.getMakeButton();
        const CVector3d tick = make.getPosition() + make.findChild(named("Look"), 1)->getPosition();
        for (uint32_t i = 0; i < panel.getChildCount(); ++i) {
            const BaseNode* part = panel.getChild(i);
            if (!part->isVisible())
                continue;
            if (part->isKindOf(TextNode::kTypeId))
                words = static_cast<const TextNode*>(part);
            else if (part->isKindOf(SpriteNode::kTypeId) && part->getPosition().x == tick.x &&
                     part->getPosition().y == tick.y)
                dimTick = part;
        }
        ASSERT_NE(words, nullptr) << "the panel's words";
        for (const char* named : {"1 filling", "1 fruit"})
            EXPECT_GE(words->getShownText().find(named), 0) << named;
        EXPECT_FALSE(machine.getMakeButton()->isVisible());
        EXPECT_NE(dimTick, nullptr) << "the tick is seen before the picks";

        for (const char* pick : {"Sandwich1L", "Sandwich2R", "SandwichMake"}) {
            level().updateAbsoluteTransform();
            harness->click(*buttonOf(&panel, pick));
            harness->advance(1);
        }
        ASSERT_EQ(machine.getState(), GLocationNode::kStateStaffRecharge);
        const BaseNode& area = *machine.getTemplateRoot()->findChild(named("CursorArea"), 1);
        harness->moveTo(area);
        harness->advance(1);
        level().updateAbsoluteTransform();
        const CVector3d low = originOf(area);
        CVector3d high = area.getBounds();
        area.getAbsoluteMatrix().transformPoint(high);
        std::function<void(const BaseNode&)> check = [&](const BaseNode& node) {
            if (!node.isVisible())
                return;
            if (node.isKindOf(SpriteNode::kTypeId) || node.isKindOf(TextNode::kTypeId)) {
                const CVector3d at = originOf(node);
                EXPECT_FALSE(at.x >= low.x && at.x < high.x && at.y >= low.y && at.y < high.y)
                    << node.getName().toString().c_str() << " left over the panel";
            }
            for (uint32_t i = 0; i < node.getChildCount(); ++i)
                check(*node.getChild(i));
        };
        check(*machine.getTemplateRoot());
    }
}

// Water from the cooler handed in at the energy-drink machine comes out as an energy drink.
TEST_F(ShippedMachinesTest, AnEnergyDrinkIsMadeFromTheCoolersWaterAndHandedOver) {
    GClientNode* client = seat("Dancer", {"DanceEnergy", {item("EnergyDrink", 0, 0)}}, "DancePad1");
    ASSERT_TRUE(advanceUntil(100, [&] { return inState(*client, GClientNode::kStateWantsItem); }));
    GLocationNode& machine = *findLocation("EnergyDrinkMachine");
    level().sendHeroToLocation(*findLocation("WaterCooler"));
    ASSERT_TRUE(advanceUntil(1500, [] { return carries("Water"); }));
    level().sendHeroToLocation(machine);
    ASSERT_TRUE(advanceUntil(1500, [] { return handsEmpty(); }));
    ASSERT_TRUE(
        advanceUntil(1500, [&] { return machine.getState() == GLocationNode::kStateReady; }));
    level().sendHeroToLocation(machine);
    ASSERT_TRUE(advanceUntil(1500, [] { return carries("EnergyDrink"); }));
    deliverAndPay(client);
}

TEST_F(ShippedMachinesTest, ATowelIsFetchedFromTheShelfDuringAMassage) {
    GClientNode* client = seat("Relaxer", {"Massage", {item("Towel", 0, 0)}}, "MassageTable1");
    ASSERT_TRUE(advanceUntil(1500, [&] { return inState(*client, GClientNode::kStateWantsItem); }));
    GLocationNode& shelf = *findLocation("TowelShelf");
    level().sendHeroToLocation(shelf);
    ASSERT_TRUE(advanceUntil(1500, [] { return carries("Towel"); }));
    EXPECT_EQ(shelf.getResources()[0].amount, 2.0f);
    deliverAndPay(client);
}

// The client's panel offers three dances, each button with the hit area of its template; the
// one picked is danced.
TEST_F(ShippedMachinesTest, AnActionPanelChoiceIsDanced) {
    GClientNode* client = seat("Dancer", {"AbstractDance"}, "DancePad2");
    ASSERT_TRUE(inState(*client, GClientNode::kStateChoosing));
    BaseNode* panel = client->getLook().getActionPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    BaseNode* second = panel->findChild(named("Button2"), 1);
    ASSERT_NE(second, nullptr);
    level().updateAbsoluteTransform();
    EXPECT_NE(second->findHitNode(harness->pointOf(*second)), nullptr);
    const CRefPointer<CEventControlClicked> clicked(new CEventControlClicked(second));
    EXPECT_TRUE(client->OnButtonPressed(*clicked));
    EXPECT_TRUE(inState(*client, GClientNode::kStateSelfServing));
    EXPECT_TRUE(advanceUntil(500, [&] { return inState(*client, GClientNode::kStateAtCheckOut); }));
}

// Wherever the client dances, a mouse click on its panel's button chooses, even where the panel
// lies over another place or a machine, as on level 29's middle pads.
TEST_F(ShippedMachinesTest, AnActionPanelTakesTheMouseClickOnEveryPad) {
    for (const char* pad :
         {"DancePad1", "DancePad2", "DancePad3", "DancePad4", "DancePad5", "DancePad6"}) {
        SCOPED_TRACE(pad);
        load(29);
        if (findLocation(pad) == nullptr || !findLocation(pad)->isVisible())
            continue;
        GClientNode* client = seat("Dancer", {"AbstractDance"}, pad);
        ASSERT_TRUE(inState(*client, GClientNode::kStateChoosing));
        harness->advance(1);
        BaseNode* first = buttonOf(client->getLook().getActionPanel(), "Button1");
        ASSERT_NE(first, nullptr);
        harness->click(*first);
        EXPECT_TRUE(
            advanceUntil(50, [&] { return !inState(*client, GClientNode::kStateChoosing); }));
    }
}

// Two clients have danced on the super pad: the player's click on the one at the check-out
// sends the hero to it rather than taking the other, who waits there for its next place.
TEST_F(ShippedMachinesTest, AClickOnAClientWhoDancedOnTheSuperPadIsItsOwn) {
    auto& pad = *static_cast<GSuperPadNode*>(findLocation("SuperPad"));
    GClientNode* done = spawn("Dancer", wishes({{{"SuperDance"}}}), "C1");
    GClientNode* going = spawn("Dancer", wishes({{{"SuperDance"}}, {{"AbstractDance"}}}), "C2");
    const CRefPointer<GClientNode> kept[] = {CRefPointer<GClientNode>::share(done),
                                             CRefPointer<GClientNode>::share(going)};
    for (GClientNode* client : {done, going}) {
        client->placeAtClientPoint(pad);
        client->moveToLocation(&pad);
    }
    ASSERT_TRUE(pad.isChallengeRunning());
    while (pad.isChallengeRunning()) {
        const uint32_t left = pad.getSequence().size();
        harness->click(*pad.getPadButtons()[uint32_t(pad.getSequence()[0])]);
        ASSERT_TRUE(advanceUntil(100, [&] { return pad.getSequence().size() != left; }));
    }
    // The pad lets its clients be clicked again at its next tick, as the player sees their
    // arrows go.
    ASSERT_TRUE(advanceUntil(1500, [&] {
        return inState(*done, GClientNode::kStateAtCheckOut) &&
               inState(*going, GClientNode::kStateWaiting) && done->canBeHit();
    }));
    harness->advance(1);
    harness->click(*done);
    harness->advance(1);
    EXPECT_EQ(level().getCarrier().getHeldClient(), nullptr);
    EXPECT_EQ(level().getHero()->getTasks().size(), 1u);
    harness->click(*going);
    EXPECT_EQ(level().getCarrier().getHeldClient(), going);
}

// A client answers the super pad's arrows; the pad, dirty after the dance, is cleaned by the
// hero, whose garbage goes into the trash can for nothing.
TEST_F(ShippedMachinesTest, TheSuperPadsChallengeIsAnsweredAndItsGarbageThrownAway) {
    auto& pad = *static_cast<GSuperPadNode*>(findLocation("SuperPad"));
    GClientNode* client = spawn("Dancer", wishes({{{"SuperDance"}}}), "C1", "Dancer");
    const CRefPointer<GClientNode> held = CRefPointer<GClientNode>::share(client);
    client->placeAtClientPoint(pad);
    client->moveToLocation(&pad);
    ASSERT_TRUE(pad.isChallengeRunning());
    while (pad.isChallengeRunning()) {
        clickOn(pad, pad.getPadButtons()[uint32_t(pad.getSequence()[0])].get());
        harness->advance(2);
    }
    EXPECT_FLOAT_EQ(pad.getMoneyFactor(), 1.0f);
    ASSERT_TRUE(advanceUntil(500, [&] { return inState(*held, GClientNode::kStateAtCheckOut); }));
    attend(*held);
    ASSERT_TRUE(advanceUntil(1500, [&] { return !pad.hasClients(); }));
    // The shipped chance of dirt after a dance, drawn until it strikes; the pad left dirty
    // waits to be cleaned.
    for (int32_t tries = 0; tries < 100 && !pad.isDirty(); ++tries)
        pad.rollDirt();
    ASSERT_TRUE(pad.isDirty());
    pad.clearClients();
    ASSERT_EQ(pad.getState(), GLocationNode::kStateNeedsRecharge);
    level().sendHeroToLocation(pad);
    ASSERT_TRUE(advanceUntil(1500, [] { return carries("Garbage"); }));
    const float money = level().getMoneyLedger().getTotal();
    auto& can = *static_cast<GRecycleNode*>(findLocation("TrashCan"));
    level().sendHeroToLocation(can);
    ASSERT_TRUE(advanceUntil(1500, [] { return handsEmpty(); }));
    EXPECT_EQ(can.getRecycledCount(), 1);
    // The pad finishes its cleaning by itself once the hero has taken the garbage.
    EXPECT_TRUE(advanceUntil(500, [&] { return !pad.isDirty(); }));
    EXPECT_EQ(level().getMoneyLedger().getTotal(), money);
}

// Whatever a hand holds is seen in it, as the hero faces the room and, in his shadow, as he
// walks away; his arms stand out by the hands that carry.
TEST_F(ShippedMachinesTest, TheHeroShowsEveryItemHeCarries) {
    GHeroNode& hero = *level().getHero();
    const BaseNode* hands = hero.findChild(named("CarriedIcons"), 1);
    const auto* body = dynamic_cast<const SpriteNode*>(hero.findChild(named("Body"), 1));
    ASSERT_TRUE(hands != nullptr && body != nullptr);
    const CAtlasTexture* emptyHanded = body->getImage();
    GLocationNode& can = *findLocation("TrashCan");
    uint32_t items = 0;
    for (const auto& entry : level().getObjectConfigurations()->getResources()) {
        const CNameId name = entry.key;
        const GResourceItemType type = entry.value->itemType;
        if (type != GResourceItemType::Item && type != GResourceItemType::ClientItem &&
            name != named("Garbage"))
            continue;
        ++items;
        ASSERT_TRUE(hero.takeInHand(name) && hero.takeInHand(name)) << name.toString().c_str();
        CColor facing[2];
        for (const bool away : {false, true}) {
            hero.setDirection({0, away ? -1.0f : 1.0f});
            for (uint32_t hand = 0; hand < 2; ++hand) {
                const auto* icon = static_cast<const SpriteNode*>(hands->getChild(hand));
                EXPECT_NE(icon->getImage(), nullptr) << name.toString().c_str() << " " << hand;
                facing[away] = icon->getTintColor();
            }
            EXPECT_NE(body->getImage(), emptyHanded) << name.toString().c_str();
        }
        EXPECT_NE(facing[0], facing[1]) << name.toString().c_str();
        while (!handsEmpty())
            ASSERT_TRUE(hero.dropItemsAt(can));
    }
    EXPECT_GE(items, 8u) << "water, towel, energy drink, speed-up, garbage, drinks, sandwiches";
}

// A carried client lights the places that take her, and only those: an ordinary dancer leaves
// the super pad dark, and dropped on it she goes back to her place in the queue.
TEST_F(ShippedMachinesTest, ACarriedClientLightsThePlacesThatTakeHer) {
    struct Case {
        const char* type;
        const char* wish;
        std::vector<std::string> lit;
    };
    const Case cases[] = {
        {"Dancer", "Dance", {"DancePad1", "DancePad2", "DancePad3"}},
        {"Dancer", "SuperDance", {"SuperPad"}},
        {"Relaxer", "Massage", {"MassageTable1"}},
    };
    harness->setDragViaClick(true);
    GLocationNode& superPad = *findLocation("SuperPad");
    uint32_t slot = 0;
    for (const Case& c : cases) {
        GClientNode* client = spawn(c.type, wishes({{{c.wish}}}), c.wish, c.type);
        GLocationNode& queued = *level().getQueueSlots()[slot++];
        client->placeAtClientPoint(queued);
        client->moveToLocation(&queued);
        harness->advance(1);
        harness->click(*client);
        ASSERT_EQ(level().getCarrier().getHeldClient(), client) << c.wish;
        harness->advance(1);
        EXPECT_EQ(litPlaces(), c.lit) << c.wish;
        if (c.wish == std::string("Dance"))
            harness->click(superPad);
        else
            harness->rightClick();
        harness->advance(1);
        EXPECT_EQ(level().getCarrier().getHeldClient(), nullptr) << c.wish;
        EXPECT_EQ(client->getLocation(), &queued) << c.wish;
        EXPECT_FALSE(superPad.hasClients()) << c.wish;
        EXPECT_TRUE(litPlaces().empty()) << c.wish;
    }
}

// An ordinary dancer or a pair dropped on the super pad goes back to the queue, and a note over
// the pad, where the player looks, says why for long enough to be read; the pad's own client
// and a cancelled carry bring none.
TEST_F(ShippedMachinesTest, ASuperPadThatRefusesADropSaysWhyOverItself) {
    struct Case {
        const char* wish;
        bool pair;
        bool cancel;
        bool refused;
    };
    const Case cases[] = {
        {"Dance", false, false, true},
        {"Dance", true, false, true},
        {"SuperDance", false, false, false},
        {"Dance", false, true, false},
    };
    harness->setDragViaClick(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.wish << (c.pair ? " pair" : "") << (c.cancel ? " cancelled" : ""));
        load(kLastOfActOne);
        GLocationNode& pad = *findLocation("SuperPad");
        const BaseNode* note = pad.getTemplateRoot()->findChild(named("Refused"), 1);
        ASSERT_NE(note, nullptr);
        GLocationNode& queued = *level().getQueueSlots()[0];
        GClientNode* client = spawn("Dancer", wishes({{{c.wish}}}), "C1", "Dancer");
        client->placeAtClientPoint(queued);
        client->moveToLocation(&queued);
        if (c.pair) {
            client->setFollower(spawn("Dancer", wishes({{{c.wish}}}), "C2", "Dancer"));
            client->arrangeGroup();
        }
        harness->advance(1);
        harness->click(*client);
        ASSERT_EQ(level().getCarrier().getHeldClient(), client);
        harness->moveTo(pad);
        if (c.cancel)
            harness->rightClick();
        else
            harness->click(pad);
        harness->advance(1);
        EXPECT_EQ(note->isVisible(), c.refused);
        if (!c.refused)
            continue;
        EXPECT_EQ(client->getLocation(), &queued);
        const auto* text = static_cast<const TextNode*>(note->findChild(named("Text"), 1));
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->getShownText().length(), 0u);
        EXPECT_NE(text->getShownText()[0], u'%') << "a text of the dictionary";
        const CVector3d at = originOf(*note);
        const CVector3d middle = harness->pointOf(pad);
        EXPECT_LT(std::abs(at.x - middle.x), 40.0f);
        EXPECT_LT(std::abs(at.y - middle.y), 40.0f);
        harness->advance(150);
        EXPECT_TRUE(note->isVisible()) << "still there after three seconds";
        harness->advance(50);
        EXPECT_FALSE(note->isVisible()) << "gone after four";
    }
}

} // namespace
