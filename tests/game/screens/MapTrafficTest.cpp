/*
 * Tests GMapTraffic, which spawns scooters, a plane, pedestrians and cars under named group nodes
 * of the map's "Bg" node, along paths read from four XML files. MapTrafficTest registers twelve
 * hidden templates as the movers' looks, serves the paths from memory, and builds Bg before
 * binding the traffic and loading its paths. Each test then drives the traffic with update or
 * placeInitialPedestrians. replaySpawns repeats, on a copy of the engine's generator, the draws
 * one update makes, so names, paths and speeds can be predicted exactly. MapTrafficContentTest
 * runs the same traffic over the game's own templates and content files under the scene manager's
 * clock.
 */
#include "game/screens/MapTraffic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Drawable.h"
#include "game/effects/CarNode.h"
#include "game/effects/PathMovableNode.h"
#include "headless/scene/SceneFileFixtures.h"
#include "tests/game/effects/EffectFixture.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

using Group = GMapTraffic::EGroup;

// Paths long enough that no pedestrian placed on arrival reaches the end of its street.
const char kHumanPaths[] = R"(<Paths>
  <Path ID="North"><p p="0;0"/><p p="2000;0"/></Path>
  <Path ID="South"><p p="0;100"/><p p="2000;100"/></Path>
</Paths>)";
// One two-point path: a forward scooter starts at 100;300, a reversed one at 100;600.
const char kScooterPaths[] = R"(<Paths><Path><p p="100;300"/><p p="100;600"/></Path></Paths>)";
// A single plane path, so every plane flies the same line.
const char kPlanePaths[] = R"(<Paths><Path><p p="0;100"/><p p="1024;50"/></Path></Paths>)";
// Two three-point car paths, one across and one down; a spawned car is expected to start at point
// 0 of its path.
const char kCarPaths[] = R"(<Paths>
  <Path><p p="300;180"/><p p="600;180"/><p p="900;180"/></Path>
  <Path><p p="385;70"/><p p="385;400"/><p p="385;660"/></Path>
</Paths>)";

// The map's "Bg" in an open scene with the groups' parents, the traffic's templates as the
// mover classes, and its four paths files in memory.
class MapTrafficTest : public EffectTest {
protected:
    // Six pedestrian looks, two scooters, one plane and three cars, so twelve looks in all.
    // OnLoaded is called only after every template has been appended.
    MapTrafficTest() {
        for (const char* human : {"Human1", "Human2", "Human3", "Human4", "Human5", "Human6"})
            addTemplate(u"GPedestrianNode", human);
        addTemplate(u"GScooterNode", "MapScooter1");
        addTemplate(u"GScooterNode", "MapScooter2");
        addTemplate(u"GPlaneNode", "MapAirplane");
        for (const char* car : {"MapCar1", "MapCar2", "MapCar3"})
            addTemplate(u"GCarNode", car);
        templates->OnLoaded();
        // A test replaces one of these files by adding it again under the same name before
        // buildMap reads it.
        files->add(u"scenes/MapHumanPaths.xml", kHumanPaths);
        files->add(u"scenes/MapScooterPaths.xml", kScooterPaths);
        files->add(u"scenes/MapPlanePaths.xml", kPlanePaths);
        files->add(u"scenes/MapCarPaths.xml", kCarPaths);
    }

