#include <gtest/gtest.h>

#include "engine/io/ProfileManager.h"
#include "engine/platform/InputEvents.h"
#include "game/config/GameEvents.h"
#include "game/config/LevelConfig.h"
#include "game/config/ResourceConfig.h"
#include "game/level/ClientNode.h"
#include "game/level/LocationNode.h"
#include "headless/game/app/GameOnSdl.h"
#include "support/GoldenImage.h"
#include "tests/game/screens/GamePlaySceneFixture.h"
#include "tests/game/screens/gl/HalfSizePicture.h"

// The in-level screen as a player sees it, drawn by the OpenGL driver on SDL's offscreen
// windows on Mesa and compared with its golden picture.
namespace {

class GamePlayScenePictureTest : public GamePlaySceneTest {
protected:
    // On SDL, for a player who plays in a window of the game's size.
    void writeContent() override {
        gameOnSdl() = &harness.game;
        harness.game.settings.registerLibraries = &registerGameOnSdl;
        harness.renderSound = false;
        ASSERT_TRUE(harness.game.start());
        harness.game.player().setBool("FullScreen", false);
        harness.game.player().setBool("ShowTutorialOn", false);
        harness.game.profiles().saveUserProfiles();
    }
    void TearDown() override {
        screen = nullptr;
        harness.stop();
        gameOnSdl() = nullptr;
    }
};

// Level 1 restarted, a quarter into its day: the HUD with its money and clock, a served client's
// money rising over the floor with its coins on their way, and the goal reached.
TEST_F(GamePlayScenePictureTest, InLevelScreenAtAFixedMomentOfPlay) {
    load().reset(false);
    GLevelConfig& config = *level->getLevelConfig();
    config.targetMoney = 100;
    show();
    harness.advance(20);
    level->getMoneyLedger().add(150, MoneyComponent::Other, CVector3d(), CStringW());
    harness.advance(120);
    level->getMoneyLedger().add(42, MoneyComponent::CheckOut, CVector3d(520, 420, 0), u"Thanks!");
    harness.advance(10);
    const CRefPointer<CSoftwareImage> picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*picture, "screens-in-level", 4));
}

// The day over with four digits of money: the money clear of the star, "Closed" under the
// clock rather than over its face; a client on the pad of her colour shows the match's badge
// beside her.
TEST_F(GamePlayScenePictureTest, ClosedDayWithFourDigitsOfMoneyAndAColourMatch) {
    load().reset(false);
    show();
    harness.advance(250);
    GLocationNode& pad = *asGLocationNode(level->findChild(CNameId(CString("DancePad1")), 0));
    GClientNode& client = *asGClientNode(level->getQueueSlots()[0]->getClients()[0].get());
    pad.setColor(client.getColor());
    pad.setColor(client.getColor());
    client.placeAtClientPoint(pad);
    client.moveToLocation(&pad);
    level->getMoneyLedger().add(1120, MoneyComponent::Other, CVector3d(), CStringW());
    harness.advance(200);
    const CRefPointer<CEvent> closed(new GLevelClosedEvent);
    screen->OnEvent(*closed);
    harness.advance(20);
    const CRefPointer<CSoftwareImage> picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-in-level-closed", 4));
}

// Level 1 twelve seconds in, no one served: its three clients wait in the queue, each with her
// wish and hearts clear of the others' heads.
TEST_F(GamePlayScenePictureTest, AFullQueueKeepsEachClientInView) {
    load().reset(false);
    show();
    harness.advance(600);
    for (const CRefPointer<GLocationNode>& slot : level->getQueueSlots())
        ASSERT_EQ(slot->getClients().size(), 1u);
    const CRefPointer<CSoftwareImage> picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-in-level-queue", 4));
}

// Level 1's tutorial after its pop-ups: the heroine stands in view beside her window, and the
// skip button holds its words.
TEST_F(GamePlayScenePictureTest, TutorialHeroineBesideHerWindow) {
    harness.game.player().setBool("ShowTutorialOn", true);
    play();
    for (int popup = 0; popup < 2; ++popup) {
        harness.advance(30);
        manager().getCurrentScene()->navigateBack(0, CNameId(), CNameId());
        harness.advance(30);
    }
    ASSERT_EQ(manager().getCurrentScene(), screen.get());
    harness.advance(400);
    const CRefPointer<CSoftwareImage> picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-in-level-tutorial", 4));
}

// Escape a few seconds into level 1: the pause menu over the level standing still.
TEST_F(GamePlayScenePictureTest, InGameMenuOverTheLevel) {
    load().reset(false);
    show();
    harness.advance(150);
    const CRefPointer<CEvent> escape(new CEventInputKeyUp(0, 27, false, false));
    screen->OnEvent(*escape);
    harness.advance(60);
    ASSERT_EQ(manager().getCurrentScene()->getName(), CNameId(CString("InGameMenuScene")));
    const CRefPointer<CSoftwareImage> picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-in-game-menu", 4));
}

// The ball game over the level on the player's default driver, Direct3D 9: its title and its
// words show over the dimmed room with the balls (the level lies deep under the HUD, and text
// drawn at that depth was clipped away).
TEST_F(GamePlayScenePictureTest, BallGameOverTheLevelOnTheDefaultDriver) {
    load().reset(false);
    show();
    // A level of the third act plays the ball game's record of the act.
    level->getLevelConfig()->levelIndex = 23;
    harness.advance(150);
    GClientNode* client = level->findClient(CNameId(CString("1")));
    ASSERT_NE(client, nullptr);
    GResourceConfig* fitness =
        level->getObjectConfigurations()->getResourceConfig(CNameId(CString("Fitness")));
    ASSERT_NE(fitness, nullptr);
    fitness->miniGameProbability = 1;
    level->getMiniGames().offer(*client, fitness);
    harness.advance(40);
    ASSERT_NE(level->getMiniGames().getGame(), nullptr);
    const CRefPointer<CSoftwareImage> picture = captureFrame(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-in-level-ball-game", 4));
}

} // namespace
