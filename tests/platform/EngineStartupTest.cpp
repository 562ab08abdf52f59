/*
 * Tests CEngineStartup on the fake window system. A later start, run in a forked child so it is a
 * separate process, finds the running instance, makes no engine and gets the first window
 * activated and restored, even while the loop waits minimised. SIGTERM closes the window and ends
 * the loop, and starting up installs a crash handler that writes a report. g_host lets the
 * registered device factory reach the current test's fake host.
 */
#include "engine/platform/EngineStartup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/DeviceFactory.h"
#include "engine/core/EngineServiceFactories.h"
#include "engine/core/EngineServices.h"
#include "engine/core/EngineSubsystemFactories.h"
#include "engine/io/ContentProcessorsManager.h"
#include "engine/io/CrashHandler.h"
#include "engine/platform/EngineDeviceFactory.h"
#include "headless/io/TempFolder.h"
#include "platform/DeviceFixture.h"

namespace {

// Global because the device factory lambda captures nothing. SetUp sets it and TearDown clears it,
// so the factory is only usable during a test.
FakeHostWindowSystem* g_host = nullptr;

// Stands for a program's highest library: the platform's registrations, with the device on the
// test's fake window system, which has no GL: a null driver stands in for OpenGL.
void registerFakePlatform() {
    registerPlatformLibrary();
    // The lambda reads g_host each time it is called, so it always builds the device on the
    // current test's fake host.
    deviceFactory() = [](const CreationParameters& parameters) {
        return createEngineDevice(parameters, *g_host);
    };
    openGLDriverFactory() = &TestOpenGLDriver::create;
}

// Registers nothing, so the crash test starts without the platform library.
void registerNothing() {}

// Exit status of a child process running body, or -1 when it did not exit.
template <typename Body>
int runChild(Body body) {
    // The child calls _exit with body's result, so no exit handlers or test teardown run in the
    // child.
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class EngineStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_host = &host;
        openGLDriverFactory() = &TestOpenGLDriver::create;
        // Engine services are destroyed before and after each test, so no test inherits an engine
        // from another.
        CEngineServices::destroyInstance();
    }
    void TearDown() override {
        g_host = nullptr;
        deviceFactory() = nullptr;
        // Each factory registry goes back to its default-constructed state, undoing the
        // registrations made during startup.
        engineSubsystemFactories() = EngineSubsystemFactories();
        engineServiceFactories() = EngineServiceFactories();
        contentProcessorFactories() = ContentProcessorFactories();
        openGLDriverFactory() = nullptr;
        CEngineServices::destroyInstance();
    }

    EngineStartupSettings settings() const {
        EngineStartupSettings settings;
        settings.registerLibraries = &registerFakePlatform;
        settings.instanceName = "Velmora Startup Test";
        settings.instanceFolder = CString(folder.path().c_str());
        // The crash test builds its own settings and leaves this at its default, expecting the
        // handler to be installed.
        settings.installCrashHandler = false;
        return settings;
    }

    FakeHostWindowSystem host;
    TempFolder folder;
};

TEST_F(EngineStartupTest, LaterStartMakesNoEngineAndRaisesTheRunningWindow) {
    CEngineStartup startup(settings());
    ASSERT_FALSE(startup.isAnotherInstanceRunning());
    CEngine* engine = startup.startEngine();
    ASSERT_NE(engine, nullptr);
    CreationParameters windowed;
    windowed.driverType = 3;
    ASSERT_TRUE(engine->setParameters(windowed));
    const HostWindow window = engine->getCreationParameters().windowHandle;
    // Minimising first lets the checks show that a later start brings the window back to normal.
    host.showWindow(window, SW_MINIMIZE);
    startup.setMainWindow();
    host.clearCalls();

    // With no later start, a pass must not activate the window.
    EXPECT_TRUE(startup.runOnce());
    EXPECT_EQ(host.countCalls(("activateWindow " + std::to_string(window)).c_str()), 0u)
        << "nobody asked";

    // The child returns 1 only when it both sees the running instance and gets no engine.
    const int later = runChild([this] {
        CEngineStartup second(settings());
        return second.isAnotherInstanceRunning() && second.startEngine() == nullptr ? 1 : 0;
    });
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(startup.runOnce());
    const int activated = host.findCall(("activateWindow " + std::to_string(window)).c_str());
    EXPECT_GE(activated, 0);
    // 9 is the Win32 restore command; it must come after the activation call, not before it.
    EXPECT_GT(
        host.findCall(("showWindow " + std::to_string(window) + " 9").c_str(), uint32_t(activated)),
        activated)
        << "restored after it was brought forward";
    int32_t showCommand = SW_HIDE;
    EXPECT_TRUE(host.getShowCommand(window, showCommand));
    EXPECT_EQ(showCommand, SW_SHOWNORMAL);
}

