#include "game/minigames/MiniGameOpener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/ui/ButtonNode.h"
#include "game/level/LocationNode.h"
#include "game/minigames/MiniGameBallScene.h"
#include "game/minigames/MiniGameDanceScene.h"
#include "tests/game/level/FixtureDanceAndRoulette.h"

// The level opens a resource's game for the client that begins its service, with the
// games' scene files of the tests' own in place of the content's.
namespace {

using namespace fixture_minigames;
using fixture_clients::wishes;

class MiniGameOpenerTest : public MiniGameTest {
protected:
    static void SetUpTestSuite() {
        MiniGameTest::SetUpTestSuite();
        harness->write("scenes/MiniGameBallScene.qscn", ballScene(3));
        harness->write("scenes/MiniGameDanceScene.qscn", danceScene());
        std::string resources = fixture_clients::resourceConfigs();
        resources.insert(resources.rfind("</ObjectConfigurations>"),
                         fixture_clients::resource("Fitness", "<MiniGameProbability Value=\"1\"/>"
                                                              "<MiniGameHeartsBoost Value=\"1\"/>"
                                                              "<MiniGameHeartsBoostFail "
                                                              "Value=\"0.5\"/>"));
        harness->write("levels/common/ResourceConfigs.xml", resources);
    }

    // Level 1 played as a level of the second act.
    void SetUp() override {
        load(1);
        level().getLevelConfig()->levelIndex = 12;
        harness->advance(1);
    }

    static GResourceConfig& resource(const char* name) {
        return *level().getObjectConfigurations()->getResourceConfig(named(name));
    }

    // A client that never loses a heart, put on the first pad to dance; a game drawn for it
    // opens at the level's next tick.
    static GClientNode* dancerOnPad() {
        GClientNode* client = spawn("Low", wishes({{{"Dance"}}}));
        GLocationNode* pad = findLocation("DancePad1");
        client->moveToLocation(pad);
        level().getCarrier().startClientAction(*pad, *client);
        harness->advance(1);
        return client;
    }
};

TEST_F(MiniGameOpenerTest, AServiceOpensItsGameAsOftenAsItsProbabilityDrawsForTheClient) {
    struct Case {
        float probability;
        uint32_t seed;
    };
    const Case cases[] = {{0, 1},    {0, 2},    {1, 1},    {1, 2},    {0.5f, 1}, {0.5f, 2},
                          {0.5f, 3}, {0.5f, 4}, {0.5f, 5}, {0.5f, 6}, {0.5f, 7}, {0.5f, 8}};
    std::vector<bool> halves[2];
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.probability << " seed " << c.seed);
            SetUp();
            resource("Dance").miniGameProbability = c.probability;
            // Seeds far apart: the first draw after seeding is the seed itself, tempered.
            level().getRandom().seed(c.seed * 2654435761u);
            GClientNode* client = dancerOnPad();
            SceneNode* game = level().getMiniGames().getGame();
            if (c.probability == 0 || c.probability == 1)
                EXPECT_EQ(game != nullptr, c.probability == 1);
            else
                halves[round].push_back(game != nullptr);
            if (game == nullptr) {
                EXPECT_EQ(current(), &level());
                continue;
            }
            EXPECT_EQ(current(), game);
            ASSERT_TRUE(game->isKindOf(GMiniGameDanceScene::kTypeId));
            EXPECT_EQ(static_cast<GMiniGameScene*>(game)->getClient(), client);
            game->navigateBack(0, CNameId(), CNameId());
            harness->advance(5);
        }
    }
    EXPECT_EQ(halves[0], halves[1]) << "the level's seed decides";
    EXPECT_NE(std::count(halves[0].begin(), halves[0].end(), true), 0);
    EXPECT_NE(std::count(halves[0].begin(), halves[0].end(), false), 0);
}

