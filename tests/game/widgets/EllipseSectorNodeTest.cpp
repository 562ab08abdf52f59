/*
 * Tests the ellipse sector node and the pie progress bar built on it by loading small scenes from
 * inline XML and checking what the recording driver is asked to draw. A sector turns its bounds,
 * start and end angles and points-per-turn count into one triangle fan: the centre first, then rim
 * points clockwise from the top, in screen pixels and with its fill colour tinted. The cases cover
 * empty and reversed spans, clamping to one turn and to 3600 points, counts below one being
 * refused, copies, and a transparent tint that still lets children draw. The progress bar maps its
 * value within its range onto the angles of the sector in its template, and each copy turns its
 * own sector.
 */
#include "game/widgets/EllipseSectorNode.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/MathHelpers.h"
#include "engine/scene/PropertyBindings.h"
#include "game/widgets/EllipseProgressBarNode.h"
#include "tests/game/widgets/WidgetFixtures.h"

namespace {

class EllipseSectorNodeTest : public WidgetTest {
protected:
    // A sector "Clock" in the 40 x 20 bounds at (10, 20), so centred on (30, 30).
    GEllipseSectorNode& openSector(const std::string& properties = "") {
        // The bounds give radii of 20 across and 10 down, which the angle checks below rely on;
        // any extra properties are spliced in before the closing tag.
        scene = openScene(R"(<SceneNode Type="GEllipseSectorNode"><Properties>
<string Name="Name" Value="Clock"/><vector3d Name="Position" Value="10;20;3"/>
<vector3d Name="Bounds" Value="40;20;0"/>)" +
                          properties + "</Properties></SceneNode>");
        return find<GEllipseSectorNode>(*scene, "Clock");
    }

    // Goes through the property table by name rather than the typed setter, so the checks and
    // warnings on the property path run.
    static void setInt(BaseNode& node, const char* name, int32_t value) {
        node.setPropertyByIndex(node.findProperty(name), PropertyTraits<int32_t>::make(value));
    }

