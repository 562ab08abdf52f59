/*
 * Hosts a running level inside the game screen. The level's own scene manager is attached under
 * "Scene", and this screen drives the HUD, start pop-ups, tutorials, award pop-ups, results and
 * the in-game menu. setLevel must come first, with the level and the upgrade catalog; a forward
 * arrival then attaches the level and its HUD. Leaving stops the level's clock and its client
 * generation. Arriving restarts them unless m_levelHeld is set, which waits for due pop-ups or for
 * a pause owed while the window was away. OnUpdate checks each of these every tick.
 */
#include "game/screens/GamePlayScene.h"

#include <algorithm>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileManager.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TextNode.h"
#include "game/config/GameEvents.h"
#include "game/config/GameServices.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GameBriefingScene.h"
#include "game/screens/GameNewClientScene.h"
#include "game/tutorial/TutorialController.h"
#include "game/widgets/EllipseSectorNode.h"
#include "game/widgets/SceneChildren.h"
#include "game/widgets/TwoSpritesProgressBarNode.h"

namespace {

// The sound group that is muted while the level's music cue starts.
constexpr int32_t kLevelSoundGroup = 2;

SceneManager* levelManager() {
    return theGame != nullptr ? theGame->getLevelSceneManager() : nullptr;
}

} // namespace

GGamePlayScene::GGamePlayScene(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    // Adds the game category, so game events reach the hooks in getEventMap.
    setCategoryMask(getCategoryMask() | CEvent::CategoryGame);
}

// A newer screen that took the level over keeps it.
GGamePlayScene::~GGamePlayScene() {
    // Each tutorial is detached before the lists and the level are released.
    for (const CRefPointer<GTutorialController>& controller : m_tutorials)
        detachTutorial(*controller);
    m_tutorials.clear();
    m_tutorialKeys.clear();
    m_upgrades.reset();
    m_level.reset();
    SceneManager* manager = levelManager();
    BaseNode* scene = findChild(nameOf("Scene"), 1);
    if (manager != nullptr && scene != nullptr && manager->getParent() == scene)
        manager->openScene(nullptr, CNameId());
}

const EventMap& GGamePlayScene::getEventMap() {
    // The game's event hooks, added on top of the base scene's map.
    static const EventMapEntry own[] = {
        eventHook<&GGamePlayScene::OnRankChanged>(),  eventHook<&GGamePlayScene::OnLevelClosed>(),
        eventHook<&GGamePlayScene::OnMoneyChanged>(), eventHook<&GGamePlayScene::OnBonusCredited>(),
        eventHook<&GGamePlayScene::OnMoneyEarned>(),  eventHook<&GGamePlayScene::OnLevelFinished>(),
        eventHook<&GGamePlayScene::OnAwardEarned>(),
    };
    static const EventMap map = buildEventMap(GBaseSceneNode::getEventMap(), own);
    return map;
}

void GGamePlayScene::OnLoaded() {
    BaseNode* scene = findChildOf(this, "Scene");
    m_darkForeground = findChildOf(scene, "DarkFg");
    m_popupsLayer = findChildOf(scene, "PopupsLayer");
    m_gameMenu = findChildOf(scene, "GameMenu");
    // Without "GameMenu" every HUD pointer stays null.
    if (m_gameMenu == nullptr)
        return;
    BaseNode* money = findChildOf(m_gameMenu, "Money");
    m_moneyText = findChildOf<TextNode>(money, "MoneyText");
    m_goalLabel = findChildOf<TextNode>(money, "GoalLabel");
    m_goalText = findChildOf<TextNode>(money, "GoalText");
    m_levelText = findChildOf<TextNode>(money, "LevelText");
    BaseNode* time = findChildOf(m_gameMenu, "Time");
    m_timeClosedNode = findChildOf(time, "TimeClosedNode");
    m_clockArrow = findChildOf(time, "Arrow");
    m_clockSector = findChildOf<GEllipseSectorNode>(time, "Ellipse");
    m_skipTutorialButton = findChildOf(m_gameMenu, "SkipTutorialButton");
    m_rankStar = findChildOf<GTwoSpritesProgressBarNode>(m_gameMenu, "RankStarNode");
}

bool GGamePlayScene::setLevel(GGameLevelScene* level, UpgradeCatalog* catalog) {
    // Without "Scene" nothing is stored and false is returned.
    if (findChildOf(this, "Scene") == nullptr)
        return false;
    m_level = CRefPointer<GGameLevelScene>::share(level);
    m_upgrades = CRefPointer<UpgradeCatalog>::share(catalog);
    if (m_skipTutorialButton != nullptr)
        m_skipTutorialButton->setVisible(false);
    CProfileParameters* active = currentPlayer();
    // Only with "ShowTutorialOn" and a level configuration: level index 4 loads
    // "levels/tutorials/Level4.xml".
    if (active != nullptr && active->getBool("ShowTutorialOn") && levelConfig() != nullptr) {
        CStringW file(u"levels/tutorials/Level");
        file.append(levelConfig()->levelIndex).append(u".xml");
        if (CRefPointer<GTutorialController> controller = loadTutorial(file)) {
            m_tutorials.append(controller);
            // m_tutorialKeys is kept parallel to m_tutorials; the level's own tutorial has an
            // empty key.
            m_tutorialKeys.append(CString());
        }
    }
    m_tutorialStarted = false;
    // Recorded before any object tutorials are queued.
    m_hasLevelTutorial = m_tutorials.size() != 0;
    return true;
}

