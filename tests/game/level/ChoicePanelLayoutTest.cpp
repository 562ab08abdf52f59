#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/config/LevelNumbering.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "tests/game/app/DrawnRects.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/level/LevelLayoutFixture.h"

// A client choosing her dance on the pads of the first and the last level of each act, both
// difficulties, with what the shop sells by then bought, among the counters' and the other
// places' panels: on each pad in turn, the panel she chooses on is drawn whole, its title and
// every choice on the screen and nothing of the level drawn over them but the notices that rise
// for a moment.
namespace choice_panel {

using level_layout::kScreenHeight;
using level_layout::kScreenWidth;
using level_layout::kTouch;
using level_layout::named;
using level_layout::nameOf;
using level_layout::startsWith;

bool isUnder(const BaseNode* node, const BaseNode& root) {
    for (; node != nullptr; node = node->getParent()) {
        if (node == &root)
            return true;
    }
    return false;
}

class ChoicePanelLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = level_layout::startKeepingPixels();
        ASSERT_TRUE(harness);
    }
    static void TearDownTestSuite() { harness.reset(); }

    // Every piece of the panel is on the screen and drawn after whatever overlaps it.
    static void expectWhole(const BaseNode& panel, const GGameLevelScene& level,
                            const std::string& where) {
        const BaseNode* effects = level.findChild(named("EffectsHolder"), 1);
        const std::vector<DrawnRect> drawn = drawnRects(const_cast<GGameLevelScene&>(level));
        size_t titles = 0;
        size_t choices = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const DrawnRect& piece = drawn[i];
            if (!isUnder(piece.node, panel))
                continue;
            const std::string what = where + ": the panel's " + pathOf(*piece.node, &panel);
            titles += piece.node->getName() == named("Title") ? 1 : 0;
            choices += piece.node->getName() == named("Action") ? 1 : 0;
            EXPECT_LE(pastScreen(piece.rect, kScreenWidth, kScreenHeight), 1)
                << what << " at " << describe(piece.rect) << " leaves the screen";
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const DrawnRect& over = drawn[j];
                if (isUnder(over.node, panel) ||
                    (effects != nullptr && isUnder(over.node, *effects)))
                    continue;
                EXPECT_FALSE(overlapWidth(piece.rect, over.rect) > kTouch &&
                             overlapHeight(piece.rect, over.rect) > kTouch)
                    << what << " at " << describe(piece.rect) << " lies under "
                    << pathOf(*over.node, &level) << " at " << describe(over.rect);
            }
        }
        EXPECT_EQ(titles, 1u) << where << ": the title is drawn";
        EXPECT_EQ(choices, 3u) << where << ": the three choices are drawn";
    }

    static inline std::unique_ptr<LevelHarness> harness;
};

TEST_F(ChoicePanelLayoutTest, AClientChoosingHerDanceSeesTheWholePanelOnEveryPad) {
    std::vector<int32_t> levels;
    for (int32_t act = 0; act < GLevelNumbering::kActCount; ++act) {
        levels.push_back(GLevelNumbering::levelAt(act, 1));
        levels.push_back(GLevelNumbering::levelAt(act, GLevelNumbering::placesIn(act)));
    }
    for (const int32_t index : levels) {
        for (const int32_t difficulty : {0, 1}) {
            const std::string level =
                "level " + std::to_string(index) + (difficulty != 0 ? " easy" : " hard");
            GGameLevelScene* played = harness->loadLevel(index, difficulty);
            ASSERT_NE(played, nullptr) << level;
            busy_room::buyEverything(*harness, index);
            harness->advance(30);
            int32_t pads = 0;
            for (const CRefPointer<GLocationNode>& pad : played->getLocations()) {
                if (!pad->isVisible() || !startsWith(nameOf(*pad), "DancePad"))
                    continue;
                const std::string where = level + ", " + nameOf(*pad);
                const std::string name = "Chooser" + std::to_string(++pads);
                busy_room::seat(*harness, *pad, "Dancer", "AbstractDance", name);
                harness->advance(2);
                GClientNode* client = played->findClient(named(name.c_str()));
                ASSERT_NE(client, nullptr) << where;
                const BaseNode* panel = client->getLook().getActionPanel();
                ASSERT_NE(panel, nullptr) << where << ": she chooses";
                expectWhole(*panel, *played, where);
                client->moveToLocation(nullptr);
                client->getParent()->removeChild(client);
            }
            EXPECT_GT(pads, 0) << level;
        }
    }
}

} // namespace choice_panel
