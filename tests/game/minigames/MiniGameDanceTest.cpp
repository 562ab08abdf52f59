/*
 * Drives the dance game's scene file over the fixture clients' level, after the suite adds a
 * client type "Star" and its template to the level's files. Each test opens the scene through the
 * fixture's open, lets the track scroll frame by frame with advanceUntil and scrollTo, then clicks
 * the "Line" node. It then reads the game's result, its pieces and the dancer's "Body" state. The
 * game is held by a reference so it can still be read once closed. Tests that need a fresh level
 * call load(1) and advance one frame before opening the next game.
 */
#include "game/minigames/MiniGameDanceScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/NodeState.h"
#include "tests/game/level/FixtureDanceAndRoulette.h"

// The dance game over the fixture clients' level: a client of the type "Star" is danced by a
// copy of the template its type names, whose "Body" stands ("Less2Hearts", the copy having no
// hearts) until it answers a hit ("Dance4") or a miss ("Less2Hearts1") in 700 ms. The
// configuration's first record is the track 100, 50, 100 at 250 units a second: 5 units a tick,
// which the marker's 42 does not divide.
namespace {

using fixture_minigames::configuration;
using fixture_minigames::MiniGameTest;

// The track's point u lies under the marker when the first piece stands at kMarker - u: u = 125
// puts it at x 75.
constexpr float kMarker = 200;
// Only record 0 is written to the configuration, so index 7 opens the game with no record.
constexpr int32_t kNoRecord = 7;

// The "Star" record goes in front of the last closing tag of the fixture's configurations, so it
// lands inside their root element.
std::string starClientConfigs() {
    std::string configs = fixture_clients::clientConfigs();
    configs.insert(
        configs.rfind("</ObjectConfigurations>"),
        fixture_clients::client("Star", "4", "0", "-1", "<TemplateName Value=\"Star\"/>"));
    return configs;
}

// A state of 700 ms, or one that plays until another starts.
std::string lasting(const char* name, bool loops = false) {
    return std::string("<State Name=\"") + name +
           "\"><Animator Type=\"KeyFrame\"><Properties><vector3d Name=\"Scale\" "
           "Value=\"1;1;1\"/></Properties><KeyFrame t=\"0\" Value0=\"1;1;1\"/><KeyFrame "
           "t=\"700\"" +
           (loops ? " g=\"0\"" : "") + " Value0=\"1;0.9;1\"/></Animator></State>";
}

// The "Star" client template goes in front of the collection's last closing tag, inside its
// outermost node. It holds the three-state "Body" and the "Color" node that the look test reads.
std::string templatesWithStar() {
    std::string templates = fixture_clients::templates();
    const std::string body =
        "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Body\"/>"
        "</Properties><States>" +
        lasting("Dance4") + lasting("Less2Hearts1") + lasting("Less2Hearts", true) +
        "</States></SceneNode>";
    templates.insert(
        templates.rfind("</SceneNode>"),
        fixture_levels::nodeNamed("GClientNode", "Star",
                                  body + fixture_levels::nodeNamed("BaseNode", "Color")));
    return templates;
}

class MiniGameDanceTest : public MiniGameTest {
protected:
    // The base suite's setup runs first so the harness exists. The writes then replace the dance
    // scene, its configuration, the common client configs and setting 3's templates before any
    // level is loaded.
    static void SetUpTestSuite() {
        MiniGameTest::SetUpTestSuite();
        harness->write("minigames/Dance.qscn", fixture_minigames::danceScene());
        // Record 0 is speed 250 with widths 100, 50, 100, laid as block, gap, block.
        harness->write("levels/minigames/dance/MiniGameConfiguration.xml",
                       configuration({{{"speed", 250},
                                       {"BlockWidths", 100},
                                       {"BlockWidths", 50},
                                       {"BlockWidths", 100}}}));
        harness->write("levels/common/ClientConfigs.xml", starClientConfigs());
        harness->write("levels/setting3/TemplateCollection.qscn", templatesWithStar());
    }

