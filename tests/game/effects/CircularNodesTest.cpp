/*
 * Tests for two scene nodes that move along an orbit built from two ellipses. GCircularMovableNode
 * moves a child it finds by name. GCircularBirdNode builds an internal bird from a named template
 * and switches it between eight direction states and their flap states. The fixture's draw binds
 * what a node needs and starts its scheduler, and tick advances time in milliseconds. OnUpdate is
 * also called directly on nodes taken out of the scene. The template and the random state must be
 * in place before the first draw, because that pass creates the bird.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/PropertyDataScalars.h"
#include "engine/core/PropertyDataStrings.h"
#include "engine/scene/KeyFrame.h"
#include "game/effects/CircularBirdNode.h"
#include "game/effects/CircularMovableNode.h"
#include "tests/game/effects/EffectFixture.h"

// Birds and movers on the sum of two ellipses.
namespace {

using Strings = std::vector<std::string>;

// The eight names in counterclockwise order from Right; each becomes a plain state and a "_Flap"
// state in the template.
const char* const kDirections[] = {"Right", "RightUp",  "Up",   "LeftUp",
                                   "Left",  "LeftDown", "Down", "RightDown"};

// The template "Bird": a body with the eight direction states (nothing to animate) and their
// flaps, each a one-second key frame that leads back to its direction.
std::u16string birdTemplate() {
    std::string states;
    for (const char* direction : kDirections) {
        const std::string name = direction;
        // Each flap scales Y from 1 to 0.5 over 1000 ms, and then NextState returns the body to
        // its plain direction.
        states += "<State Name=\"" + name + "\"/><State Name=\"" + name + "_Flap\" NextState=\"" +
                  name +
                  "\"><Animator Type=\"KeyFrame\"><Properties><vector3d Name=\"Scale\" "
                  "Value=\"1;1;1\"/></Properties><KeyFrame t=\"0\" Value0=\"1;1;1\"/><KeyFrame "
                  "t=\"1000\" Value0=\"1;0.5;1\"/></Animator></State>";
    }
    const std::string xml = "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" "
                            "Value=\"Bird\"/></Properties><SceneNode Type=\"BaseNode\"><Properties>"
                            "<string Name=\"Name\" Value=\"Body\"/></Properties><States>" +
                            states + "</States></SceneNode></SceneNode>";
    // Widening each char works only because the XML is plain ASCII.
    return std::u16string(xml.begin(), xml.end());
}

class CircularNodesTest : public EffectTest {
protected:
    void addBirdTemplate() {
        const CRefPointer<BaseNode> model = load(birdTemplate());
        templates->appendChild(model.get());
        templates->OnLoaded();
    }
    // Only the second ellipse and its speed are set; the first ellipse keeps the node's defaults.
    CRefPointer<GCircularBirdNode> makeBird(CVector2d ellipse2, float velocity2) {
        CRefPointer<GCircularBirdNode> bird = make<GCircularBirdNode>();
        set(*bird, "Ellipse2Size", makeVector2dProperty(ellipse2));
        set(*bird, "AngularVelocity2", makeFloatProperty(velocity2));
        set(*bird, "BirdTemplateID", makeStringProperty("Bird"));
        return bird;
    }
    // The state of the bird after each tick, over that many ticks of 30 ms.
    Strings birdStates(GCircularBirdNode& bird, int ticks) {
        Strings states;
        for (int i = 0; i < ticks; ++i) {
            tick(30);
            states.push_back(stateOf(bird.getBird()));
        }
        return states;
    }
};

TEST_F(CircularNodesTest, AMoverCirclesItsChildOnTheFirstEllipse) {
    const CRefPointer<GCircularMovableNode> mover = make<GCircularMovableNode>();
    const CRefPointer<BaseNode> note = make<BaseNode>(mover.get());
    note->setName(name("Note"));
    set(*mover, "MovableName", makeStringProperty("Note"));
    set(*mover, "Ellipse1Size", makeVector2dProperty({100, 50}));
    set(*mover, "AngularVelocity1", makeFloatProperty(90));
    set(*mover, "AngularVelocity2", makeFloatProperty(0));
    ASSERT_EQ(mover->getMovable(), note.get());
    draw();
    const CVector3d start = note->getPosition();
    // Ellipse1Size holds the semi-axes: every point satisfies x²/100² + y²/50² = 1 around the
    // mover's origin.
    EXPECT_NEAR(start.x * start.x / 10000 + start.y * start.y / 2500, 1, 1e-4);
    // The extremes start at 0, the centre of the ellipse, so min and max still reach its edges.
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    // 100 ticks of 40 ms are 4 s; at 90 per second that is 360, one full turn back to the start.
    for (int i = 0; i < 100; ++i) {
        tick(40);
        const CVector3d at = note->getPosition();
        EXPECT_NEAR(at.x * at.x / 10000 + at.y * at.y / 2500, 1, 1e-4);
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        top = std::min(top, at.y);
        bottom = std::max(bottom, at.y);
    }
    // Each span is twice its semi-axis: 200 across and 100 down.
    EXPECT_NEAR(right - left, 200, 1);
    EXPECT_NEAR(bottom - top, 100, 1);
    EXPECT_NEAR(note->getPosition().x, start.x, 1e-2) << "round once in 4 s";
    EXPECT_NEAR(note->getPosition().y, start.y, 1e-2);
}

TEST_F(CircularNodesTest, AMoverWithoutItsChildStaysIdle) {
    // Read from a file, the name comes before the child.
    const CRefPointer<BaseNode> loaded =
        load(u"<SceneNode Type=\"BaseNode\" ClassOverride=\"GCircularMovableNode\"><Properties>"
             u"<string Name=\"MovableName\" Value=\"Note\"/></Properties><SceneNode "
             u"Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Note\"/></Properties>"
             u"</SceneNode></SceneNode>");
    auto* mover = static_cast<GCircularMovableNode*>(loaded.get());
    // The child is bound at load even though MovableName was read before the child existed.
    ASSERT_NE(mover->getMovable(), nullptr) << "bound once loaded";
    scene->appendChild(mover);
    draw();
    // Drawing the mover in the scene starts its scheduler.
    EXPECT_NE(mover->getScheduler(), nullptr);

    BaseNode* note = mover->findChild(name("Note"), 1);
    mover->removeChild(note);
    // The next tick sees the child gone and stops the scheduler; a later draw does not restart it.
    tick(30);
    EXPECT_EQ(mover->getScheduler(), nullptr) << "its child has left";
    draw();
    EXPECT_EQ(mover->getScheduler(), nullptr);

    const CRefPointer<GCircularMovableNode> unnamed = make<GCircularMovableNode>();
    make<BaseNode>(unnamed.get());
    draw();
    // With no MovableName set, the unnamed child is not bound and nothing gets scheduled.
    EXPECT_EQ(unnamed->getMovable(), nullptr) << "a child without a name is not the one meant";
    EXPECT_EQ(unnamed->getScheduler(), nullptr);
}

TEST_F(CircularNodesTest, ABirdWaitsForItsTemplateAndKeepsItsBirdOutOfItsChildren) {
    const CRefPointer<GCircularBirdNode> bird = makeBird({40, 40}, 90);
    draw();
    // Without the template, the first draw creates no bird and starts nothing.
    EXPECT_EQ(bird->getScheduler(), nullptr) << "no template yet";
    addBirdTemplate();
    CEventNodeTemplatesChanged changed(templates.get());
    // Delivering the change event to the node itself makes the next draw try the template again.
    bird->deliver(CEventReceiver::RouteSelf, changed);
    draw();
    ASSERT_NE(bird->getBird(), nullptr);
    // The bird has the node as its parent yet is not counted among its children.
    EXPECT_EQ(bird->getChildCount(), 0u) << "the bird is internal";
    EXPECT_EQ(bird->getBird()->getParent(), bird.get());
    // Sharing ownership keeps the old bird alive for inspection after the node drops it.
    const CRefPointer<BaseNode> first = CRefPointer<BaseNode>::share(bird->getBird());
    tick(30);
    // One 30 ms tick moves the bird away from x = 0.
    EXPECT_NE(bird->getBird()->getPosition().x, 0);

    // A new template name makes a fresh bird at the next drawing pass.
    set(*bird, "BirdTemplateID", makeStringProperty("Bird"));
    // Setting the property, even to the same "Bird", stops the scheduler at once; the old bird is
    // detached only when the next draw replaces it.
    EXPECT_EQ(bird->getScheduler(), nullptr);
    draw();
    EXPECT_NE(bird->getBird(), first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(bird->getScheduler(), nullptr);

    // A clone copies the orbit, including the current second angle, but not the bird.
    const CRefPointer<BaseNode> copy = bird->clone(scene.get(), nullptr);
    auto* twin = static_cast<GCircularBirdNode*>(copy.get());
    EXPECT_EQ(twin->getBird(), nullptr) << "its own bird comes at its first drawing pass";
    EXPECT_EQ(twin->getOrbit().ellipse2Size, (CVector2d{40, 40}));
    EXPECT_EQ(twin->getOrbit().angularVelocity2, 90);
    EXPECT_EQ(twin->getOrbit().angle2, bird->getOrbit().angle2);
    draw();
    EXPECT_NE(twin->getBird(), nullptr);
    EXPECT_NE(twin->getBird(), bird->getBird());
}

// Clockwise on the screen as the angle grows; with radii of opposite signs the heading is the
// opposite one at every angle.
TEST_F(CircularNodesTest, ABirdTurnsThroughTheEightDirectionsAsItsSecondEllipseTurns) {
    addBirdTemplate();
    // The directions in the order seen on screen as the angle grows, starting at Down; entries i
    // and i + 4 are opposite headings.
    const Strings clockwise = {"Down", "LeftDown", "Left",  "LeftUp",
                               "Up",   "RightUp",  "Right", "RightDown"};
    auto indexOf = [&](CNameId direction) {
        // A name missing from the list gives 8, which the ASSERT_LT below catches.
        return std::find(clockwise.begin(), clockwise.end(), direction.toString().c_str()) -
               clockwise.begin();
    };
    // Both start at the same angles, each drawn alone; their ticks are called here.
    const CRefPointer<CRandom> saved(new CRandom(random()));
    const CRefPointer<GCircularBirdNode> bird = makeBird({40, 40}, 90);
    draw();
    // Out of the scene, tick never updates them; only the OnUpdate calls below advance them, in
    // lockstep.
    scene->removeChild(bird.get());
    random() = *saved;
    const CRefPointer<GCircularBirdNode> reversed = makeBird({40, -40}, 90);
    draw();
    scene->removeChild(reversed.get());
    Strings seen;
    // 140 steps of 30 ms are 4.2 s, or 378 at 90 per second, a little over one turn, so every
    // direction appears.
    for (int i = 0; i < 140; ++i) {
        bird->OnUpdate(30);
        reversed->OnUpdate(30);
        const auto at = indexOf(bird->getDirection());
        ASSERT_LT(at, 8) << i;
        EXPECT_EQ(indexOf(reversed->getDirection()), (at + 4) % 8) << i;
        // Each direction is recorded once per run of equal readings, so seen holds the order of
        // changes.
        if (seen.empty() || seen.back() != clockwise[size_t(at)])
            seen.push_back(clockwise[size_t(at)]);
    }
    ASSERT_GE(seen.size(), 8u);
    const auto first = std::find(clockwise.begin(), clockwise.end(), seen[0]) - clockwise.begin();
    // The first eight changes must follow clockwise order from wherever the bird started.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(seen[i], clockwise[(size_t(first) + i) % 8]) << i;
}

TEST_F(CircularNodesTest, ABirdFlapsEveryFourToSevenSecondsAndFlapsOnWhenItTurns) {
    addBirdTemplate();
    // Its second angle stands, and with it its direction.
    const CRefPointer<GCircularBirdNode> still = makeBird({40, 40}, 0);
    draw();
    const Strings states = birdStates(*still, 700);
    const std::string flap = still->getDirection().toString().c_str() + std::string("_Flap");
    std::vector<int> flaps;
    for (size_t i = 0; i < states.size(); ++i) {
        // A flap starts at a flap reading with no flap before it; (i + 1) * 30 is the time at the
        // end of that tick.
        if (states[i] == flap && (i == 0 || states[i - 1] != flap))
            flaps.push_back(int(i + 1) * 30);
    }
    ASSERT_GE(flaps.size(), 2u);
    // The first flap comes between 4 and 7 s, and the upper bound of 7030 allows one tick of
    // lateness.
    EXPECT_GE(flaps[0], 4000);
    EXPECT_LE(flaps[0], 7030);
    for (size_t i = 1; i < flaps.size(); ++i) {
        EXPECT_GE(flaps[i] - flaps[i - 1], 4000) << i;
        // The gaps allow 60 ms over 7 s, one tick of lateness at each end.
        EXPECT_LE(flaps[i] - flaps[i - 1], 7060) << i;
    }

    // Turning in the middle of a flap goes on with the new direction's flap from the same time.
    const CRefPointer<GCircularBirdNode> turning = makeBird({40, 40}, 90);
    draw();
    const Strings seen = birdStates(*turning, 400);
    const auto flapStart = std::find_if(seen.begin(), seen.end(), [](const std::string& state) {
        return state.find("_Flap") != std::string::npos;
    });
    ASSERT_NE(flapStart, seen.end());
    // turn is the first reading after the flap began that differs from it.
    const auto turn = std::find_if(flapStart, seen.end(),
                                   [&](const std::string& state) { return state != *flapStart; });
    ASSERT_NE(turn, seen.end());
    // At 90 per second the angle moves 90 during a one-second flap, twice the 45 of one direction,
    // so the heading changes mid-flap and the next state must be another direction's flap, not a
    // plain state.
    EXPECT_NE(turn->find("_Flap"), std::string::npos) << *turn << " after " << *flapStart;
}

} // namespace
