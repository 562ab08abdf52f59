/*
 * Tests ControlNode input handling with the ControlTest fixture: pointer down, move and up and key
 * presses are fed into a scene, then the entries each logging control writes and its pressed,
 * hovered and focused flags are checked. Cases cover press modes and when clicks are announced,
 * which nested control takes hover, press and focus, how disabled or hidden controls block their
 * children, visual states and their fallbacks, arrow-key focus movement, templates, and property
 * conversion, saving and loading. Each test builds its own controls under the fixture's scene.
 */
#include "engine/scene/ControlNode.h"

#include <gtest/gtest.h>

#include "engine/core/Properties.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "tests/scene/ControlFixtures.h"

namespace {

TEST_F(ControlTest, ThePressModesDecideWhichButtonTransitionsPressAndClick) {
    // DownUpOver presses and releases at (50,30) inside the 100x50 button at (10,10).
    // DownOverUpOff presses there and releases at (300,300), outside it. UpOverOnly releases
    // inside with no press first.
    enum Gesture { DownUpOver, DownOverUpOff, UpOverOnly };
    struct Case {
        int32_t mode;
        Gesture gesture;
        long clicks;
        bool pressedAfter;
    };
    // Read from the table: mode 0 clicks only on a press and release over the button; mode 1 also
    // clicks when the release is off it; mode 2 also clicks on a lone release; mode 3 clicks in
    // all three.
    const Case cases[] = {
        {0, DownUpOver, 1, false},
        {0, DownOverUpOff, 0, false},
        {0, UpOverOnly, 0, false},
        {1, DownUpOver, 1, false},
        {1, DownOverUpOff, 1, false},
        {1, UpOverOnly, 0, false},
        {2, DownUpOver, 1, false},
        {2, DownOverUpOff, 0, false},
        {2, UpOverOnly, 1, false},
        // The up's click is refused while the down's "Press" plays, and its press stays.
        {3, DownUpOver, 1, true},
        {3, DownOverUpOff, 1, false},
        {3, UpOverOnly, 1, false},
    };
    for (const Case& c : cases) {
        log.clear();
        const CRefPointer<LoggingControl> button =
            makeControl("b", scene.get(), {10, 10, 0}, {100, 50, 0}, true);
        button->setPressMode(c.mode);
        if (c.gesture != UpOverOnly)
            down(50, 30);
        if (c.gesture == DownOverUpOff)
            move(300, 300);
        up(c.gesture == DownOverUpOff ? 300 : 50, 30);
        // "scene:64" entries are counted as clicks; none may appear until the clock advances.
        EXPECT_EQ(count("scene:64"), 0) << "a click waits for its Press state";
        tick(100);
        EXPECT_EQ(count("scene:64"), c.clicks) << "mode " << c.mode << " gesture " << c.gesture;
        EXPECT_EQ(button->isPressed(), c.pressedAfter)
            << "mode " << c.mode << " gesture " << c.gesture;
        // Removed so the next case's button is the only control under the pointer.
        scene->removeChild(button.get());
    }
}

TEST_F(ControlTest, AClickWithoutChildrenCompletesAtOnceAndIsAnnouncedAtTheNextDelivery) {
    const CRefPointer<LoggingControl> bare = makeNode<LoggingControl>("bare", scene.get(), &log);
    log.clear();
    // With no children to wait for, the Press and NormalKillHover entries and the "63" entry are
    // all logged inside click() itself.
    EXPECT_TRUE(bare->click());
    EXPECT_EQ(entries("bare:"),
              (std::vector<std::string>{"78 Press", "80 Press", "78 NormalKillHover",
                                        "80 NormalKillHover", "63"}));
    EXPECT_FALSE(bare->isClickPending());
    // The click is no longer pending, yet its "64" entries appear only once queued events are
    // delivered by drain.
    EXPECT_EQ(count("scene:64"), 0);
    drain();
    EXPECT_EQ(count("bare:64"), 1);
    EXPECT_EQ(count("scene:64"), 1);
}

TEST_F(ControlTest, TheInnermostControlUnderThePointerTakesHoverAndPress) {
    const CRefPointer<LoggingControl> outer =
        makeControl("outer", scene.get(), {0, 0, 0}, {200, 200, 0});
    const CRefPointer<LoggingControl> inner =
        makeControl("inner", outer.get(), {20, 20, 0}, {50, 50, 0});
    const CRefPointer<LoggingControl> sibling =
        makeControl("sibling", outer.get(), {100, 100, 0}, {50, 50, 0});

    // Inner sits at (20,20) to (70,70) inside outer, so (30,30) hovers inner and its ancestor
    // outer but not the sibling at (100,100).
    move(30, 30);
    EXPECT_TRUE(inner->isHovered());
    EXPECT_TRUE(outer->isHovered());
    EXPECT_FALSE(sibling->isHovered());
    move(120, 120);
    EXPECT_FALSE(inner->isHovered());
    EXPECT_TRUE(sibling->isHovered());

    // The press goes only to the innermost control; focus also marks outer, which records inner as
    // its focused child.
    down(30, 30);
    EXPECT_TRUE(inner->isPressed());
    EXPECT_FALSE(outer->isPressed());
    EXPECT_TRUE(inner->isFocused());
    EXPECT_EQ(outer->getFocusedChild(), inner.get());
}

TEST_F(ControlTest, DisabledOrHiddenControlsKeepInputFromTheirChildren) {
    const CRefPointer<LoggingControl> outer =
        makeControl("outer", scene.get(), {0, 0, 0}, {200, 200, 0});
    const CRefPointer<LoggingControl> inner =
        makeControl("inner", outer.get(), {20, 20, 0}, {50, 50, 0});
    // The first pass disables outer but keeps it visible; the second enables it and hides it.
    // Either one must keep all input from inner.
    for (int hide = 0; hide < 2; ++hide) {
        outer->setEnabled(hide == 1);
        outer->setVisible(hide == 0);
        log.clear();
        move(30, 30);
        down(30, 30);
        up(30, 30);
        drain();
        EXPECT_TRUE(entries("inner:").empty()) << hide;
        EXPECT_FALSE(inner->isHovered());
        EXPECT_FALSE(inner->isFocused());
    }
}

TEST_F(ControlTest, WhilePressedThePointerLeavingOnlyChangesTheLook) {
    const CRefPointer<LoggingControl> button =
        makeControl("b", scene.get(), {0, 0, 0}, {100, 100, 0});
    log.clear();
    move(50, 50);
    down(50, 50);
    // Leaving while pressed logs KillPressed and coming back logs Pressed, but the press is kept;
    // the release outside then gives no click and clears the press.
    move(200, 200);
    move(60, 60);
    move(200, 200);
    EXPECT_EQ(entries("b:78 "), (std::vector<std::string>{"NormalHover", "Pressed", "KillPressed",
                                                          "Pressed", "KillPressed"}));
    up(200, 200);
    drain();
    EXPECT_EQ(count("scene:64"), 0);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ControlTest, VisualStatesFollowTheConditionAndFallBack) {
    const CRefPointer<LoggingControl> button =
        makeControl("b", scene.get(), {0, 0, 0}, {100, 100, 0});
    const CRefPointer<LoggingNode> look = makeNode("look", button.get(), &log);
    CRefPointer<NodeState> normal(new NodeState(nameId("Normal")));
    look->addState(normal.get());

    log.clear();
    move(50, 50);
    down(50, 50);
    move(150, 150);
    move(50, 50);
    EXPECT_EQ(entries("b:78 "),
              (std::vector<std::string>{"NormalHover", "Pressed", "KillPressed", "Pressed"}));
    up(50, 50);
    button->setEnabled(false);
    // Disabling the released button puts FocusDisable last in its log.
    EXPECT_EQ(entries("b:78 ").back(), "FocusDisable");
    // The look has only "Normal", which the fallbacks reach from "FocusDisable".
    EXPECT_EQ(look->getCurrentState(), normal.get());
    EXPECT_EQ(entries("look:72 ").back(), "FocusDisable");
}

TEST_F(ControlTest, FocusMovesAlongTheArrowKeysToControlsThatWantIt) {
    const CRefPointer<LoggingControl> panel =
        makeControl("panel", scene.get(), {0, 0, 0}, {300, 300, 0});
    const CRefPointer<LoggingControl> a = makeControl("a", panel.get(), {0, 0, 0}, {50, 50, 0});
    const CRefPointer<LoggingControl> b = makeControl("b", panel.get(), {60, 0, 0}, {50, 50, 0});
    const CRefPointer<LoggingControl> shy =
        makeControl("shy", panel.get(), {0, 60, 0}, {50, 50, 0});
    const CRefPointer<LoggingNode> plain = makeNode("plain", panel.get());
    shy->setWantFocus(false);
    // For a, the second name is reached with key 39; the comment below has key 40 leading to the
    // third name and key 38 to the fourth. b's first name is reached with key 37.
    a->setNeighbourNames(CNameId(), nameId("b"), nameId("shy"), nameId("plain"));
    b->setNeighbourNames(nameId("a"), CNameId(), CNameId(), CNameId());
    // A click at (10,10) focuses a and, along the chain, panel.
    down(10, 10);
    up(10, 10);
    ASSERT_TRUE(a->isFocused());
    ASSERT_TRUE(panel->isFocused());

    key(39); // right
    EXPECT_TRUE(b->isFocused());
    EXPECT_FALSE(a->isFocused());
    EXPECT_EQ(panel->getFocusedChild(), b.get());
    key(37); // left
    EXPECT_TRUE(a->isFocused());
    // Focus stays on a: "shy" refuses focus, "plain" is not a control, and a letter key moves
    // nothing.
    for (uint32_t blocked : {40u, 38u, 65u}) { // down to "shy", up to "plain", a letter
        key(blocked);
        EXPECT_TRUE(a->isFocused()) << blocked;
        EXPECT_FALSE(shy->isFocused());
    }
    // Keyboard events go only along the chain of focused controls.
    panel->setFocused(false);
    key(39);
    EXPECT_FALSE(b->isFocused());
    EXPECT_TRUE(a->isFocused());
}

TEST_F(ControlTest, AFocusedControlDeeperThanAChildKeepsTheFocus) {
    const CRefPointer<LoggingControl> panel =
        makeControl("panel", scene.get(), {0, 0, 0}, {300, 300, 0});
    // A plain node that passes the pointer on, as a list's holder of its elements does.
    const CRefPointer<LoggingNode> holder = makeNode("holder", panel.get());
    // Without the mouse category, the holder would not pass the pointer on to the control inside
    // it.
    holder->setCategoryMask(holder->getCategoryMask() | CEvent::CategoryMouse);
    const CRefPointer<LoggingControl> deep =
        makeControl("deep", holder.get(), {0, 0, 0}, {50, 50, 0});
    const CRefPointer<LoggingControl> other =
        makeControl("other", panel.get(), {100, 0, 0}, {50, 50, 0});
    down(10, 10);
    up(10, 10);
    EXPECT_TRUE(deep->isFocused());
    // The focused control two levels down still counts as panel's focused child, so panel does not
    // hand focus to another child.
    EXPECT_FALSE(other->isFocused()) << "no default child takes the focus from it";
    EXPECT_EQ(panel->getFocusedChild(), deep.get());
}

TEST_F(ControlTest, HoveringFocusesOnlyWhenAskedAndShyControlsStayUnfocused) {
    const CRefPointer<LoggingControl> eager =
        makeControl("eager", scene.get(), {0, 0, 0}, {50, 50, 0});
    const CRefPointer<LoggingControl> shy =
        makeControl("shy", scene.get(), {60, 0, 0}, {50, 50, 0});
    // Only this control focuses when the pointer merely moves over it.
    eager->setFocusOnHover(true);
    shy->setWantFocus(false);
    move(10, 10);
    EXPECT_TRUE(eager->isFocused());
    down(70, 10);
    up(70, 10);
    drain();
    EXPECT_FALSE(shy->isFocused());
    // A control that refuses focus still clicks.
    EXPECT_EQ(count("scene:64"), 1);
}

TEST_F(ControlTest, ATemplateDressesTheControlAndTakesPartInHitsAndStates) {
    const CRefPointer<TemplateCollectionNode> templates(
        new TemplateCollectionNode(CContentKey(), nullptr, nullptr));
    const CRefPointer<BaseNode> look = makeNode<HittingNode>("Round", templates.get());
    makeNode<HittingNode>("face", look.get())->setBounds({40, 40, 0});
    templates->OnLoaded();
    // The template needs OnLoaded and must be registered with the manager before a control can
    // name it.
    manager->setTemplateCollection(templates.get());

    const CRefPointer<LoggingControl> button = makeNode<LoggingControl>("b", scene.get(), &log);
    button->setPosition({100, 100, 0});
    button->setTemplateName(nameId("Round"));
    ASSERT_NE(button->getTemplateRoot(), nullptr);
    // The template's copy hangs under getTemplateRoot, not among the button's own children.
    EXPECT_EQ(button->getChildCount(), 0u);
    EXPECT_EQ(button->getTemplateRoot()->getChildCount(), 1u);
    scene->updateAbsoluteTransform();
    // The 40x40 face placed at the button's (100,100) covers (120,120) but not (150,150).
    EXPECT_TRUE(button->hitTest({120, 120, 0}));
    EXPECT_FALSE(button->hitTest({150, 150, 0}));

    log.clear();
    EXPECT_TRUE(button->click());
    // The template's copy counts as one child, which reports when its own children are done.
    EXPECT_EQ(entries("b:"),
              (std::vector<std::string>{"78 Press", "80 Press", "76 Press", "80 Press",
                                        "78 NormalKillHover", "80 NormalKillHover",
                                        "76 NormalKillHover", "80 NormalKillHover", "63"}));

    button->setTemplateName(nameId("Round")); // again: one copy, not two
    EXPECT_EQ(button->getTemplateRoot()->getChildCount(), 1u);
}

// A control whose parts show more than its looks narrows their fallback, as the game's places
// do: a part that shows a condition in "Normal" keeps what it shows. Its template's copy, which
// takes the focus of a control inside it, falls back as the control does; a plain control's
// parts still fall back to "Normal".
TEST_F(ControlTest, TheTemplatesCopyFallsBackAsItsControlDoes) {
    class NarrowControl : public LoggingControl {
    public:
        using LoggingControl::LoggingControl;
        // Maps every state name to an empty name, so a part of this control never falls back from
        // what it shows.
        StateFallback getVisualStateFallback() const override {
            return [](CNameId) { return CNameId(); };
        }
    };
    const CRefPointer<TemplateCollectionNode> templates(
        new TemplateCollectionNode(CContentKey(), nullptr, nullptr));
    const CRefPointer<BaseNode> look = makeNode("Dressed", templates.get());
    const CRefPointer<LoggingNode> part = makeNode("part", look.get());
    for (const char* state : {"Normal", "Dirty"})
        part->addState(CRefPointer<NodeState>(new NodeState(nameId(state))).get());
    makeNode<LoggingControl>("inner", look.get());
    templates->OnLoaded();
    manager->setTemplateCollection(templates.get());

    const struct {
        CRefPointer<LoggingControl> control;
        const char* shown;
    } cases[] = {
        {CRefPointer<LoggingControl>(new NarrowControl("narrow", scene.get())), "Dirty"},
        {makeNode<LoggingControl>("plain", scene.get()), "Normal"},
    };
    for (const auto& c : cases) {
        c.control->setTemplateName(nameId("Dressed"));
        ControlNode* root = c.control->getTemplateRoot();
        ASSERT_NE(root, nullptr);
        // Searched up to depth 2 below the template root.
        BaseNode* shown = root->findChild(nameId("part"), 2);
        ControlNode* inner = asControlNode(root->findChild(nameId("inner"), 2));
        ASSERT_TRUE(shown != nullptr && inner != nullptr);
        shown->setState(nameId("Dirty"), nullptr, CNameId());
        // Focusing the inner control also focuses the template root, which sets a state on the
        // copy's parts. The narrow control's part keeps "Dirty", while the plain control's part
        // falls back to "Normal".
        inner->setFocused(true);
        EXPECT_TRUE(root->isFocused());
        ASSERT_NE(shown->getCurrentState(), nullptr);
        EXPECT_STREQ(shown->getCurrentState()->getName().toString().c_str(), c.shown);
    }
}

TEST_F(ControlTest, PropertiesConvertAndSaveUnderTheirKeys) {
    const CRefPointer<ControlNode> control(new ControlNode(CContentKey(), nullptr, nullptr));
    // The table has 22 entries, and DefaultFocusObject sits at index 11.
    EXPECT_EQ(control->getPropertyTable().size(), 22u);
    EXPECT_EQ(control->findProperty("DefaultFocusObject"), 11);
    const int32_t pressMode = control->findProperty("PressMode");
    control->setPropertyByIndex(pressMode, makeIntProperty(2));
    // The 7 is refused and mode 2 remains; the bool on the next line turns the mode into 0.
    control->setPropertyByIndex(pressMode, makeIntProperty(7));
    EXPECT_EQ(control->getPressMode(), 2);
    control->setPropertyByIndex(pressMode, makeBoolProperty(true));
    EXPECT_EQ(control->getPressMode(), 0);

    CRefPointer<CProperties> saved(new CProperties());
    control->saveProperties(*saved);
    // After these changes only IsFocusOnHover is written, with false.
    ASSERT_EQ(saved->getCount(), 1);
    EXPECT_EQ(std::string(saved->getNameAt(0).c_str()), "IsFocusOnHover");
    EXPECT_FALSE(saved->getBool("IsFocusOnHover"));

    control->setPropertyByIndex(control->findProperty("DefaultFocusObject"),
                                makeStringProperty("ok"));
    control->setPressMode(3);
    control->setEnabled(false);
    saved->clear();
    control->saveProperties(*saved);
    // Saved under the key DefaultFocusObjectName, which differs from the property's name
    // DefaultFocusObject.
    EXPECT_EQ(saved->getString("DefaultFocusObjectName"), CString("ok"));
    const CRefPointer<ControlNode> copy(new ControlNode(CContentKey(), nullptr, nullptr));
    // A fresh control loaded from the saved set takes the focus name, press mode 3 and the
    // disabled flag.
    copy->loadProperties(*saved);
    EXPECT_EQ(copy->getDefaultFocusName(), nameId("ok"));
    EXPECT_EQ(copy->getPressMode(), 3);
    EXPECT_FALSE(copy->isEnabled());
}

} // namespace