    // Colour 4 by default, the one the look test checks against the level's colour value.
    static GClientNode* star(int32_t colour = 4) {
        GClientNode* client = spawn("Star", fixture_clients::wishes({{{"Dance"}}}), "3_1", "Star");
        client->setColor(colour);
        return client;
    }
    // Held here, so that it can be looked at once closed.
    static CRefPointer<GMiniGameDanceScene> openDance(int32_t configuration, GClientNode* client) {
        return CRefPointer<GMiniGameDanceScene>::share(
            open<GMiniGameDanceScene>(u"minigames/Dance.qscn", configuration, client));
    }
    // Frames until it holds, or -1 past the limit.
    template <typename Holds>
    static int32_t advanceUntil(Holds holds, int32_t limit = 400) {
        // The condition is checked before each advance, so one already true returns 0, and one
        // first true at the third check returns 2. After limit + 1 frames without it, the result
        // is -1.
        for (int32_t frames = 0; frames <= limit; ++frames) {
            if (holds())
                return frames;
            harness->advance(1);
        }
        return -1;
    }
    // The track has moved until its point u, 0 being its start, lies under the marker.
    static void scrollTo(const GMiniGameDanceScene& game, float u) {
        const auto reached = [&] {
            const auto& blocks = game.getBlocks();
            // Passing the point, not meeting it, ends the wait, so a track that stepped over the
            // point is caught by the exact check below rather than by a timeout.
            return blocks.size() != 0 && blocks[0]->getPosition().x <= kMarker - u;
        };
        ASSERT_GE(advanceUntil(reached), 0) << u;
        ASSERT_EQ(game.getBlocks()[0]->getPosition().x, kMarker - u) << "whole steps meet it";
    }
    static void press(const GMiniGameDanceScene& game) {
        // The frame after the click lets the game take it before the result is read.
        harness->click(*nodeIn(&game, "Line"));
        harness->advance(1);
    }
    static CNameId bodyState(const GClientNode& dancer) {
        const NodeState* state = nodeIn(&dancer, "Body")->getCurrentState();
        // An empty name stands for a body with no current state, so the comparison fails instead
        // of reading through null.
        return state != nullptr ? state->getName() : CNameId();
    }
};

TEST_F(MiniGameDanceTest, TheTrackIsItsWidthsInTurnBlockGapBlockWithoutSeams) {
    CRefPointer<GMiniGameDanceScene> game = openDance(0, nullptr);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->getSpeed(), 250.f);
    // The pieces are read only once every width has been laid, when getWidths is empty.
    ASSERT_GE(advanceUntil([&] { return game->getWidths().size() == 0; }), 0);
    std::vector<std::pair<bool, float>> runs;
    float end = game->getBlocks()[0]->getPosition().x;
    // A width may be laid as several pieces. Consecutive pieces of one kind, a block having an
    // image and a gap none, are summed into one run, so 100, 50, 100 is found however the widths
    // were split.
    for (const CRefPointer<SpriteNode>& piece : game->getBlocks()) {
        EXPECT_EQ(piece->getPosition().x, end) << "each piece starts where the last ended";
        end = piece->getPosition().x + piece->getBounds().x;
        const bool block = piece->getImage() != nullptr;
        if (runs.empty() || runs.back().first != block)
            runs.emplace_back(block, 0.f);
        runs.back().second += piece->getBounds().x;
    }
    const std::vector<std::pair<bool, float>> expected = {{true, 100}, {false, 50}, {true, 100}};
    EXPECT_EQ(runs, expected);
}

