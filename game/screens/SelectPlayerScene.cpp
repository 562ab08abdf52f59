/*
 * Runs the player selection screen. OnLoaded finds the list and buttons by name, and each switch
 * to the screen refills the list from the profile manager, places the new-player button and sets
 * which buttons work. The player count remembered when the screen is left lets the return from the
 * name entry select the new player. Clicks, keys and the message box lead to one of two paths.
 * confirmPlayer makes the selected profile active, saves, reapplies settings and reloads levels
 * and awards before going back. deleteSelectedPlayer removes and saves a profile, then refills the
 * list.
 */
#include "game/screens/SelectPlayerScene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/io/ProfileManager.h"
#include "engine/platform/InputEvents.h"
#include "engine/ui/ControlKeys.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameServices.h"
#include "game/config/LevelsConfiguration.h"
#include "game/config/PlayerValues.h"
#include "game/widgets/SceneChildren.h"

namespace {

// Opened both by the new-player button and, once a switch to this screen has finished with no
// players, by itself, each time with the same forward transition names.
const char16_t* const kNameEntryFile = u"scenes/SelectPlayerInputNameScene.qscn";

// Null-tolerant setter, because a control the scene file lacks stays null after OnLoaded.
void enable(ControlNode* control, bool enabled) {
    if (control != nullptr)
        control->setEnabled(enabled);
}

} // namespace

GSelectPlayerScene::GSelectPlayerScene(const CContentKey& key, BaseNode* parent,
                                       SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

void GSelectPlayerScene::OnLoaded() {
    // All controls are looked up by these names below the "Scene" child, so the scene file must
    // use them; a control that is not found stays null.
    BaseNode* scene = findChildOf(this, "Scene");
    m_playersList = findChildOf<ListNode>(scene, "PlayersList");
    m_okButton = findChildOf<ControlNode>(scene, "OkButton");
    m_newPlayerButton = findChildOf<ControlNode>(scene, "NewPlayerButton");
    m_deletePlayerButton = findChildOf<ControlNode>(scene, "DeletePlayerButton");
}

// Coming back with more players than it was left with means the name entry made one: it is
// the last, and it is selected.
bool GSelectPlayerScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    // The base handler always runs first; this screen then answers only for switches that leave it
    // or arrive at it.
    GBaseSceneNode::OnSceneSwitch(event);
    if (event.getFrom() == this) {
        // Leaving, for the name entry or for good: the count taken here is what a later return
        // compares against.
        m_rememberedPlayerCount = playerCount();
        return true;
    }
    if (event.getTo() != this)
        return false;
    // A forward arrival selects the current player, or nothing when currentPlayerIndex gives -1.
    if (event.getForward() != 0) {
        fillPlayerList(currentPlayerIndex());
    } else {
        const int32_t count = playerCount();
        // Example: left with 3 players and back with 4 gives fillPlayerList(3), the new last row;
        // back with 3 gives -1, so nothing is selected.
        fillPlayerList(count != m_rememberedPlayerCount ? count - 1 : -1);
        if (m_playersList != nullptr)
            m_playersList->setFocused(true);
    }
    // Button states follow the count only after the list has been refilled.
    updateButtons();
    return true;
}

bool GSelectPlayerScene::OnSceneSwitchDone(CEventSceneSwitchFinished& event) {
    GBaseSceneNode::OnSceneSwitchDone(event);
    if (event.getTo() != this)
        return false;
    // This runs after the switch has finished rather than when it starts; with no players, the
    // user is sent straight on to the name entry.
    if (playerCount() == 0)
        openSceneFile(kNameEntryFile, true, nameOf("NavFrom"), nameOf("NavTo"));
    return true;
}

