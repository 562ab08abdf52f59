/*
 * Drives a character along paths on a clock the test owns, then reads back where it stands, the
 * path it still holds and the animations it started, which a recorder child named "Body" notes.
 * Each clock update moves the walker by its velocity. At the 1000 set here that is one unit per
 * millisecond, so a 35 ms update covers 35 units, and corners passed inside one tick still play
 * their turns in order. Other cases cover paths with no real walk and their hooks, the level's own
 * path finding, reading and saving the velocity, and how setting or leaving the level ends a walk.
 */
#include "game/level/CharacterNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Properties.h"
#include "game/level/GameLevelScene.h"
#include "tests/game/level/LevelFixtures.h"
#include "tests/game/level/WalkGridFixtures.h"

namespace {

// The states the recorder body is given, so every animation the character starts is one the
// recorder can note; each walk below begins by playing Start.
const std::vector<std::string> kAnimations = {
    "Start",      "Stand",    "MoveRight",    "MoveRightUp", "MoveUp",
    "MoveLeftUp", "MoveLeft", "MoveLeftDown", "MoveDown",    "MoveRightDown"};

// Counts the walks' starts and ends in the recorder's list.
class HookedCharacter : public NodeClass<HookedCharacter, GCharacterNode> {
public:
    static constexpr uint32_t kTypeId = 906;
    static constexpr const char16_t* kTypeName = u"HookedCharacter";

    using NodeClass::NodeClass;

    // Both hooks write into the recorder's own list, so their order against any animations shows;
    // animations() would cut these entries to "started" and "finished", so the hook test reads the
    // raw list.
    void onWalkStarted() override { startedStates().push_back("walk started"); }
    void onWalkFinished() override { startedStates().push_back("walk finished"); }
};

// An empty list gives an empty array, which the one-point test walks as a path with no points.
CArray<CVector2d> pointsOf(std::initializer_list<CVector2d> points) {
    CArray<CVector2d> array;
    for (const CVector2d& point : points)
        array.append(point);
    return array;
}

// A level on a clock of the test's own, loaded from a scene file with characters whose child
// "Body" notes the animations it plays.
class CharacterNodeTest : public ::testing::Test {
protected:
    // The scene gives Walker the recorder body, and gives three more characters a Velocity that is
    // a float, an int and a negative float, for the velocity test.
    void SetUp() override {
        scenes.files->add(
            u"level.qscn",
            "<SceneNode Type=\"GGameLevelScene\">"
            "<SceneNode Type=\"GCharacterNode\">" +
                nameProperty("Walker") + "<SceneNode Type=\"StateRecorder\">" +
                nameProperty("Body") + emptyStates(kAnimations) +
                "</SceneNode></SceneNode>"
                "<SceneNode Type=\"GCharacterNode\"><Properties><string Name=\"Name\" "
                "Value=\"Slow\"/><float Name=\"Velocity\" Value=\"120\"/></Properties>"
                "</SceneNode>"
                "<SceneNode Type=\"GCharacterNode\"><Properties><string Name=\"Name\" "
                "Value=\"Counted\"/><int Name=\"Velocity\" Value=\"5\"/></Properties>"
                "</SceneNode>"
                "<SceneNode Type=\"GCharacterNode\"><Properties><string Name=\"Name\" "
                "Value=\"Backward\"/><float Name=\"Velocity\" Value=\"-3\"/></Properties>"
                "</SceneNode>"
                "</SceneNode>");
        // Loading prints the warning for the refused velocity; it is captured into loadLog so the
        // velocity test can look for it.
        testing::internal::CaptureStdout();
        level = CRefPointer<GGameLevelScene>::share(
            static_cast<GGameLevelScene*>(scenes.load(u"level.qscn").get()));
        loadLog = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(level);
        // From here each clock->update moves the level's characters by that many milliseconds.
        giveClock(*level, *clock);
        walker = character("Walker");
        ASSERT_TRUE(walker);
        walker->setLevel(level.get());
        // At 1000 the walker covers one unit per millisecond, which every expected position below
        // relies on.
        walker->setVelocity(1000);
        // Empties the recorder's list so each test sees only what it starts itself.
        startedStates().clear();
    }
    CRefPointer<GCharacterNode> character(const char* name) const {
        return CRefPointer<GCharacterNode>::share(
            static_cast<GCharacterNode*>(level->findChild(nameId(name), 1)));
    }
    // Each recorded entry has a prefix before its first space; only the animation name after it is
    // kept.
    std::vector<std::string> animations() const {
        std::vector<std::string> names;
        for (const std::string& entry : startedStates())
            names.push_back(entry.substr(entry.find(' ') + 1));
        return names;
    }
    void expectAt(float x, float y) const {
        EXPECT_FLOAT_EQ(walker->getPosition().x, x);
        EXPECT_FLOAT_EQ(walker->getPosition().y, y);
        // The depth is y plus a tenth of x, so at (100,95) it must be 105.
        EXPECT_FLOAT_EQ(walker->getPosition().z, y + 0.1f * x) << "the depth follows";
    }

