/*
 * Builds the game inside the test process on the fake window layer, the harness's clock and a
 * loopback OpenAL output. registerGame installs two factories as plain function pointers, so they
 * reach the running harness through g_harness, which start sets and stop clears. The constructor
 * points the XDG data, state and runtime variables at subfolders of a temporary folder and links
 * the content archive under its base. start releases any earlier run, then builds the start-up,
 * the scripted Direct3D runtime and the application in that order. advance moves the clock in
 * frames, delivering queued window messages before each pass of the main loop.
 */
#include "headless/game/app/GameHarness.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/DeviceFactory.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Utf.h"
#include "engine/io/ProfileManager.h"
#include "engine/platform/DriverFactories.h"
#include "engine/platform/EngineDeviceFactory.h"
#include "engine/ui/UiRegistration.h"
#include "engine/video/d3d/host/D3DModuleRegistry.h"
#include "game/app/ProgramEntry.h"
#include "game/config/ContentBasePath.h"
#include "headless/audio/LoopbackOutput.h"

namespace {

// Largest clock step of one advance pass: advance(50) runs passes of 20, 20 and 10 ms.
constexpr uint32_t kFrameMs = 20;

// makeDevice dereferences this, so the device factory may only run between start and stop.
GameHarness* g_harness = nullptr;

CEngine* makeDevice(const CreationParameters& parameters) {
    // The device gets the harness's window layer and fake clock, so game time moves only when the
    // harness advances the clock.
    return createEngineDevice(parameters, g_harness->host, nullptr, g_harness->clock);
}

// OpenAL on a loopback device that nothing renders: a sound plays until it is stopped, however
// long the machine takes between two steps of the test's clock.
CRefPointer<IAudioDriver> makeAudio(const AudioParameters& parameters,
                                    IVirtualFileSystem* fileSystem,
                                    CSoundLoaderManager* soundLoaders) {
    return COpenALAudioDriver::create(parameters,
                                      CRefPointer<IVirtualFileSystem>::share(fileSystem),
                                      soundLoaders, loopback::output());
}

} // namespace

void GameHarness::registerGame() {
    registerUiLibrary();
    deviceFactory() = &makeDevice;
    openALDriverFactory() = &makeAudio;
}

namespace {

// Nothing is made without a folder of the harness's own.
std::string pathOf(const std::filesystem::path& folder, const char* name) {
    // An empty folder yields an empty string and creates nothing.
    if (folder.empty())
        return std::string();
    std::filesystem::create_directories(folder / name);
    return (folder / name).string();
}

} // namespace

// m_folder is declared before the paths and environment guards, so its path is ready when they are
// initialised.
GameHarness::GameHarness()
    : m_contentBase(m_folder.path() / "base"), m_dataHome(m_folder.path() / "data"),
      m_dataEnvironment("XDG_DATA_HOME", pathOf(m_folder.path(), "data").c_str()),
      m_stateEnvironment("XDG_STATE_HOME", pathOf(m_folder.path(), "state").c_str()),
      m_runtimeEnvironment("XDG_RUNTIME_DIR", pathOf(m_folder.path(), "runtime").c_str()) {
    settings = gameStartupSettings();
    settings.registerLibraries = &GameHarness::registerGame;
    // Clearing the instance name turns the single-instance guard off unless a test names one
    // before start.
    settings.instanceName = CString();
    // Crash handling and termination signals stay with the test process.
    settings.installCrashHandler = false;
    settings.closeOnTerminationSignal = false;
    if (m_folder.path().empty())
        return;
    std::filesystem::create_directories(m_contentBase);
    // The link is made once per harness, inside its own fresh temporary folder.
    std::filesystem::create_symlink(VELMORA_CONTENT_ARCHIVE, m_contentBase / "assets.qca");
}

GameHarness::~GameHarness() {
    stop();
}