bool GSelectPlayerScene::OnButtonPressed(CEventControlClicked& event) {
    // A click the base class handles goes no further.
    if (GBaseSceneNode::OnButtonPressed(event))
        return true;
    BaseNode* control = event.getNode();
    // A click without a node gets the empty name, which matches no button and ends in return
    // false.
    const CNameId name = control != nullptr ? control->getName() : CNameId();
    if (name == nameOf("OkButton")) {
        confirmPlayer();
    } else if (name == nameOf("CancelButton")) {
        goBack();
    } else if (name == nameOf("NewPlayerButton")) {
        openSceneFile(kNameEntryFile, true, nameOf("NavFrom"), nameOf("NavTo"));
    } else if (name == nameOf("DeletePlayerButton")) {
        // Deleting waits for the answer; OnMessageBoxResult does the work.
        CArray<CStringW> buttons;
        buttons.append(u"%Yes%");
        buttons.append(u"%No%");
        showMessageBox(nameOf("MessageBox2Buttons"), buttons, CStringW(),
                       u"%SelectPlayer_WantDelete%");
    } else {
        return false;
    }
    return true;
}

// The box's first button is "Yes".
bool GSelectPlayerScene::OnMessageBoxResult(CEventMessageBoxResult& event) {
    if (GBaseSceneNode::OnMessageBoxResult(event))
        return true;
    // Any other result leaves the players as they are, but the event is still consumed.
    if (event.getResult() == 0)
        deleteSelectedPlayer();
    return true;
}

// Esc confirms too: the screen has no way to leave without a player but its cancel button.
bool GSelectPlayerScene::OnKeyUp(CEventInputKeyUp& event) {
    if (GBaseSceneNode::OnKeyUp(event))
        return true;
    // Only Esc and Enter are taken; other keys go back unhandled.
    const uint32_t key = event.getVirtualKey();
    if (key != kKeyEscape && key != kKeyEnter)
        return false;
    confirmPlayer();
    return true;
}

void GSelectPlayerScene::fillPlayerList(int32_t selectItem) {
    CProfileManager* profiles = getProfiles();
    if (m_playersList == nullptr || profiles == nullptr)
        return;
    const int32_t count = profiles->getProfileCount();
    // One item per profile, showing the name through shownPlayerName in column 0.
    m_playersList->setItemsCount(count);
    for (int32_t i = 0; i < count; ++i)
        m_playersList->setItemText(i, 0, shownPlayerName(profiles->getProfile(i)->getName()));
    // A negative index selects nothing here.
    if (selectItem >= 0)
        m_playersList->selectItem(selectItem, true);
    // The elements are refreshed before the icons and the button are placed, since both read the
    // element positions.
    m_playersList->refreshElements();
    showPlayerDifficulties();
    placeNewPlayerButton();
}

// After the selection has scrolled the list: each icon goes on the element that shows its
// player.
void GSelectPlayerScene::showPlayerDifficulties() {
    CProfileManager& profiles = *getProfiles();
    for (int32_t i = 0; i < profiles.getProfileCount(); ++i) {
        const int32_t element = m_playersList->elementIndexOf(i);
        // Players without an element in range get no icon: elementIndexOf may give a negative
        // index or one past the list's elements.
        if (element < 0 || uint32_t(element) >= m_playersList->getElementCount())
            continue;
        // A PlayerDifficulty of 0 shows the Hard icon; any other value shows Easy.
        const bool easy = profiles.getProfile(i)->getInt("PlayerDifficulty") != 0;
        m_playersList->getElement(uint32_t(element))
            ->setChildrenState(nameOf(easy ? "Easy" : "Hard"), nullptr);
    }
}

void GSelectPlayerScene::placeNewPlayerButton() {
    if (m_newPlayerButton == nullptr)
        return;
    const int32_t count = playerCount();
    // With no players the button goes to the list's own y. Otherwise it goes to list y + last
    // player's element y + element height, for example 100 + 120 + 40 = 260. x and z are kept.
    float y = m_playersList->getPosition().y;
    if (count > 0) {
        y += m_playersList->getElementPosition(m_playersList->elementIndexOf(count - 1)).y +
             m_playersList->getElementSize().y;
    }
    const CVector3d& position = m_newPlayerButton->getPosition();
    m_newPlayerButton->setPosition(CVector3d(position.x, y, position.z));
}