    // The template is hidden; the tests check that the copies the traffic spawns are visible.
    void addTemplate(const char16_t* type, const char* templateName) {
        const CRefPointer<BaseNode> model = create(type);
        model->setName(name(templateName));
        model->setVisible(false);
        templates->appendChild(model.get());
    }
    // The map's background with the named group parents, bound, and the paths read.
    void buildMap(std::vector<const char*> parents = {"Sea", "Birds", "Human", "Cars"}) {
        // Removing the previous Bg lets a test rebuild the map more than once without leaving
        // stale group parents in the scene.
        if (bg)
            scene->removeChild(bg.get());
        bg = make<BaseNode>();
        bg->setName(name("Bg"));
        for (const char* parent : parents)
            make<BaseNode>(bg.get())->setName(name(parent));
        // Binding comes before loadPaths here, in the same order as the content fixture's SetUp.
        traffic.bind(bg.get());
        traffic.loadPaths(*files);
    }
    BaseNode& parentOf(Group group) { return *traffic.getParent(group); }
    // Gives an empty list when the group has no parent node, e.g. no "Cars" child under Bg.
    std::vector<BaseNode*> movers(Group group) {
        std::vector<BaseNode*> found;
        BaseNode* parent = traffic.getParent(group);
        for (uint32_t i = 0; parent != nullptr && i < parent->getChildCount(); ++i)
            found.push_back(parent->getChild(i));
        return found;
    }
    static std::string nameOf(const BaseNode& node) { return node.getName().toString().c_str(); }
    // Drops z so a node's position compares directly with a 2D path point.
    static CVector2d at(const BaseNode& node) {
        return {node.getPosition().x, node.getPosition().y};
    }
    static CVector2d pointOf(const GPath& path, uint32_t index) {
        return {path.points[index].x, path.points[index].y};
    }
    GPath* path(Group group, uint32_t index) { return traffic.getPaths(group).getPath(index); }

    // Tests may swap this for an empty file system; buildMap reads whatever it holds at that
    // moment.
    CRefPointer<MemoryFileSystem> files{new MemoryFileSystem()};
    CRefPointer<BaseNode> bg;
    GMapTraffic traffic;
};

// What one update spawns when every timer has run out, drawn from a copy of the engine's
// generator: the groups in their order, each group's numbers in its order.
struct ExpectedSpawn {
    bool scooterReversed = false;
    float scooterSpeed = 0;
    std::string pedestrian;
    uint32_t pedestrianPath = 0;
    bool pedestrianReversed = false;
    float pedestrianSpeed = 0;
    std::string car;
    uint32_t carPath = 0;
    float carSpeed = 0;
};

// Draws in the order of one update whose timers have all run out: scooter direction, its wait (10
// to 20 s) and speed; the plane's wait and speed; the pedestrian wait (0.7 to 2 s), direction,
// look, path and speed; then the car's wait, one further draw, look, path and speed. Unchecked
// draws are still made so that the later ones line up.
ExpectedSpawn replaySpawns(CRandom& random, bool scooters, bool plane, bool cars) {
    ExpectedSpawn spawn;
    if (scooters) {
        // An even draw means reversed, and a reversed scooter wears MapScooter1.
        spawn.scooterReversed = random.nextMwc() % 2 == 0;
        random.nextIntInRange(10000, 20000);
        // With a unit float in [0, 1) the speed lies in [50, 80); e.g. 0.5 gives 65.
        spawn.scooterSpeed = 50 + 30 * random.nextUnitFloat(); // the new scooter's own speed
    }
    if (plane) {
        random.nextIntInRange(30000, 40000);
        random.nextUnitFloat(); // the new plane's own speed
    }
    random.nextIntInRange(700, 2000);
    spawn.pedestrianReversed = random.nextMwc() % 2 == 0;
    // The draw modulo 6 plus one picks Human1 to Human6; e.g. 13 gives 13 % 6 = 1, so "Human2".
    spawn.pedestrian = "Human" + std::to_string(1 + random.nextMwc() % 6);
    // Two human paths, so the index is 0 or 1.
    spawn.pedestrianPath = random.nextMwc() % 2;
    spawn.pedestrianSpeed = random.nextFloatInRange(5, 15);
    if (cars) {
        random.nextIntInRange(10000, 12000);
        random.nextMwc();
        // Picks MapCar1 to MapCar3 the same way: e.g. 7 gives 7 % 3 = 1, so "MapCar2".
        spawn.car = "MapCar" + std::to_string(1 + random.nextMwc() % 3);
        spawn.carPath = random.nextMwc() % 2;
        spawn.carSpeed = random.nextFloatInRange(80, 120);
    }
    return spawn;
}

