/*
 * Runs the shop between loading a level and playing it. setLevel keeps the level and catalogue and
 * may load the shop tutorial. A forward switch onto the screen mutes the level's sound group,
 * plays the setting's music, and hangs the level scene manager under the level view in shop mode;
 * the tutorial starts once that switch finishes. Continue stores the purchases in the profile,
 * gives the level and catalogue to a newly loaded play screen, and drops the shop's reference.
 */
#include "game/screens/GameShopScene.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/io/ContentManager.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileManager.h"
#include "engine/io/XmlTextReader.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TextNode.h"
#include "game/config/GameServices.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"
#include "game/screens/GamePlayScene.h"
#include "game/tutorial/TutorialController.h"
#include "game/widgets/HintNode.h"
#include "game/widgets/SceneChildren.h"
#include "game/widgets/ShopListNode.h"

namespace {

// The sound group of the level's sounds; it is muted while the shop is shown and restored when the
// shop is left.
constexpr int32_t kLevelSoundGroup = 2;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kNumpadPlus = 107;
constexpr int32_t kCheatMoney = 10000;

SceneManager* levelManager() {
    return theGame != nullptr ? theGame->getLevelSceneManager() : nullptr;
}

// Each later location plays the first one's appearing and disappearing in the shop.
void shareShopStates(const CArray<CRefPointer<GLocationNode>>& locations) {
    // Fewer than two locations leave nothing to copy, and a state the first one lacks is skipped.
    // With three locations, each state found gets two clones.
    if (locations.size() < 2)
        return;
    for (const char* name : {"ShopAppear", "ShopDisappear"}) {
        const NodeState* state = locations[0]->findState(nameOf(name));
        if (state == nullptr)
            continue;
        for (uint32_t i = 1; i < locations.size(); ++i)
            locations[i]->addState(state->clone(locations[i].get(), nullptr).get());
    }
}

// Adds "first;second", with ";" before it when text already holds a pair and "None" for an empty
// second: two pairs read "A;X;B;None".
void appendPair(CString& text, CNameId first, CNameId second) {
    if (!text.isEmpty())
        text.append(";");
    text.append(first.toString()).append(";");
    text.append(second != CNameId() ? second.toString() : CString("None"));
}

} // namespace

GGameShopScene::GGameShopScene(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    // Adds the game event category to those the base already receives.
    setCategoryMask(getCategoryMask() | CEvent::CategoryGame);
}

// A screen that took the level over keeps it; otherwise the level closes with the shop.
GGameShopScene::~GGameShopScene() {
    // The tutorial is released while m_level still holds the level, so the level drops its hold on
    // the script.
    endTutorial();
    m_catalog.reset();
    m_level.reset();
    SceneManager* manager = levelManager();
    // Checked against the manager's parent because continueToLevel detaches the manager before
    // handing the level on.
    if (manager != nullptr && m_levelView != nullptr && manager->getParent() == m_levelView)
        manager->openScene(nullptr, CNameId());
}

void GGameShopScene::OnLoaded() {
    m_sceneRoot = findChildOf(this, "Scene");
    m_levelView = findChildOf(m_sceneRoot, "LevelView");
    if (m_levelView == nullptr)
        m_levelView = m_sceneRoot;
    BaseNode* menu = findChildOf(m_sceneRoot, "Menu");
    BaseNode* money = findChildOf(menu, "Money");
    m_moneyText = findChildOf<TextNode>(money, "MoneyText");
    m_levelText = findChildOf<TextNode>(money, "LevelText");
    m_continueButton = findChildOf<ControlNode>(menu, "ContinueButton");
    m_skipTutorialButton = findChildOf(menu, "SkipTutorialButton");
    m_itemsList = findChildOf<GShopListNode>(menu, "ItemsList");
    m_hintNode = findChildOf<GHintNode>(m_sceneRoot, "HintNode");
    m_boughtText = findChildOf(m_sceneRoot, "BoughtText");
}

GLevelConfig* GGameShopScene::levelConfig() const {
    return m_level ? m_level->getLevelConfig() : nullptr;
}

int32_t GGameShopScene::levelIndex() const {
    return levelConfig() != nullptr ? levelConfig()->levelIndex : 0;
}

int32_t GGameShopScene::settingIndex() const {
    return levelConfig() != nullptr ? levelConfig()->settingIndex : 0;
}

// The loading screen hands the level over before the shop is in its manager: the menus'
// manager's engine stands in.
bool GGameShopScene::setLevel(GGameLevelScene* level, UpgradeCatalog* catalog) {
    // Without a "Scene" nothing is kept, since the tutorial and the level view hang under it.
    if (m_sceneRoot == nullptr)
        return false;
    m_level = CRefPointer<GGameLevelScene>::share(level);
    if (m_level)
        shareShopStates(m_level->getLocations());
    if (m_skipTutorialButton != nullptr)
        m_skipTutorialButton->setVisible(false);
    CProfileParameters* active = currentPlayer();
    // The tutorial is only loaded and attached here; it starts when the forward switch finishes.
    if (active != nullptr && active->getBool("ShowTutorialOn"))
        startShopTutorial();
    m_catalog = CRefPointer<UpgradeCatalog>::share(catalog);
    return true;
}

