/*
 * Runs the pause menu's buttons and the Escape key. Each handler first offers the event to the
 * base scene node and stops if that took it, then matches the clicked control's name or the key.
 * Resume and Escape go back one step. Restart, Map and Exit go back to the nearest screen of the
 * loading, map or main menu kind, while Options and Help open their scene files over the menu.
 */
#include "game/screens/InGameMenuScene.h"

#include "engine/ui/ControlKeys.h"
#include "game/config/SceneKinds.h"
#include "game/screens/MainMenuScene.h"

GInGameMenuScene::GInGameMenuScene(const CContentKey& key, BaseNode* parent,
                                   SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

bool GInGameMenuScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    // Handled when the base took it or the menu is the target; switches to other screens pass on.
    return GBaseSceneNode::OnSceneSwitch(event) || event.getTo() == this;
}

bool GInGameMenuScene::OnSceneSwitchDone(CEventSceneSwitchFinished& event) {
    return GBaseSceneNode::OnSceneSwitchDone(event) || event.getTo() == this;
}

// The loading screen, returned to, plays the level again without its start pop-ups.
bool GInGameMenuScene::OnButtonPressed(CEventControlClicked& event) {
    if (GBaseSceneNode::OnButtonPressed(event))
        return true;
    const BaseNode* control = event.getNode();
    if (control == nullptr)
        return false;
    const CNameId name = control->getName();
    // Every button but Resume passes this "None" name as the first of its two transition names.
    const CNameId none = nameOf("None");
    if (name == nameOf("ResumeButton"))
        resume();
    else if (name == nameOf("RestartButton"))
        navigateBackToType(GSceneKinds::kLoadingLevel, none, nameOf("NavBackTo"));
    else if (name == nameOf("OptionsButton"))
        openSceneFile(u"scenes/OptionsScene.qscn", true, none, nameOf("NavTo2"));
    else if (name == nameOf("HelpButton"))
        openSceneFile(u"scenes/HelpScene.qscn", true, none, nameOf("NavTo"));
    else if (name == nameOf("MapButton"))
        navigateBackToType(GSceneKinds::kMap, none, nameOf("NavBackTo"));
    else if (name == nameOf("ExitGameButton"))
        navigateBackToType(GMainMenuScene::kTypeId, none, nameOf("NavBackTo"));
    else
        return false;
    // Reached only for a matched name; any other name returned false above, so other handlers may
    // take the click.
    return true;
}

bool GInGameMenuScene::OnKeyUp(CEventInputKeyUp& event) {
    if (GBaseSceneNode::OnKeyUp(event))
        return true;
    // Only Escape's key-up resumes; every other key passes on unhandled.
    if (event.getVirtualKey() != kKeyEscape)
        return false;
    resume();
    return true;
}

void GInGameMenuScene::resume() {
    // Shared by the Resume button and Escape, so both leave the menu the same way.
    navigateBack(0, nameOf("NavBackFrom"), nameOf("NavBackTo"));
}
