/*
 * Drives GTutorialController directly under a bare owner scene, with ScriptedAction standing in
 * for real actions. controllerFor reads a script from text, and addAction adds actions to its
 * hints afterwards. run then hands the controller to TutorialOwnerScene, which attaches it, starts
 * it, steps it from its own update and detaches it once OnUpdate returns false. Tests advance
 * either through game ticks or by calling the controller's OnUpdate themselves. They read the
 * windows, the arrows, the hint index and the owner's click list.
 */
#include "game/tutorial/TutorialController.h"

#include <string>
#include <vector>

#include "engine/io/MemoryBlockFile.h"
#include "engine/io/XmlTextReader.h"
#include "engine/scene/ControlEvents.h"
#include "engine/scene/SpriteNode.h"
#include "engine/scene/TextNode.h"
#include "game/screens/BaseSceneNode.h"
#include "game/tutorial/TutorialScript.h"
#include "game/widgets/SceneChildren.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

// An action the test drives: done when told, consuming events when told, counting its calls.
class ScriptedAction : public GTutorialAction {
public:
    explicit ScriptedAction(int32_t skipCount = 0) { setSkipCount(skipCount); }

    // Calls the base begin before counting, so the count shows how often the controller began this
    // action.
    void begin(GGameLevelScene* level) override {
        GTutorialAction::begin(level);
        ++begins;
    }
    void update(uint32_t) override { ++updates; }
    bool isDone() const override { return done; }
    // Only counts, so done and consumes stay as the test set them.
    void reset() override { ++resets; }
    // Records the type id of every offered event, whether it consumes it or not.
    bool OnEvent(CEvent& event) override {
        events.push_back(event.getTypeId());
        return consumes;
    }

    bool done = false;
    bool consumes = false;
    int begins = 0;
    int updates = 0;
    int resets = 0;
    std::vector<uint32_t> events;

protected:
    ~ScriptedAction() override = default;
};

// The screen that owns a tutorial, as the game's screens do: it offers its events to the
// controller first, steps it from its own tick and lets it go once it reports the end; its own
// button handler notes the clicks that reach it.
class TutorialOwnerScene : public GBaseSceneNode {
public:
    explicit TutorialOwnerScene(const CContentKey& key) : GBaseSceneNode(key, nullptr, nullptr) {}

    // The owner takes its own reference to the controller, then attaches and starts it.
    void run(GTutorialController* controller) {
        tutorial = CRefPointer<GTutorialController>::share(controller);
        tutorial->attachTo(*this);
        tutorial->start();
    }
    // The base update runs first. A false from the controller ends the tutorial: it is detached,
    // released and counted in ends, so a test sees the end only after a tick.
    bool OnUpdate(uint32_t elapsedMs) override {
        GBaseSceneNode::OnUpdate(elapsedMs);
        if (tutorial && !tutorial->OnUpdate(elapsedMs)) {
            tutorial->detach();
            tutorial = nullptr;
            ++ends;
        }
        return true;
    }
    // Records the name of each clicked control that reaches the owner; clickReachesOwner compares
    // the list's length before and after.
    bool OnButtonPressed(CEventControlClicked& event) override {
        GBaseSceneNode::OnButtonPressed(event);
        pressed.push_back(event.getNode()->getName().toString().c_str());
        return true;
    }

    // The child named "Scene" that controllers are built under; SetUp sets it.
    BaseNode* scene = nullptr;
    CRefPointer<GTutorialController> tutorial;
    int ends = 0;
    std::vector<std::string> pressed;

protected:
    ~TutorialOwnerScene() override = default;
};

class TutorialControllerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        owner = CRefPointer<TutorialOwnerScene>(
            new TutorialOwnerScene(CContentKey(&content(), u"scenes/TutorialOwner.qscn")));
        // The node is made with the owner as its parent, and only a raw pointer to it is kept in
        // owner->scene.
        const CRefPointer<BaseNode> scene(new BaseNode(CContentKey(), owner.get(), nullptr));
        scene->setName(nameOf("Scene"));
        owner->scene = scene.get();
        manager().openScene(owner.get(), CNameId());
        settle();
    }

    // A controller under the owner's "Scene" with the game's templates, its script read from
    // the text.
    CRefPointer<GTutorialController> controllerFor(const std::string& script,
                                                   TemplateCollectionNode* templates = nullptr) {
        // Falls back to the manager's templates when none are given.
        CRefPointer<GTutorialController> controller(new GTutorialController(
            owner->scene, templates != nullptr ? templates : manager().getTemplateCollection(),
            &content()));
        // The script is copied because the memory file takes a non-const byte pointer. The copy,
        // the file and the reader all end with this call, after loadScript.
        std::string text = script;
        CRefPointer<CMemoryBlockFile> file(new CMemoryBlockFile(
            reinterpret_cast<uint8_t*>(text.data()), int32_t(text.size()), u"tutorial.xml", false));
        CRefPointer<CXmlTextReader> reader(new CXmlTextReader(file.get()));
        controller->loadScript(*reader, nullptr);
        return controller;
    }
    // That many hints without actions, each with its index as text.
    static std::string hints(int count) {
        // For example, hints(2) gives two hints with the texts "0" and "1" and no actions, so
        // nothing finishes them by itself.
        std::string out = "<Tutorial>";
        for (int i = 0; i < count; ++i)
            out += "<Hint><Text Value=\"" + std::to_string(i) + "\"/></Hint>";
        return out + "</Tutorial>";
    }
    static ScriptedAction* addAction(GTutorialController& controller, uint32_t hint,
                                     int32_t skipCount = 0) {
        // The action goes to the end of the hint's list. The returned raw pointer relies on that
        // list holding the action once the local reference ends.
        CRefPointer<ScriptedAction> action(new ScriptedAction(skipCount));
        controller.getScript()->getHints()[hint]->actions.append(action);
        return action.get();
    }
    // The owner's click handler hears of it unless the tutorial consumes the click.
    bool clickReachesOwner(const char* control) {
        // A throwaway control under "Scene", removed again after the click, so repeated calls
        // leave the scene's children as they were.
        CRefPointer<BaseNode> node(new BaseNode(CContentKey(), owner->scene, nullptr));
        node->setName(nameOf(control));
        const size_t before = owner->pressed.size();
        CEventControlClicked event(node.get());
        owner->OnEvent(event);
        owner->scene->removeChild(node.get());
        return owner->pressed.size() > before;
    }
    static std::string textOf(BaseNode* window) {
        auto* text = findChildOf<TextNode>(window, "Text");
        // "(none)" when the window has no "Text" child.
        return text != nullptr ? utf16ToUtf8(text->getText().c_str()).c_str() : "(none)";
    }

    CRefPointer<TutorialOwnerScene> owner;
};

TEST_F(TutorialControllerTest, ChoosesTheWindowByPictureAndTextAndMovesItInAndOut) {
    const CRefPointer<GTutorialController> controller = controllerFor(R"(<Tutorial>
        <Hint><Text Value="first"/><Position Value="100;200"/><NeliaPosition Value="40;260;3"/></Hint>
        <Hint><Text Value="second"/><Position Value="300;50"/></Hint>
        <Hint/>
        <Hint><Text Value="again"/></Hint>
        <Hint><Text Value="pictured"/><Image Value="PickUp.png"/></Hint>
        <Hint><Text Value="plain"/></Hint>
        <Hint><Image Value="CheckOut.png"/></Hint>
        <Hint><Text Value="missing picture"/><Image Value="Missing.png"/></Hint>
    </Tutorial>)");
    BaseNode* textWindow = controller->getTextWindow();
    BaseNode* iconWindow = controller->getIconWindow();
    ASSERT_TRUE(textWindow && iconWindow);
    BaseNode* heroine = textWindow->findChild(nameOf("Nelia"), 1);
    auto* icon = findChildOf<SpriteNode>(iconWindow, "Icon");
    ASSERT_TRUE(heroine && icon);
    EXPECT_FALSE(textWindow->isVisible());
    EXPECT_FALSE(iconWindow->isVisible());
    // Every hint gets a done action, so each OnUpdate(30) moves on exactly one hint, and the loop
    // visits hints 0 to 7 in turn.
    for (uint32_t i = 0; i < controller->getScript()->getHintCount(); ++i)
        addAction(*controller, i)->done = true;

    struct Step {
        const char* textState;
        const char* iconState;
        const char* text;
        const char* iconText;
        bool heroine;
    };
    // A hint with text uses the text window, and one with text and a found picture uses the icon
    // window. An empty hint, or one with only a picture, sends both out; a missing picture falls
    // back to the text window. Each window keeps the text of the last hint that used it.
    const Step steps[] = {
        {"NavTo", "", "first", "", true},
        {"NavTo", "", "second", "", false},
        {"NavFrom", "", "second", "", false},
        {"NavTo", "", "again", "", false},
        {"NavFrom", "NavTo", "again", "pictured", false},
        {"NavTo", "NavFrom", "plain", "pictured", false},
        {"NavFrom", "NavFrom", "plain", "pictured", false},
        {"NavTo", "NavFrom", "missing picture", "pictured", false},
    };
    owner->run(controller.get());
    for (uint32_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(controller->getCurrentHint(), int32_t(i));
        EXPECT_EQ(stateOf(textWindow), s.textState) << i;
        EXPECT_EQ(stateOf(iconWindow), s.iconState) << i;
        EXPECT_EQ(textOf(textWindow), s.text) << i;
        EXPECT_EQ(textOf(iconWindow), s.iconText) << i;
        EXPECT_EQ(heroine->isVisible(), s.heroine) << i;
        if (i == 0) {
            // The window sits at Position with z 150. The heroine's NeliaPosition 40;260;3 becomes
            // 40-100=-60 and 260-200=60 inside the window, with z kept at 3.
            EXPECT_EQ(textWindow->getPosition(), CVector3d(100, 200, 150));
            EXPECT_EQ(heroine->getPosition(), CVector3d(-60, 60, 3)) << "placed in the window";
        }
        if (i == 1) {
            EXPECT_EQ(textWindow->getPosition(), CVector3d(300, 50, 150));
        }
        if (i == 4) {
            EXPECT_NE(icon->getImage(), nullptr);
        }
        EXPECT_TRUE(controller->OnUpdate(30));
    }
    // Once hint 7 is done, OnUpdate returns false because no hint follows.
    EXPECT_FALSE(controller->OnUpdate(30)) << "past the last hint";
}