TEST_F(MiniGameDanceTest, AClickOnABlockEdgeHitsAndOnAGapMissesOnlyTheFirstClickPlays) {
    struct Case {
        const char* where;
        float u;
        int32_t result;
        const char* answer;
    };
    // The track is a block over 0..100, a gap over 100..150 and a block over 150..250. Both edges
    // of a block hit, u = 125 falls in the gap, and u = -10 lies before the first piece.
    const Case cases[] = {
        {"before the track", -10, 0, "Less2Hearts1"},
        {"the first block's left edge", 0, 1, "Dance4"},
        {"the first block's right edge", 100, 1, "Dance4"},
        {"the middle of the gap", 125, 0, "Less2Hearts1"},
        {"the second block's left edge", 150, 1, "Dance4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A new level for each case, so no earlier game or client is left on it.
        load(1);
        harness->advance(1);
        CRefPointer<GMiniGameDanceScene> game = openDance(0, star());
        ASSERT_TRUE(game);
        ASSERT_NE(game->getDancer(), nullptr);
        scrollTo(*game, c.u);
        press(*game);
        EXPECT_EQ(game->getResult(), c.result);
        EXPECT_EQ(bodyState(*game->getDancer()), fixture_levels::named(c.answer));
    }
    // A second click over a block changes nothing.
    load(1);
    harness->advance(1);
    CRefPointer<GMiniGameDanceScene> game = openDance(0, star());
    ASSERT_TRUE(game);
    // The first click misses in the gap. The second, on the second block's edge, would hit on its
    // own, yet the result stays 0.
    scrollTo(*game, 125);
    press(*game);
    scrollTo(*game, 150);
    press(*game);
    EXPECT_EQ(game->getResult(), 0);
}

TEST_F(MiniGameDanceTest, TheGameClosesHalfASecondAfterTheAnswerOrOnceTheTrackHasPassed) {
    // Without a record: one block of 100 at 250, gone from the track after 680 units.
    CRefPointer<GMiniGameDanceScene> game = openDance(kNoRecord, nullptr);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->getSpeed(), 250.f);
    float made = 0;
    // made is the farthest end of any piece, measured from the first piece's start; 100 means one
    // block and nothing after it.
    ASSERT_GE(advanceUntil([&] {
                  for (const CRefPointer<SpriteNode>& piece : game->getBlocks()) {
                      EXPECT_NE(piece->getImage(), nullptr) << "no gap";
                      made = std::max(made, piece->getPosition().x + piece->getBounds().x -
                                                game->getBlocks()[0]->getPosition().x);
                  }
                  return game->isClosed();
              }),
              0);
    EXPECT_EQ(made, 100.f);
    EXPECT_EQ(game->getBlocks().size(), 0u);
    // Two frames for the level to hear of the switch back.
    harness->advance(2);
    EXPECT_EQ(current(), &level());

    // A miss: the answer lasts 700 ms, then 500 ms pass before the close.
    game = openDance(0, star());
    ASSERT_TRUE(game);
    press(*game);
    const int32_t answer = advanceUntil(
        [&] { return game->getDancer()->getAnimations().getForcedAnimation() == CNameId(); });
    ASSERT_GE(answer, 0);
    // 700 ms at 20 ms a tick (5 units a tick at 250 units a second) is 35 ticks.
    EXPECT_NEAR(answer, 35, 1);
    const int32_t closing = advanceUntil([&] { return game->isClosed(); });
    // 500 ms at 20 ms a tick is 25 ticks after the answer ends.
    EXPECT_NEAR(closing, 25, 1);

    // Without a dancer the click closes the game at once.
    game = openDance(0, spawn("Dancer", fixture_clients::wishes({{{"Dance"}}}), "3_2"));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->getDancer(), nullptr) << "its type names no template";
    press(*game);
    EXPECT_TRUE(game->isClosed());
}

TEST_F(MiniGameDanceTest, TheDancerWearsTheClientsLookAndColour) {
    GClientNode* client = star(4);
    CRefPointer<GMiniGameDanceScene> game = openDance(0, client);
    ASSERT_TRUE(game);
    GClientNode* dancer = game->getDancer();
    ASSERT_NE(dancer, nullptr);
    EXPECT_NE(dancer, client);
    // The copy hangs under the game's "Client" node, not in the level.
    EXPECT_EQ(dancer->getParent(), nodeIn(game.get(), "Client"));
    EXPECT_TRUE(dancer->isVisible());
    EXPECT_NE(nodeIn(dancer, "Body")->findState(fixture_levels::named("Dance4")), nullptr)
        << "the look of the template \"Star\"";
    EXPECT_EQ(dancer->getColor(), 4);
    // The tint of the copy's "Color" node is the level's colour value for 4.
    EXPECT_EQ(nodeIn(dancer, "Color")->getTintColor().value,
              GGameLevelScene::getColorValue(4).value);
}

} // namespace
