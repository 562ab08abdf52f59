/*
 * Runs the start of a level on the play screen: the briefing and new-client pop-ups, a queue of
 * tutorial controllers, and the level itself. m_tutorials and m_tutorialKeys are parallel arrays
 * with the front running. startTutorial attaches and starts element 0, and finishTutorial removes
 * it and restarts the level or starts the next one. startLevel acts only while m_startPending is
 * set; it resets the level, then opens the pop-ups or the next tutorial.
 */
#include "engine/core/Engine.h"
#include "engine/io/ContentManager.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileManager.h"
#include "engine/io/XmlTextReader.h"
#include "engine/scene/SceneManager.h"
#include "game/config/GameServices.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/screens/GameBriefingScene.h"
#include "game/screens/GameNewClientScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/tutorial/TutorialController.h"
#include "game/widgets/SceneChildren.h"

namespace {

// A tutorial of setting 1's objects, shown once to each player.
constexpr int32_t kObjectTutorialSetting = 1;

// Level 3 gives "Level3", the same prefix under which the shop's storePurchases writes its profile
// keys.
CString purchasePrefix(int32_t levelIndex) {
    return CString("Level").append(levelIndex);
}

} // namespace

void GGamePlayScene::applyUpgradesAndLayout() {
    if (m_upgrades) {
        // Index 0 when the level has no config.
        const int32_t index = levelConfig() != nullptr ? levelConfig()->levelIndex : 0;
        m_upgrades->applyLevel(index, purchasePrefix(index), currentPlayer());
        m_level->applyUpgrades(m_upgrades.get(), false);
    }
    // Dance pads are laid out even without a catalogue.
    m_level->layoutDancePads();
}

void GGamePlayScene::respawnQueuedClients() {
    GLevelConfig* config = levelConfig();
    // Client templates come from the level scene manager; without a level config no clients spawn.
    const SceneManager* manager = theGame != nullptr ? theGame->getLevelSceneManager() : nullptr;
    if (config != nullptr)
        m_level->getArrivalQueue().spawnClients(
            config->clientsQueue, manager != nullptr ? manager->getTemplateCollection() : nullptr);
}

// Gives null without an engine, a file system or a readable file. Otherwise the controller is
// built over the "Scene" child and loads its script against the level; it is neither attached nor
// started.
CRefPointer<GTutorialController> GGamePlayScene::loadTutorial(const CStringW& file) {
    CEngine* found = getEngine();
    if (found == nullptr || found->getFileSystem() == nullptr)
        return nullptr;
    const CRefPointer<CXmlTextReader> reader = found->getFileSystem()->openXmlReader(file);
    if (!reader)
        return nullptr;
    // The screen may not be in its manager yet: the menus' manager lends its templates.
    const SceneManager* manager = theGame != nullptr ? theGame->getSceneManager() : nullptr;
    CRefPointer<GTutorialController> controller(new GTutorialController(
        findChildOf(this, "Scene"), manager != nullptr ? manager->getTemplateCollection() : nullptr,
        theGame != nullptr ? theGame->getContentManager() : nullptr));
    controller->loadScript(*reader, m_level.get());
    return controller;
}

// Undoes what startTutorial attached, and the level releases the hold it kept for the script.
void GGamePlayScene::detachTutorial(GTutorialController& controller) {
    controller.detach();
    if (m_level)
        m_level->releaseTutorial(controller.getScript());
}

// Opens the briefing and returns at once while it is pending. After that it opens the new client's
// pop-up, or marks that step done when the level names no new client or the pop-up cannot be
// opened. A restarted level skips both steps.
bool GGamePlayScene::showNextStartPopup() {
    if (m_level && m_level->isRestarted()) {
        m_briefingDone = true;
        m_newClientDone = true;
    }
    if (!m_briefingDone) {
        openSceneFile(u"scenes/BriefingScene.qscn", true, nameOf("NavFrom"), nameOf("NavTo"));
        return true;
    }
    if (!m_newClientDone) {
        const GLevelConfig* config = levelConfig();
        const GClientConfig* client =
            config != nullptr && config->newClientName != CNameId() &&
                    m_level->getObjectConfigurations() != nullptr
                ? m_level->getObjectConfigurations()->getClientConfig(config->newClientName)
                : nullptr;
        SceneNode* popup = client != nullptr
                               ? openSceneFile(u"scenes/GameNewClientScene.qscn", true,
                                               nameOf("NavFrom"), nameOf("NavTo"))
                               : nullptr;
        if (popup != nullptr && popup->isKindOf(GGameNewClientScene::kTypeId)) {
            playCue("NewClientWindow");
            static_cast<GGameNewClientScene*>(popup)->setClient(client);
        } else {
            m_newClientDone = true;
        }
    }
    // Reached on every call past the briefing, even while the new client's pop-up is open; it arms
    // only with no tutorial queued and no save restored.
    if (m_level && m_tutorials.size() == 0 && !m_restoredFromSave)
        m_level->getArrivalQueue().arm();
    // True while either pop-up is still pending, so the caller holds back the tutorial.
    return !(m_briefingDone && m_newClientDone);
}

