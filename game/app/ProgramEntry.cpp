#include "game/app/ProgramEntry.h"

#include <cstdio>

#include "engine/core/Logger.h"
#include "engine/core/RefPointer.h"
#include "engine/core/Utf.h"
#include "engine/io/Path.h"
#include "engine/ui/UiRegistration.h"
#include "game/app/GameApplication.h"
#include "game/config/ContentBasePath.h"

EngineStartupSettings gameStartupSettings() {
    EngineStartupSettings settings;
    settings.registerLibraries = &registerUiLibrary;
    settings.publisherName = u"QuorvaneTessmark";
    settings.titleName = u"Velmora";
    settings.titleCaption = u"Velmora";
    settings.instanceName = "Velmora Game Instance";
    return settings;
}

namespace {

// Else a start from a terminal would end without a word. A copy that does not answer holds the
// game hostage: the player is told which one and how to end it.
int reportRunningInstance(const CSingleInstanceGuard& guard) {
    const int32_t running = guard.runningProcess();
    switch (guard.raiseAnswer()) {
    case CSingleInstanceGuard::RaiseAnswer::Raised:
        std::puts("Velmora is already running; its window was brought to the front");
        break;
    case CSingleInstanceGuard::RaiseAnswer::Silent:
        if (running > 0)
            std::printf("Velmora is already running as process %d, which does not answer. End it "
                        "with \"kill %d\" (\"kill -9 %d\" if it stays), then start Velmora "
                        "again.\n",
                        int(running), int(running), int(running));
        else
            std::puts("Velmora is already running but does not answer. End it with \"pkill -x "
                      "velmora\", then start Velmora again.");
        break;
    default:
        std::puts("Velmora is already running");
        break;
    }
    std::fflush(stdout);
    return guard.raiseAnswer() == CSingleInstanceGuard::RaiseAnswer::Silent ? 1 : 0;
}

} // namespace

// The application goes before the start-up, which holds the engine and the guard.
int programMain(int argc, char** argv) {
    CEngineStartup startup(gameStartupSettings());
    if (startup.isAnotherInstanceRunning())
        return reportRunningInstance(*startup.instanceGuard());
    const CStringW extraContentFolder = argc >= 2 ? utf8ToUtf16(argv[1]) : CStringW();
    // Without a known working directory the names stay relative, which is where it was.
    const CStringW workingDirectory = currentDirectory();
    contentBasePath() = workingDirectory.isEmpty() ? CStringW() : workingDirectory + u"/";
    CRefPointer<GGameApplication> application(new GGameApplication());
    if (!application->initialize(extraContentFolder, startup)) {
        CLogger::instance()->logChars("Failed to initialize game", CLogger::LevelError);
        return 1;
    }
    startup.setMainWindow();
    while (startup.runOnce()) {
    }
    return startup.getExitCode();
}
