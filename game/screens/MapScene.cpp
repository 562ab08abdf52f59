#include "game/screens/MapScene.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/StringFunctions.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "game/config/GameServices.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/config/LevelsConfiguration.h"
#include "game/effects/SplineMovableNode.h"
#include "game/screens/LevelCompletedScene.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapSceneStateListener.h"
#include "game/tutorial/TutorialController.h"
#include "game/widgets/SceneChildren.h"

namespace {

// The map's ambience plays in its own group, quiet while another screen is shown.
constexpr int32_t kAmbientSoundGroup = 3;
constexpr int32_t kStarDelayMs = 350;
constexpr int32_t kStarFlightMs = 1150;

const GLevelConfig* levelRecord(int32_t levelIndex) {
    const LevelsConfiguration* levels = theGame != nullptr ? theGame->getLevelList() : nullptr;
    return levels != nullptr ? levels->getLevel(levelIndex) : nullptr;
}

} // namespace

GMapScene::GMapScene(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager), m_stateListener(new GMapSceneStateListener(*this)) {}

GMapScene::~GMapScene() {
    releaseTutorial();
    if (m_levelButtonsNode != nullptr)
        m_levelButtonsNode->getPreReceivers().eraseValue(m_stateListener.get());
}

void GMapScene::OnLoaded() {
    BaseNode* scene = findChildOf(this, "Scene");
    m_levelButtonsNode = findChildOf(scene, "LevelButtons");
    m_actButtonsNode = findChildOf(scene, "ActButtons");
    m_infoWindow = findChildOf(scene, "Hint");
    m_effects = findChildOf(scene, "Effects");
    m_levelButtons.clear();
    m_actButtons.clear();
    for (uint32_t i = 0; m_levelButtonsNode != nullptr && i < m_levelButtonsNode->getChildCount();
         ++i) {
        BaseNode* child = m_levelButtonsNode->getChild(i);
        if (child->isKindOf(GMapLocationButton::kTypeId))
            m_levelButtons.append(static_cast<GMapLocationButton*>(child));
    }
    for (uint32_t i = 0; m_actButtonsNode != nullptr && i < m_actButtonsNode->getChildCount();
         ++i) {
        BaseNode* child = m_actButtonsNode->getChild(i);
        if (child->isKindOf(ButtonNode::kTypeId))
            m_actButtons.append(static_cast<ButtonNode*>(child));
    }
    m_stateListener->setLevelButtonsNode(m_levelButtonsNode);
    if (m_levelButtonsNode != nullptr)
        m_levelButtonsNode->addPreReceiver(m_stateListener.get());
    m_traffic.bind(findChildOf(scene, "Bg"));
    // A scene loaded outside a manager reads through the menus' engine.
    CEngine* engine = getEngine();
    if (engine == nullptr && theGame != nullptr && theGame->getSceneManager())
        engine = theGame->getSceneManager()->getEngine();
    if (engine != nullptr && engine->getFileSystem() != nullptr)
        m_traffic.loadPaths(*engine->getFileSystem());
}

bool GMapScene::OnUpdate(uint32_t elapsedMs) {
    GBaseSceneNode::OnUpdate(elapsedMs);
    if (m_tutorial && isCurrentScene()) {
        markTutorialSeen();
        const CRefPointer<GTutorialController> running = m_tutorial;
        if (!running->OnUpdate(elapsedMs))
            releaseTutorial();
    }
    m_traffic.update(elapsedMs);
    if (m_hoverCountdownMs > 0) {
        m_hoverCountdownMs -= int32_t(elapsedMs);
        if (m_hoverCountdownMs <= 0 && m_hoveredSlot >= 0) {
            showLevelInfo(GLevelNumbering::levelAt(m_selectedAct, m_hoveredSlot + 1) - 1,
                          m_hoveredSlot);
            m_hoveredSlot = -1;
        }
    }
    return true;
}

bool GMapScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    GBaseSceneNode::OnSceneSwitch(event);
    CSoundPlayer* sound = getSoundPlayer();
    if (event.getTo() != this) {
        if (event.getFrom() == this)
            endVisit();
        return false;
    }
    playCue("MapMusic");
    // The loop paused when the map was left plays on; a second one would double it.
    playCue("MapAmbient", true);
    if (sound != nullptr)
        sound->setGroupPaused(false, kAmbientSoundGroup);
    if (BaseNode* scene = findChildOf(this, "Scene"))
        scene->setChildrenState(nameOf("FirstTimeAnim"), nullptr);
    SceneNode* from = event.getFrom();
    if (from != nullptr && from->isKindOf(GLevelCompletedScene::kTypeId))
        arriveFromResults(*from);
    else
        refreshLevelButtons();
    startTutorialIfDue();
    m_traffic.placeInitialPedestrians();
    return true;
}