GLevelConfig* GGamePlayScene::levelConfig() const {
    return m_level ? m_level->getLevelConfig() : nullptr;
}

bool GGamePlayScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    if (GBaseSceneNode::OnSceneSwitch(event))
        return true;
    if (event.getFrom() == this) {
        // A screen that is leaving stops its level; false lets the event go on.
        setLevelRunning(false);
        return false;
    }
    if (event.getTo() != this)
        return false;
    CSoundPlayer* sound = getSoundPlayer();
    // The group's volume is saved and muted while the cue starts and the level is attached, then
    // restored and unpaused. A setting index of 2 plays "GameMusicSetting2".
    const float volume = sound != nullptr ? sound->getGroupVolume(kLevelSoundGroup) : 0.0f;
    if (sound != nullptr) {
        sound->setGroupVolume(0.0f, kLevelSoundGroup);
        CString cue("GameMusicSetting");
        cue.append(levelConfig() != nullptr ? levelConfig()->settingIndex : 0);
        m_musicCue = CNameId(cue);
        sound->playCue(m_musicCue, true, 0);
    }
    // Only a forward arrival attaches the level and builds the HUD; other arrivals reuse them.
    if (event.getForward() == 1) {
        attachLevel();
        if (developerMode)
            restoreSavedLevel();
        initHud();
    }
    if (sound != nullptr) {
        sound->setGroupVolume(volume, kLevelSoundGroup);
        sound->setGroupPaused(false, kLevelSoundGroup);
    }
    // Back from a pop-up with another one or the results due: the level waits for them; with
    // the window in the background, it waits for the player under the pause menu.
    m_levelHeld = isEndScreenDue() || isPauseOwed();
    if (!m_levelHeld)
        setLevelRunning(true);
    // The money texts are refreshed on every arrival.
    refreshMoney();
    return true;
}

void GGamePlayScene::setLevelRunning(bool running) {
    if (!m_level)
        return;
    // Client generation pauses exactly when the level stops running.
    m_level->setClientGenerationPaused(!running);
    if (CScheduler* clock = m_level->getClock())
        clock->setEnabled(running);
    // A mini-game over the level stops and goes on with it.
    const SceneManager* manager = m_level->getSceneManager();
    // A screen in front of the level in the level's own manager gets its clock switched too.
    SceneNode* front = manager != nullptr ? manager->getCurrentScene() : nullptr;
    if (front != nullptr && front != m_level.get() && front->getClock() != nullptr)
        front->getClock()->setEnabled(running);
}

void GGamePlayScene::attachLevel() {
    BaseNode* scene = findChildOf(this, "Scene");
    SceneManager* manager = levelManager();
    if (scene == nullptr || manager == nullptr)
        return;
    // The level's manager becomes a child of "Scene".
    scene->addChild(manager, nullptr);
    if (!m_level)
        return;
    m_level->setScene(manager, this);
    // Clients start paused; OnSceneSwitchDone lets them come unless the level is held.
    m_level->setClientGenerationPaused(true);
    m_level->setMode(LevelMode::Played);
    applyUpgradesAndLayout();
}

bool GGamePlayScene::OnSceneSwitchDone(CEventSceneSwitchFinished& event) {
    if (GBaseSceneNode::OnSceneSwitchDone(event))
        return true;
    if (event.getTo() != this)
        return false;
    // A held level keeps its clients paused until OnUpdate releases it.
    if (m_level && !m_levelHeld)
        m_level->setClientGenerationPaused(false);
    // A low byte of 0 marks the pop-up that just closed as done, and after the briefing opens the
    // next start pop-up. Any other value queues the object tutorials and opens the next start
    // pop-up.
    if ((event.getFlags() & 0xFF) == 0) {
        SceneNode* left = event.getFrom();
        if (left != nullptr && left->isKindOf(GGameBriefingScene::kTypeId)) {
            m_briefingDone = true;
            showNextStartPopup();
        } else if (left != nullptr && left->isKindOf(GGameNewClientScene::kTypeId)) {
            m_newClientDone = true;
        }
    } else {
        queueObjectTutorials();
        showNextStartPopup();
    }
    // The first tutorial starts once: after both pop-ups are done and at least one tutorial is
    // loaded.
    if (m_briefingDone && m_newClientDone && m_tutorials.size() != 0 && !m_tutorialStarted) {
        m_tutorialStarted = true;
        startTutorial();
    }
    return true;
}

