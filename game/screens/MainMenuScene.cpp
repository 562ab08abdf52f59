/*
 * Drives the title menu scene. OnLoaded looks up its named child nodes once and caches them in
 * members, and every later handler checks them for null before use. OnUpdate counts down a random
 * wait and then sets one of five idle states on the heroine. OnSceneSwitch plays the menu music
 * and greets the current player; when the scene is entered from a level-completed scene, it also
 * swaps the menu for the credits tip. OnSceneSwitchDone releases unused content and opens player
 * selection when there is no player. A press the base scene leaves unhandled first hides a shown
 * credits tip, and then the control's name picks the screen to open.
 */
#include "game/screens/MainMenuScene.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "engine/io/ContentManager.h"
#include "engine/io/Dictionary.h"
#include "engine/io/ProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "game/config/GameServices.h"
#include "game/config/PlayerValues.h"
#include "game/config/SceneKinds.h"
#include "game/widgets/SceneChildren.h"

namespace {

// Draws a fresh wait between the class's idle bounds from the shared engine random source.
int32_t drawIdleCountdown() {
    return CEngineServices::instance()->getRandom()->nextIntInRange(GMainMenuScene::kIdleMinMs,
                                                                    GMainMenuScene::kIdleMaxMs);
}

} // namespace

GMainMenuScene::GMainMenuScene(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

void GMainMenuScene::OnLoaded() {
    BaseNode* scene = findChildOf(this, "Scene");
    m_menu = findChildOf(scene, "Menu");
    m_welcomeText = findChildOf<TextNode>(m_menu, "WelcomeText");
    m_difficultyIcon = findChildOf(m_menu, "DifficultyIcon");
    m_creditsTipText = findChildOf<TextNode>(scene, "CreditsTipText");
    m_background = findChildOf(scene, "Bg");
    m_heroine = findChildOf(m_background, "Nelia");
    m_greeting = findChildOf(m_heroine, "Bubble");
    m_clipNode = findChildOf(m_background, "ClipNode");
    // Drawing the first wait at load keeps the heroine from idling on the first frame, because a
    // countdown left at 0 would drop below zero on the first update.
    if (m_background != nullptr)
        m_idleCountdownMs = drawIdleCountdown();
}

bool GMainMenuScene::OnUpdate(uint32_t elapsedMs) {
    GBaseSceneNode::OnUpdate(elapsedMs);
    if (m_heroine == nullptr)
        return true;
    // The elapsed time is cast to signed so the countdown can pass below zero. For example, 20 ms
    // left and a 33 ms frame gives -13, which triggers an idle below.
    m_idleCountdownMs -= int32_t(elapsedMs);
    if (m_idleCountdownMs < 0) {
        static const CNameId idles[] = {nameOf("Blink"), nameOf("Blink1"), nameOf("Boring1"),
                                        nameOf("Boring2"), nameOf("Smile")};
        m_idleCountdownMs = drawIdleCountdown();
        // The modulo 5 matches the five entries in idles, so adding a name means changing this
        // count as well.
        const uint32_t pick = CEngineServices::instance()->getRandom()->next() % 5;
        m_heroine->setChildrenState(idles[pick], nullptr);
    }
    return true;
}

bool GMainMenuScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    GBaseSceneNode::OnSceneSwitch(event);
    // Every scene receives switch events; only a switch into this scene goes on, and false is
    // returned for the others.
    if (event.getTo() != this)
        return false;
    playCue("MenuMusic", true);
    greetPlayer(currentPlayer());
    SceneNode* from = event.getFrom();
    // Only an arrival from a level-completed scene shows the credits tip. Any other arrival,
    // including one with no source scene, keeps the clip node and tip text hidden.
    if (from != nullptr && from->isKindOf(GSceneKinds::kLevelCompleted)) {
        showCreditsTip();
    } else {
        if (m_clipNode != nullptr)
            m_clipNode->setVisible(false);
        if (m_creditsTipText != nullptr)
            m_creditsTipText->setVisible(false);
    }
    return true;
}

void GMainMenuScene::greetPlayer(CProfileParameters* player) {
    // Without a player there is nobody to greet: the name dialog opens over the menu.
    if (m_welcomeText != nullptr) {
        // A null player hides both the welcome text and the difficulty icon. With a player, the
        // shown name fills the first parameter of the dictionary's welcome entry.
        m_welcomeText->setVisible(player != nullptr);
        if (player != nullptr)
            m_welcomeText->setText(CEngineServices::instance()->getDictionary()->substituteParams(
                "MainMenu_WelcomeTxt", shownPlayerName(player->getName()), CStringW(), CStringW(),
                CStringW()));
    }
    if (m_difficultyIcon == nullptr)
        return;
    m_difficultyIcon->setVisible(player != nullptr);
    // A nonzero PlayerDifficulty selects the Easy look; zero selects Hard.
    if (player != nullptr)
        m_difficultyIcon->setState(
            nameOf(player->getInt("PlayerDifficulty") != 0 ? "Easy" : "Hard"), nullptr, CNameId());
}

