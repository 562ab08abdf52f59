// Reads arbitrary bytes as a profile file whose first player becomes the current one, then
// goes through every screen that reads a player's values, in the game started once in the
// process (FuzzGame.h): the main menu's greeting, the player selection (which applies the
// player's settings and reads the awards), the options, the award gallery with its hints, the
// map with its act pages and goals windows, its Play to the level-loading screen, the shop, the
// briefing and the in-level screen, where the developer's E and End end a master's day that the
// results book, and their Next back to the map.
#include <cstddef>
#include <cstdint>

#include "engine/ui/ButtonNode.h"
#include "fuzz/FuzzGame.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"

namespace {

using fuzz_game::FuzzGame;

// A screen opened over the menu has come in and takes keys.
constexpr uint32_t kArrivalMs = 600;
constexpr int32_t kHoveredAwards = 3;
constexpr uint32_t kHoveredLevels = 2;
// Long enough for the map's goals window to open.
constexpr uint32_t kRestMs = 600;
// The way from the map's Play to the results' Next and back takes fewer steps than this.
constexpr int32_t kWaySteps = 150;

void visitMenuPages(FuzzGame& fuzz) {
    if (fuzz.click("Scene/Menu/ChangePlayerButton")) {
        fuzz.advance(kArrivalMs);
        fuzz.typeKey(VK_RETURN);
    }
    fuzz.advance(kArrivalMs);
    if (fuzz.click("Scene/Menu/OptionsButton")) {
        fuzz.advance(kArrivalMs);
        fuzz.typeKey(VK_ESCAPE);
    }
    fuzz.advance(FuzzGame::kStepMs * 3);
    if (fuzz.click("Scene/Menu/AwardsButton")) {
        fuzz.advance(kArrivalMs);
        for (int32_t award = 1; award <= kHoveredAwards; ++award) {
            if (BaseNode* node =
                    fuzz.find("Scene/AchievementsNode/Achievement_" + std::to_string(award)))
                fuzz.pointAt(*node);
            fuzz.advance(FuzzGame::kStepMs);
        }
        fuzz.typeKey(VK_ESCAPE);
    }
    fuzz.advance(FuzzGame::kStepMs * 3);
}

// Every act's page in turn, from the last to the first, each choosing the level it saved, and
// the goals of its first levels.
void browseMap(FuzzGame& fuzz) {
    auto* map = static_cast<GMapScene*>(fuzz.current());
    const CArray<ButtonNode*>& acts = map->getActButtons();
    for (uint32_t act = acts.size(); act-- > 0;) {
        screen_input::clickNode(fuzz.game(), *acts[act]);
        fuzz.advance(kRestMs);
    }
    const CArray<GMapLocationButton*>& buttons = map->getLevelButtons();
    for (uint32_t slot = 0; slot < buttons.size() && slot < kHoveredLevels; ++slot) {
        fuzz.pointAt(*buttons[slot]);
        fuzz.advance(kRestMs);
    }
}

// One step of a player on the way through the map, a level and its results; false once the
// way has come back to the map or to the main menu.
bool stepAlong(FuzzGame& fuzz, bool& mapSeen, bool& dayEnded) {
    const std::string type = fuzz.currentType();
    if (type == "GMapScene" || type == "GMainMenuScene") {
        if (mapSeen || dayEnded || type == "GMainMenuScene")
            return false;
        mapSeen = true;
        browseMap(fuzz);
        fuzz.click("Scene/PlayButton");
    } else if (type == "GComicsScene" || type == "GLevelCompletedScene") {
        fuzz.advance(FuzzGame::kStepMs * 5);
        fuzz.click("Scene/NextButton");
    } else if (type == "GGameShopScene") {
        fuzz.click("Scene/Menu/ContinueButton");
    } else if (type == "GGamePlayScene") {
        if (!dayEnded) {
            developerMode = true;
            fuzz.typeKey('E');
            fuzz.advance(FuzzGame::kStepMs);
            fuzz.typeKey(VK_END);
            fuzz.advance(FuzzGame::kStepMs);
            developerMode = false;
        }
        dayEnded = true;
        fuzz.advance(FuzzGame::kStepMs);
    } else if (fuzz.find("Scene/BackButton") != nullptr && type != "GLoadingLevelScene") {
        // The briefing, the new client and the awards' pop-ups.
        fuzz.advance(FuzzGame::kStepMs * 3);
        fuzz.click("Scene/BackButton");
    } else {
        fuzz.advance(FuzzGame::kStepMs);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    FuzzGame& fuzz = FuzzGame::instance();
    fuzz.startOver();
    if (!fuzz.readPlayer(data, size))
        return 0;
    fuzz.startOver();
    visitMenuPages(fuzz);
    fuzz.click("Scene/Menu/NewGameButton");
    bool mapSeen = false;
    bool dayEnded = false;
    for (int32_t step = 0; step < kWaySteps && stepAlong(fuzz, mapSeen, dayEnded); ++step) {
    }
    return 0;
}
