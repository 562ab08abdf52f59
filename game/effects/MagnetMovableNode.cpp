/*
 * Moves a node from where setTarget found it toward a target's point. On each tick the launch
 * velocity shrinks and the pull speed grows, and the two are added into a step until the node
 * passes the target horizontally and stands on it. A lost target or receiver ends the flight
 * through endFlight, which tells the receiver.
 */
#include "game/effects/MagnetMovableNode.h"

#include <cmath>
#include <utility>

#include "engine/core/String.h"
#include "game/config/GameServices.h"

namespace {

CNameId selfDestructName() {
    static const CNameId name(CString("SelfDestruct"));
    return name;
}

// The launch velocity loses this much of its length every second.
constexpr float kLaunchDrag = 80;

} // namespace

void GMagnetMovableNode::setTarget(BaseNode* target, CRefPointer<IMagnetReceiver> receiver) {
    m_target = CRefPointer<BaseNode>::share(target);
    m_receiver = std::move(receiver);
    // Which side of the target the start lies on decides, in OnUpdate, when the node has passed
    // it.
    m_start = getPosition();
    m_arrived = false;
    setScheduler(getSceneClock());
}

bool GMagnetMovableNode::OnChildrenStateFinished(CEventNodeChildrenStateFinished& event) {
    if (m_arrived && event.getStateName() == selfDestructName())
        m_target = nullptr;
    return false;
}

bool GMagnetMovableNode::OnUpdate(uint32_t elapsedMs) {
    // A target that left its scene, or a receiver that is gone, ends the flight as none does.
    if (m_target && m_target->getScene() == nullptr)
        m_target = nullptr;
    if (!m_target || (m_receiver && m_receiver->isGone())) {
        endFlight();
        return removeSelf();
    }
    if (m_arrived)
        return true;
    const float s = elapsedSeconds(elapsedMs);
    const float length = m_launchVelocity.getLength();
    if (length != 0) {
        const float loss = s * kLaunchDrag;
        // A length of 100 over 0.03 s loses 2.4 and is scaled to 97.6; a loss above the length
        // stops it at zero rather than reversing it.
        m_launchVelocity =
            length < loss ? CVector2d() : m_launchVelocity * ((length - loss) / length);
    }
    m_pullSpeed += m_pullAcceleration * s;
    const CVector3d target = targetPoint();
    const CVector3d position = getPosition();
    CVector3d direction(target.x - position.x, target.y - position.y, 0);
    // Start x 0 and target x 100 give side 1; once the node is past 100, direction.x is negative
    // and it has arrived. A direction.x of exactly 0 does not count.
    const float side = target.x - m_start.x < 0 ? -1.0f : 1.0f;
    if (side * direction.x < 0) {
        if (m_receiver)
            m_receiver->OnHeartArrived();
        m_arrived = true;
        setPosition(CVector3d(target.x, target.y, 10));
        setChildrenState(selfDestructName(), nullptr);
        return true;
    }
    direction = direction.normalize() * m_pullSpeed;
    setPosition(CVector3d(position.x + s * (m_launchVelocity.x + direction.x),
                          position.y + s * (m_launchVelocity.y + direction.y), position.z));
    return true;
}

CVector3d GMagnetMovableNode::targetPoint() {
    m_target->updateAbsoluteTransform();
    const CMatrix4& matrix = m_target->getAbsoluteMatrix();
    CVector3d point(matrix[12], matrix[13], matrix[14]);
    if (theGame != nullptr)
        point = theGame->screenToScene(point);
    // With a receiver, the offset is the node's bounds in x; without one, it is a fixed (23, 22).
    const CVector2d offset = m_receiver ? CVector2d(getBounds().x, 0) : CVector2d(23, 22);
    return CVector3d(point.x + offset.x, point.y + offset.y, point.z);
}

void GMagnetMovableNode::endFlight() {
    m_target = nullptr;
    if (m_receiver)
        m_receiver->OnFlightEnded();
    // Cleared after telling it, so a later call does not tell it again.
    m_receiver = nullptr;
}