void GMainMenuScene::showCreditsTip() {
    // The flag makes the next unhandled button press restore the menu through hideCreditsTip.
    m_creditsTipShown = true;
    if (m_menu != nullptr)
        m_menu->setVisible(false);
    // Her greeting, however far it had come, would stand under the rolling credits' panel.
    if (m_greeting != nullptr)
        m_greeting->setVisible(false);
    if (m_clipNode != nullptr) {
        // What reaches the tip reaches the menu first, once however often the tip shows.
        m_clipNode->getPreReceivers().eraseValue(this);
        m_clipNode->addPreReceiver(this);
        m_clipNode->setVisible(true);
        // The Scrolling state is set on the clip node's children each time the tip shows, so the
        // roll starts again.
        m_clipNode->setChildrenState(nameOf("Scrolling"), nullptr);
    }
    if (m_creditsTipText != nullptr)
        m_creditsTipText->setVisible(true);
}

void GMainMenuScene::hideCreditsTip() {
    m_creditsTipShown = false;
    if (m_creditsTipText != nullptr)
        m_creditsTipText->setVisible(false);
    if (m_clipNode != nullptr) {
        // Undoes the registration made by showCreditsTip, so clip-node events no longer reach the
        // menu first while the tip is hidden.
        m_clipNode->getPreReceivers().eraseValue(this);
        m_clipNode->setVisible(false);
    }
    if (m_menu != nullptr)
        m_menu->setVisible(true);
    if (m_greeting != nullptr)
        m_greeting->setVisible(true);
}

// The cache keeps what is still shown: content that nothing uses any more goes, such as what
// the last level loaded.
bool GMainMenuScene::OnSceneSwitchDone(CEventSceneSwitchFinished& event) {
    GBaseSceneNode::OnSceneSwitchDone(event);
    if (event.getTo() != this)
        return false;
    // The level scene manager's template collection is dropped before releaseUnused, so content
    // held only through it no longer counts as used.
    if (SceneManager* levels = theGame->getLevelSceneManager())
        levels->setTemplateCollection(nullptr);
    theGame->getContentManager()->releaseUnused();
    if (currentPlayer() == nullptr)
        openScreen(u"scenes/SelectPlayerScene.qscn", true);
    // Only the low byte of the switch flags is compared; a value of 1 puts the heroine in
    // FirstHello1.
    if ((event.getFlags() & 0xFF) == 1 && m_heroine != nullptr)
        m_heroine->setState(nameOf("FirstHello1"), nullptr, CNameId());
    return true;
}

bool GMainMenuScene::OnButtonPressed(CEventControlClicked& event) {
    // A press the base scene handled stops here, before the credits tip is touched.
    if (GBaseSceneNode::OnButtonPressed(event))
        return true;
    // Any press that gets this far hides a shown tip, even a press on a control named below in
    // none of the branches.
    if (m_creditsTipShown)
        hideCreditsTip();
    BaseNode* control = event.getNode();
    // A missing node gives an empty name, which matches no button and falls through to false.
    const CNameId name = control != nullptr ? control->getName() : CNameId();
    if (name == nameOf("QuitButton")) {
        if (CEngine* engine = getEngine())
            engine->closeDevice();
    } else if (name == nameOf("ChangePlayerButton")) {
        openScreen(u"scenes/SelectPlayerScene.qscn", true);
    } else if (name == nameOf("NewGameButton")) {
        startNewGame();
    } else if (name == nameOf("OptionsButton")) {
        openScreen(u"scenes/OptionsScene.qscn", true);
    } else if (name == nameOf("CreditsButton")) {
        openScreen(u"scenes/CreditsScene.qscn", true);
    } else if (name == nameOf("AwardsButton")) {
        openScreen(u"scenes/AwardsScene.qscn", true);
    } else {
        return false;
    }
    return true;
}

// A player who has unlocked nothing yet sees the first comic over the map, which it returns
// to.
void GMainMenuScene::startNewGame() {
    CProfileParameters* player = currentPlayer();
    if (player == nullptr)
        return;
    // The map always opens first, so the comic opened below stacks over it. The returned scene may
    // be null.
    SceneNode* map = openScreen(u"scenes/MapScene.qscn", false);
    // A player with MaxUnlockedLevelIndex above 0 goes straight to the map. Only a player at 0 or
    // below gets LevelIndex 1 and the comic.
    if (player->getInt("MaxUnlockedLevelIndex") > 0)
        return;
    player->setInt("LevelIndex", 1);
    if (map != nullptr)
        map->openSceneFile(u"scenes/ComicsScene1.qscn", false, nameOf("NavFrom"), nameOf("NavTo"));
}

SceneNode* GMainMenuScene::openScreen(const char16_t* file, bool keepVisible) {
    // All screens share the NavFrom and NavTo transition names.
    return openSceneFile(file, keepVisible, nameOf("NavFrom"), nameOf("NavTo"));
}