bool GGamePlayScene::OnUpdate(uint32_t elapsedMs) {
    GBaseSceneNode::OnUpdate(elapsedMs);
    // Holds the screen through the tick, so a call below that drops its last other reference does
    // not free it mid-tick.
    const CRefPointer<GGamePlayScene> self = CRefPointer<GGamePlayScene>::share(this);
    // The pending start happens on the first tick when the dark foreground's tint equals
    // CColor(0xFF000000).
    if (m_darkForeground != nullptr && m_darkForeground->getTintColor() == CColor(0xFF000000) &&
        m_startPending)
        startLevel();
    if (m_level && !m_level->isClosed())
        updateClock();
    showNextRankNotice();
    // Only the first tutorial runs, and only while this screen is in front; false from it ends the
    // tutorial, not as a skip.
    if (m_tutorials.size() != 0 && isCurrentScene() && !m_tutorials[0]->OnUpdate(elapsedMs))
        finishTutorial(false);
    // Results open only on a tick when no award pop-up is shown.
    if (!showNextAwardPopup() && isResultsDue() && isCurrentScene())
        openResults();
    pauseIfAway();
    // A pop-up that did not open leaves nothing to wait for.
    if (m_levelHeld && isCurrentScene() && !isEndScreenDue() && !isPauseOwed()) {
        m_levelHeld = false;
        setLevelRunning(true);
    }
    return true;
}

bool GGamePlayScene::isPauseOwed() const {
    // Owed while the window is inactive and no menu has been opened for that absence.
    return theGame != nullptr && !theGame->isWindowActive() && !m_pausedWhileAway;
}

// The window left while a pop-up, a transition or the loading was in front, so the menu did
// not open then: the day would run on unseen. It waits under the menu as soon as it is shown.
void GGamePlayScene::pauseIfAway() {
    // An active window clears the mark, so the next absence pauses again.
    if (theGame != nullptr && theGame->isWindowActive())
        m_pausedWhileAway = false;
    // Checked every tick, so the menu opens as soon as this screen is in front and focused.
    if (!isPauseOwed() || !isCurrentScene() || !isFocused())
        return;
    m_pausedWhileAway = true;
    openInGameMenu();
}

// The fraction of the day gone, never past the whole day; 0 without a day's length.
void GGamePlayScene::updateClock() {
    if (m_clockArrow == nullptr)
        return;
    const GLevelConfig* config = levelConfig();
    float fraction = 0.0f;
    if (config != nullptr && config->levelTime > 0) {
        // Time gone is the elapsed plus the closing clock: with a 180 s day and 90000 ms gone the
        // fraction is 0.5, so the arrow turns 180 degrees and the sector runs from 180 to 360.
        const uint32_t gone =
            uint32_t(m_level->getElapsedMs()) + uint32_t(m_level->getClosingClockMs());
        fraction = std::min(1.0f, float(gone) / float(uint32_t(config->levelTime) * 1000u));
    }
    m_clockArrow->setRotation(CVector3d(0, 0, fraction * 360.0f));
    if (m_clockSector != nullptr) {
        m_clockSector->setAngle1(int32_t(fraction * 360.0f));
        m_clockSector->setAngle2(360);
    }
}

bool GGamePlayScene::isCurrentScene() const {
    const SceneManager* manager = getSceneManager();
    return manager != nullptr && manager->getCurrentScene() == this;
}

void GGamePlayScene::openInGameMenu() {
    openSceneFile(u"scenes/InGameMenuScene.qscn", true, nameOf("NavFrom"), nameOf("NavTo"));
}

bool GGamePlayScene::OnWindowFocus(CEventSystemFlowActivate& event) {
    GBaseSceneNode::OnWindowFocus(event);
    // Only a deactivation while this screen is in front and focused opens the menu.
    if (event.isActive() || !isCurrentScene() || !isFocused() || theGame == nullptr)
        return false;
    // Marked so that pauseIfAway does not open a second menu for the same absence.
    m_pausedWhileAway = true;
    openInGameMenu();
    // A frame with the menu while the window is inactive.
    theGame->renderFrame();
    return false;
}

bool GGamePlayScene::OnButtonPressed(CEventControlClicked& event) {
    if (GBaseSceneNode::OnButtonPressed(event))
        return true;
    const BaseNode* button = event.getNode();
    if (button == nullptr)
        return false;
    if (button->getName() == nameOf("MenuButton")) {
        openInGameMenu();
        return true;
    }
    if (button->getName() == nameOf("SkipTutorialButton")) {
        finishTutorial(true);
        // The profile stops showing tutorials, so later setLevel calls load none.
        if (CProfileParameters* active = currentPlayer())
            active->setBool("ShowTutorialOn", false);
    }
    // False, so the skip click goes on to other receivers.
    return false;
}

bool GGamePlayScene::OnNodeHovered(CEventControlHovered& event) {
    GBaseSceneNode::OnNodeHovered(event);
    // The base hook plays the sound; true only for "UpgradeButton", which stops that hover event
    // here.
    return event.getNode() != nullptr && event.getNode()->getName() == nameOf("UpgradeButton");
}
