#include "engine/core/Matrix4.h"
#include "engine/platform/InputEvents.h"
#include "engine/scene/ControlEvents.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "game/config/GameEvents.h"
#include "game/config/GameServices.h"
#include "game/config/SceneKinds.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"

// The mouse and keys on the play field: the walk-grid editor takes them while it is on, the
// tutorial's pre-receivers see the mouse of a played level first, and the level's carrier
// (ClientCarrier.h) then picks up, carries and drops its clients. Also what the level does when
// the scene that shows it switches, and the face the carrier sees of it.

bool GGameLevelScene::sendToChildren(int32_t mode, CEvent& event) {
    if (!event.isKindOf(CEventInputMouse::Id))
        return SceneNode::sendToChildren(mode, event);
    // The engine reads the cursor once a frame; the event is newer.
    const auto& mouse = static_cast<const CEventInputMousePosition&>(event);
    m_carrier.notePointer(mouse);
    if (m_editor.isOn()) {
        m_editor.onMouse(mouse);
        return SceneNode::sendToChildren(mode, event);
    }
    if (m_mode != LevelMode::Played)
        return SceneNode::sendToChildren(mode, event);
    const CRefPointer<GGameLevelScene> self = CRefPointer<GGameLevelScene>::share(this);
    if (dispatchToPreReceivers(event) || m_carrier.onMouse(mode, event))
        return true;
    return SceneNode::sendToChildren(mode, event);
}

bool GGameLevelScene::OnButtonPressed(CEventControlClicked& event) {
    return m_mode == LevelMode::Played && !m_editor.isOn() && m_carrier.onClick(event);
}

bool GGameLevelScene::onClientDrag(GClientDragEvent& event) {
    return m_carrier.onClientDrag(event);
}

bool GGameLevelScene::onDropTarget(GDropTargetEvent& event) {
    return m_carrier.onDropTarget(event);
}

bool GGameLevelScene::onLocationState(LocationStateEvent& event) {
    return m_carrier.onLocationState(event);
}

bool GGameLevelScene::isCurrentScene() const {
    const SceneManager* manager = getSceneManager();
    return manager != nullptr && manager->getCurrentScene() == this;
}

CVector3d GGameLevelScene::toLevel(int32_t x, int32_t y) const {
    CVector3d point(float(x), float(y), 1000);
    CMatrix4 inverse;
    if (!getAbsoluteMatrix().getInverse(inverse))
        return CVector3d();
    inverse.transformPoint(point);
    return CVector3d(point.x, point.y, 0);
}

GLocationNode* GGameLevelScene::locationAt(const CEventInputMousePosition& event) const {
    if (!m_locationsNode)
        return nullptr;
    const CVector3d point(float(event.getX()), float(event.getY()), 0);
    return asGLocationNode(m_locationsNode->findTopmostHitChild(point));
}

bool GGameLevelScene::isOnField(const GLocationNode& location) const {
    return location.getParent() == m_locationsNode.get();
}

CEngine* GGameLevelScene::fieldEngine() const {
    SceneManager* manager = getSceneManager();
    return manager != nullptr ? manager->getEngine() : nullptr;
}

bool GGameLevelScene::deliverOwn(CEvent& event) {
    return OnEvent(event);
}

void GGameLevelScene::offerMiniGame(GClientNode& client, GResourceConfig* resource) {
    m_miniGames.offer(client, resource);
}

void GGameLevelScene::paySwapBonus(const CVector3d& position) {
    const float bonus = m_levelConfig ? m_levelConfig->swapBonus : 0;
    m_ledger.add(bonus, MoneyComponent::SwapBonus, position, CStringW(u"%Swap%"));
}

bool GGameLevelScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    // Every scene closed at once: a game open over the level goes without a reward.
    if (event.getFrom() == this && event.getTo() == nullptr)
        m_miniGames.drop();
    if (event.getTo() != this)
        return false;
    if (event.getForward() != 0)
        m_carrier.buildPairAreas();
    return true;
}

// Back from a mini-game: its client gets its hearts, then the clients that arrived meanwhile
// act.
bool GGameLevelScene::OnSceneSwitchDone(CEventSceneSwitchFinished& event) {
    if (event.getFrom() == this)
        return true;
    if (event.getTo() != this)
        return false;
    const SceneNode* from = event.getFrom();
    if (event.getFlags() != 0 || from == nullptr || !from->isKindOf(GSceneKinds::kMiniGame))
        return true;
    m_miniGames.reward(*from);
    m_carrier.actAfterMiniGame();
    return true;
}

// The walk-grid editor's keys, in the developer mode only.
bool GGameLevelScene::OnKeyUp(CEventInputKeyUp& event) {
    if (SceneNode::OnKeyUp(event))
        return true;
    if (developerMode)
        m_editor.onKeyUp(event.getVirtualKey());
    return false;
}
