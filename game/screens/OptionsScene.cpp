/*
 * Shows and edits the current player's audio and display settings. OnLoaded caches the two sliders
 * and four toggle buttons, and OnSceneSwitch fills them from the profile when this scene is the
 * target. The value and button handlers write each change back to the profile, call notifyChanged
 * and ask theGame to apply it. A toggle's state lives only in its button's template name, which
 * setToggleLook sets and isToggleOn reads. Leaving picks its transitions by whether the previous
 * scene is the main menu.
 */
#include "game/screens/OptionsScene.h"

#include <cmath>

#include "engine/audio/SoundPlayer.h"
#include "engine/io/ProfileManager.h"
#include "engine/platform/InputEvents.h"
#include "engine/ui/ControlKeys.h"
#include "game/config/GameServices.h"
#include "game/config/PlayerValues.h"
#include "game/screens/MainMenuScene.h"
#include "game/widgets/SceneChildren.h"

namespace {

// Shared by setToggleLook and isToggleOn, so the look written and the state read cannot disagree.
const char* const kOnTemplate = "Options_OnButton";

} // namespace

GOptionsScene::GOptionsScene(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

void GOptionsScene::OnLoaded() {
    // Every control is looked up under the "Scene" child; any that is missing stays null and the
    // handlers skip it.
    BaseNode* scene = findChildOf(this, "Scene");
    m_soundSlider = findChildOf<SliderNode>(scene, "SoundSlider");
    m_musicSlider = findChildOf<SliderNode>(scene, "MusicSlider");
    m_muteButton = findChildOf<ButtonNode>(scene, "MuteButton");
    m_fullScreenButton = findChildOf<ButtonNode>(scene, "FullscreenButton");
    m_cursorButton = findChildOf<ButtonNode>(scene, "CursorButton");
    m_dragViaClickButton = findChildOf<ButtonNode>(scene, "DragViaClickButton");
}

void GOptionsScene::setToggleLook(ButtonNode* button, bool on) {
    if (button == nullptr)
        return;
    // Off is any other template, so isToggleOn reads false for a button wearing neither.
    button->setTemplateName(nameOf(on ? kOnTemplate : "Options_OffButton"));
    button->setText(on ? u"%Options_On%" : u"%Options_Off%");
}

bool GOptionsScene::isToggleOn(const ButtonNode* button) {
    return button != nullptr && button->getTemplateName() == nameOf(kOnTemplate);
}

bool GOptionsScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    GBaseSceneNode::OnSceneSwitch(event);
    // The base handler runs on every switch; the profile is read only when this scene is the
    // target.
    if (event.getTo() != this)
        return false;
    if (const CProfileParameters* player = currentPlayer())
        showSettings(*player);
    return true;
}

bool GOptionsScene::OnUpdate(uint32_t elapsedMs) {
    GBaseSceneNode::OnUpdate(elapsedMs);
    const bool fullScreen = theGame->isFullScreen();
    // The look is rewritten only on a mismatch, so a full-screen change not made through the
    // toggle shows on the next update.
    if (currentPlayer() != nullptr && isToggleOn(m_fullScreenButton) != fullScreen)
        setToggleLook(m_fullScreenButton, fullScreen);
    return true;
}

// A value the profile lacks reads as 0; a volume out of range reads into it.
void GOptionsScene::showSettings(const CProfileParameters& player) {
    setToggleLook(m_fullScreenButton, theGame->isFullScreen());
    setToggleLook(m_cursorButton, player.getBool("WindowsCursor"));
    if (m_soundSlider != nullptr)
        m_soundSlider->setValue(readVolume(player, "SoundVolume"));
    if (m_musicSlider != nullptr)
        m_musicSlider->setValue(readVolume(player, "MusicVolume"));
    // The mute toggle is on while sound is off, the inverse of the stored SoundOn.
    setToggleLook(m_muteButton, !player.getBool("SoundOn"));
    setToggleLook(m_dragViaClickButton, player.getBool("DragViaClick"));
}

// Volumes are whole percents: the knob is put on the one stored, so that the profile holds
// what the slider shows, not the pointer's fraction of a pixel.
float GOptionsScene::wholeVolume(SliderNode& slider) {
    // Rounding goes through the slider, so a drag to 42.6 puts the knob on 43, and the slider's
    // own value is what gets returned and stored.
    slider.setValue(std::round(slider.getValue()));
    return slider.getValue();
}

