#include <csignal>
#include <memory>
#include <thread>

#include "tests/game/app/program/ProgramFixture.h"

namespace {

// Each signal a session's end sends, ten runs in two suites of five, which CTest runs side by side.
class SessionEndTest : public ProgramFixture, public ::testing::WithParamInterface<int> {};

// A session that ends (a logout, a shut-down) signals the game and its X server at the same
// moment, and an X server that gets SIGHUP drops its clients. The break met SDL waiting on the
// server, and the game spun there for ever, holding the single-instance lock against every later
// start. Now it ends within seconds, with 1 for the lost display or 0 for the close it was asked.
TEST_P(SessionEndTest, ASessionEndingEndsTheGameWithItsDisplayAndTheNextStartRuns) {
    constexpr int kRuns = 5;
    constexpr std::chrono::seconds kEndWithin{5};
    const int signal = GetParam();
    // The last run's game stays until the next start has been tried.
    std::unique_ptr<ProgramProcess> last;
    int hangs = 0;
    for (int run = 0; run < kRuns; ++run) {
        XvfbServer server;
        ASSERT_TRUE(server.isRunning());
        last.reset();
        last = std::make_unique<ProgramProcess>(work(), onDisplay(server));
        ASSERT_TRUE(waitUntilPrinted(*last, "INF: Application activated"))
            << run << "\n"
            << readFile(work() / "stdout.txt");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        server.closeOwnConnection();
        for (const pid_t pid : {last->pid(), server.pid()})
            ::kill(pid, signal);
        const std::optional<int> status = last->pollExit(kEndWithin);
        if (!status) {
            ++hangs;
            continue;
        }
        EXPECT_TRUE(*status == 0 || *status == 1) << signalName(signal) << " " << *status;
    }
    EXPECT_EQ(hangs, 0) << signalName(signal) << ": hung " << hangs << " of " << kRuns;

    XvfbServer server;
    ASSERT_TRUE(server.isRunning());
    ProgramProcess next(work(), onDisplay(server));
    EXPECT_TRUE(waitUntilPrinted(next, "INF: Application activated"))
        << readFile(work() / "stdout.txt");
    EXPECT_EQ(closeWindowUntilExit(server, next), 0);
}

INSTANTIATE_TEST_SUITE_P(Term1, SessionEndTest, ::testing::Values(SIGTERM));
INSTANTIATE_TEST_SUITE_P(Term2, SessionEndTest, ::testing::Values(SIGTERM));
INSTANTIATE_TEST_SUITE_P(HangUp1, SessionEndTest, ::testing::Values(SIGHUP));
INSTANTIATE_TEST_SUITE_P(HangUp2, SessionEndTest, ::testing::Values(SIGHUP));

} // namespace