void GGameShopScene::startShopTutorial() {
    // Any earlier controller is detached and released first.
    endTutorial();
    const CString name = CString("ShopLevel").append(levelIndex());
    // Developer mode shows it again. Otherwise a key such as "ShownTutorialShopLevel3" blocks it,
    // and OnSceneSwitchDone writes that key when the tutorial starts.
    if (!developerMode && currentPlayer()->getBool(CString("ShownTutorial") + name))
        return;
    IVirtualFileSystem* files = getEngine() != nullptr ? getEngine()->getFileSystem() : nullptr;
    const CRefPointer<CXmlTextReader> reader =
        files != nullptr
            ? files->openXmlReader(CStringW(u"levels/tutorials/") + name.c_str() + u".xml")
            : nullptr;
    if (!reader)
        return;
    const SceneManager* menus = theGame->getSceneManager();
    m_tutorial = CRefPointer<GTutorialController>(new GTutorialController(
        m_sceneRoot, menus != nullptr ? menus->getTemplateCollection() : nullptr,
        theGame->getContentManager()));
    m_tutorial->loadScript(*reader, m_level.get());
    m_tutorial->attachTo(*this);
    if (m_level) {
        m_tutorial->attachTo(*m_level);
        m_level->holdForTutorial(m_tutorial->getScript());
    }
    if (m_skipTutorialButton != nullptr)
        m_skipTutorialButton->setVisible(true);
}

void GGameShopScene::endTutorial() {
    // Does nothing without a controller, so the destructor, continueToLevel and startShopTutorial
    // can all call it.
    if (!m_tutorial)
        return;
    m_tutorial->detach();
    if (m_level)
        m_level->releaseTutorial(m_tutorial->getScript());
    m_tutorial.reset();
}

bool GGameShopScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    if (GBaseSceneNode::OnSceneSwitch(event))
        return true;
    CSoundPlayer* sound = getSoundPlayer();
    // Leaving stops the level's clock and gives the group back the volume saved on arrival. The
    // false return lets other handlers see the event.
    if (event.getFrom() == this) {
        if (m_level && m_level->getClock() != nullptr)
            m_level->getClock()->setEnabled(false);
        if (sound != nullptr)
            sound->setGroupVolume(m_savedLevelVolume, kLevelSoundGroup);
        return false;
    }
    if (event.getTo() != this)
        return false;
    if (sound != nullptr) {
        // Saved before muting so that leaving restores it: 0.8 is saved, 0 is set, and 0.8 comes
        // back.
        m_savedLevelVolume = sound->getGroupVolume(kLevelSoundGroup);
        sound->setGroupVolume(0.0f, kLevelSoundGroup);
        // The cue name ends in the setting index, e.g. "GameMusicSetting2".
        sound->playCue(CNameId(CString("GameMusicSetting").append(settingIndex())), true, 0);
    }
    // Only a forward switch attaches the level; coming back only restarts the clock.
    if (event.getForward() != 0)
        attachLevel();
    if (m_level && m_level->getClock() != nullptr)
        m_level->getClock()->setEnabled(true);
    return true;
}

void GGameShopScene::attachLevel() {
    SceneManager* manager = levelManager();
    if (m_levelView != nullptr && manager != nullptr) {
        // The level scene manager, not the level, becomes the view's child.
        m_levelView->addChild(manager, nullptr);
        if (m_level) {
            m_level->setScene(manager, this);
            m_level->setClientGenerationPaused(true);
            m_level->setMode(LevelMode::Shown);
            // The catalogue is applied with true here, where the play screen passes false.
            m_level->applyUpgrades(m_catalog.get(), true);
        }
    }
    computeMoney();
    updateMoneyText();
    refreshShopState(true);
    if (m_levelText != nullptr && m_level)
        m_levelText->setText(CStringW()
                                 .append(settingIndex())
                                 .append(u".")
                                 .append(GLevelNumbering::placeOf(levelIndex())));
}

bool GGameShopScene::OnSceneSwitchDone(CEventSceneSwitchFinished& event) {
    if (GBaseSceneNode::OnSceneSwitchDone(event))
        return true;
    if (event.getTo() != this)
        return false;
    // Only with a non-zero low byte in the flags and a loaded tutorial.
    if ((event.getFlags() & 0xFF) != 0 && m_tutorial) {
        // Once per player, as every other tutorial.
        if (CProfileParameters* active = currentPlayer())
            active->setBool(CString("ShownTutorialShopLevel").append(levelIndex()), true);
        m_tutorial->start();
    }
    return true;
}

bool GGameShopScene::OnUpdate(uint32_t elapsedMs) {
    GBaseSceneNode::OnUpdate(elapsedMs);
    const SceneManager* manager = getSceneManager();
    // The tutorial advances only while this screen is the manager's current scene. When its update
    // returns false, it ends and the skip button hides.
    if (m_tutorial && manager != nullptr && manager->getCurrentScene() == this &&
        !m_tutorial->OnUpdate(elapsedMs)) {
        endTutorial();
        if (m_skipTutorialButton != nullptr)
            m_skipTutorialButton->setVisible(false);
    }
    return true;
}

