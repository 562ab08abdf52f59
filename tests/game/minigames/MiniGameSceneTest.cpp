/*
 * Tests the frame shared by every mini-game, using a counting game whose type is registered once
 * per suite and written to its own scene file with one button. Each test opens that game over the
 * level with openCounting, moves time with harness->advance and closes it with closeNow, after
 * which the level is current again. The tests check that a left press reaches the game before its
 * buttons, and that the game ticks only while it is the current scene and not once closed. They
 * also check that a client waiting on a self-starting location is held until the game closes, and
 * that missing configuration files are logged once for each level scene built.
 */
#include "game/minigames/MiniGameScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineServices.h"
#include "engine/io/ContentManager.h"
#include "engine/io/ContentProcessorsManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/scene/NodeFactory.h"
#include "game/config/MiniGameConfigurations.h"
#include "game/minigames/MiniGameBallScene.h"
#include "tests/game/level/FixtureMiniGames.h"

// The frame every mini-game shares, and the level's side of a game opened over it.
namespace {

using namespace fixture_minigames;

// A game that counts its ticks, left presses and clicks; it consumes presses when asked to.
class CountingGame : public NodeClass<CountingGame, GMiniGameScene> {
public:
    // The type name must match the root type written into minigames/Counting.qscn, or the factory
    // cannot build this class from the file.
    static constexpr uint32_t kTypeId = 991;
    static constexpr const char16_t* kTypeName = u"CountingMiniGame";

    using NodeClass::NodeClass;

    bool tick(uint32_t) override {
        ++ticks;
        return true;
    }
    // The return value decides whether the press stops here: false lets it go on to the button, as
    // the first test shows.
    bool OnMouseLeftDown(CEventInputMouseLeftDown&) override {
        ++presses;
        return consumePresses;
    }
    bool OnButtonPressed(CEventControlClicked&) override {
        ++clicks;
        return true;
    }
    // Exposes the protected close: the first call returns true, and every later call returns
    // false.
    bool closeNow() { return close(); }

    int32_t ticks = 0;
    int32_t presses = 0;
    int32_t clicks = 0;
    bool consumePresses = false;

protected:
    // With a protected destructor the game cannot be deleted directly or made on the stack; the
    // tests hold it through CRefPointer.
    ~CountingGame() override = default;
};

class MiniGameSceneTest : public MiniGameTest {
protected:
    // Registration and the file write run once, before any test, so every openCounting finds both
    // the type and the scene with a Button at (100, 300).
    static void SetUpTestSuite() {
        MiniGameTest::SetUpTestSuite();
        CEngineServices::instance()->getNodeFactory()->registerNodeType(
            CountingGame::kTypeName, &createNodeOf<CountingGame>);
        harness->write("minigames/Counting.qscn",
                       gameScene("CountingMiniGame", button("Button", 100, 300)));
    }

    static CRefPointer<CountingGame> openCounting() {
        CountingGame* game = open<CountingGame>(u"minigames/Counting.qscn");
        EXPECT_EQ(current(), game);
        // The shared reference keeps the game alive after it closes, so tests can still read its
        // counters.
        return CRefPointer<CountingGame>::share(game);
    }

