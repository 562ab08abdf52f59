#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/IRenderDriver.h"
#include "game/level/CharacterNode.h"
#include "headless/game/level/LevelHarness.h"
#include "tests/game/app/DrawnRects.h"
#include "tests/game/level/LevelLayoutFixture.h"

// The characters of the shipped setting as their animations draw them: clients, the hero and
// the staff stay recognisable in every frame, never squeezed to a line or a dot, and never
// mirrored by a negative scale, whose quads the drivers cull as back faces.
namespace {

// The least part of its resting width and height a character's figure keeps.
constexpr float kLeastShare = 0.5f;
constexpr int32_t kFrameMs = 10;

// The seen rectangle of the figure, the union of what it draws.
CRect figureRect(BaseNode& figure) {
    CRect seen(1e9f, 1e9f, -1e9f, -1e9f);
    for (const DrawnRect& drawn : drawnRects(figure)) {
        seen.left = std::min(seen.left, drawn.rect.left);
        seen.top = std::min(seen.top, drawn.rect.top);
        seen.right = std::max(seen.right, drawn.rect.right);
        seen.bottom = std::max(seen.bottom, drawn.rect.bottom);
    }
    return seen;
}

int32_t durationOf(const NodeState& state) {
    int32_t longest = 0;
    for (uint32_t k = 0; k < state.getAnimatorCount(); ++k)
        longest = std::max(longest, state.getAnimator(k)->getDuration());
    return longest;
}

// The narrowest and the lowest the figure is drawn through the state, and when; when it is
// first mirrored, or -1.
struct Smallest {
    float width;
    int32_t widthAt;
    float height;
    int32_t heightAt;
    int32_t mirroredAt;
};

Smallest smallestThrough(BaseNode& figure, NodeState& state, const CRect& rest) {
    Smallest smallest{rest.right - rest.left, 0, rest.bottom - rest.top, 0, -1};
    // Without a clock the state stands at each time it is shown.
    state.start(nullptr, CNameId());
    for (int32_t t = 0; t <= durationOf(state); t += kFrameMs) {
        state.applyAnimators(t, true);
        const CVector3d& scale = figure.getScale();
        if (smallest.mirroredAt < 0 && scale.x * scale.y < 0)
            smallest.mirroredAt = t;
        // A figure faded out whole (a goodbye's end) has no shape left to judge.
        figure.updateAbsoluteColor();
        if (figure.getAbsoluteColor().getAlpha() == 0)
            continue;
        const CRect seen = figureRect(figure);
        if (seen.right - seen.left < smallest.width) {
            smallest.width = seen.right - seen.left;
            smallest.widthAt = t;
        }
        if (seen.bottom - seen.top < smallest.height) {
            smallest.height = seen.bottom - seen.top;
            smallest.heightAt = t;
        }
    }
    return smallest;
}

class CharacterAnimationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = level_layout::startKeepingPixels();
        ASSERT_TRUE(harness);
        ASSERT_NE(harness->loadLevel(1, 1), nullptr);
    }
    static void TearDownTestSuite() { harness.reset(); }

    static inline std::unique_ptr<LevelHarness> harness;
};

// Every state of every character's figure, frame by frame through its whole length: the drawn
// width and height stay at least half of those at rest, and the figure faces the viewer.
TEST_F(CharacterAnimationsTest, EveryFigureKeepsItsShapeThroughEveryAnimation) {
    SceneManager& manager = harness->levelManager();
    const TemplateCollectionNode* templates = manager.getTemplateCollection();
    ASSERT_NE(templates, nullptr);
    uint32_t characters = 0;
    for (uint32_t i = 0; i < templates->getChildCount(); ++i) {
        const BaseNode* character = templates->getChild(i);
        if (!character->isKindOf(GCharacterNode::kTypeId))
            continue;
        const std::string who = character->getName().toString().c_str();
        const BaseNode* model = character->findChild(level_layout::named("Body"), 1);
        ASSERT_NE(model, nullptr) << who;
        ++characters;
        for (const auto& entry : model->getStates()) {
            const std::string animation = entry.key.toString().c_str();
            const CRefPointer<BaseNode> figure = model->clone(nullptr, &manager);
            const CRect rest = figureRect(*figure);
            const Smallest smallest = smallestThrough(*figure, *figure->findState(entry.key), rest);
            EXPECT_GE(smallest.width, kLeastShare * (rest.right - rest.left))
                << who << " " << animation << " at " << smallest.widthAt << " ms";
            EXPECT_GE(smallest.height, kLeastShare * (rest.bottom - rest.top))
                << who << " " << animation << " at " << smallest.heightAt << " ms";
            EXPECT_EQ(smallest.mirroredAt, -1) << who << " " << animation << " mirrored";
        }
    }
    EXPECT_GE(characters, 12u) << "clients, hero and staff";
}

} // namespace
