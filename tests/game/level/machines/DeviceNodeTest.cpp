/*
 * Checks the machines a hero works with on the fixture level: the node factory builds each machine
 * class, the converter turns a carried Juice into a Smoothie, the trash can takes any item and
 * charges a penalty for it, and the drinks machine serves a variant picked on its button panel.
 * Each test drives the level through the shared harness by handing items to the hero, sending it
 * to a location and advancing time, then reads states, resources and the event trace. The helpers
 * look up resource configs by name, wait for the hero's task list to empty, and collect the
 * recycling penalties from the trace.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "tests/game/level/FixtureMachineTest.h"

// The converter, the trash can and the drinks machine, used by the hero in the level.
namespace {

using namespace fixture_machines;

class DeviceNodeTest : public FixtureMachineTest {
protected:
    // takeItem wants a resource config rather than a name, so the trash test uses this to look one
    // up in the level's object configurations.
    static const GResourceConfig* resource(const char* name) {
        return level().getObjectConfigurations()->getResourceConfig(named(name));
    }

    // Advances until the hero has no task left, at most ten seconds.
    static void untilIdle(const GHeroNode& hero) {
        // The task list is checked before each step, so an idle hero costs no time. If the hero is
        // still busy after 500 steps the loop returns anyway, and the assertions that follow
        // report the failure.
        for (int32_t i = 0; i < 500 && hero.getTasks().size() != 0; ++i)
            harness->advance(1);
    }

    // Keeps only the money events of the Recycling component, in the order the trace recorded
    // them, so the trash test can match each thrown item to its penalty.
    static std::vector<float> penalties() {
        std::vector<float> found;
        for (const GMoneyEarnedEvent* earned : harness->trace().eventsOf<GMoneyEarnedEvent>()) {
            if (earned->getComponent() == MoneyComponent::Recycling)
                found.push_back(earned->getAmount());
        }
        return found;
    }
};

// For each class name the factory must make a node with exactly that type name, whose type id is
// the first entry of kinds and which answers isKindOf for every entry; a clone must keep the type
// name.
TEST_F(DeviceNodeTest, TheFactoryMakesEachMachineOfItsKind) {
    const CNodeFactory& factory = *CEngineServices::instance()->getNodeFactory();
    struct Case {
        const char16_t* name;
        std::vector<uint32_t> kinds;
    };
    // Each list starts with the class's own id, followed by ids it shares with the other machines.
    // GConverterNode and GRecycleNode both start with 1157, so only their type names tell them
    // apart here.
    for (const Case& c : {Case{u"GDeviceNode", {1152, 1151, 1146, 5, 0}},
                          Case{u"GConverterNode", {1157, 1152, 1151, 1146, 5, 0}},
                          Case{u"GRecycleNode", {1157, 1152, 1151, 1146, 5, 0}},
                          Case{u"GDrinksMachineNode", {1153, 1152, 1151, 1146, 5, 0}},
                          Case{u"GSandwichMachineNode", {1155, 1152, 1151, 1146, 5, 0}}}) {
        // The node is made with an empty content key. ASSERT_TRUE ends the whole test at the first
        // class the factory cannot make.
        const CRefPointer<BaseNode> made = factory.createNode(c.name, CContentKey());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->getTypeName(), CStringW(c.name));
        EXPECT_EQ(made->getTypeId(), c.kinds[0]);
        for (uint32_t kind : c.kinds)
            EXPECT_TRUE(made->isKindOf(kind)) << kind;
        EXPECT_EQ(made->clone(nullptr, nullptr)->getTypeName(), CStringW(c.name));
    }
}

TEST_F(DeviceNodeTest, AConverterTakesOnlyWhatItConvertsAndNothingWhileAProductWaits) {
    GConverterNode& converter = machineNamed<GConverterNode>("Converter");
    // A fresh converter is empty and waits for an item. It accepts by item name: Drink1 and the
    // empty name are refused, and Juice is taken.
    EXPECT_EQ(converter.getState(), GLocationNode::kStateNeedsRecharge) << "empty and waiting";
    EXPECT_EQ(converter.getResources().size(), 0u);
    EXPECT_FALSE(converter.acceptsItem(named("Drink1")));
    EXPECT_FALSE(converter.acceptsItem(CNameId()));
    EXPECT_TRUE(converter.acceptsItem(named("Juice")));

    GHeroNode* hero = hireHero();
    // The juice is put in the hero's hand first, so that the visit to the converter hands it in.
    ASSERT_TRUE(hero->takeInHand(named("Juice")));
    ASSERT_TRUE(level().sendHeroToLocation(converter));
    // Five ticks after the hero is sent, the hero is doing its own part: the resource list already
    // names the Smoothie product and the hero's hand is empty.
    harness->advance(5);
    ASSERT_EQ(converter.getState(), GLocationNode::kStateStaffRecharge) << "the hero's part";
    ASSERT_EQ(converter.getResources().size(), 1u);
    EXPECT_EQ(converter.getResources()[0].name, named("Smoothie"));
    EXPECT_EQ(converter.getRecharger(), hero);
    EXPECT_EQ(hero->getCarried()[0], CNameId()) << "the juice went in";
    untilIdle(*hero);
    // Once the hero is idle, 60 more ticks finish the machine's part and leave one smoothie. While
    // it waits, the converter refuses any new Juice.
    harness->advance(60);
    EXPECT_EQ(converter.getState(), GLocationNode::kStateReady);
    EXPECT_EQ(converter.getResources()[0].amount, 1.0f);
    EXPECT_FALSE(converter.acceptsItem(named("Juice"))) << "a smoothie waits";

    // The second visit takes the smoothie out. The converter then stays in NeedsRecharge through
    // 100 ticks, because only a new item starts it again.
    ASSERT_TRUE(level().sendHeroToLocation(converter));
    untilIdle(*hero);
    EXPECT_EQ(converter.getState(), GLocationNode::kStateNeedsRecharge)
        << "empty again, and no recharge without an item";
    harness->advance(100);
    EXPECT_EQ(converter.getState(), GLocationNode::kStateNeedsRecharge);
    EXPECT_TRUE(converter.acceptsItem(named("Juice")));
}

// Without a staff part a converter's recharge would start by itself once the product is taken,
// making a product from nothing.
TEST_F(DeviceNodeTest, AConverterWithoutAStaffPartWaitsForTheNextItem) {
    GConverterNode& converter = machineNamed<GConverterNode>("Converter");
    // The converter gets a copy of its config with staffRechargeTime set to 0, so only the
    // machine's part follows the hand-in. The CRefPointer keeps the copy alive for the whole test
    // while the converter points at it.
    const CRefPointer<GLocationConfig> instant(new GLocationConfig(*converter.getConfig()));
    instant->staffRechargeTime = 0;
    converter.setConfig(instant.get());
    GHeroNode* hero = hireHero();
    ASSERT_TRUE(hero->takeInHand(named("Juice")));
    ASSERT_TRUE(level().sendHeroToLocation(converter));
    untilIdle(*hero);
    harness->advance(60);
    ASSERT_EQ(converter.getState(), GLocationNode::kStateReady);

    ASSERT_TRUE(level().sendHeroToLocation(converter));
    untilIdle(*hero);
    // After the product is taken, the resource entry stays in the list with amount 0 instead of
    // being removed.
    EXPECT_EQ(hero->getCarried()[0], named("Smoothie"));
    harness->advance(100);
    EXPECT_EQ(converter.getState(), GLocationNode::kStateNeedsRecharge);
    ASSERT_EQ(converter.getResources().size(), 1u);
    EXPECT_EQ(converter.getResources()[0].amount, 0.0f) << "no smoothie without juice";
}

TEST_F(DeviceNodeTest, TheTrashCanTakesAnyItemAtItsPenaltyAndCyclesItsLook) {
    GRecycleNode& trash = machineNamed<GRecycleNode>("Trash");
    // The trash can starts Ready, takes any non-empty item name and refuses the empty one.
    EXPECT_EQ(trash.getState(), GLocationNode::kStateReady);
    EXPECT_TRUE(trash.acceptsItem(named("Anything")));
    EXPECT_FALSE(trash.acceptsItem(CNameId()));
    const BaseNode* look = trash.getTemplateRoot()->findChild(named("Look"), 1);
    ASSERT_NE(look, nullptr);
    // Before anything is thrown, the Look child is in TrashOff.
    EXPECT_EQ(stateOf(look), named("TrashOff"));
    std::vector<CNameId> looks;
    // Four items are thrown, the last one repeating the first. The look follows the running count,
    // not the item: counts 1, 2, 3, 4 give Trash1, Trash2, Trash0, Trash1, which is count modulo
    // 3.
    for (const char* item : {"Juice", "Smoothie", "Drink1", "Juice"}) {
        // takeItem is called with no hero, only the item's resource config.
        EXPECT_TRUE(trash.takeItem(nullptr, resource(item)));
        looks.push_back(stateOf(look));
    }
    EXPECT_EQ(looks, (std::vector<CNameId>{named("Trash1"), named("Trash2"), named("Trash0"),
                                           named("Trash1")}));
    EXPECT_EQ(trash.getRecycledCount(), 4);
    // The trace is read one tick later. There is one penalty per item, in throw order, taken from
    // each item's config: Juice −5, Smoothie −2, Drink1 −1, and Juice −5 again.
    harness->advance(1);
    EXPECT_EQ(penalties(), (std::vector<float>{-5, -2, -1, -5}));
    // The Trash cue plays once per thrown item.
    EXPECT_EQ(cueCount("Trash"), 4u);
    EXPECT_EQ(trash.getState(), GLocationNode::kStateReady) << "it never changes its state";
}

TEST_F(DeviceNodeTest, ADrinkButtonChoosesItsVariantAtMostTheDrinksCount) {
    GDrinksMachineNode& drinks = machineNamed<GDrinksMachineNode>("Drinks");
    GHeroNode* hero = hireHero();
    BaseNode* panel = drinks.getButtonsPanel();
    ASSERT_NE(panel, nullptr);
    // A click on Drink3 is handled by the machine and gives the hero a task. The machine has only
    // two variants, so the request for 3 is capped and the hero comes back with Drink2.
    EXPECT_TRUE(click(drinks, panel->findChild(named("Drink3"), 1)))
        << "a click on the machine, which sends the hero";
    untilIdle(*hero);
    EXPECT_EQ(hero->getCarried()[0], named("Drink2")) << "two variants only";
    // After the hero takes the drink, the offer returns to the generic name, one drink fewer than
    // the 3 it starts with, and the choice is cleared.
    EXPECT_EQ(drinks.getResources()[0].name, named("Drink")) << "the offer is restored";
    EXPECT_EQ(drinks.getResources()[0].amount, 2.0f);
    EXPECT_EQ(drinks.getChosenResource(), CNameId());

    GDrinksMachineNode& teas = machineNamed<GDrinksMachineNode>("Teas");
    // A button click on a machine without variants is refused. It leaves no choice and gives the
    // hero no task.
    EXPECT_FALSE(click(teas, teas.getButtonsPanel()->findChild(named("Drink1"), 1)))
        << "tea has no variants";
    EXPECT_EQ(teas.getChosenResource(), CNameId());
    EXPECT_EQ(hero->getTasks().size(), 0u);
}

TEST_F(DeviceNodeTest, APlainDrinkLeavesNothingToTakeAndTheChoiceEndsRestoringIt) {
    GDrinksMachineNode& drinks = machineNamed<GDrinksMachineNode>("Drinks");
    GHeroNode* hero = hireHero();
    // Choosing the empty name fails, and so does taking the generic "Drink" name. Neither touches
    // the stock or the hero's hand.
    EXPECT_FALSE(drinks.chooseResource(hero, CNameId()));
    EXPECT_FALSE(hero->takeFromLocation(drinks, named("Drink")));
    EXPECT_EQ(hero->getCarried()[0], CNameId());
    EXPECT_EQ(drinks.getResources()[0].name, named("Drink"));
    EXPECT_EQ(drinks.getResources()[0].amount, 3.0f) << "nothing used";
    // Taking a named variant directly succeeds, and the offer keeps its generic name.
    EXPECT_TRUE(hero->takeFromLocation(drinks, named("Drink1")));
    EXPECT_EQ(hero->getCarried()[0], named("Drink1"));
    EXPECT_EQ(drinks.getResources()[0].name, named("Drink"));
}

TEST_F(DeviceNodeTest, AnEmptyDrinksMachineShowsItsSelectorInPlaceOfTheButtons) {
    GDrinksMachineNode& drinks = machineNamed<GDrinksMachineNode>("Drinks");
    // Visibility follows the machine state: NeedsRecharge hides the buttons and shows the
    // selector, and Ready does the reverse.
    drinks.setState(GLocationNode::kStateNeedsRecharge);
    EXPECT_FALSE(drinks.getButtonsPanel()->isVisible());
    EXPECT_TRUE(drinks.getMachineSelector()->isVisible());
    drinks.setState(GLocationNode::kStateReady);
    EXPECT_TRUE(drinks.getButtonsPanel()->isVisible());
    EXPECT_FALSE(drinks.getMachineSelector()->isVisible());
}

} // namespace
