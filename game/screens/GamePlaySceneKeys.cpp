/*
 * Handles key releases on the play screen. Escape opens the in-game menu, and in developer mode
 * with a level loaded, further keys add money, finish the level, save or reload the level, or
 * restart the day. Ctrl+S writes the level through the save codec into the user data folder.
 * Ctrl+L sets a profile flag and goes back to the loading screen; restoreSavedLevel later clears
 * that flag and reads the save into the rebuilt level.
 */
#include "engine/core/Engine.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileManager.h"
#include "game/config/GameServices.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LevelSaveCodec.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/LoadingLevelScene.h"

namespace {

constexpr uint32_t kEscape = 27;
constexpr uint32_t kEnd = 35;
constexpr uint32_t kNumpadPlus = 107;
constexpr uint32_t kKeyE = 69;
constexpr uint32_t kKeyL = 76;
constexpr uint32_t kKeyR = 82;
constexpr uint32_t kKeyS = 83;

} // namespace

// The base handler sees the key first. Escape is consumed, but developer keys are handled and
// still reported as unconsumed with false.
bool GGamePlayScene::OnKeyUp(CEventInputKeyUp& event) {
    if (GBaseSceneNode::OnKeyUp(event))
        return true;
    if (event.getVirtualKey() == kEscape) {
        openInGameMenu();
        return true;
    }
    if (developerMode && m_level)
        onDeveloperKey(event);
    return false;
}

// Gives an empty string when the engine or its file system is missing.
CStringW GGamePlayScene::userDataFolder() const {
    CEngine* found = getEngine();
    return found != nullptr && found->getFileSystem() != nullptr
               ? found->getFileSystem()->getUserDataFolder()
               : CStringW();
}

void GGamePlayScene::restoreSavedLevel() {
    CProfileParameters* active = currentPlayer();
    // Runs only once the Ctrl+L flag is set. m_restoredFromSave records the read's result, and
    // showNextStartPopup then leaves the arrival queue unarmed.
    if (!m_level || active == nullptr || !active->getBool("Cheat_LoadAfterRestart"))
        return;
    // Cleared first, so that a restore that fails is not tried again.
    active->setBool("Cheat_LoadAfterRestart", false);
    m_restoredFromSave = GLevelSaveCodec(*m_level).readSaveFile(userDataFolder());
}

void GGamePlayScene::addCheatMoney(float amount) {
    // Booked as MoneyComponent::Other, with a default position and an empty label.
    m_level->getMoneyLedger().add(amount, MoneyComponent::Other, CVector3d(), CStringW());
}

void GGamePlayScene::onDeveloperKey(const CEventInputKeyUp& event) {
    const GLevelConfig* config = levelConfig();
    // Read once before the switch, so every E branch works from the total before any cheat money
    // lands.
    const float total = m_level->getMoneyLedger().getTotal();
    switch (event.getVirtualKey()) {
    case kNumpadPlus:
        addCheatMoney(1000.0f);
        break;
    case kEnd:
        finishLevel(true);
        break;
    case kKeyE:
        if (config == nullptr)
            break;
        // Ctrl+Shift+E with a target of 1000: a total of 400 gets 601 and reaches 1001; a total of
        // 3000 above an expert target of 2000 gets -2001 and drops to 999; totals from the target
        // up to the expert target are left alone.
        if (event.isShiftDown() && event.isControlDown()) {
            // Just past the goal, or back just below it.
            if (total < config->targetMoney)
                addCheatMoney(config->targetMoney - total + 1);
            else if (total > config->targetExpertMoney)
                addCheatMoney(config->targetMoney - total - 1);
        } else if (event.isShiftDown()) {
            // Shift+E raises the total to one above the expert target, and only when it is below
            // that target.
            if (total < config->targetExpertMoney)
                addCheatMoney(config->targetExpertMoney - total + 1);
        } else if (total < config->targetMasterMoney) {
            // Plain E does the same for the master target.
            addCheatMoney(config->targetMasterMoney - total + 1);
        }
        break;
    case kKeyS:
        if (event.isControlDown())
            GLevelSaveCodec(*m_level).writeSaveFile(userDataFolder());
        break;
    case kKeyL:
        // The loading screen builds the level again; the next in-level screen restores it.
        if (event.isControlDown() && currentPlayer() != nullptr) {
            currentPlayer()->setBool("Cheat_LoadAfterRestart", true);
            navigateBackToType(GLoadingLevelScene::kTypeId, nameOf("NavBackFrom"),
                               nameOf("NavBackTo"));
        }
        break;
    case kKeyR:
        // Shift+R restarts the day in place. reset gets false here, where startLevel passes true,
        // and upgrades and dance pads are then applied again.
        if (!event.isShiftDown())
            break;
        respawnQueuedClients();
        m_level->reset(false);
        m_level->setMode(LevelMode::Played);
        applyUpgradesAndLayout();
        break;
    default:
        break;
    }
}