TEST_F(MapTrafficTest, TheFirstUpdateSpawnsOneOfEachGroupDrawingInTheGroupsOrder) {
    struct Case {
        const char* what;
        std::vector<const char*> parents;
        bool planeFile;
    };
    const Case cases[] = {
        {"every group", {"Sea", "Birds", "Human", "Cars"}, true},
        {"no \"Cars\" node", {"Sea", "Birds", "Human"}, true},
        {"no plane paths file", {"Sea", "Birds", "Human", "Cars"}, false},
    };
    for (const Case& c : cases) {
        // Only the planeless case swaps in an empty file system; earlier cases keep the
        // constructor's plane file.
        if (!c.planeFile)
            files = CRefPointer<MemoryFileSystem>(new MemoryFileSystem());
        // Re-adding the three other files restores them after a swap; the plane file is left out.
        files->add(u"scenes/MapHumanPaths.xml", kHumanPaths);
        files->add(u"scenes/MapScooterPaths.xml", kScooterPaths);
        files->add(u"scenes/MapCarPaths.xml", kCarPaths);
        // A fresh traffic so timers and movers from the previous case don't carry over.
        traffic = GMapTraffic();
        buildMap(c.parents);
        // When Cars is missing the replay skips the car draws, matching an update that spawns no
        // car.
        const bool cars = traffic.getParent(GMapTraffic::GROUP_CARS) != nullptr;
        // The copy starts from the engine generator's current state, so both produce the same
        // sequence.
        const CRefPointer<CRandom> replay(new CRandom(random()));
        const ExpectedSpawn expected = replaySpawns(*replay, true, c.planeFile, cars);

        // Zero elapsed time spawns nothing; the first spawn needs at least 1 ms.
        traffic.update(0);
        EXPECT_TRUE(movers(GMapTraffic::GROUP_PEDESTRIANS).empty()) << "no time has passed";
        traffic.update(1);
        // If update drew more or fewer numbers than the replay, the two generators would now
        // disagree.
        EXPECT_EQ(random().nextMwc(), replay->nextMwc()) << c.what << ": nothing else drawn";

        const std::vector<BaseNode*> scooters = movers(GMapTraffic::GROUP_SCOOTERS);
        ASSERT_EQ(scooters.size(), 1u) << c.what;
        EXPECT_EQ(nameOf(*scooters[0]), expected.scooterReversed ? "MapScooter1" : "MapScooter2");
        EXPECT_FLOAT_EQ(static_cast<GPathMovableNode*>(scooters[0])->getSpeed(),
                        expected.scooterSpeed);
        EXPECT_TRUE(scooters[0]->isVisible());
        EXPECT_EQ(movers(GMapTraffic::GROUP_PLANE).size(), c.planeFile ? 1u : 0u) << c.what;

        const std::vector<BaseNode*> pedestrians = movers(GMapTraffic::GROUP_PEDESTRIANS);
        ASSERT_EQ(pedestrians.size(), 1u) << c.what;
        auto* pedestrian = static_cast<GPathMovableNode*>(pedestrians[0]);
        EXPECT_EQ(nameOf(*pedestrian), expected.pedestrian);
        GPath* walked = path(GMapTraffic::GROUP_PEDESTRIANS, expected.pedestrianPath);
        EXPECT_EQ(pedestrian->getPath(), walked);
        // A reversed pedestrian starts at point 1, the far end of these two-point streets.
        EXPECT_EQ(at(*pedestrian), pointOf(*walked, expected.pedestrianReversed ? 1 : 0));
        EXPECT_FLOAT_EQ(pedestrian->getSpeed(), expected.pedestrianSpeed);

        const std::vector<BaseNode*> carNodes = movers(GMapTraffic::GROUP_CARS);
        ASSERT_EQ(carNodes.size(), cars ? 1u : 0u) << c.what;
        if (cars) {
            auto* car = static_cast<GCarNode*>(carNodes[0]);
            EXPECT_EQ(nameOf(*car), expected.car);
            // Cars always start at point 0, whichever path is drawn.
            EXPECT_EQ(at(*car), pointOf(*path(GMapTraffic::GROUP_CARS, expected.carPath), 0));
            EXPECT_FLOAT_EQ(car->getSpeed(), expected.carSpeed);
        }
    }
}

