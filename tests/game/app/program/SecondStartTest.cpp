#include "tests/game/app/program/ProgramFixture.h"

namespace {

using SecondStartTest = ProgramFixture;

// The second start says the window came to the front only once the running game has raised it:
// it waits for the running game's next pass of its loop.
TEST_F(SecondStartTest, SecondStartRaisesTheRunningWindowAndEndsWithZero) {
    GameHarness game;
    game.settings.instanceName = "Velmora Game Instance";
    ASSERT_TRUE(game.start());
    const std::string log = game.logText();
    game.advance(20);
    game.host.clearCalls();

    // The harness's folders are the process's, so the program finds the harness's guard.
    ProgramProcess second(work(), {{"SDL_VIDEODRIVER", "offscreen"}});
    std::optional<int> status;
    for (int pass = 0; pass < 1000 && !status; ++pass) {
        game.advance(20);
        status = second.pollExit(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(work() / "stdout.txt"),
              "Velmora is already running; its window was brought to the front\n");
    EXPECT_EQ(game.logText().substr(0, log.size()), log) << "the second start writes no log";
    const std::string activated = "activateWindow " + std::to_string(game.window());
    EXPECT_GE(game.host.findCall(activated.c_str()), 0);
}

// A running copy that is stopped, or hangs, does not answer: the second start does not claim
// the window came up, names the copy and how to end it, and ends with 1 after a few seconds.
TEST_F(SecondStartTest, SecondStartThatTheRunningGameDoesNotAnswerNamesItAndEndsWithOne) {
    const ProgramEnvironment variables = offscreen();
    ProgramProcess running(work(), variables);
    ASSERT_TRUE(waitUntilRunning(running));
    running.sendSignal(SIGSTOP);

    const auto start = std::chrono::steady_clock::now();
    ProgramProcess second(work(), variables);
    EXPECT_EQ(second.waitForExit(kProgramTimeout), 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(3));
    EXPECT_LT(waited, std::chrono::seconds(10));
    const std::string pid = std::to_string(running.pid());
    const std::string howToEnd = "\"kill " + pid + "\" (\"kill -9 " + pid + "\" if it stays)";
    EXPECT_EQ(readFile(work() / "stdout.txt"), "Velmora is already running as process " + pid +
                                                   ", which does not answer. End it with " +
                                                   howToEnd + ", then start Velmora again.\n");
    running.sendSignal(SIGCONT);
}

// A game that holds the lock but cannot be reached (it has no socket yet) raises nothing.
TEST_F(SecondStartTest, SecondStartThatCannotReachTheRunningGameSaysOnlyThatItRuns) {
    CPosixFileLock held;
    const std::string lock = (folder.path() / "runtime").string() + "/Velmora Game Instance." +
                             std::to_string(getuid()) + ".lock";
    ASSERT_EQ(held.acquire(lock.c_str()), CPosixFileLock::Result::Acquired);
    const ProgramEnvironment variables = offscreen();
    ProgramProcess second(work(), variables);
    EXPECT_EQ(second.waitForExit(kProgramTimeout), 0);
    EXPECT_EQ(readFile(work() / "stdout.txt"), "Velmora is already running\n");
}

} // namespace
