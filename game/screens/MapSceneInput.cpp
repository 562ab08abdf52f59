/*
 * Handles the map scene's input and its level info window. Presses are routed by parent node: a
 * child of the act-button node turns the page, and a child of the level-button node becomes the
 * current level and saves the profiles. BackButton and PlayButton navigate. Hovering a level
 * button arms m_hoverCountdownMs and m_hoveredSlot, which OnUpdate counts down before it calls
 * showLevelInfo; unhovering hides the window and cancels the countdown. In developer mode, keys 1
 * to 4 open the comics and U unlocks every level.
 */
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/EngineServices.h"
#include "engine/core/MathHelpers.h"
#include "engine/io/ContentManager.h"
#include "engine/io/Dictionary.h"
#include "engine/io/ProfileManager.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TextNode.h"
#include "game/config/GameServices.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/config/LevelsConfiguration.h"
#include "game/config/MoneyText.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "game/widgets/FigureText.h"
#include "game/widgets/SceneChildren.h"

namespace {

// These are the virtual key codes of the digit 1 and letter U keys, equal to their character
// codes.
constexpr uint32_t kKeyOne = 49;
// One key for each comic, 1 to 4.
constexpr uint32_t kKeyFour = 52;
constexpr uint32_t kKeyU = 85;

// Returns true only when the node's current state has the given name; a node with no state counts
// as not in it.
bool hasState(const BaseNode& node, const char* name) {
    const NodeState* state = node.getCurrentState();
    return state != nullptr && state->getName() == nameOf(name);
}

// The integer becomes the dictionary entry's first parameter, and the other three stay empty.
CStringW dictionaryText(const char* key, int32_t parameter) {
    CStringW value;
    value.append(parameter);
    return CEngineServices::instance()->getDictionary()->substituteParams(key, value, CStringW(),
                                                                          CStringW(), CStringW());
}

// A child missing from the window is skipped.
void setTextOf(BaseNode* window, const char* name, const CStringW& text) {
    if (TextNode* node = findChildOf<TextNode>(window, name))
        node->setText(text);
}

} // namespace

bool GMapScene::OnButtonPressed(CEventControlClicked& event) {
    if (GBaseSceneNode::OnButtonPressed(event))
        return true;
    BaseNode* control = event.getNode();
    if (control == nullptr)
        return false;
    // Parent checks come before name checks, so a button under either container never reaches the
    // BackButton or PlayButton tests.
    if (m_actButtonsNode != nullptr && control->getParent() == m_actButtonsNode)
        return pressActButton(*control);
    if (m_levelButtonsNode != nullptr && control->getParent() == m_levelButtonsNode)
        return pressLevelButton(*control);
    if (control->getName() == nameOf("BackButton")) {
        navigateBack(0, nameOf("NavBackFrom"), nameOf("NavBackTo"));
        return true;
    }
    if (control->getName() == nameOf("PlayButton")) {
        openSceneFile(u"scenes/LoadingLevelScene.qscn", false, nameOf("NavFrom"), nameOf("NavTo"));
        return true;
    }
    return false;
}

// Never handled: the press goes on.
bool GMapScene::pressActButton(BaseNode& button) {
    // Pressing the act already shown does nothing; any other act turns the page through
    // turnPageTo.
    for (uint32_t act = 0; act < m_actButtons.size(); ++act)
        if (m_actButtons[act] == &button && int32_t(act) != m_selectedAct) {
            turnPageTo(int32_t(act));
            break;
        }
    return false;
}

// The level pressed becomes the current one, and the player's choice is saved at once.
bool GMapScene::pressLevelButton(BaseNode& button) {
    const int32_t slot = slotOf(&button);
    // A button not found in m_levelButtons gives slot -1 and is refused, as is any slot at or past
    // the selected act's place count.
    if (slot < 0 || slot >= GLevelNumbering::placesIn(m_selectedAct))
        return false;
    if (m_currentLevelButton != nullptr)
        m_currentLevelButton->setCurrent(false);
    m_currentLevelButton = m_levelButtons[uint32_t(slot)];
    m_currentLevelButton->setCurrent(true);
    if (CProfileParameters* player = currentPlayer()) {
        // LevelIndex takes the 1-based level from levelAt, while the act's slot key keeps the
        // 0-based slot. For example, slot 2 stores 2 under the key and the level of place 3 as
        // LevelIndex.
        player->setInt("LevelIndex", GLevelNumbering::levelAt(m_selectedAct, slot + 1));
        player->setInt(slotKey(m_selectedAct), slot);
    }
    if (CProfileManager* profiles = getProfiles())
        profiles->saveUserProfiles();
    return true;
}

bool GMapScene::OnNodeHovered(CEventControlHovered& event) {
    GBaseSceneNode::OnNodeHovered(event);
    BaseNode* control = event.getGaining();
    if (control == nullptr)
        return false;
    if (m_actButtonsNode != nullptr && control->getParent() == m_actButtonsNode) {
        control->setChildrenState(nameOf("HLOn"), nullptr);
    } else if (m_levelButtonsNode != nullptr && control->getParent() == m_levelButtonsNode) {
        // The window opens only after kInfoDelayMs of hover; OnUpdate ignores a slot of -1.
        m_hoverCountdownMs = kInfoDelayMs;
        m_hoveredSlot = slotOf(control);
    }
    return false;
}