    // Compares only x and y, within a thousandth, and on failure reports where the vertex really
    // is.
    static ::testing::AssertionResult at(const CVertex& vertex, float x, float y) {
        if (std::abs(vertex.position.x - x) < 1e-3f && std::abs(vertex.position.y - y) < 1e-3f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << vertex.position.x << ", " << vertex.position.y << ")";
    }

    // Keeps the scene alive; the references openSector returns point into it.
    CRefPointer<SceneNode> scene;
};

TEST_F(EllipseSectorNodeTest, AFullTurnIsOneFanFromTheCentreRoundToTheTop) {
    GEllipseSectorNode& clock = openSector(R"(<color Name="FillColor" Value="80ff8040"/>
<color Name="TintColor" Value="ff808080"/>)");
    const auto draws = draw(*scene);
    ASSERT_EQ(draws.size(), 1u);
    const RecordingRenderDriver::Draw& fan = draws[0];
    EXPECT_EQ(fan.primitiveType, uint32_t(PRIMITIVE_TRIANGLE_FAN));
    EXPECT_EQ(fan.vertexType, uint32_t(VERTEX_TYPE_STANDARD));
    // 32 steps of 11.25 degrees give 33 rim points, the last back at the top, plus the centre; a
    // fan of n vertices has n - 2 triangles.
    ASSERT_EQ(fan.vertices.size(), 34u);
    EXPECT_EQ(fan.primitiveCount, 32u);
    EXPECT_TRUE(at(fan.vertices[0], 30, 30)) << "the centre";
    EXPECT_TRUE(at(fan.vertices[1], 30, 20)) << "the top";
    // 45 degrees: the fourth step of 11.25.
    EXPECT_TRUE(at(fan.vertices[5], 30 + 20 * sinTable[45], 30 - 10 * sinTable[135]));
    EXPECT_TRUE(at(fan.vertices[9], 50, 30)) << "90 degrees: the right";
    EXPECT_TRUE(at(fan.vertices[33], 30, 20)) << "the end point closes the ellipse";
    // Each channel of the fill is scaled by the tint's: the half-strength tint halves red, green
    // and blue and keeps alpha, so 80ff8040 becomes 80804020.
    EXPECT_EQ(fan.vertices[0].color.value, 0x80804020u) << "fill colour through the tint";
    EXPECT_EQ(driver->applied.type, uint32_t(MATERIAL_TRANS_VERTEX_ALPHA));
    EXPECT_EQ(driver->applied.depthTest, 0);
    // The vertices already hold the node's place, so the world matrix carries no translation.
    EXPECT_EQ(driver->getMatrix(TRANSFORM_WORLD)[12], 0) << "drawn in screen pixels";
    EXPECT_EQ(collect(*scene)[0].depth, 3) << "sorted by its z";

    clock.setScale({2, 1, 1});
    // With x scaled by 2 the bounds become 80 by 20 from x 10, so the centre moves to 50 and the
    // right point to 50 + 40 = 90.
    EXPECT_TRUE(at(draw(*scene)[0].vertices[9], 90, 30)) << "bounds scaled: 80 wide from 10";
}

TEST_F(EllipseSectorNodeTest, TheFanFollowsAnglesAndCountAndStaysBounded) {
    struct Case {
        int32_t angle1;
        int32_t angle2;
        int32_t count;
        size_t vertices; // 0: nothing drawn
    };
    // Counts are the centre plus the rim points: 0..90 at 32 a turn is 8 steps, 9 rim points, 10
    // in all; -90..0 at 4 a turn is one step, 3 in all; 5000 a turn is held to 3600, so 3601 rim
    // points and the centre; an end 100000 degrees on still draws one turn. An empty or reversed
    // span draws nothing.
    const Case cases[] = {
        {0, 90, 32, 10},
        {90, 90, 32, 0},
        {100, 90, 32, 0},
        {0, 360, 4, 6},
        {-90, 0, 4, 3},
        {0, 360, 5000, 3602}, // at most 3600 points a turn
        {0, 100000, 32, 34},  // one turn at most
        {-2000000000, 2000000000, 32, 35},
    };
    GEllipseSectorNode& clock = openSector();
    // The extreme ints check that the span is worked out without overflow: end minus start would
    // not fit in an int32, yet one bounded fan is drawn.
    for (const Case& c : cases) {
        clock.setAngle1(c.angle1);
        clock.setAngle2(c.angle2);
        clock.setMaxVerticesCount(c.count);
        const std::string name = std::to_string(c.angle1) + ".." + std::to_string(c.angle2) +
                                 " by " + std::to_string(c.count);
        const auto draws = draw(*scene);
        if (c.vertices == 0) {
            EXPECT_TRUE(draws.empty()) << name;
            EXPECT_EQ(clock.getVertices().size(), 2u) << name << ": the centre and the end";
            continue;
        }
        ASSERT_EQ(draws.size(), 1u) << name;
        EXPECT_EQ(draws[0].vertices.size(), c.vertices) << name;
        // A fan's triangle count is two fewer than its vertices.
        EXPECT_EQ(draws[0].primitiveCount, c.vertices - 2) << name;
    }
    // Back to a quarter to check direction: clockwise from the top, so the ninth vertex is the
    // rightmost point.
    clock.setAngle1(0);
    clock.setAngle2(90);
    clock.setMaxVerticesCount(32);
    const auto quarter = draw(*scene)[0].vertices;
    EXPECT_TRUE(at(quarter[1], 30, 20)) << "from the top";
    EXPECT_TRUE(at(quarter[9], 50, 30)) << "to the right";
}

TEST_F(EllipseSectorNodeTest, ACountBelowOneIsRefusedWithAWarning) {
    GEllipseSectorNode& clock = openSector(R"(<int Name="MaxVerticesCount" Value="12"/>)");
    for (int32_t count : {0, -5}) {
        ::testing::internal::CaptureStdout();
        // Each refused count leaves the earlier 12 in place and logs a warning naming the node.
        setInt(clock, "MaxVerticesCount", count);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(clock.getMaxVerticesCount(), 12) << count;
        EXPECT_NE(log.find("WRN: GEllipseSectorNode \"Clock\": MaxVerticesCount below 1"),
                  std::string::npos)
            << log;
    }
    // Too high a count is not refused but held to 3600 points a turn.
    setInt(clock, "MaxVerticesCount", 100000);
    EXPECT_EQ(clock.getMaxVerticesCount(), 3600);
}

// Scenes are handed out as copies of the file the content manager keeps, so a copy that dropped
// the count would lose a file's count on every load and save.
TEST_F(EllipseSectorNodeTest, ACopyTakesColourAnglesAndCount) {
    GEllipseSectorNode& clock = openSector(R"(<color Name="FillColor" Value="80ff8040"/>
<int Name="Angle1" Value="45"/><int Name="Angle2" Value="300"/>
<int Name="MaxVerticesCount" Value="64"/>)");
    EXPECT_EQ(clock.getMaxVerticesCount(), 64) << "the file's count in the scene handed out";
    const CRefPointer<BaseNode> made = clock.clone(scene.get(), nullptr);
    const auto& copy = static_cast<const GEllipseSectorNode&>(*made);
    EXPECT_EQ(copy.getFillColor().value, 0x80FF8040u);
    EXPECT_EQ(copy.getAngle1(), 45);
    EXPECT_EQ(copy.getAngle2(), 300);
    EXPECT_EQ(copy.getMaxVerticesCount(), 64);
    // 255 degrees at 5.625 a step is 45 whole steps and a part, which comes out as 48 fan
    // vertices.
    EXPECT_EQ(draw(*scene).back().vertices.size(), 48u) << "45 to 300 at 64 a turn";
}

TEST_F(EllipseSectorNodeTest, ATransparentTintHidesTheSectorButNotItsChildren) {
    // The alpha-zero tint keeps the sector out of the render list, yet its clipping child is still
    // collected; the plain BaseNode under that adds no entry.
    scene = openScene(R"(<SceneNode Type="GEllipseSectorNode"><Properties>
<string Name="Name" Value="Faded"/><color Name="TintColor" Value="00ffffff"/></Properties>
<SceneNode Type="ControlNode"><Properties><string Name="Name" Value="Inner"/>
<bool Name="ChildrenClipped" Value="true"/></Properties><SceneNode Type="BaseNode"/></SceneNode>
</SceneNode>)");
    // Transparent too, the clipping control still draws itself: the sector let it collect.
    const RenderList list = collect(*scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].node, &find<BaseNode>(*scene, "Inner"));
}

