/*
 * Checks the pair of sandwich machines on the fixture level. A left pick and a right pick on the
 * buttons panel, each copied to the extra partner, make up a recipe; Make puts the product into
 * the resources, runs the staff part, and ends Ready with one sandwich. A cursor shows and hides
 * as the mouse enters and leaves a cursor area. The helpers find a panel button by name, click it,
 * read its Look child's state, and send a mouse move to a point given in the cursor area's own
 * coordinates. An empty pick is -1.
 */
#include <gtest/gtest.h>

#include "engine/core/Matrix4.h"
#include "engine/core/PropertyDataScalars.h"
#include "engine/scene/KeyFrame.h"
#include "tests/game/level/FixtureMachineTest.h"

// The sandwich machines of the fixture level: picks on the panel, the production and the
// cursor. "SandwichMachine" has a background, so it is the main partner of
// "SandwichMachine2", which is its extra partner.
namespace {

using namespace fixture_machines;

class SandwichMachineTest : public FixtureMachineTest {
protected:
    static GSandwichMachineNode& first() {
        return machineNamed<GSandwichMachineNode>("SandwichMachine");
    }
    static GSandwichMachineNode& second() {
        return machineNamed<GSandwichMachineNode>("SandwichMachine2");
    }
    static BaseNode* button(GSandwichMachineNode& machine, const char* name) {
        return machine.getButtonsPanel()->findChild(named(name), 1);
    }
    static bool press(GSandwichMachineNode& machine, const char* name) {
        return click(machine, button(machine, name));
    }
    // Reads the state of the Look child of the named panel button, which shows Select or UnSelect.
    static CNameId lookOf(GSandwichMachineNode& machine, const char* name) {
        return stateOf(button(machine, name)->findChild(named("Look"), 1));
    }
    // The mouse moved to that point of the cursor area.
    static void moveOver(GSandwichMachineNode& machine, float x, float y) {
        // The point is mapped through the cursor area's absolute matrix into screen coordinates
        // and cut to whole numbers. The move event then goes to the machine first and to its
        // children after.
        CVector3d point(x, y, 0);
        machine.getTemplateRoot()
            ->findChild(named("CursorArea"), 1)
            ->getAbsoluteMatrix()
            .transformPoint(point);
        const CRefPointer<CEventInputMouseMove> moved(
            new CEventInputMouseMove(int32_t(point.x), int32_t(point.y)));
        machine.sendToChildren(CEventReceiver::RouteSelfThenChildren, *moved);
    }
};

TEST_F(SandwichMachineTest, BothMachinesWaitForARecipeAndLinkToEachOther) {
    for (GSandwichMachineNode* machine : {&first(), &second()}) {
        // Both machines start waiting for a recipe, with no resources, no picks and the Make
        // button hidden.
        EXPECT_EQ(machine->getState(), GLocationNode::kStateNeedsRecharge);
        EXPECT_EQ(machine->getResources().size(), 0u);
        EXPECT_EQ(machine->getLeftChoice(), -1);
        EXPECT_FALSE(machine->getMakeButton()->isVisible());
    }
    // The link runs one way: the first machine names the second as its extra partner, and only the
    // second has a main partner.
    EXPECT_EQ(first().getExtraPartner(), &second());
    EXPECT_EQ(second().getMainPartner(), &first());
    EXPECT_EQ(first().getMainPartner(), nullptr);
    harness->advance(100);
    EXPECT_EQ(first().getState(), GLocationNode::kStateNeedsRecharge) << "never by itself";
}

TEST_F(SandwichMachineTest, APickMovesTheGlassAndASecondClickOnItClearsIt) {
    GSandwichMachineNode& machine = first();
    BaseNode* glass = machine.getCursor()->findChild(named("Glass"), 1);
    // Pressing Sandwich2L sets the left pick to 2 and the click is not swallowed. The cursor's
    // glass goes to the state of the same name.
    EXPECT_FALSE(press(machine, "Sandwich2L"));
    EXPECT_EQ(machine.getLeftChoice(), 2);
    EXPECT_EQ(stateOf(glass), named("Sandwich2L"));
    // The glass state's Move animator is read at its first key and first value, which must be a
    // vector position.
    KeyFrame* move = asKeyFrame(glass->findState(named("Sandwich2L"))->findAnimator(named("Move")));
    const auto* target =
        castPropertyData<CPropertyDataVector3d>(move->getKeys()[0].values[0].get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getValue(), CVector3d(32, -106, 1)) << "from the cursor at the machine";
    EXPECT_EQ(lookOf(machine, "Sandwich2L"), named("Select"));
    EXPECT_EQ(lookOf(machine, "Sandwich1L"), named("UnSelect"));
    EXPECT_EQ(second().getLeftChoice(), 2) << "copied to the extra partner";

    // Pressing the same button again clears the pick. The glass goes to state "0", the look goes
    // back to UnSelect, and the partner's copy is cleared too.
    press(machine, "Sandwich2L");
    EXPECT_EQ(machine.getLeftChoice(), -1);
    EXPECT_EQ(stateOf(glass), named("0"));
    EXPECT_EQ(lookOf(machine, "Sandwich2L"), named("UnSelect"));
    EXPECT_EQ(second().getLeftChoice(), -1);
}

// A counter whose panel lies aside of its point (the second of a pair, beside the first's
// panel) marks the picks on its panel.
TEST_F(SandwichMachineTest, ThePicksMarkGoesWithThePanel) {
    GSandwichMachineNode& machine = second();
    // The panel is moved before the pick, so the fruit's target is taken from where the panel now
    // lies.
    machine.getButtonsPanel()->setPosition({-22, 0, 1000});
    press(machine, "Sandwich3R");
    BaseNode* fruit = machine.getCursor()->findChild(named("Fruit"), 1);
    KeyFrame* move = asKeyFrame(fruit->findState(named("Sandwich3R"))->findAnimator(named("Move")));
    const auto* target =
        castPropertyData<CPropertyDataVector3d>(move->getKeys()[0].values[0].get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getValue(), CVector3d(54, -44, 1));
}

TEST_F(SandwichMachineTest, MakingTakesEachPickAtMostItsSidesVariantsAndClearsBothMachines) {
    GSandwichMachineNode& machine = first();
    // Left pick 1 and right pick 3 are made on the first machine. The second machine gets both
    // picks and shows its Make button.
    press(machine, "Sandwich1L");
    press(machine, "Sandwich3R");
    EXPECT_EQ(machine.getRightChoice(), 3);
    EXPECT_EQ(second().getRightChoice(), 3);
    EXPECT_TRUE(second().getMakeButton()->isVisible());
    // Make is not swallowed and starts the staff part. The right pick of 3 is capped at the side's
    // two variants, so left 1 and right 2 give "Sandwich12", at amount 0 until the machine is
    // done.
    EXPECT_FALSE(press(machine, "SandwichMake"));
    EXPECT_EQ(machine.getState(), GLocationNode::kStateStaffRecharge);
    ASSERT_EQ(machine.getResources().size(), 1u);
    EXPECT_EQ(machine.getResources()[0].name, named("Sandwich12")) << "two right variants";
    EXPECT_EQ(machine.getResources()[0].amount, 0.0f);
    // Once the recipe is taken, both machines lose their picks.
    for (GSandwichMachineNode* each : {&machine, &second()}) {
        EXPECT_EQ(each->getLeftChoice(), -1);
        EXPECT_EQ(each->getRightChoice(), -1);
    }
    EXPECT_FALSE(machine.getMakeButton()->isVisible()) << "busy, with an extra partner";
    // Thirty ticks finish the production: the machine is Ready, shows the product icon, and holds
    // one sandwich.
    harness->advance(30);
    EXPECT_EQ(machine.getState(), GLocationNode::kStateReady);
    EXPECT_TRUE(machine.getProductIcon()->isVisible());
    EXPECT_EQ(machine.getResources()[0].amount, 1.0f);
}

TEST_F(SandwichMachineTest, MakingNeedsBothPicksAndAMachineWaitingForARecipe) {
    GSandwichMachineNode& machine = second();
    press(machine, "Sandwich1L");
    // With only a left pick, Make does nothing and the machine keeps waiting.
    press(machine, "SandwichMake");
    EXPECT_EQ(machine.getState(), GLocationNode::kStateNeedsRecharge);
    EXPECT_EQ(machine.getResources().size(), 0u);
    press(machine, "Sandwich1R");
    // With both picks but a Ready machine, Make does nothing either.
    machine.setState(GLocationNode::kStateReady);
    press(machine, "SandwichMake");
    EXPECT_EQ(machine.getState(), GLocationNode::kStateReady);
    EXPECT_EQ(machine.getResources().size(), 0u);
    EXPECT_EQ(machine.getLeftChoice(), 1) << "the picks stay";
    // A click on the machine itself passes on while it is Ready and is swallowed while it waits
    // for a recipe.
    EXPECT_FALSE(click(machine, &machine)) << "a click on the ready machine goes on";
    machine.setState(GLocationNode::kStateNeedsRecharge);
    EXPECT_TRUE(click(machine, &machine)) << "swallowed while it waits for a recipe";
}

TEST_F(SandwichMachineTest, TheCursorAppearsOnceOverItsAreaAndLeavesOnceNeverInTheShop) {
    GSandwichMachineNode& machine = first();
    BaseNode* cursor = machine.getCursor();
    harness->advance(1);
    // Before any mouse move the cursor is hidden.
    EXPECT_FALSE(cursor->isVisible());
    // A move inside the area at (50, 50) plays OnAppear once. The move to (60, 60) leaves it
    // alone, and the move outside to (150, 50) plays OnDisappear and hides it. A further move
    // outside does not replay anything.
    moveOver(machine, 50, 50);
    EXPECT_EQ(stateOf(cursor), named("OnAppear"));
    EXPECT_TRUE(cursor->isVisible());
    moveOver(machine, 60, 60);
    moveOver(machine, 150, 50);
    EXPECT_EQ(stateOf(cursor), named("OnDisappear"));
    EXPECT_FALSE(cursor->isVisible());
    moveOver(machine, 160, 50);
    EXPECT_EQ(stateOf(cursor), named("OnDisappear"));

    // In shop mode a move inside the area no longer shows the cursor, and the panel and the Bg
    // frame stay hidden.
    machine.setShopMode(true, 0, nullptr, nullptr);
    moveOver(machine, 50, 50);
    EXPECT_FALSE(cursor->isVisible());
    EXPECT_FALSE(machine.getButtonsPanel()->isVisible());
    EXPECT_FALSE(machine.getTemplateRoot()->findChild(named("Bg"), 1)->isVisible())
        << "nor its frame";
}

} // namespace
