#include "tests/game/app/program/ProgramFixture.h"

namespace {

using LostDisplayTest = ProgramFixture;

// Xlib ended the process from inside the call that found the X server gone, and that exit hung
// in SDL's teardown at a full core, deaf to SIGTERM. Now the game ends at once, with 1 and a line
// that says why: as closing its window does where its event pump found the break, on the spot
// where a drawing call did. The profiles stay as the game last saved them.
TEST_F(LostDisplayTest, ALostDisplayEndsTheGameWithOne) {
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

} // namespace
