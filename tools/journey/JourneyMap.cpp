#include <string>

#include "engine/core/Engine.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileManager.h"
#include "engine/platform/host/HostMessages.h"
#include "engine/scene/TextNode.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelsConfiguration.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "headless/game/app/ScreenInput.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/bot/ScreenDay.h"
#include "tools/journey/Journey.h"
#include "tools/journey/JourneyPlaces.h"
#include "tools/journey/ProgramDay.h"
#include "tools/journey/ProgramScreens.h"
#include "tools/journey/TutorialFollower.h"

using namespace journey_places;

namespace {

constexpr uint32_t kSwitchMs = 5000;
constexpr uint32_t kLoadingMs = 30000;
// The star flies in, or the page turns to the next act.
constexpr uint32_t kMapSettleMs = 1500;
// How often a probe leaves a screen and comes back.
constexpr int32_t kReturns = 3;

std::string shownText(const BaseNode* node) {
    if (node == nullptr || !node->isKindOf(TextNode::kTypeId))
        return "";
    return CString(static_cast<const TextNode*>(node)->getShownText().c_str()).c_str();
}

const LevelsConfiguration& levelList(ProgramScreens& screens) {
    return *screens.game().application().getLevelList();
}

} // namespace

// Arrived from the results: what the map offers checked, the level's goals read, its tutorial
// followed, then Play.
bool Journey::visitMap(int32_t levelIndex) {
    step("level " + levelName(levelIndex) + ", map");
    m_screens->wait(kMapSettleMs);
    m_census.arrive(*m_screens, "", m_log);
    // The map's tutorial read up to its Play, which the probe's first way out answers.
    followMapTutorial(true);
    if (m_settings.probedMaps.count(levelIndex) &&
        !m_census.probe(*m_screens, mapToLevelStart(), kReturns, m_log))
        return false;
    auto* map = static_cast<GMapScene*>(m_screens->current());
    checkMapButtons(*map);
    checkCurrentLevel();
    GMapLocationButton* wanted = nullptr;
    if (map->getSelectedAct() == actOf(levelIndex) - 1)
        wanted = map->getLevelButtons()[uint32_t(placeOf(levelIndex) - 1)];
    if (map->getCurrentLevelButton() != wanted || wanted == nullptr) {
        m_log.fault("GMapScene", "the map does not offer level " + levelName(levelIndex) +
                                     " as the current one");
        if (wanted == nullptr || !wanted->isEnabled())
            return false;
        m_screens->clickNode(*wanted);
    }
    m_screens->pointTo(screen_input::centreOf(*wanted));
    m_screens->wait(GMapScene::kInfoDelayMs + 300);
    const std::string goals = shownText(ProgramScreens::below(map, "Scene/Hint/GoalMoney"));
    if (goals.empty())
        m_log.fault("GMapScene",
                    "the goals window of level " + levelName(levelIndex) + " shows no goals");
    followMapTutorial(false);
    m_ledger.endVisit(m_screens->player(), 0, "GMapScene", m_log);
    // Play, and at once the level's loading: the bot's level is seeded before it loads.
    if (m_screens->current() == map && !m_screens->press("Scene/PlayButton")) {
        m_log.fault("GMapScene", "the map shows no Play");
        return false;
    }
    return true;
}

// Hint by hint while the map is in front, up to one that waits for a control when asked to.
void Journey::followMapTutorial(bool untilControl) {
    GMapScene& map = mapInFront();
    while (map.getTutorial() != nullptr && m_screens->current() == &map) {
        GTutorialController& tutorial = *map.getTutorial();
        m_ledger.look(&tutorial);
        if ((untilControl && TutorialFollower::waitsForControl(tutorial)) ||
            !m_follower->step(tutorial, nullptr, m_log))
            return;
        m_screens->wait(ProgramScreens::kFrameMs);
    }
}