TEST_F(TutorialControllerTest, ArrowsAppearWithTheirHintAndTheOldOnesDisappear) {
    const CRefPointer<GTutorialController> controller = controllerFor(R"(<Tutorial>
        <Hint><Arrows><Arrow Position="10;20;1" Rotation="90"/><Arrow Position="30;40"/></Arrows></Hint>
        <Hint><Arrows><Arrow Position="50;60" Rotation="-45"/></Arrows></Hint>
        <Hint/>
    </Tutorial>)");
    addAction(*controller, 0)->done = true;
    addAction(*controller, 1)->done = true;
    BaseNode* arrows = controller->getArrowContainer();
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->getParent(), owner->scene);
    owner->run(controller.get());
    // An arrow without a third position value or a Rotation gets 0 for them; Rotation turns the
    // arrow about z.
    ASSERT_EQ(arrows->getChildCount(), 2u);
    EXPECT_EQ(arrows->getChild(0)->getPosition(), CVector3d(10, 20, 1));
    EXPECT_EQ(arrows->getChild(0)->getRotation(), CVector3d(0, 0, 90));
    EXPECT_EQ(arrows->getChild(1)->getPosition(), CVector3d(30, 40, 0));

    // Old arrows stay in the container in their disappear state. After hint 0, its two arrows go
    // out as hint 1's one comes in, and the empty hint 2 sends all three out.
    const std::vector<std::vector<std::string>> states = {
        {"OnAppear", "OnAppear"},
        {"OnDisappear", "OnDisappear", "OnAppear"},
        {"OnDisappear", "OnDisappear", "OnDisappear"},
    };
    for (uint32_t step = 0; step < states.size(); ++step) {
        std::vector<std::string> found;
        for (uint32_t i = 0; i < arrows->getChildCount(); ++i)
            found.push_back(stateOf(arrows->getChild(i)));
        EXPECT_EQ(found, states[step]) << step;
        controller->OnUpdate(30);
    }
    EXPECT_EQ(arrows->getChild(2)->getRotation(), CVector3d(0, 0, -45));
}

TEST_F(TutorialControllerTest, TheFirstDoneActionMovesOnByItsSkipCount) {
    struct Case {
        const char* what;
        std::vector<int32_t> skipCounts; // the actions of hint 0, each done
        int32_t next;
    };
    // The next hint is the current one plus one plus the skip count, capped at the hint count. A
    // skip of 2 from hint 0 gives 3, and INT_MAX stops at 5, past the last hint.
    const Case cases[] = {
        {"one action", {0}, 1},
        {"skip count 2", {2}, 3},
        {"two done at once: the first counts", {0, 3}, 1},
        {"past the end, never beyond it", {2147483647}, 5},
    };
    for (const Case& c : cases) {
        const CRefPointer<GTutorialController> controller = controllerFor(hints(5));
        std::vector<ScriptedAction*> actions;
        for (int32_t skip : c.skipCounts) {
            actions.push_back(addAction(*controller, 0, skip));
            actions.back()->done = true;
        }
        ScriptedAction* later = addAction(*controller, 1);
        owner->run(controller.get());
        EXPECT_TRUE(controller->OnUpdate(20)) << c.what;
        EXPECT_EQ(controller->getCurrentHint(), c.next) << c.what;
        // Only the first done action is updated, yet every action of the hint being left is reset
        // once.
        EXPECT_EQ(actions[0]->updates, 1) << c.what;
        for (ScriptedAction* action : actions)
            EXPECT_EQ(action->resets, 1) << c.what << ": every action of the hint is reset";
        if (actions.size() > 1) {
            EXPECT_EQ(actions[1]->updates, 0) << c.what << ": not updated after the first";
        }
        // Hint 1's action is begun only when the controller lands on hint 1.
        EXPECT_EQ(later->begins, c.next == 1 ? 1 : 0) << c.what;
        // Below 5, the hint it landed on has no done action, so the controller stays; at 5 it
        // reports the end.
        EXPECT_EQ(controller->OnUpdate(20), c.next < 5) << c.what;
        // The owner's reference is released by hand, since no tick runs here to end the tutorial
        // before the next case's run.
        owner->tutorial->detach();
        owner->tutorial = nullptr;
    }
}

