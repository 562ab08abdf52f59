/*
 * Pages a tab scene of help with a previous and a next button. OnLoaded finds the tabs and both
 * buttons under the "Scene" child. Arriving hides the previous button, and each click moves the
 * active tab by one and then shows each button only where a further tab lies that way.
 */
#include "game/screens/HelpScene.h"

#include "game/widgets/SceneChildren.h"

GHelpScene::GHelpScene(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : GMenuPageScene(key, parent, sceneManager) {}

void GHelpScene::OnLoaded() {
    BaseNode* scene = findChildOf(this, "Scene");
    m_tabs = findChildOf<TabSceneNode>(scene, "TabScene");
    m_prevButton = findChildOf<ButtonNode>(scene, "ButtonPrev");
    m_nextButton = findChildOf<ButtonNode>(scene, "ButtonNext");
}

// A missing button is skipped, and its enabled state always follows its visibility.
void GHelpScene::showButton(ButtonNode* button, bool shown) {
    if (button == nullptr)
        return;
    button->setEnabled(shown);
    button->setVisible(shown);
}

bool GHelpScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    if (GBaseSceneNode::OnSceneSwitch(event))
        return true;
    if (event.getTo() != this)
        return false;
    showButton(m_prevButton, false);
    return true;
}

bool GHelpScene::OnButtonPressed(CEventControlClicked& event) {
    if (GMenuPageScene::OnButtonPressed(event))
        return true;
    const BaseNode* control = event.getNode();
    if (control == nullptr || m_tabs == nullptr)
        return false;
    const int32_t active = m_tabs->getActiveTabIndex();
    const int32_t count = m_tabs->getTabsCount();
    // Example: with 4 tabs and tab 3 active, Next moves nothing, as 3 + 1 is not below 4.
    if (control == m_prevButton && active > 0)
        m_tabs->setActiveTab(active - 1, false);
    else if (control == m_nextButton && active + 1 < count)
        m_tabs->setActiveTab(active + 1, false);
    // Visibility comes from the index read again, so it holds after either button or any other
    // control.
    const int32_t now = m_tabs->getActiveTabIndex();
    showButton(m_prevButton, now > 0);
    showButton(m_nextButton, now + 1 < count);
    // False even after a move, so the click is not reported as handled.
    return false;
}