ScreenCensus::Way Journey::mapToLevelStart() {
    const auto leave = [this] {
        if (!go("Scene/PlayButton", "GLoadingLevelScene"))
            return false;
        for (uint32_t ms = 0; ms < kLoadingMs && m_screens->currentType() == "GLoadingLevelScene";
             ms += ProgramScreens::kWaitFrameMs)
            m_screens->wait(ProgramScreens::kWaitFrameMs);
        // The in-level screen opens its first pop-up once it has come in.
        m_screens->wait(1000);
        return true;
    };
    const auto back = [this] {
        for (uint32_t ms = 0; ms < kSwitchMs * 4 && m_screens->currentType() != "GGamePlayScene";
             ms += 600) {
            m_screens->wait(500);
            m_screens->press(m_screens->currentType() == "GGameShopScene"
                                 ? "Scene/Menu/ContinueButton"
                                 : "Scene/BackButton");
            m_screens->wait(100);
        }
        if (m_screens->currentType() != "GGamePlayScene") {
            m_log.fault(m_screens->currentType(), "the level's start does not lead into the day");
            return false;
        }
        m_screens->game().typeKey(VK_ESCAPE, 0);
        if (!m_screens->reach("GInGameMenuScene", kSwitchMs)) {
            m_log.fault(m_screens->currentType(), "Escape does not open the pause menu");
            return false;
        }
        m_screens->wait(600);
        return go("Scene/MapButton", "GMapScene");
    };
    return {"from the level's start", leave, back};
}

// The page of the act on show: a button for a level the plan lacks is a fault, shown at all;
// an unlocked one must have its level.
void Journey::checkMapButtons(GMapScene& map) {
    const int32_t levels = int32_t(levelList(*m_screens).getLevelCount());
    const CArray<GMapLocationButton*>& buttons = map.getLevelButtons();
    for (uint32_t slot = 0; slot < buttons.size(); ++slot) {
        const int32_t levelIndex =
            GLevelNumbering::levelAt(map.getSelectedAct(), int32_t(slot) + 1);
        if (!isShown(*buttons[slot]))
            continue;
        if (levelIndex > levels)
            m_log.fault("GMapScene", "the map shows a button " + levelName(levelIndex) +
                                         " for level " + std::to_string(levelIndex) +
                                         ", which the plan does not have (it has " +
                                         std::to_string(levels) + ")" +
                                         (buttons[slot]->isEnabled() ? ", and offers it" : ""));
        else if (buttons[slot]->isEnabled() &&
                 levelList(*m_screens).getLevel(levelIndex - 1) == nullptr)
            m_log.fault("GMapScene",
                        "the map offers level " + levelName(levelIndex) + ", which has no record");
    }
}

// The player's progress names levels of the plan only.
void Journey::checkCurrentLevel() {
    const CProfileParameters* player = m_screens->player();
    if (player == nullptr)
        return;
    const int32_t levels = int32_t(levelList(*m_screens).getLevelCount());
    const int32_t current = player->getInt("LevelIndex");
    const int32_t unlocked = player->getInt("MaxUnlockedLevelIndex");
    if (current < 1 || current > levels)
        m_log.fault(m_screens->currentType(), "the current level is " + std::to_string(current) +
                                                  ", not a level of the plan");
    if (unlocked < 0 || unlocked >= levels)
        m_log.fault(m_screens->currentType(), "the furthest level unlocked is " +
                                                  std::to_string(unlocked + 1) +
                                                  ", not a level of the plan");
}

// After the final credits: every act's page checked, and the last level played again, which
// now leads back to the map without the credits.
bool Journey::checkFinalMap() {
    step("after the last level");
    // The credits roll until the player clicks.
    if (!m_screens->click("Scene/Bg/ClipNode"))
        m_screens->clickAt(CVector3d(512, 384, 0));
    if (!m_screens->click("Scene/Menu/NewGameButton") ||
        !m_screens->reach("GMapScene", kSwitchMs)) {
        m_log.fault(m_screens->currentType(), "Play after the final credits does not open the map");
        return false;
    }
    auto* map = static_cast<GMapScene*>(m_screens->current());
    m_screens->wait(kMapSettleMs);
    checkCurrentLevel();
    for (ButtonNode* act : map->getActButtons()) {
        m_screens->clickNode(*act);
        m_screens->wait(kMapSettleMs);
        checkMapButtons(*map);
    }
    GMapLocationButton* last =
        map->getLevelButtons()[uint32_t(placeOf(GLevelNumbering::kLastLevel) - 1)];
    if (map->getSelectedAct() != actOf(GLevelNumbering::kLastLevel) - 1 || !last->isEnabled()) {
        m_log.fault("GMapScene", "the last level is not there to play again");
        return false;
    }
    step("the last level again");
    m_screens->clickNode(*last);
    m_ledger.beginVisit(m_screens->player());
    if (!go("Scene/PlayButton", "GLoadingLevelScene") || !loadLevel(GLevelNumbering::kLastLevel))
        return false;
    m_day->play(GLevelNumbering::kLastLevel, m_difficulty, false, BotSettings());
    m_ledger.endVisit(m_screens->player(), 0, "GGamePlayScene", m_log);
    if (!m_day->reachedResults())
        return false;
    m_screens->wait(1500);
    m_screens->click("Scene/NextButton");
    if (!m_screens->reach("GMapScene", kSwitchMs)) {
        m_log.fault(m_screens->currentType(), "the last level played again does not lead back to "
                                              "the map");
        return false;
    }
    m_screens->wait(kMapSettleMs);
    checkMapButtons(*map);
    checkCurrentLevel();
    if (!loadSideLevels())
        return false;
    m_screens->click("Scene/BackButton");
    if (!m_screens->reach("GMainMenuScene", kSwitchMs)) {
        m_log.fault(m_screens->currentType(), "the map's Back does not lead to the main menu");
        return false;
    }
    return true;
}

