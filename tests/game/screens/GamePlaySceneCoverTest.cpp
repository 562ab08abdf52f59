/*
 * Checks that the in-level screen's tutorial window and goal notices are drawn below every scene
 * opened over the level. The fixture writes a one-hint tutorial for level 1 before the harness
 * starts. The test turns tutorials on, posts a rank change, and takes the highest depth among
 * drawables under the tutorial's text window and among those under the pop-ups layer. Each of
 * seven scene files is then opened over the screen, and its lowest drawable depth must exceed both
 * values. Each is closed again so that the screen is current before the next opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/io/ProfileManager.h"
#include "engine/scene/Drawable.h"
#include "game/config/GameEvents.h"
#include "game/level/GameLevelScene.h"
#include "game/tutorial/TutorialController.h"
#include "tests/game/screens/GamePlaySceneFixture.h"

// What the screen shows over its level, the tutorial's window and the goals' notices, lies
// under every screen that opens over the level, as the shipped scene files place them.
namespace {

const char kTutorialUnderCovers[] = "<Tutorial><Hint><Position Value=\"520;108\"/>"
                                    "<Text Value=\"Wait\"/></Hint></Tutorial>";

// Walks up the parent chain. A node counts as lying within itself, and a null node lies within
// nothing.
bool liesWithin(const BaseNode* node, const BaseNode* ancestor) {
    for (; node != nullptr; node = node->getParent()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

class GamePlaySceneCoverTest : public GamePlaySceneTest {
protected:
    void writeContent() override {
        harness.write("levels/tutorials/Level1.xml", kTutorialUnderCovers);
    }

    // The deepest of the screen's drawables under the node: the last of them drawn.
    float topDepthWithin(const BaseNode& part) const {
        RenderList list;
        screen->collectDrawables(list);
        float top = std::numeric_limits<float>::lowest();
        for (const Drawable& entry : list) {
            if (liesWithin(entry.node, &part))
                top = std::max(top, entry.depth);
        }
        return top;
    }
    static float bottomDepthOf(SceneNode& cover) {
        RenderList list;
        cover.collectDrawables(list);
        float bottom = std::numeric_limits<float>::max();
        for (const Drawable& entry : list)
            bottom = std::min(bottom, entry.depth);
        return bottom;
    }
};

TEST_F(GamePlaySceneCoverTest, TutorialAndNoticesLieUnderEveryScreenOverTheLevel) {
    harness.game.player().setBool("ShowTutorialOn", true);
    load().reset(false);
    show();
    // With tutorials on, loading level 1 must give exactly one tutorial, from the file written
    // above.
    ASSERT_EQ(screen->getTutorials().size(), 1u);
    const CRefPointer<CEvent> goal(new GRankChangedEvent(1));
    screen->OnEvent(*goal);
    harness.advance(20);
    const BaseNode& window = *screen->getTutorials()[0]->getTextWindow();
    ASSERT_TRUE(window.isVisible());
    const float tutorial = topDepthWithin(window);
    const float notice = topDepthWithin(*find("Scene/PopupsLayer"));
    ASSERT_GT(tutorial, 0.0f);
    ASSERT_GT(notice, 0.0f);

    const struct {
        const char16_t* file;
        const char* name;
    } covers[] = {
        {u"scenes/InGameMenuScene.qscn", "pause menu"},
        {u"scenes/OptionsScene.qscn", "options"},
        {u"scenes/HelpScene.qscn", "help"},
        {u"scenes/NewAwardScene.qscn", "award"},
        {u"scenes/LevelCompletedScene.qscn", "results"},
        {u"scenes/BriefingScene.qscn", "briefing"},
        {u"scenes/GameNewClientScene.qscn", "client"},
    };
    for (const auto& c : covers) {
        SceneNode* cover = screen->openSceneFile(c.file, true, CNameId(), CNameId());
        ASSERT_NE(cover, nullptr) << c.name;
        harness.advance(30);
        const float bottom = bottomDepthOf(*cover);
        EXPECT_LT(tutorial, bottom) << c.name;
        EXPECT_LT(notice, bottom) << c.name;
        cover->navigateBack(0, CNameId(), CNameId());
        // The wait after going back lets the cover leave, so the next cover opens over the screen
        // and not over this one.
        harness.advance(30);
        ASSERT_EQ(manager().getCurrentScene(), screen.get()) << c.name;
    }
}

} // namespace
