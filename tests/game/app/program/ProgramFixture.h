#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Utf.h"
#include "engine/io/PosixFileLock.h"
#include "engine/io/PosixSignals.h"
#include "engine/io/ProfileManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "headless/game/app/GameHarness.h"
#include "headless/io/TempFolder.h"
#include "tests/game/app/program/ProgramProcess.h"
// Last: Xlib's macros would rename words in the headers above. The program tests compile in one
// batch, so each of them includes this header after the standard library's and nothing after it.
#include "tests/support/XvfbServer.h"

using ProgramEnvironment = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::chrono::seconds kProgramTimeout{120};

// Closes the program's window as a player would, until the program has ended; its exit
// status, or -1 when it did not end within the timeout. The window is asked again and again
// as the device may replace the first window it made with one that its driver can draw into.
inline int closeWindowUntilExit(XvfbServer& server, ProgramProcess& program) {
    const auto end = std::chrono::steady_clock::now() + kProgramTimeout;
    while (std::chrono::steady_clock::now() < end) {
        if (const Window window = server.findWindow("Velmora"))
            server.closeWindow(window);
        if (const std::optional<int> status = program.pollExit(std::chrono::milliseconds(500)))
            return *status;
    }
    return program.waitForExit(std::chrono::milliseconds(0));
}

inline bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A working folder holding the built content archive, and data and runtime folders of the
// test's own, so that neither the player's profiles nor a running game are touched.
class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture() {
        for (const char* name : {"work", "data", "state", "runtime"})
            std::filesystem::create_directories(folder.path() / name);
        std::filesystem::create_symlink(VELMORA_CONTENT_ARCHIVE,
                                        folder.path() / "work" / "assets.qca");
    }

    std::filesystem::path work() const { return folder.path() / "work"; }
    std::filesystem::path data() const { return folder.path() / "data"; }

    ProgramEnvironment environment() const {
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
        const auto end = std::chrono::steady_clock::now() + kProgramTimeout;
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
    ProgramEnvironment offscreen() const {
        ProgramEnvironment variables = environment();
        variables.push_back({"SDL_VIDEODRIVER", "offscreen"});
        return variables;
    }

    ProgramEnvironment onDisplay(const XvfbServer& server) const {
        ProgramEnvironment variables = environment();
        variables.push_back({"DISPLAY", server.display()});
        variables.push_back({"SDL_VIDEODRIVER", "x11"});
        return variables;
    }

    TempFolder folder;
};