// With the probability at 1, the client is offered no game in each of these cases, and none is
// left due to open once the case has passed.
TEST_F(MiniGameOpenerTest, NoGameIsOfferedWhereNoneMayBe) {
    const CRefPointer<CRefCounted> script(new CRefCounted());
    struct Case {
        const char* name;
        const char* resource;
        std::function<void()> begin;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"in the first act", "Dance", [] { level().getLevelConfig()->levelIndex = 11; },
         [] { level().getLevelConfig()->levelIndex = 12; }},
        {"while a tutorial runs", "Dance", [&] { level().holdForTutorial(script.get()); },
         [&] { level().releaseTutorial(script.get()); }},
        {"while the shop shows the level", "Dance", [] { level().setMode(LevelMode::Shown); },
         [] { level().setMode(LevelMode::Played); }},
        {"for a resource without a game", "SuperDance", [] {}, [] {}},
        {"while another client's game is due", "Dance",
         [] {
             level().getMiniGames().offer(*spawn("Low", wishes({{{"Dance"}}}), "C2"),
                                          &resource("Dance"));
         },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        resource(c.resource).miniGameProbability = 1;
        GClientNode* client = spawn("Low", wishes({{{c.resource}}}), "C1");
        c.begin();
        level().getMiniGames().offer(*client, &resource(c.resource));
        harness->advance(1);
        c.end();
        harness->advance(1);
        auto* game = static_cast<GMiniGameScene*>(level().getMiniGames().getGame());
        EXPECT_TRUE(game == nullptr || game->getClient() != client);
        if (game != nullptr) {
            game->navigateBack(0, CNameId(), CNameId());
            harness->advance(5);
        }
    }
}

// The fitness places' ball game, won without a wrong ball; the day stands still while it is on
// show and goes on once it has closed, and the game's opening and outcome are heard.
TEST_F(MiniGameOpenerTest, AWonOrALostGameGivesItsHeartsWhileTheDayWaits) {
    struct Case {
        bool wrongBallFirst;
        float hearts;
    };
    const Case cases[] = {{false, 1.0f}, {true, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrongBallFirst);
        SetUp();
        GClientNode* client = spawn("Low", wishes({{{"Dance"}}}));
        const float before = client->getHearts();
        level().getMiniGames().offer(*client, &resource("Fitness"));
        harness->advance(1);
        auto* game = static_cast<GMiniGameBallScene*>(level().getMiniGames().getGame());
        ASSERT_TRUE(game != nullptr && game->isKindOf(GMiniGameBallScene::kTypeId));
        const CRefPointer<GMiniGameBallScene> held = CRefPointer<GMiniGameBallScene>::share(game);
        const int32_t elapsed = level().getElapsedMs();
        harness->advance(50);
        EXPECT_EQ(level().getElapsedMs(), elapsed);
        if (c.wrongBallFirst)
            click(game->getBalls()[game->getBalls()[0] == game->getCorrectBall() ? 1 : 0]);
        EXPECT_EQ(client->getHearts(), before);
        click(game->getCorrectBall());
        EXPECT_EQ(current(), &level());
        EXPECT_EQ(level().getMiniGames().getGame(), nullptr);
        // Added hearts land just below the half or whole heart.
        EXPECT_NEAR(client->getHearts(), before + c.hearts, 0.002f);
        EXPECT_EQ(cueCount("MiniGameOpen"), 1u);
        EXPECT_EQ(cueCount(c.wrongBallFirst ? "MiniGameLost" : "MiniGameWon"), 1u);
        EXPECT_EQ(cueCount(c.wrongBallFirst ? "MiniGameWon" : "MiniGameLost"), 0u);
        harness->advance(10);
        EXPECT_GT(level().getElapsedMs(), elapsed);
    }
}

TEST_F(MiniGameOpenerTest, AClientWhoLeftWhileTheGameWasOnShowGetsNothing) {
    GResourceConfig& dance = resource("Dance");
    dance.miniGameProbability = 1;
    dance.miniGameHeartsBoost = 1;
    GClientNode* client = dancerOnPad();
    SceneNode* game = level().getMiniGames().getGame();
    ASSERT_NE(game, nullptr);
    const CRefPointer<GClientNode> kept = CRefPointer<GClientNode>::share(client);
    const float before = client->getHearts();
    client->moveToLocation(nullptr);
    characters().removeChild(client);
    game->navigateBack(0, CNameId(), CNameId());
    harness->advance(5);
    EXPECT_EQ(current(), &level());
    EXPECT_EQ(level().getMiniGames().getGame(), nullptr);
    EXPECT_EQ(kept->getHearts(), before);
}

// As when the player leaves the level from the pause menu: every scene closes at once.
TEST_F(MiniGameOpenerTest, AGameClosedWithEverySceneRewardsNobodyAndHoldsNothing) {
    GResourceConfig& dance = resource("Dance");
    dance.miniGameProbability = 1;
    dance.miniGameHeartsBoost = 1;
    GClientNode* client = dancerOnPad();
    ASSERT_NE(level().getMiniGames().getGame(), nullptr);
    const float before = client->getHearts();
    harness->levelManager().openScene(nullptr, CNameId());
    EXPECT_EQ(level().getMiniGames().getGame(), nullptr);
    EXPECT_FALSE(level().isPaused());
    EXPECT_EQ(client->getHearts(), before);
}

} // namespace