// The next arrival fills the streets again: each visit holds only what it made.
void GMapScene::endVisit() {
    if (CSoundPlayer* sound = getSoundPlayer())
        sound->setGroupPaused(true, kAmbientSoundGroup);
    m_traffic.clear();
    for (uint32_t i = m_effects != nullptr ? m_effects->getChildCount() : 0; i-- > 0;) {
        BaseNode* effect = m_effects->getChild(i);
        if (auto* flying = dynamic_cast<CScheduledObject*>(effect))
            flying->setScheduler(nullptr);
        m_effects->removeChild(effect);
    }
}

// The act's tenth place passed for the first time opens the next act; a pass of any place
// that does not end an act shows its star flying in.
void GMapScene::arriveFromResults(SceneNode& results) {
    CProfileParameters* player = currentPlayer();
    if (player == nullptr) {
        refreshLevelButtons();
        return;
    }
    const int32_t passed = player->getInt("LastCompletedLevelIndex");
    const bool inPlay = GLevelNumbering::isInPlay(passed);
    if (inPlay && GLevelNumbering::placeOf(passed) == GLevelNumbering::kActEndingPlace &&
        GLevelNumbering::maxUnlockedOf(*player) == passed + 1) {
        turnPageTo(GLevelNumbering::actOf(GLevelNumbering::levelIndexOf(*player)));
        refreshLevelButtons();
        return;
    }
    refreshLevelButtons();
    if (inPlay && !GLevelNumbering::endsAct(passed))
        flyStarToLevelButton(static_cast<GLevelCompletedScene&>(results).getStarNode());
}

// The old act's buttons go; the new act's page is filled once "ChangeActBefore" has played.
void GMapScene::turnPageTo(int32_t act) {
    if (isSelectedActValid())
        m_actButtons[uint32_t(m_selectedAct)]->setChildrenState(nameOf("Deselect"), nullptr);
    m_currentLevelButton = nullptr;
    m_selectedAct = act;
    if (isSelectedActValid())
        m_actButtons[uint32_t(m_selectedAct)]->setChildrenState(nameOf("Select"), nullptr);
    if (m_levelButtonsNode != nullptr)
        m_levelButtonsNode->setState(nameOf("ChangeActBefore"), nullptr, CNameId());
}

bool GMapScene::OnSceneSwitchDone(CEventSceneSwitchFinished& event) {
    GBaseSceneNode::OnSceneSwitchDone(event);
    if (event.getTo() != this)
        return false;
    if (m_tutorial)
        m_tutorial->start();
    return true;
}

// The player's progress is read into the levels in play: a profile edited by hand opens no
// page, and a saved choice no level, that the plan does not have.
void GMapScene::refreshLevelButtons() {
    CProfileParameters* player = currentPlayer();
    if (player == nullptr)
        return;
    int32_t current = GLevelNumbering::levelIndexOf(*player);
    const int32_t maxUnlocked = GLevelNumbering::maxUnlockedOf(*player);
    if (!isSelectedActValid()) {
        m_selectedAct = GLevelNumbering::actOf(current);
        if (isSelectedActValid())
            m_actButtons[uint32_t(m_selectedAct)]->setChildrenState(nameOf("Select"), nullptr);
    }
    const CString key = slotKey(m_selectedAct);
    const int32_t saved = player->getInt(key);
    if (GLevelNumbering::actOf(current) == m_selectedAct) {
        player->setInt(key, GLevelNumbering::placeOf(current) - 1);
    } else if (saved >= 0 && saved < GLevelNumbering::placesIn(m_selectedAct) &&
               uint32_t(saved) < m_levelButtons.size()) {
        current = GLevelNumbering::levelAt(m_selectedAct, saved + 1);
        player->setInt("LevelIndex", current);
    }
    for (uint32_t slot = 0; slot < m_levelButtons.size(); ++slot)
        updateLevelButton(slot, current, maxUnlocked);
}

// A place the plan does not fill (the last act's eleventh) has no button to show.
void GMapScene::updateLevelButton(uint32_t slot, int32_t current, int32_t maxUnlocked) {
    GMapLocationButton& button = *m_levelButtons[slot];
    CStringW caption;
    caption.append(m_selectedAct + 1).append(u".").append(int32_t(slot) + 1);
    button.setText(caption);
    const bool planned = int32_t(slot) < GLevelNumbering::placesIn(m_selectedAct);
    button.setVisible(planned);
    const int32_t level = GLevelNumbering::levelAt(m_selectedAct, int32_t(slot) + 1);
    const int32_t levelIndex = level - 1;
    if (!planned || levelIndex > maxUnlocked) {
        button.setEnabled(false);
        return;
    }
    const bool isCurrent = level == current;
    if (isCurrent)
        m_currentLevelButton = &button;
    button.setCurrent(isCurrent);
    button.setEnabled(true);
    if (levelRecord(levelIndex) != nullptr)
        button.setStarType(starTypeOf(levelIndex));
}