// Each 20001 ms update outlasts the longest scooter wait of 20000 ms, so each spawns one scooter;
// twelve spawns are expected to show both looks.
TEST_F(MapTrafficTest, ScootersRunTheirPathBackwardsFromMapScooter1AndOnwardFromMapScooter2) {
    buildMap({"Sea"});
    GPath* sea = path(GMapTraffic::GROUP_SCOOTERS, 0);
    std::set<std::string> seen;
    for (int spawn = 0; spawn < 12; ++spawn)
        traffic.update(20001);
    for (BaseNode* scooter : movers(GMapTraffic::GROUP_SCOOTERS)) {
        const bool reversed = nameOf(*scooter) == "MapScooter1";
        EXPECT_EQ(at(*scooter), pointOf(*sea, reversed ? 1 : 0)) << nameOf(*scooter);
        seen.insert(nameOf(*scooter));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"MapScooter1", "MapScooter2"}));
}

// With one path in the set every draw of a path index must land on it. Each 2001 ms update
// outlasts the 2000 ms longest pedestrian wait; the scene clock is never advanced, so all twenty
// remain.
TEST_F(MapTrafficTest, ASetOfOnePathGivesEveryMoverOfTheGroupThatPath) {
    files->add(u"scenes/MapHumanPaths.xml", R"(<Paths><Path><p p="0;0"/><p p="90;0"/></Path>
        </Paths>)");
    buildMap({"Human"});
    for (int spawn = 0; spawn < 20; ++spawn)
        traffic.update(2001);
    ASSERT_EQ(movers(GMapTraffic::GROUP_PEDESTRIANS).size(), 20u);
    for (BaseNode* pedestrian : movers(GMapTraffic::GROUP_PEDESTRIANS))
        EXPECT_EQ(static_cast<GPathMovableNode*>(pedestrian)->getPath(),
                  path(GMapTraffic::GROUP_PEDESTRIANS, 0));
}

// Arrival places forty pedestrians at points already partway along their streets.
TEST_F(MapTrafficTest, ArrivalPlacesFortyPedestriansSpreadAlongTheirStreets) {
    buildMap();
    traffic.placeInitialPedestrians();
    const std::vector<BaseNode*> pedestrians = movers(GMapTraffic::GROUP_PEDESTRIANS);
    ASSERT_EQ(pedestrians.size(), 40u);
    std::set<std::string> looks;
    for (BaseNode* node : pedestrians) {
        auto* pedestrian = static_cast<GPathMovableNode*>(node);
        const float speed = pedestrian->getSpeed();
        EXPECT_GE(speed, 5.f);
        EXPECT_LT(speed, 15.f);
        // Target 0 means walking back toward the start, so this pedestrian began at x = 2000.
        const bool reversed = pedestrian->getTargetIndex() == 0;
        const float start = reversed ? 2000.f : 0.f;
        // Distance from the start over speed gives the time walked; e.g. 100 units at 10 per
        // second is 10000 ms.
        const double walkedMs = std::fabs(at(*node).x - start) / speed * 1000;
        EXPECT_GE(walkedMs, 4999.0) << "spread by at least 5 seconds";
        EXPECT_LT(walkedMs, 100001.0) << "spread by less than 100 seconds";
        EXPECT_TRUE(node->isVisible());
        looks.insert(nameOf(*node));
    }
    EXPECT_EQ(looks.size(), 6u) << "every look among forty";
    EXPECT_TRUE(movers(GMapTraffic::GROUP_CARS).empty());

    // Without a street to walk there is nobody to place, and nothing is drawn for it.
    files = CRefPointer<MemoryFileSystem>(new MemoryFileSystem());
    traffic = GMapTraffic();
    buildMap();
    // Comparing the next draw of this copy with the engine's afterwards proves placement drew
    // nothing.
    const CRefPointer<CRandom> untouched(new CRandom(random()));
    traffic.placeInitialPedestrians();
    EXPECT_TRUE(movers(GMapTraffic::GROUP_PEDESTRIANS).empty());
    EXPECT_EQ(random().nextMwc(), untouched->nextMwc());
}