bool GGameShopScene::OnKeyUp(CEventInputKeyUp& event) {
    if (GBaseSceneNode::OnKeyUp(event))
        return true;
    // Escape is consumed and does nothing in the shop.
    if (event.getVirtualKey() == kEscape)
        return true;
    if (event.getVirtualKey() == kNumpadPlus && developerMode) {
        // The offers are rebuilt so their payable state follows the new money.
        m_money += kCheatMoney;
        updateMoneyText();
        rebuildOffers();
        return true;
    }
    return false;
}

bool GGameShopScene::OnButtonPressed(CEventControlClicked& event) {
    if (GBaseSceneNode::OnButtonPressed(event))
        return true;
    const BaseNode* button = event.getNode();
    if (button == nullptr)
        return false;
    // Returns continueToLevel's result, which is false when no play screen loads; the shop is then
    // left unchanged.
    if (button->getName() == nameOf("ContinueButton"))
        return continueToLevel();
    if (button->getName() == nameOf("MenuButton")) {
        // The loading screen behind would load the level again.
        navigateBack(1, nameOf("NavBackFrom"), nameOf("NavBackTo"));
        return true;
    }
    // A skip also turns tutorials off in the player's profile. The false return lets later
    // handlers see the click.
    if (button->getName() == nameOf("SkipTutorialButton") && m_tutorial) {
        if (m_skipTutorialButton != nullptr)
            m_skipTutorialButton->setVisible(false);
        m_tutorial->skip();
        if (CProfileParameters* active = currentPlayer())
            active->setBool("ShowTutorialOn", false);
    }
    return false;
}

bool GGameShopScene::continueToLevel() {
    const CRefPointer<CContent> loaded =
        theGame->getContentManager()->load(contentType("snod"), u"scenes/GamePlayScene.qscn", true);
    auto* node = static_cast<BaseNode*>(loaded.get());
    // Anything loaded that is not a play screen stops the continue with false, before any state
    // changes.
    if (node == nullptr || !node->isKindOf(GGamePlayScene::kTypeId))
        return false;
    const CRefPointer<GGamePlayScene> play =
        CRefPointer<GGamePlayScene>::share(static_cast<GGamePlayScene*>(node));
    // Stored before the hand-over, while m_level and m_catalog still hold the purchases.
    storePurchases();
    if (m_level && m_level->getBackground() != nullptr) {
        BaseNode& background = *m_level->getBackground();
        // Each background child is tinted opaque white, which undoes the shop's dimming.
        for (uint32_t i = 0; i < background.getChildCount(); ++i)
            background.getChild(i)->setTintColor(CColor(0xFFFFFFFF));
    }
    endTutorial();
    // Detached here, so the destructor's parent check no longer matches and leaves the scene open.
    if (SceneManager* manager = levelManager(); manager != nullptr && manager->getParent())
        manager->getParent()->removeChild(manager);
    // The play screen takes the level before the shop lets go of its own reference.
    play->setLevel(m_level.get(), m_catalog.get());
    openScene(play.get(), false, nameOf("NavFrom"), nameOf("NavTo"));
    m_level.reset();
    return true;
}

void GGameShopScene::storePurchases() const {
    CProfileParameters* active = currentPlayer();
    if (active == nullptr || !m_level)
        return;
    // The keys are the prefix plus "Locations", "Staff" or "Env", e.g. "Level3Staff".
    const CString prefix = CString("Level").append(levelIndex());
    CString locations;
    // Each location is stored as its node name and its config's name, or "None".
    for (const CRefPointer<GLocationNode>& location : m_level->getLocations())
        appendPair(locations, location->getName(),
                   location->getConfig() != nullptr ? location->getConfig()->name : CNameId());
    CString staff;
    // The type of the slot's current upgrade. It is empty, and stored as "None", without a
    // catalogue or when the catalogue reports no pair.
    auto currentType = [this](CNameId slot) {
        const GUpgradeItem* current = nullptr;
        const GUpgradeItem* next = nullptr;
        return m_catalog && m_catalog->getCurrentAndNext(slot, current, next) ? current->type
                                                                              : CNameId();
    };
    // Empty staff references are skipped. The hero comes after the staff, with its own name as the
    // slot.
    for (const GObjectRef<GStaffNode>& member : m_level->getStaff())
        if (member)
            appendPair(staff, member->getName(), currentType(member->getName()));
    if (GHeroNode* hero = m_level->getHero())
        appendPair(staff, hero->getName(), currentType(hero->getName()));
    CString environment;
    for (CNameId slot : environmentSlots())
        appendPair(environment, slot, currentType(slot));
    active->setString(CString(prefix).append("Locations"), locations);
    active->setString(CString(prefix).append("Staff"), staff);
    active->setString(CString(prefix).append("Env"), environment);
}
