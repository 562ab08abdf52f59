#pragma once

#include <cstdint>

#include "engine/core/RefPointer.h"
#include "engine/core/Vector2d.h"
#include "game/effects/HeartSwarmNode.h"

// A heart of the hip-hop dancer's swarm.
struct GHipHopHeart {
    CRefPointer<BaseNode> node;
    float radiusA1 = 0;
    float radiusB1 = 0;
    float radiusA2 = 0;
    float radiusB2 = 0;
    // Degrees, and degrees per second.
    float angle1 = 0;
    float angle2 = 0;
    float angularVelocity1 = 0;
    float angularVelocity2 = 0;
};

// Hearts round a hip-hop dancer, each on the sum of two ellipses (the second run either way
// round), evenly spaced in whole degrees on the first, optionally turned along it. A heart taken
// out of the swarm is replaced at once by a new one at its place; its velocity is the one along
// the first ellipse.
class GHipHopHeartsNode : public GHeartSwarmNode<GHipHopHeartsNode, GHipHopHeart> {
public:
    static constexpr uint32_t kTypeId = 1162;
    static constexpr const char16_t* kTypeName = u"GHipHopHeartsNode";

    using GHeartSwarmNode::GHeartSwarmNode;
    using GHeartSwarmNode::spawnObjects;

    static const PropertyTable& classPropertyTable();
    void saveProperties(CProperties& properties) const override;
    void loadProperties(const CProperties& properties) override;

    // Adds count objects 360 / count whole degrees apart on the first ellipse from the start
    // angle (degrees); nothing without a template.
    void spawnObjects(uint32_t count, float startAngle);

protected:
    ~GHipHopHeartsNode() override = default;

private:
    friend GHeartSwarmNode;

    void moveObject(GHipHopHeart& heart, float seconds) const;
    static float leadingVelocity(const GHipHopHeart& heart) { return heart.angularVelocity1; }
    void replaceDetached(const GHipHopHeart& heart) { spawnObjects(1, heart.angle1); }
    void cloneOrbits(const GHipHopHeartsNode& source);
    // At its angles on ellipses of those radii, turned along the first one when asked.
    void place(const GHipHopHeart& heart, CVector2d size1, CVector2d size2) const;

    CVector2d m_ellipse1Size{50, 50};
    CVector2d m_ellipse2Size;
    float m_ellipse1Deviation = 0;
    float m_ellipse2Deviation = 0;
    CVector2d m_angularVelocity1Range;
    CVector2d m_angularVelocity2Range;
    bool m_alignByTangent = false;
};