bool GameHarness::start(const CStringW& extraContentFolder) {
    // A second start first releases the previous application, engine and runtime.
    stop();
    if (m_folder.path().empty())
        return false;
    g_harness = this;
    developerMode = false;
    // Engine services of an earlier run are dropped before the new start-up creates its own.
    CEngineServices::destroyInstance();
    contentBasePath() = utf8ToUtf16((m_contentBase.string() + "/").c_str());
    m_startup.emplace(settings);
    // After the libraries' registration, which names the runtime on OpenGL.
    m_direct3D.emplace();
    // The front buffer that a capture reads is the whole desktop.
    m_direct3D->script.displayMode.Width = uint32_t(host.desktopMode.width);
    m_direct3D->script.displayMode.Height = uint32_t(host.desktopMode.height);
    // The Direct3D modules create windows on the fake window layer; stop clears this again.
    CD3DModuleRegistry::instance().setHostWindowSystem(&host);
    m_application = CRefPointer<GGameApplication>(new GGameApplication());
    if (!m_application->initialize(extraContentFolder, *m_startup))
        return false;
    m_startup->setMainWindow();
    return true;
}

void GameHarness::stop() {
    // Released in reverse order of start: the application before the engine it uses, then the
    // Direct3D runtime.
    m_application.reset();
    m_startup.reset();
    m_direct3D.reset();
    CD3DModuleRegistry::instance().setHostWindowSystem(nullptr);
    deviceFactory() = nullptr;
    CEngineServices::destroyInstance();
    g_harness = nullptr;
}

void GameHarness::advance(uint32_t milliseconds) {
    while (milliseconds > 0) {
        const uint32_t step = std::min(milliseconds, kFrameMs);
        clock.advanceMs(step);
        milliseconds -= step;
        // Input posted before the step is handled in the same frame, before its update.
        runMessages();
        m_startup->runOnce();
    }
}

void GameHarness::advanceFrame(uint32_t milliseconds) {
    clock.advanceMs(milliseconds);
    runMessages();
    m_startup->runOnce();
}

void GameHarness::runMessages() {
    // Stops once the queue is empty or a pass of the main loop answers false.
    while (host.queuedMessages() > 0 && m_startup->runOnce()) {
    }
}

void GameHarness::pressKey(uint32_t virtualKey, char16_t character) {
    postKey(WM_KEYDOWN, virtualKey, character);
}

void GameHarness::typeKey(uint32_t virtualKey, char16_t character) {
    postKey(WM_KEYDOWN, virtualKey, character);
    postKey(WM_KEYUP, virtualKey, character);
}

void GameHarness::postKey(uint32_t message, uint32_t virtualKey, char16_t character) {
    HostMessage key;
    // Needs a started engine, since the window comes from its creation parameters.
    key.window = window();
    key.message = message;
    key.wParam = virtualKey;
    key.character = character;
    host.postMessage(key);
}

CEngine& GameHarness::engine() const {
    return *m_startup->getEngine();
}

CProfileManager& GameHarness::profiles() const {
    return *engine().getProfileManager();
}

CProfileParameters& GameHarness::player() {
    CProfileManager& manager = profiles();
    if (manager.getActiveProfile() == nullptr) {
        manager.addProfile(u"Tester");
        // The new profile is made active by index, count minus one.
        manager.setActiveProfile(manager.getProfileCount() - 1);
    }
    return *manager.getActiveProfile();
}

HostWindow GameHarness::window() const {
    return engine().getCreationParameters().windowHandle;
}

std::string GameHarness::logText() const {
    return m_folder.path().empty() ? std::string() : readGameLog(m_dataHome);
}

std::string GameHarness::logProblems() const {
    const std::string log = logText();
    std::string problems;
    for (size_t start = 0; start < log.size();) {
        // find gives npos for a last line without a line feed; min clamps it, so that line is
        // still read.
        const size_t end = std::min(log.find('\n', start), log.size());
        const std::string line = log.substr(start, end - start);
        // rfind at position 0 tests only for the prefix.
        const bool problem = line.rfind("WRN: ", 0) == 0 || line.rfind("ERR: ", 0) == 0;
        if (problem)
            problems += line + "\n";
        start = end + 1;
    }
    return problems;
}

std::string readGameLog(const std::filesystem::path& dataHome) {
    std::ifstream file(dataHome / "QuorvaneTessmark" / "Velmora" / "Velmora.log", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::u16string units;
    // Bytes are read as little-endian UTF-16 pairs, e.g. 0x41 0x00 gives 'A'; an odd trailing byte
    // is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        // The byte-order mark is skipped and each carriage return becomes a line feed.
        if (unit != 0xFEFF)
            units += unit == u'\r' ? u'\n' : unit;
    }
    return utf16ToUtf8(units.c_str()).c_str();
}
