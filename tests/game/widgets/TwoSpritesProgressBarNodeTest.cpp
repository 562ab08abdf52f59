/*
 * Checks how a two-sprite progress bar, loaded from scene XML with two 40 x 20 images, divides
 * itself between a sprite of the empty image and a sprite of the full image. openBar builds each
 * bar in a new scene through the WidgetTest fixture. The tests then read the sprites' positions,
 * bounds, pivots and drawn quads, and check what setValue and clone keep.
 */
#include "game/widgets/TwoSpritesProgressBarNode.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/game/widgets/WidgetFixtures.h"

namespace {

class TwoSpritesProgressBarNodeTest : public WidgetTest {
protected:
    // A bar "Star" of the two 40 x 20 images, with the value and bounds.
    GTwoSpritesProgressBarNode& openBar(float value, const char* bounds) {
        // The value goes in through std::to_string, so 30 is written as 30.000000. The bounds
        // text, such as 100;100;0, is spliced in as it stands.
        scene = openScene(R"(<SceneNode Type="GTwoSpritesProgressBarNode"><Properties>
<string Name="Name" Value="Star"/><vector3d Name="Position" Value="10;20;0"/>
<vector3d Name="Bounds" Value=")" +
                          std::string(bounds) + R"("/><float Name="Value" Value=")" +
                          std::to_string(value) +
                          R"("/><atlasTexture Name="AtlasTexture1" Value="images/Empty.png"/>
<atlasTexture Name="AtlasTexture2" Value="images/Full.png"/></Properties></SceneNode>)");
        return find<GTwoSpritesProgressBarNode>(*scene, "Star");
    }

    // Holds the last opened scene, which owns the bar whose reference openBar returns.
    CRefPointer<SceneNode> scene;
};

TEST_F(TwoSpritesProgressBarNodeTest, TheSecondImageFillsFromTheLeftOrFromTheBottom) {
    struct Part {
        CVector3d position;
        CVector3d bounds;
        CVector2d pivot;
    };
    struct Case {
        const char* bounds;
        float value;
        Part first;
        Part second;
    };
    // Value is a percentage of the image's length along the fill axis. At 30 on the square bar,
    // the second sprite is 30% of 40 = 12 wide, and the first starts at x 12 with 28 left. On the
    // upright 40 x 200 bar, the second sprite takes 30% of 20 = 6 at the bottom, from y 14, and
    // the first keeps the top 14.
    const Case cases[] = {
        {"100;100;0", 0, {{0, 0, 0}, {40, 20, 0}, {0, 0}}, {{0, 0, 0}, {0, 20, 0}, {0, 0}}},
        {"100;100;0", 30, {{12, 0, 0}, {28, 20, 0}, {12, 0}}, {{0, 0, 0}, {12, 20, 0}, {0, 0}}},
        {"100;100;0", 100, {{40, 0, 0}, {0, 20, 0}, {40, 0}}, {{0, 0, 0}, {40, 20, 0}, {0, 0}}},
        // 40 x 200 stands upright, whatever the images' shape.
        {"40;200;0", 0, {{0, 0, 0}, {40, 20, 0}, {0, 0}}, {{0, 20, 0}, {40, 0, 0}, {0, 20}}},
        {"40;200;0", 30, {{0, 0, 0}, {40, 14, 0}, {0, 0}}, {{0, 14, 0}, {40, 6, 0}, {0, 14}}},
        {"40;200;0", 100, {{0, 0, 0}, {40, 0, 0}, {0, 0}}, {{0, 0, 0}, {40, 20, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        GTwoSpritesProgressBarNode& bar = openBar(c.value, c.bounds);
        // Labels each failure with its bounds and value, since every case runs through the same
        // checks.
        const std::string name = std::string(c.bounds) + " at " + std::to_string(c.value);
        const SpriteNode& first = bar.getFirstSprite();
        const SpriteNode& second = bar.getSecondSprite();
        EXPECT_EQ(first.getPosition(), c.first.position) << name;
        EXPECT_EQ(first.getBounds(), c.first.bounds) << name;
        EXPECT_EQ(first.getImagePivotPoint(), c.first.pivot) << name;
        EXPECT_EQ(second.getPosition(), c.second.position) << name;
        EXPECT_EQ(second.getBounds(), c.second.bounds) << name;
        EXPECT_EQ(second.getImagePivotPoint(), c.second.pivot) << name;
    }
}

TEST_F(TwoSpritesProgressBarNodeTest, TheSpritesAreDrawnCutToTheirPartsButAreNotChildren) {
    GTwoSpritesProgressBarNode& bar = openBar(30, "100;100;0");
    // The sprites belong to the bar without being child nodes, yet both reach the render list
    // below.
    EXPECT_EQ(bar.getChildCount(), 0u);
    EXPECT_EQ(bar.getFirstSprite().getName(), nameId("_Texture1"));
    EXPECT_EQ(bar.getSecondSprite().getName(), nameId("_Texture2"));
    const RenderList list = collect(*scene);
    ASSERT_EQ(list.size(), 2u);
    const CQuadRecord& rest = bar.getFirstSprite().getQuad();
    // At x 10, the empty image's quad runs from 10 + 12 to 10 + 40. Its texture starts 30% in, so
    // only the unfilled part of that image shows.
    EXPECT_EQ(rest.vertices[0].position.x, 22) << "from 30% of 40 on, at x 10";
    EXPECT_EQ(rest.vertices[1].position.x, 50);
    EXPECT_FLOAT_EQ(rest.vertices[0].texCoord.x, 0.3f);
    EXPECT_EQ(rest.vertices[0].texCoord.y, 0);
    const CQuadRecord& filled = bar.getSecondSprite().getQuad();
    // The full image covers x 10 to 22, and its texture ends at 0.3 to match.
    EXPECT_EQ(filled.vertices[0].position.x, 10);
    EXPECT_EQ(filled.vertices[1].position.x, 22);
    EXPECT_FLOAT_EQ(filled.vertices[1].texCoord.x, 0.3f);

    // 50% of the 40-pixel image gives a second sprite 20 wide.
    bar.setValue(50);
    EXPECT_EQ(bar.getSecondSprite().getBounds().x, 20);
    // The clone gets its own sprites but shares the second texture, and it keeps the width set by
    // value 50.
    const CRefPointer<BaseNode> copy = bar.clone(scene.get(), nullptr);
    auto& copied = static_cast<GTwoSpritesProgressBarNode&>(*copy);
    EXPECT_NE(&copied.getSecondSprite(), &bar.getSecondSprite());
    EXPECT_EQ(copied.getAtlasTexture2(), bar.getAtlasTexture2());
    EXPECT_EQ(copied.getSecondSprite().getBounds().x, 20);
}

} // namespace