TEST_F(MapTrafficTest, AfterTenMinutesTheMoversThatFinishedHaveLeftTheMap) {
    // A straight street 100 long and a bent one 60 + 70 = 130 long, so every walk ends within
    // seconds.
    files->add(u"scenes/MapHumanPaths.xml", R"(<Paths><Path><p p="0;0"/><p p="100;0"/></Path>
        <Path><p p="0;50"/><p p="60;50"/><p p="60;120"/></Path></Paths>)");
    buildMap();
    traffic.placeInitialPedestrians();
    size_t mostInSecondHalf = 0;
    size_t fewestInSecondHalf = SIZE_MAX;
    // 6000 steps of 100 ms; draw and tick advance the scene, so movers walk and leave at their
    // ends.
    for (int ms = 0; ms < 600000; ms += 100) {
        traffic.update(100);
        draw();
        tick(100);
        size_t count = 0;
        for (uint32_t group = 0; group < GMapTraffic::GROUP_COUNT; ++group)
            count += movers(Group(group)).size();
        // Only the second five minutes are counted, after arrivals and departures have balanced.
        if (ms >= 300000) {
            mostInSecondHalf = std::max(mostInSecondHalf, count);
            fewestInSecondHalf = std::min(fewestInSecondHalf, count);
        }
    }
    // A pedestrian comes every 0.7 to 2 s and walks for at most half a minute.
    EXPECT_LE(mostInSecondHalf, 60u);
    EXPECT_GT(fewestInSecondHalf, 0u);
}

// The traffic as the game ships it: the menus' templates and the four paths files of the
// content, on a scene of the game's scene manager whose clock the test moves.
class MapTrafficContentTest : public ScreenTest {
protected:
    // Bg and its four group parents are built by hand on a plain scene, which the manager opens so
    // its clock runs; the paths come from the game's file system.
    void SetUp() override {
        ScreenTest::SetUp();
        // The harness's clock starts the game at time 0, whose seed leaves the generator's
        // multiply-with-carry half at 0: every value it gives would be even.
        CEngineServices::instance()->getRandom()->seed(20261211);
        scene = plainScene();
        bg = CRefPointer<BaseNode>(new BaseNode(CContentKey(), scene.get(), nullptr));
        bg->setName(name("Bg"));
        for (const char* parent : {"Sea", "Birds", "Human", "Cars"})
            CRefPointer<BaseNode>(new BaseNode(CContentKey(), bg.get(), nullptr))
                ->setName(name(parent));
        manager().openScene(scene.get(), CNameId());
        traffic.bind(bg.get());
        traffic.loadPaths(*game.engine().getFileSystem());
    }
    // One frame: the traffic's update, a drawables pass as rendering would make, then the scene
    // clock.
    void run(uint32_t ms) {
        traffic.update(ms);
        RenderList list;
        scene->collectDrawables(list);
        scene->getClock()->update(ms);
    }
    // Every group parent must exist; SetUp creates all four.
    size_t moverCount() const {
        size_t count = 0;
        for (uint32_t group = 0; group < GMapTraffic::GROUP_COUNT; ++group)
            count += traffic.getParent(Group(group))->getChildCount();
        return count;
    }

    CRefPointer<SceneNode> scene;
    CRefPointer<BaseNode> bg;
    GMapTraffic traffic;
};