TEST_F(TutorialControllerTest, AHintWithoutActionsOrUnfinishedStaysUntilSkipped) {
    const CRefPointer<GTutorialController> controller = controllerFor(hints(2));
    ScriptedAction* waiting = addAction(*controller, 1);
    owner->run(controller.get());
    // Hint 0 has no actions, so 300 of game time never moves it on, and hint 1's action is never
    // begun.
    game.advance(300);
    EXPECT_EQ(owner->ends, 0);
    EXPECT_EQ(controller->getCurrentHint(), 0);
    EXPECT_EQ(waiting->begins, 0);
    // skip() only marks the end. The owner sees it at its next update, and detaching takes the
    // controller off the owner's pre-receivers.
    controller->skip();
    EXPECT_EQ(owner->ends, 0) << "the end shows at the next update";
    game.advance(30);
    EXPECT_EQ(owner->ends, 1);
    EXPECT_EQ(owner->getPreReceivers().size(), 0u);
}

TEST_F(TutorialControllerTest, OffersEventsToEveryActionButNeverTheOwnersTutorialButtons) {
    const CRefPointer<GTutorialController> controller = controllerFor(hints(1));
    ScriptedAction* first = addAction(*controller, 0);
    ScriptedAction* second = addAction(*controller, 0);
    first->consumes = true;
    owner->run(controller.get());
    // first consumes the click, yet second still receives it.
    EXPECT_FALSE(clickReachesOwner("OkButton")) << "consumed by the hint";
    EXPECT_EQ(second->events, std::vector<uint32_t>{CEventControlClicked::Id})
        << "offered to every action, even after one consumed it";
    // The owner's skip and menu buttons reach it whatever the actions return, and they are never
    // offered to the actions.
    EXPECT_TRUE(clickReachesOwner("SkipTutorialButton"));
    EXPECT_TRUE(clickReachesOwner("MenuButton"));
    EXPECT_EQ(first->events.size(), 1u) << "the owner's buttons are never offered";
    first->consumes = false;
    EXPECT_TRUE(clickReachesOwner("OkButton"));
    // After skip the controller offers nothing, so a consuming action no longer stops a click,
    // even before an update detaches it.
    controller->skip();
    first->consumes = true;
    EXPECT_TRUE(clickReachesOwner("OkButton")) << "an ended tutorial offers nothing";
}

TEST_F(TutorialControllerTest, WithoutTheTextWindowTemplateTheTutorialEndsAtOnce) {
    // A template collection holding only a clone of the icon window, with OnLoaded called after
    // the clone is added.
    CRefPointer<TemplateCollectionNode> templates(
        new TemplateCollectionNode(CContentKey(), nullptr, nullptr));
    BaseNode* iconWindow =
        manager().getTemplateCollection()->getTemplate(nameOf("TutorialIconWindow"));
    iconWindow->clone(templates.get(), nullptr);
    templates->OnLoaded();
    const CRefPointer<GTutorialController> controller = controllerFor(hints(3), templates.get());
    // Without the text-window template no script is kept and no text window made. The first two
    // ticks end the tutorial, and the icon window stays hidden.
    EXPECT_EQ(controller->getScript(), nullptr);
    EXPECT_EQ(controller->getTextWindow(), nullptr);
    ASSERT_NE(controller->getIconWindow(), nullptr);
    owner->run(controller.get());
    game.advance(GBaseSceneNode::kTickMs * 2);
    EXPECT_EQ(owner->ends, 1);
    EXPECT_FALSE(controller->getIconWindow()->isVisible());
}

TEST_F(TutorialControllerTest, ReleasedItLeavesTheSceneAndThePreReceiverLists) {
    CRefPointer<GTutorialController> controller = controllerFor(hints(1));
    BaseNode* scene = owner->scene;
    // Constructing the controller alone gave "Scene" these three children.
    const uint32_t children = scene->getChildCount();
    EXPECT_EQ(children, 3u) << "the arrows, the icon window and the text window";
    controller->attachTo(*owner);
    // Dropping the test's reference while the controller is attached takes its children off the
    // scene and the controller off the owner's pre-receivers.
    controller = nullptr;
    EXPECT_EQ(scene->getChildCount(), 0u);
    EXPECT_EQ(owner->getPreReceivers().size(), 0u);
}

} // namespace
