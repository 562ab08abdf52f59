/*
 * Shows a client on screen and keeps that display current. Hover is shared across a linked group,
 * so hovering a follower lights up its leader's group animation. When a children's animation state
 * starts or ends, the client is repositioned and the state name is passed to m_animations. A click
 * on the action panel starts serving the chosen entry and then closes the panel. The client's
 * colour tints its "Color" child, and its position and depth are derived from its location's mount
 * points.
 */
#include "engine/scene/NodeEvents.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"

// Where a client shows: its hover, its children's states handed to its animations, the action
// panel's clicks, its colour and its place at its location.

// Hover and the children's states

bool GClientNode::isLocationHovered() const {
    const GLocationNode* location = getLocation();
    return location != nullptr && location->isHovered();
}

bool GClientNode::isGroupedWithHead() const {
    return m_parentLinker && !m_pairLocation;
}

void GClientNode::updateHoverState() {
    GCharacterNode::updateHoverState();
    // Group hover is set on the head only when the client stands at a location that is not itself
    // hovered, or when the client is linked to a leader. The head is the leader when there is one,
    // otherwise the client itself.
    if ((getLocation() != nullptr && !isLocationHovered()) || m_parentLinker) {
        GClientNode* head = m_parentLinker ? m_parentLinker.get() : this;
        head->m_animations.setGroupHover(isHovered());
    }
    m_look.updateWishIcons(true);
    m_look.updateHeartIcons();
}

bool GClientNode::OnChildrenStateStarted(CEventNodeChildrenStateStarted& event) {
    // Repositioning on every start lets a served client jump to the action mount point as soon as
    // its action animation begins.
    placeAtLocation();
    m_animations.onStarted(event.getStateName());
    return false;
}

bool GClientNode::OnChildrenStateFinished(CEventNodeChildrenStateFinished& event) {
    // The goodbye detaches the client; it lives on until this handler returns.
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    if (GCharacterNode::OnChildrenStateFinished(event))
        return true;
    const CNameId finished = event.getStateName();
    m_animations.armIdleTimer();
    // Only the goodbye animation of a leaving client ends its life here. The client leaves its
    // location, detaches from its parent, and the event is consumed. The `self` reference keeps
    // the node alive through removeChild.
    if (m_clientState == kStateLeaving && finished == m_animations.getGoodbyeAnimation()) {
        moveToLocation(nullptr);
        if (BaseNode* parent = getParent())
            parent->removeChild(this);
        return true;
    }
    // Any other finished state may have changed whether the client is served, so it is placed
    // again before m_animations decides the return value.
    placeAtLocation();
    return m_animations.onFinished(finished);
}

bool GClientNode::OnButtonPressed(CEventControlClicked& event) {
    const int32_t button = m_look.panelButtonOf(event);
    // Clicks outside the panel are not consumed. Any other negative index still closes the panel
    // without serving.
    if (button == GClientLook::kOffPanel)
        return false;
    // Keeps the client alive while startServing runs, since serving may detach it.
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    const GResourceConfig* requested = getRequestedResource();
    // The button index selects an entry of the requested resource's specificResources.
    // Out-of-range buttons just close the panel.
    if (button >= 0 && requested != nullptr &&
        uint32_t(button) < requested->specificResources.size()) {
        const CNameId entry = requested->specificResources[uint32_t(button)];
        // A Dance entry picks an animation named after the 1-based button, e.g. button 2 chooses
        // "Dance3".
        if (entry == nameOf("Dance")) {
            CString dance("Dance");
            dance.append(button + 1);
            m_animations.chooseDance(CNameId(dance));
        }
        startServing(entry, button);
    }
    m_look.updateWishIcons(false);
    m_look.showActionPanel(false);
    return true;
}

// Hearts and colour

void GClientNode::setMaxHearts(int32_t count) {
    m_maxHearts = count;
    m_look.showHeartSlots(count);
}

void GClientNode::setColor(int32_t color) {
    GCharacterNode::setColor(color);
    if (BaseNode* node = findChild(nameOf("Color"), 1))
        node->setTintColor(GGameLevelScene::getColorValue(color));
}

// Placement

// A carried client stays under the pointer while its animations start and end.
void GClientNode::placeAtLocation() {
    const GLocationNode* location = getLocation();
    if (location == nullptr || isCarried())
        return;
    const CNameId type = m_clientConfig ? m_clientConfig->name : CNameId();
    // Both serving states use the location's action mount point; every other state uses the plain
    // client point.
    const bool served = m_clientState == kStateServedByStaff || m_clientState == kStateSelfServing;
    const CVector2d offset =
        served ? location->getActionClientMountPoint(*this) : location->getClientMountPoint(*this);
    const CVector3d& at = location->getPosition();
    const float x = at.x + offset.x;
    const float y = at.y + offset.y;
    // Depth grows with y plus a tenth of x. For example, location (100,200) with offset (10,-20)
    // gives x=110, y=180, z=11+180=191.
    setPosition({x, y, x * 0.1f + y});
    // The z rotation carries the location's action depth for this client type while served, and is
    // reset to 0 otherwise.
    setRotation({0, 0, served ? location->getActionClientDepth(type) : 0});
}

// Unlike placeAtLocation, this ignores carrying and state, always uses the plain client point, and
// leaves the rotation unchanged.
void GClientNode::placeAtClientPoint(const GLocationNode& location) {
    const CVector2d offset = location.getClientMountPoint(*this);
    const CVector3d& at = location.getPosition();
    const float x = at.x + offset.x;
    const float y = at.y + offset.y;
    setPosition({x, y, x * 0.1f + y});
}