// The sound's sample plays once at a time, however fast the slider moves.
bool GOptionsScene::OnValueChanged(CEventNode& event) {
    if (GBaseSceneNode::OnValueChanged(event))
        return true;
    CProfileParameters* player = currentPlayer();
    BaseNode* node = event.getNode();
    if (player == nullptr || node == nullptr)
        return false;
    if (node == m_soundSlider) {
        player->setFloat("SoundVolume", wholeVolume(*m_soundSlider));
        player->notifyChanged();
        theGame->applySoundSettings();
        const CNameId sample = nameOf("SoundVolumeChange");
        CSoundPlayer* sound = getSoundPlayer();
        if (sound != nullptr && !sound->isCuePlaying(sample))
            sound->playCue(sample, false, 0);
    } else if (node == m_musicSlider) {
        player->setFloat("MusicVolume", wholeVolume(*m_musicSlider));
        player->notifyChanged();
        theGame->applySoundSettings();
    }
    // Returns false even after handling a slider, so the event is still passed on.
    return false;
}

// The toggles let the press go on: only the back button is reported handled.
bool GOptionsScene::OnButtonPressed(CEventControlClicked& event) {
    if (GBaseSceneNode::OnButtonPressed(event))
        return true;
    BaseNode* control = event.getNode();
    if (control == nullptr)
        return false;
    if (control->getName() == nameOf("BackButton")) {
        // The transition out depends on the previous scene: "NavBackFrom" over the main menu,
        // "NavBackFrom2" otherwise.
        navigateBack(0, nameOf(openedFromMainMenu() ? "NavBackFrom" : "NavBackFrom2"),
                     nameOf("NavBackTo"));
        return true;
    }
    CProfileParameters* player = currentPlayer();
    if (player == nullptr)
        return false;
    if (control == m_muteButton)
        toggleMute(*player);
    else if (control == m_fullScreenButton)
        toggleFullScreen(*player);
    else if (control == m_cursorButton)
        toggleCursor(*player);
    else if (control == m_dragViaClickButton)
        toggleDragViaClick(*player);
    return false;
}

// The click that switches the sound back on is heard.
void GOptionsScene::toggleMute(CProfileParameters& player) {
    // Flipping the look gives the new muted state; sound and music are both stored as its
    // opposite, so unmuting turns both on together.
    const bool muted = !isToggleOn(m_muteButton);
    setToggleLook(m_muteButton, muted);
    player.setBool("SoundOn", !muted);
    player.setBool("MusicOn", !muted);
    player.notifyChanged();
    theGame->applySoundSettings();
    // When muting, no cue plays.
    if (!muted)
        playCue("ButtonClick");
}

// A desktop too low for the window keeps the game in full screen, with a word why.
void GOptionsScene::toggleFullScreen(CProfileParameters& player) {
    const bool fullScreen = !theGame->isFullScreen();
    // Only the move to a window is checked; going to full screen always proceeds.
    if (!fullScreen && !theGame->canShowWindow()) {
        CArray<CStringW> buttons;
        buttons.append(u"%OkBtn%");
        showMessageBox(nameOf("MessageBox1Button"), buttons, u"%Warning%",
                       u"%Options_CantGoWindow%");
        // Returns before touching the profile, so the stored setting and the toggle's look stay as
        // they were.
        return;
    }
    player.setBool("FullScreen", fullScreen);
    player.notifyChanged();
    theGame->applyDisplaySettings();
    // The look is read back from the game after applying, not taken from the requested value, so
    // it shows the state the game actually ended in.
    setToggleLook(m_fullScreenButton, theGame->isFullScreen());
}

void GOptionsScene::toggleCursor(CProfileParameters& player) {
    // On means the system cursor, stored under "WindowsCursor".
    const bool systemCursor = !isToggleOn(m_cursorButton);
    setToggleLook(m_cursorButton, systemCursor);
    player.setBool("WindowsCursor", systemCursor);
    player.notifyChanged();
    theGame->applyDisplaySettings();
}

// The level reads the setting whenever the player moves a client.
void GOptionsScene::toggleDragViaClick(CProfileParameters& player) {
    const bool dragViaClick = !isToggleOn(m_dragViaClickButton);
    setToggleLook(m_dragViaClickButton, dragViaClick);
    player.setBool("DragViaClick", dragViaClick);
    player.notifyChanged();
}

// Esc and Enter leave as the back button does, sliding when the main menu lies below.
bool GOptionsScene::OnKeyUp(CEventInputKeyUp& event) {
    if (GBaseSceneNode::OnKeyUp(event))
        return true;
    const uint32_t key = event.getVirtualKey();
    if (key != kKeyEscape && key != kKeyEnter)
        return false;
    // From the main menu both transitions are the slide ones; otherwise the keys use "NavBackFrom"
    // and "NavBackTo", where the back button uses "NavBackFrom2".
    if (openedFromMainMenu())
        navigateBack(0, nameOf("NavBackFromSlide"), nameOf("NavBackToSlide"));
    else
        navigateBack(0, nameOf("NavBackFrom"), nameOf("NavBackTo"));
    return true;
}

bool GOptionsScene::openedFromMainMenu() const {
    const SceneNode* previous = getPreviousScene();
    // Only the previous scene's kind is checked; with no previous scene the result is false.
    return previous != nullptr && previous->isKindOf(GMainMenuScene::kTypeId);
}
