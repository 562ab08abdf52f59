#pragma once

#include <cstdint>

#include "engine/core/RefPointer.h"
#include "engine/core/Vector2d.h"
#include "game/effects/HeartSwarmNode.h"

// A heart of the boombox's swarm.
struct GBoomboxHeart {
    CRefPointer<BaseNode> node;
    float radiusA = 0;
    float radiusB = 0;
    // Degrees, and degrees per second.
    float angle = 0;
    float angularVelocity = 0;
};

// Hearts circling a boombox, each on its own ellipse round the node's origin (EllipseSize, each
// radius varied by up to EllipseDeviation of itself) at a drawn angular velocity. The swarm
// shrinks by each heart taken out of it.
class GBoomboxHeartsEffectNode : public GHeartSwarmNode<GBoomboxHeartsEffectNode, GBoomboxHeart> {
public:
    static constexpr uint32_t kTypeId = 1166;
    static constexpr const char16_t* kTypeName = u"GBoomboxHeartsEffectNode";

    using GHeartSwarmNode::GHeartSwarmNode;
    using GHeartSwarmNode::spawnObjects;

    static const PropertyTable& classPropertyTable();
    void saveProperties(CProperties& properties) const override;
    void loadProperties(const CProperties& properties) override;

    // Adds count objects evenly round the ellipse from the start angle (degrees); nothing
    // without a template.
    void spawnObjects(uint32_t count, float startAngle);

protected:
    ~GBoomboxHeartsEffectNode() override = default;

private:
    friend GHeartSwarmNode;

    void moveObject(GBoomboxHeart& heart, float seconds) const;
    static float leadingVelocity(const GBoomboxHeart& heart) { return heart.angularVelocity; }
    void replaceDetached(const GBoomboxHeart&) {}
    void cloneOrbits(const GBoomboxHeartsEffectNode& source);

    CVector2d m_ellipseSize{50, 50};
    float m_ellipseDeviation = 0;
    CVector2d m_angularVelocityRange;
};