    SceneFiles scenes = levelSceneFiles();
    CRefPointer<CScheduler> clock{new CScheduler()};
    CRefPointer<GGameLevelScene> level;
    CRefPointer<GCharacterNode> walker;
    std::string loadLog;
};

TEST_F(CharacterNodeTest, OneTickPassingSeveralCornersTurnsAtEachInOrder) {
    // With false the walk follows the points in the given order, starting on the first; its legs
    // are 10, 10, 10 and 110 units long.
    walker->startWalk(pointsOf({{100, 100}, {110, 100}, {110, 90}, {100, 90}, {100, 200}}), false);
    expectAt(100, 100);
    // 35 ms pass three corners and stop 5 units into the last leg, at (100,95).
    clock->update(35);
    EXPECT_EQ(animations(),
              (std::vector<std::string>{"Start", "MoveRight", "MoveUp", "MoveLeft", "MoveDown"}));
    expectAt(100, 95);
    // The path reads from its end back to the last corner passed.
    EXPECT_EQ(describePoints(walker->getPath()), "(100,200)(100,90)");
    EXPECT_TRUE(walker->isWalking());
}

TEST_F(CharacterNodeTest, ArrivingExactlyOnAPointPassesIt) {
    // With true the walk starts from the last point, (0,0), and ends on the first.
    walker->startWalk(pointsOf({{20, 20}, {20, 0}, {0, 0}}), true);
    // 20 ms cover exactly the 20 units to (20,0), and the turn down is already taken there.
    clock->update(20);
    expectAt(20, 0);
    EXPECT_EQ(walker->getCurrentAnimation(), nameId("MoveDown"));
    // The end and the point just reached stay in the path.
    EXPECT_EQ(walker->getPath().size(), 2u);
    clock->update(20);
    expectAt(20, 20);
    EXPECT_FALSE(walker->isWalking());
    EXPECT_EQ(animations(), (std::vector<std::string>{"Start", "MoveRight", "MoveDown", "Stand"}));
}

TEST_F(CharacterNodeTest, TheDirectionPicksOneOfEightMoves) {
    const float rad = 3.14159265f / 180;
    struct Case {
        CVector2d direction;
        const char* animation;
    };
    // Directions are in screen space with y growing downward, so (0,-1) is up and 30 degrees above
    // the x axis is right-up; a zero vector counts as angle 0, which is right.
    const Case cases[] = {
        {{0, 1}, "MoveDown"},
        {{0, -1}, "MoveUp"},
        {{std::cos(30 * rad), -std::sin(30 * rad)}, "MoveRightUp"},
        {{std::cos(359 * rad), -std::sin(359 * rad)}, "MoveRight"},
        {{-1, 0.2f}, "MoveLeft"},
        {{0, 0}, "MoveRight"},
        // So close below the horizontal that the angle comes out at 360 degrees: no move.
        {{1, 1e-9f}, "Stand"},
    };
    for (const Case& c : cases) {
        // Each case starts from a stopped character, so only setDirection picks the animation.
        walker->stopWalk();
        walker->setDirection(c.direction);
        EXPECT_EQ(walker->getCurrentAnimation(), nameId(c.animation))
            << c.direction.x << "," << c.direction.y;
        EXPECT_EQ(animations().back(), c.animation);
    }
}

TEST_F(CharacterNodeTest, TwoSegmentsInOneSectorPlayTheMoveOnce) {
    // The middle leg climbs one unit over ten, about 5.7 degrees, which is still the right sector,
    // so no new move starts; the walk's 30.05 units end well within 40 ms.
    walker->startWalk(pointsOf({{0, 0}, {10, 0}, {20, 1}, {30, 1}}), false);
    clock->update(40);
    EXPECT_EQ(animations(), (std::vector<std::string>{"Start", "MoveRight", "Stand"}));
    expectAt(30, 1);
}

TEST_F(CharacterNodeTest, APathOfOnePointRunsBothHooksAndTheCharacterStays) {
    // This character has no recorder body and no setLevel call, so only its hooks write to the
    // list.
    const CRefPointer<HookedCharacter> hooked(
        new HookedCharacter(CContentKey(), level.get(), nullptr));
    hooked->setPosition({5, 6, 0});
    for (const CArray<CVector2d>& points : {pointsOf({}), pointsOf({{50, 50}})}) {
        startedStates().clear();
        // Zero points and one point both count as no walk: both hooks run at once, the position
        // stays and no animation starts.
        EXPECT_TRUE(hooked->startWalk(points, true));
        EXPECT_EQ(startedStates(), (std::vector<std::string>{"walk started", "walk finished"}));
        EXPECT_EQ(hooked->getPosition(), (CVector3d{5, 6, 0}));
        EXPECT_EQ(hooked->getCurrentAnimation(), CNameId());
    }
    startedStates().clear();
    EXPECT_TRUE(hooked->walkTo({5, 6}, {500, 600}, false)) << "a character without a level";
    EXPECT_EQ(startedStates(), (std::vector<std::string>{"walk started", "walk finished"}));
}

TEST_F(CharacterNodeTest, ACharacterWalksThePathItsLevelFinds) {
    // With the grid's defaults, the path found steps through points 20 units apart along this row.
    level->getWalkGrid().setDefaults();
    EXPECT_TRUE(walker->walkTo({10, 10}, {70, 10}, false));
    EXPECT_EQ(describePoints(walker->getPath()), "(70,10)(50,10)(30,10)(10,10)");
    // 20 ms reach (30,10), the first corner; the next 40 ms reach the end.
    clock->update(20);
    expectAt(30, 10);
    clock->update(40);
    expectAt(70, 10);
    // Every leg points right, so MoveRight starts only once.
    EXPECT_EQ(animations(), (std::vector<std::string>{"Start", "MoveRight", "Stand"}));
}

TEST_F(CharacterNodeTest, SettingTheLevelEndsTheWalkOnTheScenesClock) {
    // The 300 units take 300 ms, so the walk is still under way after 20.
    walker->startWalk(pointsOf({{0, 0}, {300, 0}}), false);
    clock->update(20);
    walker->setPosition({40, 30, 0});
    // Setting the level during a walk ends the walk where the character stands, plays Stand and
    // puts the character on the level's clock.
    walker->setLevel(level.get());
    EXPECT_FALSE(walker->isWalking());
    EXPECT_EQ(walker->getCurrentAnimation(), nameId("Stand"));
    expectAt(40, 30);
    EXPECT_EQ(walker->getScheduler(), clock.get());
    // With the walk gone, a further tick leaves the character where it was put.
    clock->update(20);
    expectAt(40, 30);
}

TEST_F(CharacterNodeTest, VelocityIsReadFromTheSceneFileAndSavedOnlyWhenNot250) {
    struct Case {
        const char* name;
        float velocity;
        bool saved;
    };
    const Case cases[] = {
        {"Slow", 120, true},
        {"Counted", 0, true},     // an int reads 0, as every float property does
        {"Backward", 250, false}, // refused
    };
    for (const Case& c : cases) {
        const CRefPointer<GCharacterNode> node = character(c.name);
        EXPECT_EQ(node->getVelocity(), c.velocity) << c.name;
        CRefPointer<CProperties> saved(new CProperties);
        node->saveProperties(*saved);
        EXPECT_EQ(saved->indexOf("Velocity") >= 0, c.saved) << c.name;
    }
    EXPECT_NE(loadLog.find("WRN: Velocity refused, not a speed: -3.000000 for Backward"),
              std::string::npos)
        << loadLog;

    // A character made in code starts at 250, and infinite or NaN speeds are refused like the
    // negative one, so it stays at 250 and saves no Velocity.
    const CRefPointer<GCharacterNode> fresh(new GCharacterNode(CContentKey(), nullptr, nullptr));
    EXPECT_EQ(fresh->getVelocity(), 250.0f);
    // The output of the two refusals is captured and dropped.
    testing::internal::CaptureStdout();
    fresh->setVelocity(INFINITY);
    fresh->setVelocity(NAN);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fresh->getVelocity(), 250.0f);
    CRefPointer<CProperties> saved(new CProperties);
    fresh->saveProperties(*saved);
    EXPECT_LT(saved->indexOf("Velocity"), 0);
}

TEST_F(CharacterNodeTest, ACharacterRemovedFromItsLevelLeavesTheClockAndIsDestroyed) {
    walker->startWalk(pointsOf({{0, 0}, {300, 0}}), false);
    // A weak reference shows when the character is destroyed without keeping it alive.
    const GObjectRef<GCharacterNode> weak(walker.get());
    ASSERT_TRUE(level->removeChild(walker.get()));
    walker.reset();
    EXPECT_TRUE(weak) << "the clock still holds it";
    // The first tick after the removal lets go of the character, and nothing else holds it.
    clock->update(20);
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.get(), nullptr);
}

} // namespace
