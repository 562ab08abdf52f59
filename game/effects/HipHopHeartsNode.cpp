/*
 * Lays hearts on the sum of two ellipses and keeps the settings of those orbits. spawnObjects
 * draws each heart's radii, angles and velocities and clones the template under the node. On each
 * tick the swarm base calls moveObject, which turns both angles and hands the heart to place for
 * its position and rotation. The properties go out and come back in the table's order, with the
 * template and the count range handled by the base.
 */
#include "game/effects/HipHopHeartsNode.h"

#include <cmath>
#include <utility>

namespace {

// Matches the default of m_ellipse1Size, so a node left at 50 by 50 writes no Ellipse1Size.
const CVector2d kDefaultEllipse1Size(50, 50);

// Factors for a radius: a deviation of 0.2 gives (0.8, 1.2), so a size of 50 yields a radius
// between 40 and 60; a deviation of 0 gives (1, 1), which returns 1 without a draw.
CVector2d deviationRange(float deviation) {
    return CVector2d(1 - deviation, 1 + deviation);
}

} // namespace

const PropertyTable& GHipHopHeartsNode::classPropertyTable() {
    using Node = GHipHopHeartsNode;
    static const PropertyTable table = extendPropertyTable(
        BaseNode::classPropertyTable(),
        {
            accessorProperty<&Node::getObjectTemplate, &Node::setObjectTemplate>("ObjTemplateID"),
            finiteProperty<&Node::m_ellipse1Size>("Ellipse1Size"),
            finiteProperty<&Node::m_ellipse2Size>("Ellipse2Size"),
            finiteProperty<&Node::m_ellipse1Deviation>("Ellipse1Deviation"),
            finiteProperty<&Node::m_ellipse2Deviation>("Ellipse2Deviation"),
            finiteProperty<&Node::m_angularVelocity1Range>("AngularVelocity1Range"),
            finiteProperty<&Node::m_angularVelocity2Range>("AngularVelocity2Range"),
            finiteProperty<&Node::m_objectsCountRange>("ObjectsCountRange"),
            fieldProperty<&Node::m_alignByTangent>("AlignByTangent"),
        });
    return table;
}

// Each value is written only when it differs from its default.
void GHipHopHeartsNode::saveProperties(CProperties& properties) const {
    BaseNode::saveProperties(properties);
    saveObjectTemplate(properties);
    saveVector2d(properties, "Ellipse1Size", m_ellipse1Size, kDefaultEllipse1Size);
    saveVector2d(properties, "Ellipse2Size", m_ellipse2Size, CVector2d());
    saveFloat(properties, "Ellipse1Deviation", m_ellipse1Deviation, 0);
    saveFloat(properties, "Ellipse2Deviation", m_ellipse2Deviation, 0);
    saveVector2d(properties, "AngularVelocity1Range", m_angularVelocity1Range, CVector2d());
    saveVector2d(properties, "AngularVelocity2Range", m_angularVelocity2Range, CVector2d());
    saveObjectsCountRange(properties);
    // Saved under another name than its table's, and read back under that one.
    if (m_alignByTangent)
        properties.addBool("IsAlignedByTangent", true);
}

void GHipHopHeartsNode::loadProperties(const CProperties& properties) {
    // Keys that are absent leave the members as they are.
    GHeartSwarmNode::loadProperties(properties);
    loadFiniteIfPresent(properties, "Ellipse1Size", m_ellipse1Size);
    loadFiniteIfPresent(properties, "Ellipse2Size", m_ellipse2Size);
    loadFiniteIfPresent(properties, "Ellipse1Deviation", m_ellipse1Deviation);
    loadFiniteIfPresent(properties, "Ellipse2Deviation", m_ellipse2Deviation);
    loadFiniteIfPresent(properties, "AngularVelocity1Range", m_angularVelocity1Range);
    loadFiniteIfPresent(properties, "AngularVelocity2Range", m_angularVelocity2Range);
    loadPropertyIfPresent(properties, "IsAlignedByTangent", m_alignByTangent);
}

