/*
 * Tests how the hint node binds named direct children, both on load and on clone. The fixture
 * loads two hints: Bound, whose Title, Text, Arrow, ArrowL and ArrowR sit directly under it, and
 * Odd, whose Title is a sprite and whose Text is nested one level down, so none of its slots bind.
 * Both tests also check that a hint ends up hidden, whatever its file or its source set Visible
 * to.
 */
#include "game/widgets/HintNode.h"

#include <gtest/gtest.h>

#include "tests/game/widgets/WidgetFixtures.h"

namespace {

class HintNodeTest : public WidgetTest {
protected:
    HintNodeTest() {
        // Bound's file sets Visible to true, which the tests expect the hint to override.
        scene = openScene(R"(
<SceneNode Type="GHintNode"><Properties><string Name="Name" Value="Bound"/>
<bool Name="Visible" Value="true"/></Properties>
  <SceneNode Type="TextNode"><Properties><string Name="Name" Value="Title"/></Properties>
  </SceneNode>
  <SceneNode Type="TextNode"><Properties><string Name="Name" Value="Text"/></Properties>
  </SceneNode>
  <SceneNode Type="SpriteNode"><Properties><string Name="Name" Value="Arrow"/></Properties>
  </SceneNode>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="ArrowL"/></Properties>
  </SceneNode>
  <SceneNode Type="TextNode"><Properties><string Name="Name" Value="ArrowR"/></Properties>
  </SceneNode>
</SceneNode>
<SceneNode Type="GHintNode"><Properties><string Name="Name" Value="Odd"/></Properties>
  <SceneNode Type="SpriteNode"><Properties><string Name="Name" Value="Title"/></Properties>
  </SceneNode>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="Body"/></Properties>
    <SceneNode Type="TextNode"><Properties><string Name="Name" Value="Text"/></Properties>
    </SceneNode>
  </SceneNode>
</SceneNode>)");
    }

    // Keeps the scene alive while the tests hold references into it.
    CRefPointer<SceneNode> scene;
};

TEST_F(HintNodeTest, BindsItsDirectChildrenOfTheRightKindAndStartsHidden) {
    struct Case {
        const char* hint;
        const char* title;
        const char* text;
        const char* arrow;
        const char* arrowLeft;
        const char* arrowRight;
    };
    const Case cases[] = {
        {"Bound", "Title", "Text", "Arrow", "ArrowL", "ArrowR"},
        // A sprite is no title; a text one level down is not the hint's.
        {"Odd", nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        GHintNode& hint = find<GHintNode>(*scene, c.hint);
        // findChild with depth 1 looks only at direct children; a null name stands for a slot
        // expected to stay unbound, compared against a null pointer.
        const auto child = [&hint](const char* name) {
            return name ? hint.findChild(nameId(name), 1) : nullptr;
        };
        EXPECT_EQ(hint.getTitle(), child(c.title)) << c.hint;
        EXPECT_EQ(hint.getText(), child(c.text)) << c.hint;
        EXPECT_EQ(hint.getArrow(), child(c.arrow)) << c.hint;
        EXPECT_EQ(hint.getArrowLeft(), child(c.arrowLeft)) << c.hint;
        EXPECT_EQ(hint.getArrowRight(), child(c.arrowRight)) << c.hint;
        EXPECT_FALSE(hint.isVisible()) << c.hint << ", whatever its file said";
    }
}

TEST_F(HintNodeTest, ACloneBindsItsOwnChildrenAndStartsHidden) {
    GHintNode& hint = find<GHintNode>(*scene, "Bound");
    hint.setVisible(true);
    // The source is made visible first, so a hidden copy shows that cloning hides it rather than
    // copying the flag.
    const CRefPointer<BaseNode> copy = hint.clone(scene.get(), nullptr);
    ASSERT_TRUE(copy && copy->isKindOf(GHintNode::kTypeId));
    const auto& clone = static_cast<const GHintNode&>(*copy);
    EXPECT_FALSE(clone.isVisible());
    EXPECT_EQ(clone.getTitle(), clone.findChild(nameId("Title"), 1));
    // The copy's title is its own child, not a pointer into the source.
    EXPECT_NE(clone.getTitle(), hint.getTitle());
    EXPECT_EQ(clone.getText(), clone.findChild(nameId("Text"), 1));
    EXPECT_EQ(clone.getArrowRight(), clone.findChild(nameId("ArrowR"), 1));
    // ArrowR is a text node yet still binds, and the clone finds its own.
    EXPECT_NE(clone.getArrowRight(), nullptr);
}

} // namespace
