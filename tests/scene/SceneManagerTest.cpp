/*
 * Tests how the scene manager switches between scenes. It covers the transitions played on both
 * sides, input held until they end, going back over several scenes, closing scenes, message boxes,
 * loops of previous scenes, and drawing order. The fixture builds each scene with a "body" node
 * whose four navigation states last a chosen time, plus a button control used to probe whether
 * input gets through. Time moves only when tickAll advances every tracked scene's clock and then
 * drains queued events. Tests therefore interleave switch calls with tickAll to reach each stage,
 * and read the results from the shared log by node prefix.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/MessageBoxBaseNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "headless/core/StubDevice.h"
#include "tests/scene/ControlFixtures.h"
#include "tests/scene/DrawingFixtures.h"

namespace {

// Scenes whose child "body" plays every transition for a given time, each with a control
// "btn" at (0, 0) to (100, 100) that shows whether input reached it.
class SceneManagerTest : public ControlTest {
protected:
    // A scene and its probe button. The button reference lets tests ask whether a press reached
    // it.
    struct Opened {
        CRefPointer<LoggingScene> scene;
        CRefPointer<LoggingControl> button;
    };

    // A template, so a test can ask for a LoggingScene subclass such as WatchingScene.
    template <typename Scene = LoggingScene>
    Opened makeScene(const char* name, uint32_t transitionMs) {
        // The shared log is passed in, so the scene's events land under its name.
        Opened made{makeNode<Scene>(name, nullptr, &log), nullptr};
        // A 1024 by 768 scene; the message box test's centred position is derived from these
        // numbers.
        made.scene->setBounds({1024, 768, 0});
        const CRefPointer<LoggingNode> body = makeNode("body", made.scene.get());
        for (const char16_t* state : {u"NavTo", u"NavFrom", u"NavBackTo", u"NavBackFrom"})
            body->addState(timedState(state, transitionMs).get());
        made.button = makeControl("btn", made.scene.get(), {0, 0, 0}, {100, 100, 0});
        // Absolute transforms are computed now so that the button's hit area is right before any
        // frame runs.
        made.scene->updateAbsoluteTransform();
        // Tracked so that tickAll advances this scene's clock.
        m_scenes.push_back(made.scene);
        return made;
    }

    CRefPointer<NodeState> timedState(const char16_t* name, uint32_t ms) {
        // A KeyFrame animator on Visible from t=0 to t=ms. Both keys hold true, so only the length
        // matters; ms=50 gives keys at 0 and 50.
        const std::u16string xml =
            std::u16string(u"<State Name=\"") + name +
            u"\"><Animator Type=\"KeyFrame\"><Properties><bool Name=\"Visible\" Value=\"true\"/>"
            u"</Properties><KeyFrame t=\"0\" Value0=\"true\"/><KeyFrame t=\"" +
            std::u16string(CStringW(ms).c_str()) + u"\" Value0=\"true\"/></Animator></State>";
        const CRefPointer<CXmlTextReader> reader = readerOver(xml);
        // The reader must sit on the State element before NodeState::readXml is called.
        moveToElement(*reader, u"State");
        return NodeState::readXml(*reader, *factory, nullptr);
    }

    // The scene opened from another, once transitions of that length have played.
    void openOver(const Opened& from, const Opened& to, uint32_t transitionMs = 20) {
        ASSERT_TRUE(from.scene->openScene(to.scene.get(), false, CNameId(), CNameId()));
        tickAll(transitionMs);
    }

    // Every scene's clock moves on, then the manager ticks.
    void tickAll(uint32_t ms) {
        for (const CRefPointer<LoggingScene>& scene : m_scenes) {
            // Scenes without a clock, such as closed ones, are skipped.
            if (scene->getClock() != nullptr)
                scene->getClock()->update(ms);
        }
        // Draining after the clocks move lets events posted by finished animations be handled in
        // the same tick.
        drain();
    }

    // The scene events a node saw: 39, 42 to 45.
    std::vector<std::string> switchEvents(const std::string& node) const {
        std::vector<std::string> found;
        for (const std::string& line : entries(node + ":")) {
            // std::stoi reads the leading number, so the line "45 1" counts as 45 and is kept
            // whole.
            const int id = std::stoi(line);
            if (id == 39 || (id >= 42 && id <= 45))
                found.push_back(line);
        }
        return found;
    }

    // Presses the button of the scene and says whether it went down.
    bool pressReaches(const Opened& opened) {
        // Pressed at the button's centre and released far outside it. Only whether the press
        // arrived is measured.
        down(50, 50);
        const bool pressed = opened.button->isPressed();
        up(500, 500);
        return pressed;
    }

    std::vector<CRefPointer<LoggingScene>> m_scenes;
};

// Reads the scene that each switch it hears of came from.
class WatchingScene : public LoggingScene {
public:
    using LoggingScene::LoggingScene;

    bool OnEvent(CEvent& event) override {
        // The scene a switch came from can be null, as on a first open; that case is recorded as
        // an empty string.
        if (event.getTypeId() == CEventSceneSwitchFinished::Id) {
            const SceneNode* from = static_cast<CEventSceneSwitchFinished&>(event).getFrom();
            cameFrom.push_back(from != nullptr ? from->getName().toString().c_str() : "");
        }
        // Passed on, so the base class still logs the event.
        return LoggingScene::OnEvent(event);
    }

    std::vector<std::string> cameFrom;
};

TEST_F(SceneManagerTest, ASwitchPlaysBothTransitionsAndHoldsInputUntilBothHaveFinished) {
    // A's transitions take 50 ms and B's take 150 ms, so the two sides finish at different times.
    const Opened a = makeScene("A", 50);
    const Opened b = makeScene("B", 150);
    manager->openScene(a.scene.get(), CNameId());
    tickAll(50);
    // The log is cleared so that the checks below see only the switch.
    log.clear();

    ASSERT_TRUE(a.scene->openScene(b.scene.get(), false, CNameId(), CNameId()));
    EXPECT_EQ(switchEvents("A"), (std::vector<std::string>{"42", "44"}));
    // Both sides log at once; only B, opened here for the first time, also logs 39.
    EXPECT_EQ(switchEvents("B"), (std::vector<std::string>{"39", "42", "44"}));
    EXPECT_EQ(entries("A:78 ").back(), "NavFrom");
    EXPECT_EQ(entries("B:78 ").back(), "NavTo");
    EXPECT_EQ(manager->getCurrentScene(), b.scene.get());
    EXPECT_EQ(b.scene->getPreviousScene(), a.scene.get());
    // Input is held from the moment the switch starts.
    EXPECT_FALSE(pressReaches(b));

    tickAll(50);
    // At 50 ms A's side has ended: it logs 43 and is hidden with its clock stopped. B still has
    // 100 ms to go, so input stays held.
    EXPECT_EQ(switchEvents("A"), (std::vector<std::string>{"42", "44", "43"}));
    EXPECT_FALSE(a.scene->isVisible());
    EXPECT_FALSE(a.scene->getClock()->isEnabled());
    EXPECT_FALSE(pressReaches(b));

    // 150 ms in total: B's entry ends, B takes focus and presses go through.
    tickAll(100);
    EXPECT_EQ(switchEvents("B"), (std::vector<std::string>{"39", "42", "44", "43"}));
    EXPECT_TRUE(b.scene->isFocused());
    EXPECT_TRUE(pressReaches(b));
}

TEST_F(SceneManagerTest, SwitchingWhileTheSceneStillEntersCompletesItsEntryFirst) {
    const Opened a = makeScene("A", 100);
    const Opened b = makeScene("B", 100);
    manager->openScene(a.scene.get(), CNameId());
    // No tick has run, so A's entry transition has only just started.
    ASSERT_TRUE(manager->isBusy(a.scene.get()));
    ASSERT_TRUE(manager->switchScene(a.scene.get(), b.scene.get(), CNameId(), CNameId(), true));
    drain();
    // After the drain A has logged 43 once. The second 43 comes after the further 100 ms.
    EXPECT_EQ(switchEvents("A"), (std::vector<std::string>{"39", "42", "44", "42", "44", "43"}));
    tickAll(100);
    // The switch was asked with true, and A is expected to remain visible.
    EXPECT_TRUE(a.scene->isVisible()); // kept visible, as asked
    EXPECT_EQ(count("A:43"), 2);
}

TEST_F(SceneManagerTest, SwitchingWithNoSceneOpenOpensTheScene) {
    // Opening null with nothing open leaves the manager without children.
    manager->openScene(nullptr, CNameId());
    drain();
    ASSERT_EQ(manager->getChildCount(), 0u);
    const Opened a = makeScene("A", 20);
    // Switching from null behaves like opening the scene.
    ASSERT_TRUE(manager->switchScene(nullptr, a.scene.get(), CNameId(), CNameId(), false));
    EXPECT_EQ(manager->getCurrentScene(), a.scene.get());
    tickAll(20);
    EXPECT_EQ(switchEvents("A"), (std::vector<std::string>{"39", "42", "44", "43"}));
    EXPECT_TRUE(pressReaches(a));
}

TEST_F(SceneManagerTest, GoingBackOverThreeScenesClosesTheOnesPassedAndTheOneLeft) {
    const Opened first = makeScene("first", 20);
    const Opened second = makeScene("second", 20);
    const Opened third = makeScene("third", 20);
    manager->openScene(first.scene.get(), CNameId());
    tickAll(20);
    openOver(first, second);
    openOver(second, third);
    ASSERT_FALSE(first.scene->isVisible());
    log.clear();

    // The argument 1 passes over one scene: from third, past second, back to first.
    ASSERT_TRUE(third.scene->navigateBack(1, CNameId(), CNameId()));
    EXPECT_EQ(manager->getCurrentScene(), first.scene.get());
    EXPECT_TRUE(first.scene->isVisible());
    EXPECT_TRUE(first.scene->getClock()->isEnabled());
    EXPECT_EQ(entries("third:78 ").back(), "NavBackFrom");
    EXPECT_EQ(entries("first:78 ").back(), "NavBackTo");
    // After the drain, the passed-over scene is detached at once. The scene left stays attached
    // until its 20 ms NavBackFrom has played.
    drain();
    EXPECT_EQ(second.scene->getParent(), nullptr);
    EXPECT_EQ(third.scene->getParent(), manager.get());
    tickAll(20);
    EXPECT_EQ(third.scene->getParent(), nullptr);
    // A closed scene also loses its clock.
    EXPECT_EQ(third.scene->getClock(), nullptr);
    EXPECT_EQ(switchEvents("first"), (std::vector<std::string>{"42", "44", "43"}));
    EXPECT_TRUE(pressReaches(first));
}

// The scene left is closed before the scene gone back to has arrived; the arrival still names it.
TEST_F(SceneManagerTest, AClosedSceneStaysReadableInTheSwitchThatNamesIt) {
    // first's transitions take 100 ms and second's take 20 ms, so second is closed 80 ms before
    // first arrives.
    const Opened first = makeScene<WatchingScene>("first", 100);
    Opened second = makeScene("second", 20);
    manager->openScene(first.scene.get(), CNameId());
    tickAll(100);
    openOver(first, second, 100);
    // With 0, back goes to the scene directly before.
    ASSERT_TRUE(second.scene->navigateBack(0, CNameId(), CNameId()));
    tickAll(20);
    ASSERT_EQ(second.scene->getParent(), nullptr);
    const int destroyedBefore = LoggingScene::destroyed;
    // Drops every reference the test holds to second; the switch record is expected to keep it
    // alive.
    m_scenes.pop_back();
    second = Opened();
    EXPECT_EQ(LoggingScene::destroyed, destroyedBefore); // the arrival's record still holds it

    tickAll(80);
    const auto& watching = static_cast<const WatchingScene&>(*first.scene);
    // Three switches are heard in order, the last naming second even though it was closed by then.
    EXPECT_EQ(watching.cameFrom, (std::vector<std::string>{"", "first", "second"}));
    // Once first's arrival finishes, the record lets go and second is destroyed.
    EXPECT_EQ(LoggingScene::destroyed, destroyedBefore + 1);
}

// A click still playing its press when its scene is left goes out as the scene leaves, forward
// or back: never later, on a screen that has changed under it.
TEST_F(SceneManagerTest, AClickWaitingForItsPressGoesOutAsItsSceneLeaves) {
    // Runs the same steps leaving forward and leaving back.
    for (const bool back : {false, true}) {
        // Clears the scenes of the previous pass so they are not ticked.
        m_scenes.clear();
        const Opened first = makeScene("first", 20);
        const Opened second = makeScene("second", 20);
        manager->openScene(first.scene.get(), CNameId());
        tickAll(20);
        if (back)
            openOver(first, second);
        const Opened& left = back ? second : first;
        const CRefPointer<LoggingControl> slow =
            makeControl("slow", left.scene.get(), {200, 0, 0}, {100, 100, 0}, true);
        left.scene->updateAbsoluteTransform();
        log.clear();
        down(250, 50);
        up(250, 50);
        ASSERT_TRUE(slow->isClickPending()) << back;
        if (back)
            ASSERT_TRUE(second.scene->navigateBack(0, CNameId(), CNameId()));
        else
            ASSERT_TRUE(first.scene->openScene(second.scene.get(), false, CNameId(), CNameId()));
        drain();
        EXPECT_FALSE(slow->isClickPending()) << back;
        // The click has gone out exactly once, as its scene leaves.
        EXPECT_EQ(count("slow:64"), 1) << back;
        if (!back) {
            // Going forward, the test returns to first. The click must not fire again there.
            tickAll(20);
            ASSERT_TRUE(second.scene->navigateBack(0, CNameId(), CNameId()));
        }
        tickAll(200);
        // Long after every transition has ended, the click still counts once.
        EXPECT_EQ(count("slow:64"), 1) << back << ": once";
    }
}

// The switches of a scene on its way out, or gone, would put a screen over the one the player
// is on: it opens none.
TEST_F(SceneManagerTest, ASceneLeavingOrClosedOpensNoOther) {
    const Opened first = makeScene("first", 20);
    const Opened second = makeScene("second", 20);
    const Opened third = makeScene("third", 20);
    manager->openScene(first.scene.get(), CNameId());
    tickAll(20);
    openOver(first, second);
    ASSERT_TRUE(second.scene->navigateBack(0, CNameId(), CNameId()));
    // second is still leaving, so it opens nothing.
    EXPECT_FALSE(second.scene->openScene(third.scene.get(), true, CNameId(), CNameId()))
        << "leaving";
    tickAll(20);
    drain();
    ASSERT_EQ(second.scene->getParent(), nullptr);
    // Once closed, it still opens nothing, and the current scene and third are left as they were.
    EXPECT_FALSE(second.scene->openScene(third.scene.get(), true, CNameId(), CNameId()))
        << "closed";
    EXPECT_EQ(manager->getCurrentScene(), first.scene.get());
    EXPECT_EQ(third.scene->getParent(), nullptr);
    // The current scene can still open third.
    EXPECT_TRUE(first.scene->openScene(third.scene.get(), true, CNameId(), CNameId()));
}

TEST_F(SceneManagerTest, AMessageBoxReturnsItsResultToTheSceneUnderIt) {
    const CRefPointer<TemplateCollectionNode> templates(
        new TemplateCollectionNode(CContentKey(), nullptr, nullptr));
    // The template named "Ask" is 200 by 100, which fixes the box's centred position.
    makeNode("Ask", templates.get())->setBounds({200, 100, 0});
    templates->OnLoaded();
    manager->setTemplateCollection(templates.get());
    const Opened a = makeScene("A", 20);
    manager->openScene(a.scene.get(), CNameId());
    tickAll(20);
    log.clear();

    CArray<CStringW> texts;
    texts.append(CStringW(u"%Yes%"));
    texts.append(CStringW(u"%No%"));
    // An unknown template name gives no box and leaves the scene as it was.
    EXPECT_EQ(a.scene->showMessageBox(nameId("Missing"), texts, u"Title", u"Body"), nullptr);
    const CRefPointer<MessageBoxBaseNode> box = CRefPointer<MessageBoxBaseNode>::share(
        a.scene->showMessageBox(nameId("Ask"), texts, u"Title", u"Body"));
    ASSERT_TRUE(box);
    // Centred in the 1024 by 768 scene: (1024-200)/2 = 412 and (768-100)/2 = 334.
    EXPECT_EQ(box->getPosition(), CVector3d(412, 334, 0));
    EXPECT_EQ(box->getButtonTexts().size(), 2u);
    EXPECT_EQ(manager->getCurrentScene(), box.get());
    EXPECT_EQ(box->getPreviousScene(), a.scene.get());
    // A logs no switch events: the box goes over it without A leaving.
    EXPECT_TRUE(switchEvents("A").empty());
    drain();
    // Transforms are updated so the box's hit area is in place for the press.
    manager->updateAbsoluteTransform();
    EXPECT_FALSE(pressReaches(a)); // the box takes the input

    // What the box's second button does when clicked.
    box->setResult(1);
    EXPECT_TRUE(box->navigateBack(0, CNameId(), CNameId()));
    drain();
    // The result reaches the scene underneath with its event: "45 1" carries result 1.
    EXPECT_EQ(switchEvents("A"), std::vector<std::string>{"45 1"});
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_TRUE(a.scene->isVisible());
    EXPECT_EQ(manager->getCurrentScene(), a.scene.get());
}

TEST_F(SceneManagerTest, PreviousSceneLoopsEndEveryWalk) {
    // Both scenes live only through the manager and each other's links, which it breaks.
    LoggingScene::destroyed = 0;
    {
        // The test's own manager, so that its lifetime ends at the closing brace.
        CRefPointer<SceneManager> owner(new SceneManager(CContentKey(), nullptr, nullptr));
        const Opened x = makeScene("X", 10);
        const Opened y = makeScene("Y", 10);
        owner->openScene(x.scene.get(), CNameId());
        // y is added as a plain child, not opened.
        owner->appendChild(y.scene.get());
        // The two scenes point at each other, forming a loop.
        x.scene->setPreviousScene(y.scene.get());
        y.scene->setPreviousScene(x.scene.get());
        // No scene has type 999, and 7 steps go past every scene. Both walks are expected to stop
        // and return false instead of looping.
        EXPECT_FALSE(x.scene->navigateBackToType(999, CNameId(), CNameId()));
        EXPECT_FALSE(x.scene->navigateBack(7, CNameId(), CNameId()));
        // After this, only the owner and the loop hold the scenes.
        m_scenes.clear();
    }
    // Both scenes are destroyed with the owner, so the loop's links do not keep them alive.
    EXPECT_EQ(LoggingScene::destroyed, 2);
}

TEST_F(SceneManagerTest, ScenesAreDrawnByDepthThroughTheManagersList) {
    DrawLog drawn;
    CRefPointer<ScissorDriver> driver(new ScissorDriver(drawn));
    manager->setDepthSortEnabled(true);
    const CRefPointer<SceneNode> first(new SceneNode(CContentKey(), nullptr, nullptr));
    const CRefPointer<SceneNode> second(new SceneNode(CContentKey(), nullptr, nullptr));
    manager->openScene(first.get(), CNameId());
    // With true, first stays visible, so both scenes are drawn.
    manager->switchScene(first.get(), second.get(), CNameId(), CNameId(), true);
    (new DrawingNode("five", first.get(), 5, 0, drawn))->release();
    (new DrawingNode("minus one", second.get(), -1, 0, drawn))->release();
    (new DrawingNode("three", first.get(), 3, 0, drawn))->release();
    manager->renderScenes(driver.get());
    // Nodes from both scenes are ordered together by depth, -1, 3 then 5, whatever scene they
    // belong to. All three quads go out in a single draw.
    EXPECT_EQ(drawn, (DrawLog{"render minus one", "render three", "render five", "draw 3 quads"}));
}

TEST_F(SceneManagerTest, SceneClocksRunOnTheEnginesUpdatesAndLeaveWithTheirScenes) {
    // A fake clock, so frames advance by exact amounts.
    FakeClock time;
    const CRefPointer<StubDevice> engine(new StubDevice(time));
    manager->setEngine(engine.get());
    // One pass of the main loop after the time moved on; the first starts the engine's clock.
    auto frame = [&](uint32_t ms) {
        time.advanceMs(ms);
        engine->getTimer()->tick();
        engine->stepFrame(true, true, 20, 1000, 200);
    };
    frame(0);
    const Opened a = makeScene("A", 100);
    manager->openScene(a.scene.get(), CNameId());
    // 100 ms of engine time is enough to end A's 100 ms entry, so A logs 43 once.
    frame(100);
    drain();
    EXPECT_EQ(count("A:43"), 1);

    // Opened again, the scene gets a new clock, and the old one stops.
    const CRefPointer<CScheduler> firstClock = CRefPointer<CScheduler>::share(a.scene->getClock());
    // Reopening the scene replaces its clock.
    manager->openScene(a.scene.get(), CNameId());
    EXPECT_NE(a.scene->getClock(), firstClock.get());
    frame(100);
    drain();
    // The new clock runs on the engine's frames and ends the second entry.
    EXPECT_EQ(count("A:43"), 2);

    manager->openScene(nullptr, CNameId());
    drain();
    EXPECT_EQ(a.scene->getParent(), nullptr);
    frame(100); // no clock of a closed scene is left behind
    // The engine is detached before the test's reference to it goes.
    manager->setEngine(nullptr);
}

} // namespace