    // A client on the self-starting massage table, waiting for its massage to start.
    static GClientNode* clientOnTheTable() {
        // The client wishes for Massage and is placed and moved onto the table, which leaves it
        // waiting for its action to start.
        GLocationNode* table = findLocation("Table");
        GClientNode* client = spawn("Dancer", fixture_clients::wishes({{{"Massage"}}}));
        client->placeAtClientPoint(*table);
        client->moveToLocation(table);
        EXPECT_EQ(client->getClientState(), GClientNode::kStateWaitingForStart);
        return client;
    }
    // Counts how many times the ClientClick cue was traced; the tests read this as how many times
    // a client action started.
    static size_t clientClicks() { return harness->trace().cueTicks("ClientClick").size(); }
    static size_t countOf(const std::string& text, const std::string& line) {
        size_t found = 0;
        // Each search resumes one past the last match, so overlapping matches count: "aa" in "aaa"
        // is found twice.
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++found;
        return found;
    }
};

TEST_F(MiniGameSceneTest, ALeftPressGoesToTheGameFirstAndOnToTheButtonsUnlessConsumed) {
    const CRefPointer<CountingGame> game = openCounting();
    BaseNode* button = nodeIn(game.get(), "Button");
    click(button);
    EXPECT_EQ(game->presses, 1);
    EXPECT_EQ(game->clicks, 1) << "an unconsumed press reaches the button";
    // From now on the game consumes the press, so presses goes up while clicks stays at 1.
    game->consumePresses = true;
    click(button);
    EXPECT_EQ(game->presses, 2);
    EXPECT_EQ(game->clicks, 1);
    game->closeNow();
}

TEST_F(MiniGameSceneTest, TheGameTicksOnlyWhileItIsTheCurrentScene) {
    const CRefPointer<CountingGame> game = openCounting();
    harness->advance(10);
    const int32_t played = game->ticks;
    // Ten steps of the harness give at least eight ticks, which leaves slack for the steps the
    // opening takes.
    EXPECT_GE(played, 8);
    SceneNode* over = game->openSceneFile(u"minigames/Ball3.qscn", false, CNameId(), CNameId());
    ASSERT_NE(over, nullptr);
    harness->advance(10);
    // One extra tick is allowed for the frame in which the switch starts.
    EXPECT_LE(game->ticks, played + 1) << "covered, it rests";
    const int32_t covered = game->ticks;
    // Going back from the covering scene makes the game current again, and its ticks resume.
    ASSERT_TRUE(over->navigateBack(0, CNameId(), CNameId()));
    harness->advance(10);
    EXPECT_EQ(current(), game.get());
    EXPECT_GE(game->ticks, covered + 8) << "current again, it ticks again";
    game->closeNow();
}

TEST_F(MiniGameSceneTest, AGameClosesOnceAndStopsTicking) {
    const CRefPointer<CountingGame> game = openCounting();
    EXPECT_TRUE(game->closeNow());
    // A second close returns false even before the level has taken over again.
    EXPECT_FALSE(game->closeNow()) << "a second close goes nowhere";
    harness->advance(10);
    EXPECT_EQ(current(), &level());
    EXPECT_TRUE(game->isClosed());
    const int32_t ticks = game->ticks;
    harness->advance(10);
    EXPECT_EQ(game->ticks, ticks);
    // Closing after the level is current changes nothing.
    EXPECT_FALSE(game->closeNow());
    EXPECT_EQ(current(), &level()) << "the level stays";
}

// A client that arrives on a self-starting location while a game is open starts only once
// the game has closed.
TEST_F(MiniGameSceneTest, AClientArrivingWhileAGameIsOpenStartsWhenItCloses) {
    // A hired hero is needed so the test can see whether anyone is sent to the client.
    GHeroNode* hero = hireHero();
    const CRefPointer<CountingGame> game = openCounting();
    GClientNode* client = clientOnTheTable();
    // Started while the game is open, the client action is held back: no click and no task until
    // the game closes.
    level().getCarrier().startClientAction(*findLocation("Table"), *client);
    harness->advance(10);
    EXPECT_EQ(clientClicks(), 0u);
    EXPECT_EQ(hero->getTasks().size(), 0u) << "nobody is sent while the game is open";
    game->closeNow();
    harness->advance(10);
    EXPECT_EQ(clientClicks(), 1u);
    EXPECT_EQ(hero->getTasks().size(), 1u) << "the hero comes to serve it";
}

TEST_F(MiniGameSceneTest, AWaitingClientThatLeftMeanwhileIsDropped) {
    const CRefPointer<CountingGame> game = openCounting();
    // GObjectRef turns false once the level releases the client, which the last check relies on.
    GObjectRef<GClientNode> client = clientOnTheTable();
    level().getCarrier().startClientAction(*findLocation("Table"), *client.get());
    // Taking the client off the table and out of the tree before the game closes leaves the held
    // start with nothing to act on, so no click is traced.
    client->moveToLocation(nullptr);
    client->setParent(nullptr);
    game->closeNow();
    harness->advance(10);
    EXPECT_EQ(clientClicks(), 0u);
    EXPECT_FALSE(client) << "the level let it go";
}

// The content ships the three files; where they are missing each level scene built says so
// once.
TEST_F(MiniGameSceneTest, AMissingConfigurationIsLoggedOncePerLevelSceneBuilt) {
    const char* lines[] = {
        "Unable to find configuration for the minigame: "
        "levels/minigames/balls/MiniGameConfiguration.xml",
        "Unable to find configuration for the minigame: "
        "levels/minigames/dance/MiniGameConfiguration.xml",
        "Unable to find configuration for the minigame: "
        "levels/minigames/roul/MiniGameConfiguration.xml",
    };
    const std::string before = harness->game.logText();
    for (const char* line : lines)
        EXPECT_EQ(countOf(before, line), 0u) << line;
    // The content manager sits on an empty virtual file system, so no configuration file can be
    // found through it.
    const CRefPointer<IVirtualFileSystem> empty(new CVirtualFileSystem);
    const CRefPointer<CContentManager> content(new CContentManager(
        {}, empty,
        CRefPointer<CContentProcessorsManager>(new CContentProcessorsManager(
            {{}, {}, empty, CEngineServices::instance()->getNodeFactoryReference()}))));
    // Each temporary level scene is built and released in a single statement; each build logs all
    // three lines once, so two builds log each line twice.
    for (int32_t built = 0; built < 2; ++built) {
        CRefPointer<GGameLevelScene>(
            new GGameLevelScene(CContentKey(content.get(), u"Level.qscn"), nullptr, nullptr));
    }
    const std::string after = harness->game.logText();
    for (const char* line : lines)
        EXPECT_EQ(countOf(after, line), 2u) << line;
    // After the failed lookups the shared configuration keeps its defaults, with no balls, until
    // level 1 loads the tests' own file with two balls.
    EXPECT_EQ(GMiniGameConfigurations::shared().ballCount(), 0u) << "the defaults from now on";
    load(1);
    EXPECT_EQ(GMiniGameConfigurations::shared().ballCount(), 2u) << "the tests' own file";
}

} // namespace
