#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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
// windows on Mesa and compared with its golden picture, or read for what it must show.
namespace {

int lightness(const CSoftwareImage& picture, int32_t x, int32_t y) {
    const CColor c = picture.pixelAt(x, y);
    return int(299 * c.getRed() + 587 * c.getGreen() + 114 * c.getBlue()) / 1000;
}

// The pixels a notice's letters fill, from a frame that holds nothing but the notice.
struct Letters {
    explicit Letters(const CSoftwareImage& alone) : width(alone.getWidth()) {
        filled.assign(size_t(width) * size_t(alone.getHeight()), false);
        for (int32_t y = 0; y < alone.getHeight(); ++y) {
            for (int32_t x = 0; x < width; ++x)
                filled[size_t(y * width + x)] = lightness(alone, x, y) >= 160;
        }
    }
    bool at(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width && size_t(y * width + x) < filled.size() &&
               filled[size_t(y * width + x)];
    }
    bool near(int32_t x, int32_t y) const {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (at(x + dx, y + dy))
                    return true;
            }
        }
        return false;
    }

    int32_t width;
    std::vector<bool> filled;
};

// The letter pixels of the notice that nothing sets off in the frame: each edge pixel of a
// letter must differ clearly from one of the pixels two steps out, where the letter has ended.
std::vector<std::string> lostLetterPixels(const CSoftwareImage& frame, const Letters& letters) {
    constexpr int kContrast = 64;
    std::vector<std::string> lost;
    for (int32_t y = 2; y + 2 < frame.getHeight(); ++y) {
        for (int32_t x = 2; x + 2 < frame.getWidth(); ++x) {
            if (!letters.at(x, y))
                continue;
            bool edge = false;
            bool seen = false;
            for (int32_t dy = -2; dy <= 2; ++dy) {
                for (int32_t dx = -2; dx <= 2; ++dx) {
                    if (letters.near(x + dx, y + dy))
                        continue;
                    edge = true;
                    seen = seen || std::abs(lightness(frame, x, y) -
                                            lightness(frame, x + dx, y + dy)) >= kContrast;
                }
            }
            if (edge && !seen)
                lost.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
        }
    }
    return lost;
}

// Hides the visible nodes while it lives.
class Hidden {
public:
    void add(BaseNode& node) {
        if (node.isVisible())
            m_nodes.push_back(&node);
        node.setVisible(false);
    }
    ~Hidden() {
        for (BaseNode* node : m_nodes)
            node->setVisible(true);
    }

private:
    std::vector<BaseNode*> m_nodes;
};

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
    config.targetMoney = 500;
    show();
    harness.advance(20);
    level->getMoneyLedger().add(750, MoneyComponent::Other, CVector3d(), CStringW());
    harness.advance(120);
    level->getMoneyLedger().add(210, MoneyComponent::CheckOut, CVector3d(520, 420, 0), u"Thanks!");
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
    level->getMoneyLedger().add(5600, MoneyComponent::Other, CVector3d(), CStringW());
    harness.advance(200);
    const CRefPointer<CEvent> closed(new GLevelClosedEvent);
    screen->OnEvent(*closed);
    harness.advance(20);
    const CRefPointer<CSoftwareImage> picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-in-level-closed", 4));
}

// A colour match on the second level: the player takes the first client to the pad of her
// colour, and the notice rises over her wish's white bubble. Its letters stay readable there all
// its life: every letter's edge stands out from what lies around it in the frame.
TEST_F(GamePlayScenePictureTest, AColourMatchNoticeReadsOverTheClientsBubble) {
    load(2).reset(false);
    show();
    harness.inputHost = &sdlHostWindowSystem();
    harness.setDragViaClick(true);
    useOpenGl(harness.game);
    GClientNode* client = nullptr;
    for (uint32_t frame = 0; frame < 1000 && client == nullptr; ++frame) {
        harness.advance(1);
        const auto& waiting = level->getQueueSlots()[0]->getClients();
        if (waiting.size() != 0 &&
            asGClientNode(waiting[0].get())->getClientState() == GClientNode::kStateWaiting)
            client = asGClientNode(waiting[0].get());
    }
    ASSERT_NE(client, nullptr);
    GLocationNode* pad = nullptr;
    for (const CRefPointer<GLocationNode>& location : level->getLocations()) {
        if (location->getConfig() != nullptr && location->getColor() == client->getColor())
            pad = location.get();
    }
    ASSERT_NE(pad, nullptr) << "a pad of the client's colour";
    harness.click(*client);
    harness.click(*pad);
    BaseNode& effects = *level->getEffectsHolder();
    BaseNode& scene = *find("Scene");
    // The coins flying from the notice to the money display pass over it on their way.
    Hidden coins;
    coins.add(*find("Scene/PopupsLayer"));
    uint32_t shown = 0;
    for (uint32_t moment : {3u, 12u, 12u, 12u}) {
        harness.advance(moment);
        shown += moment;
        ASSERT_EQ(effects.getChildCount(), 1u) << shown << " frames after the match";
        const CRefPointer<CSoftwareImage> frame = captureFrame(harness.game);
        CRefPointer<CSoftwareImage> alone;
        {
            Hidden others;
            for (uint32_t i = 0; i < scene.getChildCount(); ++i) {
                if (scene.getChild(i) != &harness.levelManager())
                    others.add(*scene.getChild(i));
            }
            for (uint32_t i = 0; i < level->getChildCount(); ++i) {
                if (level->getChild(i) != &effects)
                    others.add(*level->getChild(i));
            }
            alone = captureFrame(harness.game);
        }
        const Letters letters(*alone);
        if (shown == 3) {
            Hidden notice;
            notice.add(effects);
            const CRefPointer<CSoftwareImage> under = captureFrame(harness.game);
            uint32_t overWhite = 0;
            for (int32_t y = 0; y < under->getHeight(); ++y) {
                for (int32_t x = 0; x < under->getWidth(); ++x)
                    overWhite += letters.at(x, y) && lightness(*under, x, y) >= 230 ? 1 : 0;
            }
            ASSERT_GE(overWhite, 50u) << "the notice crosses the white bubble";
        }
        const std::vector<std::string> lost = lostLetterPixels(*frame, letters);
        EXPECT_TRUE(lost.empty()) << shown << " frames after the match, " << lost.size()
                                  << " pixels of the notice's letters vanish into what lies "
                                     "under them, the first at "
                                  << (lost.empty() ? "" : lost[0]);
    }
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
