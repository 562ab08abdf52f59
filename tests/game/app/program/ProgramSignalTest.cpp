#include <csignal>

#include "tests/game/app/program/ProgramFixture.h"

namespace {

using ProgramSignalTest = ProgramFixture;

// SIGTERM, and SIGHUP from a terminal closed under the game, end it as closing its window does,
// with 0; what it prints shows on a redirected standard output while it runs, not only once it
// ends.
TEST_F(ProgramSignalTest, TerminationSignalsCloseTheGameAsClosingItsWindowDoes) {
    const ProgramEnvironment variables = offscreen();
    for (const int signal : {SIGTERM, SIGHUP}) {
        ProgramProcess program(work(), variables);
        ASSERT_TRUE(waitUntilRunning(program)) << "printed while running";

        program.sendSignal(signal);
        EXPECT_EQ(program.waitForExit(kProgramTimeout), 0) << signalName(signal);
        const std::string printed = readFile(work() / "stdout.txt");
        const std::string received =
            std::string("INF: ") + signalName(signal) + " received, closing";
        EXPECT_TRUE(contains(printed, received.c_str())) << printed;
        EXPECT_TRUE(contains(printed, "INF: WM_DESTROY command received")) << printed;
        EXPECT_TRUE(contains(readGameLog(data()), "INF: WM_DESTROY command received"));
    }
}

// A write to a connection whose other end is gone (the X server's, when a session ends) raised
// SIGPIPE, which ended the game with 141 without its close. The write fails instead, and the game
// goes on to the close it is asked for.
TEST_F(ProgramSignalTest, ABrokenPipeLeavesTheGameToCloseAsAsked) {
    const ProgramEnvironment variables = offscreen();
    ProgramProcess program(work(), variables);
    ASSERT_TRUE(waitUntilRunning(program));

    program.sendSignal(SIGPIPE);
    const std::optional<int> ended = program.pollExit(std::chrono::milliseconds(500));
    ASSERT_FALSE(ended.has_value()) << "ended with " << ended.value_or(-1);
    program.sendSignal(SIGTERM);
    EXPECT_EQ(program.waitForExit(kProgramTimeout), 0);
}

} // namespace
