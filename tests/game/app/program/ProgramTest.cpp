#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/io/PosixFileLock.h"
#include "engine/io/PosixSignals.h"
#include "engine/io/ProfileManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "headless/game/app/GameHarness.h"
#include "headless/io/TempFolder.h"
#include "tests/game/app/program/ProgramProcess.h"
// Last: Xlib's macros would rename words in the headers above.
#include "tests/support/XvfbServer.h"

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

constexpr std::chrono::seconds kTimeout{120};

// Closes the program's window as a player would, until the program has ended; its exit
// status, or -1 when it did not end within the timeout. The window is asked again and again
// as the device may replace the first window it made with one that its driver can draw into.
int closeWindowUntilExit(XvfbServer& server, ProgramProcess& program) {
    const auto end = std::chrono::steady_clock::now() + kTimeout;
    while (std::chrono::steady_clock::now() < end) {
        if (const Window window = server.findWindow("Velmora"))
            server.closeWindow(window);
        if (const std::optional<int> status = program.pollExit(std::chrono::milliseconds(500)))
            return *status;
    }
    return program.waitForExit(std::chrono::milliseconds(0));
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A working folder holding the built content archive, and data and runtime folders of the
// test's own, so that neither the player's profiles nor a running game are touched.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        for (const char* name : {"work", "data", "state", "runtime"})
            std::filesystem::create_directories(folder.path() / name);
        std::filesystem::create_symlink(VELMORA_CONTENT_ARCHIVE,
                                        folder.path() / "work" / "assets.qca");
    }

    std::filesystem::path work() const { return folder.path() / "work"; }
    std::filesystem::path data() const { return folder.path() / "data"; }

    Environment environment() const {
        return {{"XDG_DATA_HOME", data().string()},
                {"XDG_STATE_HOME", (folder.path() / "state").string()},
                {"XDG_RUNTIME_DIR", (folder.path() / "runtime").string()}};
    }

    // The game's profiles as they are on disk, read as the game reads them.
    CRefPointer<CProfileManager> storedProfiles() const {
        const std::filesystem::path userData = data() / "QuorvaneTessmark" / "Velmora";
        std::filesystem::create_directories(userData);
        CRefPointer<CVirtualFileSystem> files(new CVirtualFileSystem());
        files->setUserDataFolder(utf8ToUtf16(userData.string().c_str()));
        CRefPointer<CProfileManager> profiles(new CProfileManager(files));
        profiles->loadUserProfiles();
        return profiles;
    }

    // The common profile's "VideoDriver", written as the game writes its profiles.
    void storeVideoDriver(int32_t value) const {
        const CRefPointer<CProfileManager> profiles = storedProfiles();
        profiles->getCommonProfile()->setInt("VideoDriver", value);
        ASSERT_TRUE(profiles->saveUserProfiles());
    }

    // Waits until the program has printed the line, or ended.
    bool waitUntilPrinted(ProgramProcess& program, const char* line) const {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        while (!contains(readFile(work() / "stdout.txt"), line) &&
               std::chrono::steady_clock::now() < end &&
               !program.pollExit(std::chrono::milliseconds(20))) {
        }
        return contains(readFile(work() / "stdout.txt"), line);
    }

    // Waits until the program's main loop runs with its sound.
    bool waitUntilRunning(ProgramProcess& program) const {
        return waitUntilPrinted(program, "INF: Using audio: OpenAL");
    }

    // Under SDL's offscreen video: a window that no X server shows.
    Environment offscreen() const {
        Environment variables = environment();
        variables.push_back({"SDL_VIDEODRIVER", "offscreen"});
        return variables;
    }

    Environment onDisplay(const XvfbServer& server) const {
        Environment variables = environment();
        variables.push_back({"DISPLAY", server.display()});
        variables.push_back({"SDL_VIDEODRIVER", "x11"});
        return variables;
    }

    TempFolder folder;
};

// Exit status 0 comes only out of the main loop, which runs only once the logos scene is
// open; closing the window is the way out of it.
TEST_F(ProgramTest, OpensTheLogosSceneWithTheStoredDriverAndEndsWhenTheWindowCloses) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning());
    struct Case {
        int32_t stored;
        const char* driverLine;
    };
    // Nothing stored, Direct3D 8, Direct3D 9, OpenGL, a value outside 1 to 3.
    const Case cases[] = {{-2, "Direct3D 9 on OpenGL"},
                          {1, "Direct3D 8 on OpenGL"},
                          {2, "Direct3D 9 on OpenGL"},
                          {3, "Using renderer: OpenGL"},
                          {9, "Direct3D 9 on OpenGL"}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(data() / "QuorvaneTessmark");
        if (c.stored != -2)
            storeVideoDriver(c.stored);
        ProgramProcess program(work(), onDisplay(server));
        EXPECT_EQ(closeWindowUntilExit(server, program), 0) << c.stored;
        const std::string log = readGameLog(data());
        EXPECT_TRUE(contains(log, c.driverLine)) << c.stored << "\n" << log;
        EXPECT_FALSE(contains(log, "Failed to initialize game")) << log;
    }
}

TEST_F(ProgramTest, WithoutTheLogosSceneTheStartFailsWithOne) {
    std::filesystem::remove(work() / "assets.qca");
    const Environment variables = offscreen();
    ProgramProcess program(work(), variables);
    EXPECT_EQ(program.waitForExit(kTimeout), 1);
    const std::string log = readGameLog(data());
    const std::string reason = "ERR: No game content: neither the folder \"assets\" nor the "
                               "archive \"assets.qca\" is in the working folder " +
                               std::filesystem::canonical(work()).string() +
                               "\nERR: Failed to initialize game\n";
    EXPECT_TRUE(contains(log, reason.c_str())) << log;
}

