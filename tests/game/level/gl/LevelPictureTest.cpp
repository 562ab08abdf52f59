#include <gtest/gtest.h>

#include "engine/core/DeviceFactory.h"
#include "engine/core/Engine.h"
#include "engine/io/ProfileManager.h"
#include "engine/platform/EngineDeviceFactory.h"
#include "engine/platform/host/SdlPlatform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRegistration.h"
#include "engine/video/IRenderDriver.h"
#include "engine/video/QuadBatcher.h"
#include "engine/video/d3d/host/GLDirect3D9.h"
#include "engine/video/image/SoftwareImage.h"
#include "game/level/ClientNode.h"
#include "game/level/HeroNode.h"
#include "game/level/machines/SuperPadNode.h"
#include "headless/game/app/GameOnSdl.h"
#include "headless/game/level/LevelHarness.h"
#include "support/GoldenImage.h"
#include "tests/game/level/FixtureClientTest.h"
#include "tests/game/level/FixtureLevelTest.h"
#include "tests/game/level/gl/LevelOnSdl.h"

// Level 1 as a player sees it when the day starts and a few seconds into it, and level 11 with
// its machines: the game in the test process on SDL's offscreen windows on Mesa, drawn as the
// screens are drawn, compared with its golden pictures.
namespace {

using fixture_clients::spawnClient;
using fixture_clients::wishes;
using fixture_levels::named;

class LevelPictureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(startLevelOnSdl(level)); }
    void TearDown() override {
        level.stop();
        gameOnSdl() = nullptr;
    }

    CRefPointer<CSoftwareImage> drawFrame() { return drawLevelFrame(level, 5); }

    LevelHarness level;
};

TEST_F(LevelPictureTest, LevelOneLaidOut) {
    GGameLevelScene* played = level.loadLevel(1);
    ASSERT_NE(played, nullptr);
    // The day waits while the pads' colours blink in.
    played->setClientGenerationPaused(true);
    level.advance(30);
    const CRefPointer<CSoftwareImage> picture = drawFrame();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*picture, "level-one", 4));
}

// The last level of the first act, with the machines, the super pad and the trash can the act
// brought, each at its place.
TEST_F(LevelPictureTest, LevelElevenWithItsMachines) {
    GGameLevelScene* played = level.loadLevel(11);
    ASSERT_NE(played, nullptr);
    played->setClientGenerationPaused(true);
    level.advance(30);
    const CRefPointer<CSoftwareImage> picture = drawFrame();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*picture, "level-eleven-machines", 4));
}

// The player takes each of the first two clients to the pad of its colour as it comes and
// calls the hero to the first when it waits at the check-out: drawn while the second dances and
// the hero walks over.
TEST_F(LevelPictureTest, LevelOneMidRun) {
    GGameLevelScene* played = level.loadLevel(1);
    ASSERT_NE(played, nullptr);
    level.setDragViaClick(true);
    level.inputHost = &sdlHostWindowSystem();
    GHeroNode* hero = played->getHero();
    ASSERT_NE(hero, nullptr);
    struct Move {
        const char* client;
        const char* pad;
        bool done;
    };
    Move moves[] = {{"1", "DancePad1", false}, {"2", "DancePad2", false}};
    bool called = false;
    level.player = [&](uint32_t) {
        for (Move& move : moves) {
            GClientNode* client = played->findClient(named(move.client));
            if (move.done || client == nullptr ||
                client->getClientState() != GClientNode::kStateWaiting)
                continue;
            level.click(*client);
            level.click(*level.node(move.pad));
            move.done = true;
        }
        GClientNode* first = played->findClient(named("1"));
        if (!called && first != nullptr &&
            first->getClientState() == GClientNode::kStateAtCheckOut) {
            level.click(*first);
            called = true;
        }
    };
    uint32_t walking = 0;
    for (uint32_t tick = 0; tick < 1000 && walking < 10; ++tick) {
        level.advance(1);
        walking += hero->isWalking() ? 1 : 0;
    }
    level.player = nullptr;
    ASSERT_EQ(walking, 10u) << "the hero was called";
    GClientNode* dancer = played->findClient(named("2"));
    ASSERT_NE(dancer, nullptr);
    EXPECT_EQ(dancer->getClientState(), GClientNode::kStateSelfServing);
    const CRefPointer<CSoftwareImage> picture = drawFrame();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*picture, "level-one-mid-run", 4));
}

// The super pad's challenge for two clients, the pointer on the pad so that the clients' hearts
// and wishes show: the arrows and the answers stand clear above them. The pressed arrow is
// pushed in while its answer appears; then the next arrow glows and the answer stays.
TEST_F(LevelPictureTest, SuperPadChallengeClearOfItsClients) {
    GGameLevelScene* played = level.loadLevel(11);
    ASSERT_NE(played, nullptr);
    level.inputHost = &sdlHostWindowSystem();
    played->setClientGenerationPaused(true);
    level.advance(30);
    auto* pad = static_cast<GSuperPadNode*>(played->findChild(named("SuperPad"), 2));
    ASSERT_NE(pad, nullptr);
    for (const char* name : {"C1", "C2"}) {
        GClientNode* client =
            spawnClient(level, "Dancer", wishes({{{"SuperDance"}}}), name, "Dancer");
        client->placeAtClientPoint(*pad);
        client->moveToLocation(pad);
    }
    ASSERT_TRUE(pad->isChallengeRunning());
    pad->setHovered(true);
    level.advance(2);
    level.click(*pad->getPadButtons()[uint32_t(pad->getSequence()[0])]);
    level.advance(3);
    const CRefPointer<CSoftwareImage> pressed = drawFrame();
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(matchesGolden(*pressed, "level-super-pad-press", 4));
    level.advance(20);
    const CRefPointer<CSoftwareImage> next = drawFrame();
    ASSERT_TRUE(next);
    EXPECT_TRUE(matchesGolden(*next, "level-super-pad-challenge", 4));
}

// A dancer carried over the super pad of level 11: the pads that take her light up, the super
// pad, which takes only its own clients, stays dark under her; the hero holds a bottle of water
// and the garbage of a dirty place, one in each hand.
TEST_F(LevelPictureTest, CarriedDancerLightsHerPlacesAndTheHeroShowsHisItems) {
    GGameLevelScene* played = level.loadLevel(11);
    ASSERT_NE(played, nullptr);
    played->setClientGenerationPaused(true);
    level.setDragViaClick(true);
    level.inputHost = &sdlHostWindowSystem();
    level.advance(30);
    GHeroNode* hero = played->getHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->takeInHand(named("Water")));
    ASSERT_TRUE(hero->takeInHand(named("Garbage")));
    hero->setStaffState(GStaffNode::kStateIdle);
    // Out on the floor, clear of the dancer over the pad.
    const CVector3d& stands = hero->getPosition();
    hero->setPosition(CVector3d(780, stands.y, stands.z));
    GClientNode* dancer = spawnClient(level, "Dancer", wishes({{{"Dance"}}}), "C1", "Dancer");
    GLocationNode* slot = played->getQueueSlots()[0].get();
    dancer->placeAtClientPoint(*slot);
    dancer->moveToLocation(slot);
    level.advance(2);
    level.click(*dancer);
    ASSERT_EQ(played->getCarrier().getHeldClient(), dancer);
    level.moveTo(*played->findChild(named("SuperPad"), 2));
    // A whole beat of the places' pulse: drawn at its brightest.
    level.advance(45);
    const CRefPointer<CSoftwareImage> picture = drawFrame();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*picture, "level-carried-dancer-and-hero-items", 4));
}

} // namespace