// While minimised the loop waits for window messages: a later start's request has to end that
// wait, or the window stays down until some message comes.
TEST_F(EngineStartupTest, LaterStartWakesTheLoopWaitingWhileMinimisedAndRestoresTheWindow) {
    CEngineStartup startup(settings());
    CEngine* engine = startup.startEngine();
    ASSERT_NE(engine, nullptr);
    CreationParameters windowed;
    windowed.driverType = 3;
    ASSERT_TRUE(engine->setParameters(windowed));
    const HostWindow window = engine->getCreationParameters().windowHandle;
    host.showWindow(window, SW_MINIMIZE);
    HostMessage minimised;
    minimised.window = window;
    minimised.message = WM_SIZE;
    minimised.wParam = SIZE_MINIMIZED;
    host.sendMessage(minimised);
    startup.setMainWindow();
    host.clearCalls();
    EXPECT_TRUE(startup.runOnce());
    // getMessage being the first call shows that the minimised loop blocked waiting for window
    // messages.
    EXPECT_EQ(host.findCall("getMessage"), 0) << "minimised, the loop waits";

    EXPECT_EQ(runChild([this] { return CEngineStartup(settings()).isAnotherInstanceRunning(); }),
              1);
    // The request from the child arrives asynchronously, so the test polls for up to five seconds
    // in 5 ms steps.
    for (int ms = 0; ms < 5000 && host.wakeCount() == 0; ms += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(host.wakeCount(), 1u) << "the window layer's wait was woken";
    host.clearCalls();
    EXPECT_TRUE(startup.runOnce());
    const std::string id = std::to_string(window);
    EXPECT_GE(host.findCall(("activateWindow " + id).c_str()), 0);
    EXPECT_GE(host.findCall(("showWindow " + id + " 9").c_str()), 0);
    int32_t showCommand = SW_HIDE;
    EXPECT_TRUE(host.getShowCommand(window, showCommand));
    EXPECT_EQ(showCommand, SW_SHOWNORMAL);
}

// Ended by SIGTERM, the program goes down as when its window is closed: the loop, even one
// waiting while minimised, closes the window and then ends.
TEST_F(EngineStartupTest, TerminationSignalClosesTheWindowAndEndsTheLoop) {
    CEngineStartup startup(settings());
    CEngine* engine = startup.startEngine();
    ASSERT_NE(engine, nullptr);
    CreationParameters windowed;
    windowed.driverType = 3;
    ASSERT_TRUE(engine->setParameters(windowed));
    const HostWindow window = engine->getCreationParameters().windowHandle;
    const std::string destroyed = "destroyWindow " + std::to_string(window);
    HostMessage minimised;
    minimised.window = window;
    minimised.message = WM_SIZE;
    minimised.wParam = SIZE_MINIMIZED;
    host.sendMessage(minimised);
    startup.setMainWindow();
    EXPECT_TRUE(startup.runOnce());
    ASSERT_EQ(host.wakeCount(), 0u);

    // The signal is raised in this process, and its handler must wake the waiting loop.
    std::raise(SIGTERM);
    for (int ms = 0; ms < 5000 && host.wakeCount() == 0; ms += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(host.wakeCount(), 1u) << "the waiting loop was woken";
    // The window stays open until the loop runs; the signal alone does not close it.
    EXPECT_EQ(host.countCalls(destroyed.c_str()), 0u);
    int passes = 0;
    // At most 10 passes, so a loop that never ends fails the check instead of hanging the test.
    while (passes < 10 && startup.runOnce())
        ++passes;
    EXPECT_LT(passes, 10) << "the loop ended";
    EXPECT_EQ(host.countCalls(destroyed.c_str()), 1u);
}

TEST_F(EngineStartupTest, StartInstallsTheCrashHandler) {
    const std::string reports = (folder.path() / "reports").string();
    // The crash ends the process, so it runs in a forked child.
    const pid_t child = fork();
    if (child == 0) {
        // Core dumps are switched off so that the child's crash leaves no core file.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        setCrashReportFolder(CString(reports.c_str()));
        EngineStartupSettings crashing;
        crashing.registerLibraries = &registerNothing;
        CEngineStartup startup(crashing);
        std::raise(SIGSEGV);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child must still end by SIGSEGV, so the handler lets the signal end the process, and the
    // reports folder must have gained a file.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    EXPECT_TRUE(std::filesystem::exists(reports) && !std::filesystem::is_empty(reports));
}

} // namespace
