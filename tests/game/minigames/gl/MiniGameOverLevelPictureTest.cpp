#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "engine/video/image/SoftwareImage.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "headless/game/level/LevelHarness.h"
#include "support/GoldenImage.h"
#include "tests/game/level/gl/LevelOnSdl.h"

// The game's own mini-games as a player meets them: each opened by its resource over level 12
// for its first client, in the game on SDL's offscreen windows on Mesa, drawn as the screens
// are drawn and compared with its golden picture.
namespace {

class MiniGameOverLevelPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        level = std::make_unique<LevelHarness>();
        ASSERT_TRUE(startLevelOnSdl(*level));
    }
    static void TearDownTestSuite() { stopLevelOnSdl(level); }

    static std::unique_ptr<LevelHarness> level;
};

std::unique_ptr<LevelHarness> MiniGameOverLevelPictureTest::level;

TEST_F(MiniGameOverLevelPictureTest, EachGameOverItsLevel) {
    struct Case {
        const char* resource;
        const char* golden;
        // Frames of play before the picture: the dance track comes in, the wheel turns.
        uint32_t frames;
    };
    const Case cases[] = {
        {"Fitness", "minigame-ball-over-level", 20},
        {"Dance", "minigame-dance-over-level", 80},
        {"Water", "minigame-drink-over-level", 20},
        {"Massage", "minigame-roulette-over-level", 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        GGameLevelScene* played = level->loadLevel(12, 0);
        ASSERT_NE(played, nullptr);
        level->advance(150);
        played->setClientGenerationPaused(true);
        GClientNode* client = played->findClient(CNameId(CString("1")));
        ASSERT_NE(client, nullptr);
        GResourceConfig* resource =
            played->getObjectConfigurations()->getResourceConfig(CNameId(CString(c.resource)));
        ASSERT_NE(resource, nullptr);
        resource->miniGameProbability = 1;
        CEngineServices::instance()->getRandom()->seed(7);
        played->getMiniGames().offer(*client, resource);
        level->advance(1);
        ASSERT_NE(played->getMiniGames().getGame(), nullptr);
        level->advance(c.frames);
        const CRefPointer<CSoftwareImage> picture = drawLevelFrame(*level, 1);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(matchesGolden(*picture, c.golden, 4));
        played->getMiniGames().getGame()->navigateBack(0, CNameId(), CNameId());
        level->advance(20);
    }
}

} // namespace