// The grade of the money of the level's last pass: gold, silver, bronze or none.
int32_t GMapScene::starTypeOf(int32_t levelIndex) const {
    const GLevelConfig* record = levelRecord(levelIndex);
    CProfileParameters* player = currentPlayer();
    if (record == nullptr || player == nullptr)
        return 0;
    CString key("Level");
    key.append(levelIndex + 1).append("Stats");
    const CArray<int> numbers = parseIntListNarrow(player->getString(key).c_str());
    const float money = numbers.size() != 0 ? float(numbers[0]) : 0.0f;
    if (money <= 0)
        return 0;
    if (money >= record->targetMasterMoney)
        return 3;
    if (money >= record->targetExpertMoney)
        return 2;
    return money >= record->targetMoney ? 1 : 0;
}

void GMapScene::flyStarToLevelButton(BaseNode* star) {
    CProfileParameters* player = currentPlayer();
    if (star == nullptr || m_effects == nullptr || player == nullptr)
        return;
    // The eleventh place has no slot to fly to.
    const int32_t passed = player->getInt("LastCompletedLevelIndex");
    if (!GLevelNumbering::isOnMainLine(passed))
        return;
    const uint32_t slot = uint32_t(GLevelNumbering::placeOf(passed) - 1);
    if (slot >= m_levelButtons.size())
        return;
    BaseNode* buttonStar = findChildOf(m_levelButtons[slot]->getTemplateRoot(), "Star");
    if (buttonStar == nullptr)
        return;
    buttonStar->setState(nameOf("Appear"), nullptr, CNameId());
    const CRefPointer<GSplineMovableNode> mover(
        new GSplineMovableNode(CContentKey(), m_effects, getSceneManager()));
    mover->setDelay(kStarDelayMs);
    mover->setDuration(kStarFlightMs);
    const float x = 219.0f + 70.0f * float(slot);
    const float tangent = x > 259.0f ? 100.0f : -100.0f;
    CArray<SplinePoint> points;
    points.append(SplinePoint{259.0f, 98.0f, tangent, -100.0f, nullptr});
    points.append(SplinePoint{x, 712.0f, -tangent, 300.0f, nullptr});
    mover->setPath(points);
    const CRefPointer<BaseNode> flying = star->clone(mover.get(), getSceneManager());
    if (flying) {
        flying->setPosition(CVector3d(0, 0, 0));
        flying->setState(nameOf("MapEffect"), nullptr, CNameId());
    }
    star->setVisible(false);
}

// Each map tutorial is shown once after the level it follows, always in the developer mode.
// It counts as shown once the map has been in front with it, not when a screen opened at once
// over the map (the first comic) hides it. The one loaded then goes on every arrival, so a
// tutorial skipped since stays skipped.
void GMapScene::startTutorialIfDue() {
    releaseTutorial();
    CProfileParameters* player = currentPlayer();
    if (player == nullptr || !player->getBool("ShowTutorialOn"))
        return;
    CString name("MapLevel");
    name.append(player->getInt("LastCompletedLevelIndex"));
    const CString shownKey = CString("ShownTutorial").append(name);
    CEngine* engine = getEngine();
    if ((!developerMode && player->getBool(shownKey)) || engine == nullptr ||
        engine->getFileSystem() == nullptr)
        return;
    CStringW file(u"levels/tutorials/");
    file.append(CStringW(name.c_str())).append(u".xml");
    const CRefPointer<CXmlTextReader> reader = engine->getFileSystem()->openXmlReader(file);
    if (!reader)
        return;
    const SceneManager* menus = theGame != nullptr ? theGame->getSceneManager() : getSceneManager();
    m_tutorial = CRefPointer<GTutorialController>(new GTutorialController(
        findChildOf(this, "Scene"), menus != nullptr ? menus->getTemplateCollection() : nullptr,
        theGame != nullptr ? theGame->getContentManager() : nullptr));
    m_tutorial->loadScript(*reader, nullptr);
    // Its hints point at the levels and Play; the map stays usable beside them.
    m_tutorial->setGuideOnly(true);
    m_tutorial->attachTo(*this);
    m_tutorialShownKey = shownKey;
}

void GMapScene::markTutorialSeen() {
    CProfileParameters* player = currentPlayer();
    if (m_tutorialShownKey.isEmpty() || player == nullptr)
        return;
    player->setBool(m_tutorialShownKey, true);
    m_tutorialShownKey = CString();
}

void GMapScene::releaseTutorial() {
    if (!m_tutorial)
        return;
    m_tutorial->detach();
    m_tutorial = nullptr;
    m_tutorialShownKey = CString();
}

bool GMapScene::isCurrentScene() const {
    const SceneManager* manager = getSceneManager();
    return manager != nullptr && manager->getCurrentScene() == this;
}

// -1 and acts past the buttons are no act.
bool GMapScene::isSelectedActValid() const {
    return uint32_t(m_selectedAct) < m_actButtons.size();
}

int32_t GMapScene::slotOf(const BaseNode* button) const {
    for (uint32_t slot = 0; slot < m_levelButtons.size(); ++slot)
        if (m_levelButtons[slot] == button)
            return int32_t(slot);
    return -1;
}

CString GMapScene::slotKey(int32_t act) {
    return CString("S").append(act + 1).append("_LevelIndex");
}