// Each level the map offers off the main line (an act's eleventh place) opens the level asked
// for, which loads; its pause menu leads back to the map, which is in front when this starts.
bool Journey::loadSideLevels() {
    const uint32_t acts = mapInFront().getActButtons().size();
    for (uint32_t act = 0; act < acts; ++act) {
        m_screens->clickNode(*mapInFront().getActButtons()[act]);
        m_screens->wait(kMapSettleMs);
        for (uint32_t slot = 0; slot < mapInFront().getLevelButtons().size(); ++slot) {
            GMapScene& map = mapInFront();
            const int32_t levelIndex =
                GLevelNumbering::levelAt(map.getSelectedAct(), int32_t(slot) + 1);
            GMapLocationButton& button = *map.getLevelButtons()[slot];
            if (GLevelNumbering::isOnMainLine(levelIndex) || !isShown(button) ||
                !button.isEnabled())
                continue;
            step("level " + levelName(levelIndex) + ", off the main line");
            m_screens->clickNode(button);
            const ScreenCensus::Way way = mapToLevelStart();
            if (!way.leave())
                return false;
            if (loadedLevel() != levelIndex)
                m_log.fault(m_screens->currentType(),
                            "Play on level " + levelName(levelIndex) + " did not load it");
            if (!way.back())
                return false;
            m_screens->wait(kMapSettleMs);
        }
    }
    // The last level chosen again, which saves the choice: a page turned alone is kept only
    // with the next save. The button's press plays out before it counts.
    GMapScene& map = mapInFront();
    m_screens->clickNode(*map.getActButtons()[uint32_t(actOf(GLevelNumbering::kLastLevel) - 1)]);
    m_screens->wait(kMapSettleMs);
    m_screens->clickNode(
        *map.getLevelButtons()[uint32_t(placeOf(GLevelNumbering::kLastLevel) - 1)]);
    m_screens->wait(kMapSettleMs);
    return true;
}

GMapScene& Journey::mapInFront() const {
    return *static_cast<GMapScene*>(m_screens->current());
}

// The level of the shop or the in-level screen in front; 0 for none.
int32_t Journey::loadedLevel() const {
    SceneNode* front = m_screens->current();
    const GGameLevelScene* level = nullptr;
    if (m_screens->currentType() == "GGameShopScene")
        level = static_cast<GGameShopScene*>(front)->getLevel();
    else if (const GGamePlayScene* screen = ScreenDay::inLevelScreen(front))
        level = screen->getLevel();
    return level != nullptr ? level->getLevelConfig()->levelIndex : 0;
}

// Every object the plan gives for free and has a tutorial for was met on the main line with its
// tutorial on screen.
void Journey::checkObjectTutorials() {
    const UpgradeCatalog* catalog = m_screens->game().application().getUpgradeCatalog(1);
    IVirtualFileSystem& files = *m_screens->game().engine().getFileSystem();
    if (catalog == nullptr)
        return;
    std::set<std::string> expected;
    for (const GUpgradeLevel& level : catalog->getLevels()) {
        for (const GUpgradeItem& item : level.groups[GUpgradeLevel::kLocations]) {
            std::string name = item.type.toString().c_str();
            if (item.price != 0 || name.empty() || name == "None")
                continue;
            if (name == "MassageTable1")
                name = "Masseur1";
            const CStringW file =
                CStringW(u"levels/tutorials/") + CString(name.c_str()).c_str() + u".xml";
            if (files.openXmlReader(file) != nullptr)
                expected.insert(name);
        }
    }
    for (const std::string& name : expected) {
        if (!m_ledger.shownNames().count(name))
            m_log.fault("", name + ", which the plan brings, was never met with its tutorial on "
                                   "the main line");
    }
}