bool GMapScene::OnNodeUnhovered(CEventControlUnhovered& event) {
    GBaseSceneNode::OnNodeUnhovered(event);
    BaseNode* control = event.getLosing();
    if (control == nullptr)
        return false;
    if (m_actButtonsNode != nullptr && control->getParent() == m_actButtonsNode) {
        control->setChildrenState(nameOf("HLOff"), nullptr);
    } else if (m_levelButtonsNode != nullptr && control->getParent() == m_levelButtonsNode) {
        // Zeroing the countdown stops OnUpdate from opening the window after the pointer has left.
        hideLevelInfo();
        m_hoverCountdownMs = 0;
    }
    return false;
}

// A level the plan does not have has no goals to show.
void GMapScene::showLevelInfo(int32_t levelIndex, int32_t slot) {
    // An out-of-range slot or level index returns before the window moves.
    if (m_infoWindow == nullptr || slot < 0 || uint32_t(slot) >= m_levelButtons.size() ||
        levelIndex < 0 || levelIndex >= GLevelNumbering::kLastLevel)
        return;
    // OnAppear is set only when it is not already the current state, so moving between buttons
    // does not restart the appear animation.
    if (!hasState(*m_infoWindow, "OnAppear"))
        m_infoWindow->setState(nameOf("OnAppear"), nullptr, CNameId());
    const CVector3d& button = m_levelButtons[uint32_t(slot)]->getPosition();
    const CVector3d& buttons = m_levelButtonsNode->getPosition();
    // The window is placed at the button's position plus the container's position and keeps its
    // own depth.
    m_infoWindow->setPosition(
        CVector3d(button.x + buttons.x, button.y + buttons.y, m_infoWindow->getPosition().z));
    fillLevelInfo(levelIndex, slot);
}

// A level without a record has no goals to show: its money texts stay empty. Each goal has a
// field of its own, on its label's line, however far its figure must shrink.
void GMapScene::fillLevelInfo(int32_t levelIndex, int32_t slot) {
    setTextOf(m_infoWindow, "ActText",
              dictionaryText("Map_Act", GLevelNumbering::actOf(levelIndex + 1) + 1));
    setTextOf(m_infoWindow, "LevelText", dictionaryText("Map_Level", slot + 1));
    setTextOf(m_infoWindow, "MoneyLabelText", u"%Map_Goal%\n%Map_GoalEx%\n%Map_GoalMaster%");
    const LevelsConfiguration* levels = theGame != nullptr ? theGame->getLevelList() : nullptr;
    const GLevelConfig* record = levels != nullptr ? levels->getLevel(levelIndex) : nullptr;
    // Each pair ties a TextNode name to the GLevelConfig member it shows, so the loop fills the
    // three goal fields the same way.
    const std::pair<const char*, float GLevelConfig::*> goals[] = {
        {"GoalMoney", &GLevelConfig::targetMoney},
        {"ExpertMoney", &GLevelConfig::targetExpertMoney},
        {"MasterMoney", &GLevelConfig::targetMasterMoney},
    };
    for (const auto& [field, target] : goals)
        showFigure(findChildOf<TextNode>(m_infoWindow, field),
                   record != nullptr ? formatMoneyText(truncateToInt(record->*target))
                                     : CStringW());
}

void GMapScene::hideLevelInfo() {
    // OnDisappear is set only on a visible window, so repeated unhovers do not replay it.
    if (m_infoWindow != nullptr && m_infoWindow->isVisible())
        m_infoWindow->setState(nameOf("OnDisappear"), nullptr, CNameId());
}

// The comics and every level of the plan unlocked, for the developer mode only. Leaving for a
// comic, the cache keeps only what is still shown.
bool GMapScene::OnKeyUp(CEventInputKeyUp& event) {
    const uint32_t key = event.getVirtualKey();
    // Outside developer mode, or for any other key, the base scene handles the key.
    if (!developerMode || ((key < kKeyOne || key > kKeyFour) && key != kKeyU))
        return GBaseSceneNode::OnKeyUp(event);
    if (key == kKeyU) {
        if (CProfileParameters* player = currentPlayer()) {
            // kLastLevel - 1 is the highest 0-based index that showLevelInfo accepts.
            player->setInt("MaxUnlockedLevelIndex", GLevelNumbering::kLastLevel - 1);
            refreshLevelButtons();
            player->notifyChanged();
        }
        return true;
    }
    if (theGame != nullptr && theGame->getContentManager() != nullptr)
        theGame->getContentManager()->releaseUnused();
    CStringW comic(u"scenes/ComicsScene");
    // Key 1 opens ComicsScene1, and key 4 opens ComicsScene4.
    comic.append(int32_t(key - kKeyOne) + 1).append(u".qscn");
    openSceneFile(comic, false, nameOf("NavFrom"), nameOf("NavTo"));
    return true;
}

// The first button of a box over the map quits the game.
bool GMapScene::OnMessageBoxResult(CEventMessageBoxResult& event) {
    if (GBaseSceneNode::OnMessageBoxResult(event))
        return true;
    // Result 0 closes the device. Every result not handled by the base returns true, so the event
    // stops here.
    if (event.getResult() == 0)
        if (CEngine* engine = getEngine())
            engine->closeDevice();
    return true;
}
