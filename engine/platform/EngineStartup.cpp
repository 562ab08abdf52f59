/*
 * Drives start-up and the main loop around one engine. The constructor prepares process-wide
 * state, startEngine makes and configures the engine, setMainWindow hands the window to the
 * single-instance guard, and runOnce deals with raise requests and signals before each engine
 * pass. Both the guard and the termination watcher call wakeEngine with the raw engine pointer, so
 * they must be unhooked before the engine is released.
 */
#include "engine/platform/EngineStartup.h"

#include <cstdint>

#include "engine/core/EngineServices.h"
#include "engine/core/Logger.h"
#include "engine/core/Properties.h"
#include "engine/io/CrashHandler.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/PosixSignals.h"

CEngineStartup::CEngineStartup(const EngineStartupSettings& settings) : m_settings(settings) {
    // Libraries are registered first, so the device factory is in place before startEngine.
    // Without an instance name, no guard is taken.
    m_settings.registerLibraries();
    if (m_settings.installCrashHandler)
        installCrashHandler();
    if (m_settings.closeOnTerminationSignal)
        m_termination.emplace();
    if (m_settings.instanceName.isEmpty())
        return;
    if (m_settings.instanceFolder.isEmpty())
        m_guard.emplace(m_settings.instanceName);
    else
        m_guard.emplace(m_settings.instanceName, m_settings.instanceFolder);
}

namespace {

void wakeEngine(void* engine) {
    static_cast<CEngine*>(engine)->wakeMessageWait();
}

} // namespace

// No wake may reach the engine once it is gone.
CEngineStartup::~CEngineStartup() {
    // The order is: unhook the guard's callback, stop the watcher, and only then drop the engine,
    // because either of the first two could otherwise call wakeEngine on a freed engine.
    if (m_guard)
        m_guard->wakeOnRequest(nullptr, nullptr);
    m_terminationWatcher.stop();
    m_engine.reset();
}

bool CEngineStartup::isAnotherInstanceRunning() const {
    return m_guard && m_guard->isAnotherInstanceRunning();
}

CEngine* CEngineStartup::startEngine() {
    // A second call returns the engine already made. When another instance runs, it returns null
    // without making an engine.
    if (m_engine || isAnotherInstanceRunning())
        return m_engine.get();
    m_engine = CRefPointer<CEngine>(CEngine::instance());
    if (!m_engine)
        return nullptr;
    CProperties& properties = *m_engine->getGlobalProperties();
    setPropertyStringW(properties, "PublisherName", m_settings.publisherName);
    setPropertyStringW(properties, "TitleName", m_settings.titleName);
    setPropertyStringW(properties, "TitleCaption", m_settings.titleCaption);
    IVirtualFileSystem* fileSystem = m_engine->getFileSystem();
    // The names are read back from the properties, so the file system's data folders match the
    // stored values.
    fileSystem->setDataFolderNames(properties.getStringW("PublisherName"),
                                   properties.getStringW("TitleName"));
    fileSystem->setRandom(CRefPointer<CRandom>::share(CEngineServices::instance()->getRandom()));
    if (m_termination && m_termination->isInstalled())
        m_terminationWatcher.start(m_termination->descriptor(), &wakeEngine, m_engine.get());
    return m_engine.get();
}

void CEngineStartup::setMainWindow() {
    // A handle of 0 means there is no window yet, so nothing is handed to the guard.
    const uint32_t window = m_engine ? m_engine->getCreationParameters().windowHandle : 0;
    if (!m_guard || window == 0)
        return;
    m_guard->setMainWindow(reinterpret_cast<void*>(uintptr_t(window)));
    // A guard that cannot listen, or a thread that cannot start, has said so in the log.
    m_guard->wakeOnRequest(&wakeEngine, m_engine.get());
}

bool CEngineStartup::runOnce() {
    if (!m_engine)
        return false;
    // The request is answered only after the window has been raised, so the waiting start sees the
    // result.
    if (m_guard && m_guard->takeRaiseRequest()) {
        m_engine->raiseWindow();
        m_guard->answerRaised();
    }
    closeOnSignal();
    return m_engine->runOnce();
}

void CEngineStartup::closeOnSignal() {
    const int signal = m_termination ? m_termination->takeSignal() : 0;
    // The watcher is re-armed on every pass, whether or not a signal came, so the next signal
    // wakes the loop again. A signal only closes the device, and the loop ends on a later pass.
    m_terminationWatcher.rearm();
    if (signal == 0)
        return;
    CString line(signalName(signal));
    CLogger::instance()->logNarrow(line.append(" received, closing"), CLogger::LevelInformation);
    m_engine->closeDevice();
}
