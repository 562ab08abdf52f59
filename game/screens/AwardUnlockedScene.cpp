/*
 * Shows one award in a pop-up: OnLoaded finds the text and picture nodes, and setAward fills them
 * for an index in range. The back button, or the key kEnd in developer mode, navigates back. Each
 * handler first offers the event to GBaseSceneNode and acts only when that did not handle it.
 */
#include "game/screens/AwardUnlockedScene.h"

#include "game/config/AwardTracker.h"
#include "game/config/GameServices.h"
#include "game/widgets/SceneChildren.h"

namespace {

constexpr uint32_t kEnd = 35;

} // namespace

GAwardUnlockedScene::GAwardUnlockedScene(const CContentKey& key, BaseNode* parent,
                                         SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

void GAwardUnlockedScene::OnLoaded() {
    BaseNode* scene = findChildOf(this, "Scene");
    m_awardDesc = findChildOf<TextNode>(scene, "AwardDesc");
    m_awardPlace = findChildOf<SpriteNode>(scene, "AwardPlace");
}

void GAwardUnlockedScene::setAward(int32_t award) {
    if (award < 0 || award >= kAwardCount)
        return;
    // Both nodes are optional, so each is filled only when found. The picture state counts from 1:
    // award 0 selects "Award_1".
    if (m_awardDesc != nullptr)
        m_awardDesc->setText(GAwardTracker::getAfterTextKey(award));
    if (m_awardPlace != nullptr)
        m_awardPlace->setState(CNameId(CString("Award_") + CString(award + 1)), nullptr, CNameId());
}

bool GAwardUnlockedScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    // Arriving at the pop-up counts as handled even when the base class did not handle the switch.
    return GBaseSceneNode::OnSceneSwitch(event) || event.getTo() == this;
}

bool GAwardUnlockedScene::OnButtonPressed(CEventControlClicked& event) {
    if (GBaseSceneNode::OnButtonPressed(event))
        return true;
    const BaseNode* control = event.getNode();
    if (control == nullptr || control->getName() != nameOf("BackButton"))
        return false;
    navigateBack(0, nameOf("NavBackFrom"), nameOf("NavBackTo"));
    return true;
}

bool GAwardUnlockedScene::OnKeyUp(CEventInputKeyUp& event) {
    if (GBaseSceneNode::OnKeyUp(event))
        return true;
    if (!developerMode || event.getVirtualKey() != kEnd)
        return false;
    // The scene beneath is fetched and held before navigating back, so it is still known and alive
    // when the key is passed on to it.
    const CRefPointer<SceneNode> beneath = CRefPointer<SceneNode>::share(getPreviousScene());
    navigateBack(0, nameOf("NavBackFrom"), nameOf("NavBackTo"));
    if (beneath)
        beneath->OnEvent(event);
    // The key is consumed here whether or not a scene lay beneath.
    return true;
}
