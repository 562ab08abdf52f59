#include <cstdint>

#include "tests/game/app/program/ProgramFixture.h"

namespace {

using ProgramStartTest = ProgramFixture;

// Exit status 0 comes only out of the main loop, which runs only once the logos scene is
// open; closing the window is the way out of it.
TEST_F(ProgramStartTest, OpensTheLogosSceneWithTheStoredDriverAndEndsWhenTheWindowCloses) {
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

TEST_F(ProgramStartTest, WithoutTheLogosSceneTheStartFailsWithOne) {
    std::filesystem::remove(work() / "assets.qca");
    const ProgramEnvironment variables = offscreen();
    ProgramProcess program(work(), variables);
    EXPECT_EQ(program.waitForExit(kProgramTimeout), 1);
    const std::string log = readGameLog(data());
    const std::string reason = "ERR: No game content: neither the folder \"assets\" nor the "
                               "archive \"assets.qca\" is in the working folder " +
                               std::filesystem::canonical(work()).string() +
                               "\nERR: Failed to initialize game\n";
    EXPECT_TRUE(contains(log, reason.c_str())) << log;
}

// SDL would fall back to a driver that draws nowhere: the game would run unseen, hold the
// single-instance lock and send every later start away with 0.
TEST_F(ProgramStartTest, WithoutADisplayTheStartIsRefusedWithOne) {
    for (int start = 0; start < 2; ++start) {
        ProgramProcess program(work(), environment(), {},
                               {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
        EXPECT_EQ(program.waitForExit(kProgramTimeout), 1) << start;
        const std::string log = readGameLog(data());
        EXPECT_TRUE(contains(log, "ERR: No display found")) << log;
        EXPECT_TRUE(contains(log, "ERR: Failed to initialize game")) << log;
        EXPECT_TRUE(contains(readFile(work() / "stdout.txt"), "No display found"))
            << "printed, not only logged";
    }
}

} // namespace
