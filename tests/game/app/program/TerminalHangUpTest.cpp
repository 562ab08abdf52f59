#include <csignal>
#include <optional>
#include <string>
#include <sys/prctl.h>

#include "tests/game/app/program/PseudoTerminal.h"
// Last, as it brings Xlib.
#include "tests/game/app/program/ProgramFixture.h"

namespace {

// The game outlives the shell that started it; the test takes it over as its parent then, so
// that it can read how the game ended.
class TerminalHangUpTest : public ProgramFixture {
protected:
    void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
    void TearDown() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

// A player closes the terminal the game was started from: the shell passes SIGHUP on to the game,
// and the kernel sends the game another when the shell has ended, milliseconds later. The second
// one ended the game (129) before its close had run. Now the game closes as asked, although what
// it prints meanwhile goes to a terminal that is gone. A full-screen player, the first start's.
TEST_F(TerminalHangUpTest, ClosingTheTerminalClosesTheGameThroughItsCloseWithZero) {
    constexpr int kRuns = 10;
    XvfbServer server;
    ASSERT_TRUE(server.isRunning());
    std::string statuses;
    int closedWithZero = 0;
    for (int run = 0; run < kRuns; ++run) {
        PseudoTerminal terminal(work(), onDisplay(server));
        ASSERT_TRUE(terminal.isOpen());
        terminal.type(VELMORA_PROGRAM);
        ASSERT_TRUE(terminal.waitUntilShown("INF: Application activated", kProgramTimeout))
            << run << "\n"
            << terminal.shown();
        const pid_t game = terminal.foregroundProgram();
        ASSERT_GT(game, 0) << run;

        terminal.close();
        ASSERT_TRUE(terminal.waitForShell(kProgramTimeout).has_value()) << run;
        const std::optional<int> status = waitForChild(game, kProgramTimeout);
        if (!status) {
            ::kill(game, SIGKILL);
            waitForChild(game, kProgramTimeout);
        }
        const std::string log = readGameLog(data());
        const bool closed = contains(log, "INF: SIGHUP received, closing") &&
                            contains(log, "INF: WM_DESTROY command received");
        statuses += " " + (status ? std::to_string(*status) : std::string("hung"));
        if (status == 0 && closed)
            ++closedWithZero;
        EXPECT_TRUE(closed) << run << "\n" << log;
    }
    EXPECT_EQ(closedWithZero, kRuns) << "ended with" << statuses;
}

} // namespace