void GSelectPlayerScene::updateButtons() {
    const int32_t count = playerCount();
    // OK and Delete need at least one player. New is both disabled and hidden once kMaxPlayers (8)
    // players exist.
    enable(m_okButton, count > 0);
    if (m_newPlayerButton != nullptr) {
        m_newPlayerButton->setEnabled(count < kMaxPlayers);
        m_newPlayerButton->setVisible(count < kMaxPlayers);
    }
    enable(m_deletePlayerButton, count > 0);
}

// Removing any player leaves none current, so the user confirms one again.
void GSelectPlayerScene::deleteSelectedPlayer() {
    CProfileManager* profiles = getProfiles();
    if (m_playersList == nullptr || profiles == nullptr)
        return;
    const int32_t selected = m_playersList->getSelectedItem();
    // The profiles are saved right after the removal, before the list is rebuilt from them.
    profiles->removeProfile(selected);
    profiles->saveUserProfiles();
    const int32_t count = profiles->getProfileCount();
    // The selection stays at the same index, or moves to the new last row. Example: deleting index
    // 4 of 5 leaves 4 players and selects min(4, 3) = 3.
    fillPlayerList(count > 0 ? std::min(selected, count - 1) : -1);
    updateButtons();
}

void GSelectPlayerScene::confirmPlayer() {
    CProfileManager* profiles = getProfiles();
    if (profiles == nullptr)
        return;
    // Without a list, the first profile is made active.
    profiles->setActiveProfile(m_playersList != nullptr ? m_playersList->getSelectedItem() : 0);
    CProfileParameters* player = profiles->getActiveProfile();
    // If no profile is active afterwards, nothing is saved or reloaded and the screen stays open.
    if (player == nullptr)
        return;
    // The profiles are saved first, then the game's sound and display settings are applied, then
    // the player's levels and awards are reloaded, and only then does the screen leave.
    profiles->saveUserProfiles();
    theGame->applySoundSettings();
    theGame->applyDisplaySettings();
    reloadPlayerData(*player);
    goBack();
}

// A level list that does not open leaves the list empty; the confirmation goes on.
void GSelectPlayerScene::reloadPlayerData(CProfileParameters& player) {
    LevelsConfiguration& levels = *theGame->getLevelList();
    // The list is cleared before loading, so nothing of the previous player is kept. The load uses
    // the engine's file system, the player's profile and the game's object configurations.
    levels.clear();
    levels.loadFile(*getEngine()->getFileSystem(), player, theGame->getObjectConfigurations());
    GAwardTracker& awards = *theGame->getAwardTracker();
    // The award progress and view state are kept in the profile as strings under these keys.
    awards.loadProgress(player.getStringW("AchievementsProgress"));
    awards.loadViewState(player.getStringW("AchievementsViewState"));
}

void GSelectPlayerScene::goBack() {
    // Confirming and cancelling both leave through this same backward navigation.
    navigateBack(0, nameOf("NavBackFrom"), nameOf("NavBackToSlide"));
}

// -1 when there is none.
int32_t GSelectPlayerScene::currentPlayerIndex() const {
    CProfileManager* profiles = getProfiles();
    // Finds the active profile by comparing pointers; a null manager ends the loop at once, giving
    // -1.
    for (int32_t i = 0; profiles != nullptr && i < profiles->getProfileCount(); ++i) {
        if (profiles->getProfile(i) == profiles->getActiveProfile())
            return i;
    }
    return -1;
}

int32_t GSelectPlayerScene::playerCount() const {
    CProfileManager* profiles = getProfiles();
    // 0 without a profile manager, which disables OK and Delete and makes the name entry open.
    return profiles != nullptr ? profiles->getProfileCount() : 0;
}