TEST_F(MapTrafficContentTest, TenMinutesOnTheShippedMapKeepTheMoversBounded) {
    for (uint32_t group = 0; group < GMapTraffic::GROUP_COUNT; ++group)
        EXPECT_GT(traffic.getPaths(Group(group)).getPathCount(), 0u) << group;
    traffic.placeInitialPedestrians();
    EXPECT_EQ(moverCount(), 40u);
    size_t most = 0;
    size_t fewest = SIZE_MAX;
    std::set<std::string> seen;
    for (int ms = 0; ms < 600000; ms += 100) {
        run(100);
        for (uint32_t group = 0; group < GMapTraffic::GROUP_COUNT; ++group) {
            BaseNode& parent = *traffic.getParent(Group(group));
            for (uint32_t i = 0; i < parent.getChildCount(); ++i)
                seen.insert(parent.getChild(i)->getName().toString().c_str());
        }
        if (ms >= 300000) {
            most = std::max(most, moverCount());
            fewest = std::min(fewest, moverCount());
        }
    }
    // Twelve names: six pedestrians, two scooters, the plane and three cars.
    EXPECT_EQ(seen.size(), 12u) << "every template took to the map";
    // A pedestrian comes every 0.7 to 2 s and leaves at its street's end within two minutes.
    EXPECT_LE(most, 80u);
    EXPECT_GT(fewest, 5u);
}

// Each case pairs a car's rotation with the angle the body must show, negated on the body, within
// 0.01 for all three looks.
TEST_F(MapTrafficContentTest, AShippedCarShowsThePictureTurnedToTheFrameOfItsHeading) {
    struct Case {
        float heading;
        float frameAngle;
    };
    const Case cases[] = {{2, 0},     {13, 20},      {90, 84.2f}, {180, 180},
                          {190, 185}, {350, 350.9f}, {359, 0}};
    for (const char* look : {"MapCar1", "MapCar2", "MapCar3"}) {
        BaseNode* model = manager().getTemplateCollection()->getTemplate(name(look));
        ASSERT_TRUE(model && model->isKindOf(GCarNode::kTypeId)) << look;
        // Cloned under Bg so the body is found one level down.
        const CRefPointer<BaseNode> copy = model->clone(bg.get(), nullptr);
        auto& car = static_cast<GCarNode&>(*copy);
        BaseNode* body = car.findChild(name("Body"), 1);
        ASSERT_NE(body, nullptr);
        for (const Case& c : cases) {
            car.setRotation(c.heading);
            EXPECT_NEAR(body->getRotation().z, -c.frameAngle, 0.01f) << look << " " << c.heading;
        }
    }
}

// Three 20001 ms updates spawn three scooters; run(0) draws them without moving the clock.
TEST_F(MapTrafficContentTest, AShippedScooterKeepsItsColourThroughItsTilts) {
    for (int spawn = 0; spawn < 3; ++spawn) {
        traffic.update(20001);
        run(0);
    }
    BaseNode& sea = *traffic.getParent(GMapTraffic::GROUP_SCOOTERS);
    ASSERT_EQ(sea.getChildCount(), 3u);
    std::vector<const CAtlasTexture*> colours;
    std::set<float> tilts;
    for (uint32_t i = 0; i < sea.getChildCount(); ++i) {
        auto* body = static_cast<SpriteNode*>(sea.getChild(i)->findChild(name("Body"), 1));
        ASSERT_NE(body->getImage(), nullptr);
        colours.push_back(body->getImage());
    }
    // 150 clock steps of 20 ms; each scooter must keep its first image while its tilt changes.
    for (int ms = 0; ms < 3000; ms += 20) {
        scene->getClock()->update(20);
        for (uint32_t i = 0; i < sea.getChildCount(); ++i) {
            auto* body = static_cast<SpriteNode*>(sea.getChild(i)->findChild(name("Body"), 1));
            EXPECT_EQ(body->getImage(), colours[i]) << i << " at " << ms << " ms";
            tilts.insert(body->getRotation().z);
        }
    }
    EXPECT_GE(tilts.size(), 2u) << "the scooters lean with the waves of their path";
}

} // namespace