void GHipHopHeartsNode::cloneOrbits(const GHipHopHeartsNode& source) {
    m_ellipse1Size = source.m_ellipse1Size;
    m_ellipse2Size = source.m_ellipse2Size;
    m_ellipse1Deviation = source.m_ellipse1Deviation;
    m_ellipse2Deviation = source.m_ellipse2Deviation;
    m_angularVelocity1Range = source.m_angularVelocity1Range;
    m_angularVelocity2Range = source.m_angularVelocity2Range;
    m_alignByTangent = source.m_alignByTangent;
}

void GHipHopHeartsNode::spawnObjects(uint32_t count, float startAngle) {
    if (m_template.getNode() == nullptr || count == 0)
        return;
    count = m_template.capped(count, *this);
    // Whole degrees from integer division: 7 hearts get a step of 51, so the last sits 306 degrees
    // from the start and leaves 54 before the first. A single replacement gets 360, so it sits at
    // the start angle.
    const float step = float(360 / count);
    for (uint32_t i = 0; i < count; ++i) {
        GHipHopHeart heart;
        heart.angle1 = startAngle + step * float(i);
        // The draws below come in a fixed order from the engine's generator, and reordering them
        // changes what a seeded generator replays.
        heart.angle2 = float(engineRandom().nextMwc() % 360);
        heart.radiusA1 = m_ellipse1Size.x * drawRange(deviationRange(m_ellipse1Deviation));
        heart.radiusB1 = drawRange(deviationRange(m_ellipse1Deviation)) * m_ellipse1Size.y;
        heart.radiusA2 = m_ellipse2Size.x * drawRange(deviationRange(m_ellipse2Deviation));
        heart.radiusB2 = drawRange(deviationRange(m_ellipse2Deviation)) * m_ellipse2Size.y;
        // One sign per heart is applied to the second velocity alone, so the second ellipse runs
        // either way round while the first keeps its range's sign.
        const float sign = randomSign();
        heart.angularVelocity1 = drawRange(m_angularVelocity1Range);
        heart.angularVelocity2 = drawRange(m_angularVelocity2Range) * sign;
        heart.node = m_template.cloneUnder(*this);
        // First placed on the node's unvaried sizes; from its first tick, moveObject places it on
        // its own drawn radii.
        place(heart, m_ellipse1Size, m_ellipse2Size);
        m_objects.append(std::move(heart));
    }
}

void GHipHopHeartsNode::place(const GHipHopHeart& heart, CVector2d size1, CVector2d size2) const {
    const float r1 = heart.angle1 * kDegreesToRadians;
    const float r2 = heart.angle2 * kDegreesToRadians;
    // The two ellipse points are added: angle1 0 and angle2 90 on sizes (50, 50) and (10, 20) give
    // about (50, 20).
    heart.node->setPosition(CVector3d(std::cos(r2) * size2.x + std::cos(r1) * size1.x,
                                      std::sin(r2) * size2.y + std::sin(r1) * size1.y, 0));
    // Rotation about z, in degrees, of angle1 + 90, the heading along a circle at angle1.
    if (m_alignByTangent)
        heart.node->setRotation(CVector3d(0, 0, heart.angle1 + 90));
}

void GHipHopHeartsNode::moveObject(GHipHopHeart& heart, float seconds) const {
    // fmod keeps each angle within a turn, negative for a negative velocity: 350 turned at 40 a
    // second for 0.03 s becomes 351.2.
    heart.angle1 = turnedDegrees(heart.angle1, heart.angularVelocity1, seconds);
    heart.angle2 = turnedDegrees(heart.angle2, heart.angularVelocity2, seconds);
    place(heart, CVector2d(heart.radiusA1, heart.radiusB1),
          CVector2d(heart.radiusA2, heart.radiusB2));
}
