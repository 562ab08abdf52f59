// Restores arbitrary bytes as the developer's saved level ("save.dat") through the game's own
// screens, in the game started once in the process (FuzzGame.h): the level-loading screen
// builds level 1 and the in-level screen restores the file into it, as Control+L does. The
// restored day then plays on under the HUD (its money, goals, star and award reports), is saved
// again with Control+S and ended with End, whose booking and results count up what it holds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/io/IVirtualFileSystem.h"
#include "fuzz/FuzzGame.h"

namespace {

using fuzz_game::FuzzGame;

// The loading screen and the pop-ups over the level take fewer steps than this.
constexpr int32_t kLoadingSteps = 100;
constexpr uint32_t kPlayedMs = 1500;
constexpr uint32_t kResultsMs = 3000;

void writeSaveFile(FuzzGame& fuzz, const uint8_t* data, size_t size) {
    const CString folder(fuzz.game().engine().getFileSystem()->getUserDataFolder().c_str());
    std::ofstream(std::filesystem::path(folder.c_str()) / "save.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Until the in-level screen is current, closing the pop-ups over it; false when it does not
// come (the loading went back).
bool reachLevelScreen(FuzzGame& fuzz) {
    for (int32_t step = 0; step < kLoadingSteps; ++step) {
        const std::string type = fuzz.currentType();
        if (type == "GGamePlayScene")
            return true;
        if (type == "GMainMenuScene" && step > 0)
            return false;
        if (type != "GLoadingLevelScene" && fuzz.find("Scene/BackButton") != nullptr)
            fuzz.click("Scene/BackButton");
        else
            fuzz.advance(FuzzGame::kStepMs);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    FuzzGame& fuzz = FuzzGame::instance();
    fuzz.startOver();
    CProfileParameters& player = fuzz.game().player();
    player.setInt("LevelIndex", 1);
    player.setBool("ShowTutorialOn", false);
    player.setBool("Cheat_LoadAfterRestart", true);
    writeSaveFile(fuzz, data, size);
    developerMode = true;
    fuzz.current()->openSceneFile(u"scenes/LoadingLevelScene.qscn", false, CNameId(), CNameId());
    if (reachLevelScreen(fuzz)) {
        fuzz.advance(kPlayedMs);
        fuzz.typeKey('S', true);
        fuzz.typeKey(VK_END);
        for (uint32_t ms = 0; ms < kResultsMs; ms += FuzzGame::kStepMs) {
            if (fuzz.currentType() == "GAwardUnlockedScene")
                fuzz.click("Scene/BackButton");
            else
                fuzz.advance(FuzzGame::kStepMs);
        }
    }
    developerMode = false;
    return 0;
}