// SDL would fall back to a driver that draws nowhere: the game would run unseen, hold the
// single-instance lock and send every later start away with 0.
TEST_F(ProgramTest, WithoutADisplayTheStartIsRefusedWithOne) {
    for (int start = 0; start < 2; ++start) {
        ProgramProcess program(work(), environment(), {},
                               {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
        EXPECT_EQ(program.waitForExit(kTimeout), 1) << start;
        const std::string log = readGameLog(data());
        EXPECT_TRUE(contains(log, "ERR: No display found")) << log;
        EXPECT_TRUE(contains(log, "ERR: Failed to initialize game")) << log;
        EXPECT_TRUE(contains(readFile(work() / "stdout.txt"), "No display found"))
            << "printed, not only logged";
    }
}

// The second start says the window came to the front only once the running game has raised it:
// it waits for the running game's next pass of its loop.
TEST_F(ProgramTest, SecondStartRaisesTheRunningWindowAndEndsWithZero) {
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
TEST_F(ProgramTest, SecondStartThatTheRunningGameDoesNotAnswerNamesItAndEndsWithOne) {
    const Environment variables = offscreen();
    ProgramProcess running(work(), variables);
    ASSERT_TRUE(waitUntilRunning(running));
    running.sendSignal(SIGSTOP);

    const auto start = std::chrono::steady_clock::now();
    ProgramProcess second(work(), variables);
    EXPECT_EQ(second.waitForExit(kTimeout), 1);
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
TEST_F(ProgramTest, SecondStartThatCannotReachTheRunningGameSaysOnlyThatItRuns) {
    CPosixFileLock held;
    const std::string lock = (folder.path() / "runtime").string() + "/Velmora Game Instance." +
                             std::to_string(getuid()) + ".lock";
    ASSERT_EQ(held.acquire(lock.c_str()), CPosixFileLock::Result::Acquired);
    const Environment variables = offscreen();
    ProgramProcess second(work(), variables);
    EXPECT_EQ(second.waitForExit(kTimeout), 0);
    EXPECT_EQ(readFile(work() / "stdout.txt"), "Velmora is already running\n");
}

// SIGTERM, and SIGHUP from a terminal closed under the game, end it as closing its window does,
// with 0; what it prints shows on a redirected standard output while it runs, not only once it
// ends.
TEST_F(ProgramTest, TerminationSignalsCloseTheGameAsClosingItsWindowDoes) {
    const Environment variables = offscreen();
    for (const int signal : {SIGTERM, SIGHUP}) {
        ProgramProcess program(work(), variables);
        ASSERT_TRUE(waitUntilRunning(program)) << "printed while running";

        program.sendSignal(signal);
        EXPECT_EQ(program.waitForExit(kTimeout), 0) << signalName(signal);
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
TEST_F(ProgramTest, ABrokenPipeLeavesTheGameToCloseAsAsked) {
    const Environment variables = offscreen();
    ProgramProcess program(work(), variables);
    ASSERT_TRUE(waitUntilRunning(program));

    program.sendSignal(SIGPIPE);
    const std::optional<int> ended = program.pollExit(std::chrono::milliseconds(500));
    ASSERT_FALSE(ended.has_value()) << "ended with " << ended.value_or(-1);
    program.sendSignal(SIGTERM);
    EXPECT_EQ(program.waitForExit(kTimeout), 0);
}

// Xlib ended the process from inside the call that found the X server gone, and that exit hung
// in SDL's teardown at a full core, deaf to SIGTERM. Now the game ends at once, with 1 and a line
// that says why: as closing its window does where its event pump found the break, on the spot
// where a drawing call did. The profiles stay as the game last saved them.
TEST_F(ProgramTest, ALostDisplayEndsTheGameWithOne) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning());
    {
        const CRefPointer<CProfileManager> profiles = storedProfiles();
        ASSERT_TRUE(profiles->addProfile(u"Mia"));
        profiles->setActiveProfile(0);
        profiles->getActiveProfile()->setFloat("MusicVolume", 35);
        ASSERT_TRUE(profiles->saveUserProfiles());
    }
    ProgramProcess program(work(), onDisplay(server));
    ASSERT_TRUE(waitUntilRunning(program));

    server.stop();
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 1) << "ended promptly, with 1";
    const std::string log = readGameLog(data());
    const std::string lost = "ERR: Lost the connection to the X display " + server.display();
    EXPECT_TRUE(contains(log, lost.c_str())) << log;
    const bool closed = contains(log, "ERR: The display is gone: closing") &&
                        contains(log, "INF: WM_DESTROY command received");
    const bool ended = contains(log, "ERR: The display is gone in the middle of a call to it");
    EXPECT_TRUE(closed != ended) << log;
    const CRefPointer<CProfileManager> profiles = storedProfiles();
    ASSERT_NE(profiles->getActiveProfile(), nullptr);
    EXPECT_EQ(profiles->getActiveProfile()->getName(), CStringW(u"Mia"));
    EXPECT_EQ(profiles->getActiveProfile()->getFloat("MusicVolume"), 35.0f);
}

// A session that ends (a logout, a shut-down) signals the game and its X server at the same
// moment, and an X server that gets SIGHUP drops its clients. The break met SDL waiting on the
// server, and the game spun there for ever, holding the single-instance lock against every later
// start. Now it ends within seconds, with 1 for the lost display or 0 for the close it was asked.
TEST_F(ProgramTest, ASessionEndingEndsTheGameWithItsDisplayAndTheNextStartRuns) {
    constexpr int kRuns = 10;
    constexpr std::chrono::seconds kEndWithin{5};
    for (const int signal : {SIGTERM, SIGHUP}) {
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
}

} // namespace