// Queued in front of the level's own tutorial; like it, they start once the briefing and the
// new client's pop-up are behind, the same order on every level.
void GGamePlayScene::queueObjectTutorials() {
    const GLevelConfig* config = levelConfig();
    // Only for setting-1 levels, and only when the screen has a "Scene" child to host the
    // controllers.
    if (config == nullptr || config->settingIndex != kObjectTutorialSetting ||
        findChildOf(this, "Scene") == nullptr)
        return;
    CProfileParameters* active = currentPlayer();
    // In the order the objects came: the water cooler's hint before that of the machine that
    // needs its water.
    uint32_t inserted = 0;
    // Pops until an empty name. Each loaded tutorial goes in at position inserted, so they keep
    // the pop order and all come before tutorials queued earlier.
    for (CNameId name = m_level->popQueuedLocation(); name != CNameId();
         name = m_level->popQueuedLocation()) {
        CString text = name.toString();
        // A massage table's tutorial is filed under "Masseur1", both for its file and for its
        // profile key.
        if (text == "MassageTable1")
            text = CString("Masseur1");
        const CString key = CString("ShownTutorial").append(text);
        // Already shown to this player: skipped, except in developer mode.
        if (!developerMode && active != nullptr && active->getBool(key))
            continue;
        CStringW file(u"levels/tutorials/");
        file.append(text.c_str()).append(u".xml");
        if (CRefPointer<GTutorialController> controller = loadTutorial(file)) {
            m_tutorials.insert(controller, inserted);
            m_tutorialKeys.insert(key, inserted++);
        }
    }
}

void GGamePlayScene::startTutorial() {
    if (m_tutorials.size() == 0) {
        if (m_skipTutorialButton != nullptr)
            m_skipTutorialButton->setVisible(false);
        return;
    }
    // Location colours reset to 0 unless the one tutorial queued is the level's own.
    if (!m_hasLevelTutorial || m_tutorials.size() > 1) {
        for (const CRefPointer<GLocationNode>& location : m_level->getLocations())
            location->setColor(0);
    }
    // Shown now, with the screen in front: a tutorial left before it started comes again.
    if (CProfileParameters* active = currentPlayer();
        active != nullptr && !m_tutorialKeys[0].isEmpty())
        active->setBool(m_tutorialKeys[0], true);
    // Attached to both the screen and the level; the level holds for its script until
    // detachTutorial releases it.
    GTutorialController& controller = *m_tutorials[0];
    controller.attachTo(*this);
    controller.attachTo(*m_level);
    m_level->holdForTutorial(controller.getScript());
    if (m_skipTutorialButton != nullptr)
        m_skipTutorialButton->setVisible(true);
    controller.start();
}

// A level's own tutorial brings the day's clients as it goes; skipped, it has not, so the day
// starts again as any other does.
void GGamePlayScene::finishTutorial(bool skipped) {
    // With nothing queued this falls to startTutorial, which only hides the skip button.
    if (m_tutorials.size() != 0) {
        const CRefPointer<GTutorialController> finished = m_tutorials[0];
        m_tutorials.eraseAt(0);
        m_tutorialKeys.eraseAt(0);
        detachTutorial(*finished);
        // Shown again by the next tutorial that starts.
        if (m_skipTutorialButton != nullptr)
            m_skipTutorialButton->setVisible(false);
        // Queue [object tutorial, level tutorial]: finishing the first leaves one, so the level
        // restarts and then shows the pop-ups before the level's tutorial. Finishing the level's
        // own tutorial unskipped leaves the level running, and startTutorial only hides the
        // button.
        if (skipped || !m_hasLevelTutorial || m_tutorials.size() != 0) {
            // The level starts again behind the fade to black, or at once without one.
            m_startPending = true;
            if (m_darkForeground != nullptr)
                m_darkForeground->setState(nameOf("RestartBefore"), nullptr, CNameId());
            else
                startLevel();
            return;
        }
    }
    startTutorial();
}

void GGamePlayScene::startLevel() {
    if (!m_startPending)
        return;
    m_startPending = false;
    if (m_level) {
        respawnQueuedClients();
        // reset gets true here, where the developer restart passes false.
        m_level->reset(true);
        m_level->setMode(LevelMode::Played);
        applyUpgradesAndLayout();
        m_level->setClientGenerationPaused(false);
        const uint32_t queued = m_tutorials.size();
        // Pop-ups come first when nothing is queued or only the level's own tutorial is left.
        // Queued object tutorials start at once, ahead of the pop-ups.
        if ((m_hasLevelTutorial && queued == 1) || queued == 0) {
            if (!showNextStartPopup())
                startTutorial();
        } else {
            startTutorial();
        }
    }
    // The fade-in and the opening of the closed sign run even without a level.
    if (m_darkForeground != nullptr)
        m_darkForeground->setState(nameOf("RestartAfter"), nullptr, CNameId());
    if (m_timeClosedNode != nullptr)
        m_timeClosedNode->setState(nameOf("Opened"), nullptr, CNameId());
}