// A pie bar "Bar" of the range and value, filling by the type.
class EllipseProgressBarNodeTest : public EllipseSectorNodeTest {
protected:
    // Builds the bar's XML from the four numbers; std::to_string writes each float with six
    // decimals.
    EllipseProgressBarNode& openBar(float minimum, float maximum, float value, int32_t fillType) {
        scene = openScene(R"(<SceneNode Type="EllipseProgressBarNode"><Properties>
<string Name="Name" Value="Bar"/><string Name="TemplateName" Value="Pie"/>
<float Name="MinValue" Value=")" +
                          std::to_string(minimum) + R"("/><float Name="MaxValue" Value=")" +
                          std::to_string(maximum) + R"("/><float Name="Value" Value=")" +
                          std::to_string(value) + R"("/><int Name="FillType" Value=")" +
                          std::to_string(fillType) + R"("/></Properties></SceneNode>)");
        return find<EllipseProgressBarNode>(*scene, "Bar");
    }
};

TEST_F(EllipseProgressBarNodeTest, TheValueTurnsTheTemplatesEllipse) {
    struct Case {
        float minimum;
        float maximum;
        float value;
        int32_t fillType;
        int32_t angle1;
        int32_t angle2;
    };
    // A quarter of the range ends the sector at 90 with fill type 0 and starts it at 90 with type
    // 1; 0.2 of 100 is 0.72 degrees and ends at 1; an empty range gives an empty sector for type 0
    // and a full one for type 1; type 2 and a value past the maximum both give the full turn.
    const Case cases[] = {
        {0, 100, 25, 0, 0, 90},   {0, 100, 25, 1, 90, 360}, {0, 100, 0.2f, 0, 0, 1},
        {5, 5, 5, 0, 0, 0},       {5, 5, 5, 1, 0, 360},     {0, 100, 25, 2, 0, 360},
        {0, 100, 300, 0, 0, 360}, // written outside the range
    };
    for (const Case& c : cases) {
        EllipseProgressBarNode& bar = openBar(c.minimum, c.maximum, c.value, c.fillType);
        const std::string name = std::to_string(c.value) + " of " + std::to_string(c.minimum) +
                                 ".." + std::to_string(c.maximum) + " type " +
                                 std::to_string(c.fillType);
        ASSERT_NE(bar.getEllipse(), nullptr) << name;
        EXPECT_EQ(bar.getEllipse()->getAngle1(), c.angle1) << name;
        EXPECT_EQ(bar.getEllipse()->getAngle2(), c.angle2) << name;
    }

    EllipseProgressBarNode& bar = openBar(0, 100, 50, 0);
    bar.setValue(75);
    // 75 of 0..100 ends the sector at three quarters of 360.
    EXPECT_EQ(bar.getEllipse()->getAngle2(), 270);
    const CRefPointer<BaseNode> copy = bar.clone(scene.get(), nullptr);
    auto& copied = static_cast<EllipseProgressBarNode&>(*copy);
    ASSERT_NE(copied.getEllipse(), nullptr);
    EXPECT_NE(copied.getEllipse(), bar.getEllipse()) << "its own copy of the template";
    // The copy changing its value must leave the original's sector where it was.
    copied.setValue(25);
    EXPECT_EQ(copied.getEllipse()->getAngle2(), 90);
    EXPECT_EQ(bar.getEllipse()->getAngle2(), 270);
}

} // namespace
