/*
 * An effect node whose hearts orbit it on ellipses. spawnObjects clones the template under the
 * node and spreads the clones evenly around the circle, each with its own radii and angular speed.
 * moveObject then turns each heart and places it on its own ellipse. The property table, save and
 * load cover the ellipse size, deviation and angular velocity range, on top of the base node's
 * properties.
 */
#include "game/effects/BoomboxHeartsEffectNode.h"

#include <cmath>
#include <utility>

namespace {

// The size written as the default when saving the ellipse.
const CVector2d kDefaultEllipseSize(50, 50);

CVector3d orbitPosition(float degrees, float a, float b) {
    const float radians = degrees * kDegreesToRadians;
    // At 90 degrees with a of 50 and b of 30, this gives about (0, 30, 0).
    return CVector3d(std::cos(radians) * a, std::sin(radians) * b, 0);
}

} // namespace

const PropertyTable& GBoomboxHeartsEffectNode::classPropertyTable() {
    using Node = GBoomboxHeartsEffectNode;
    // Built once from the base table plus this node's entries; the finite properties take only
    // finite numbers.
    static const PropertyTable table = extendPropertyTable(
        BaseNode::classPropertyTable(),
        {
            accessorProperty<&Node::getObjectTemplate, &Node::setObjectTemplate>("ObjTemplateID"),
            finiteProperty<&Node::m_ellipseSize>("EllipseSize"),
            finiteProperty<&Node::m_ellipseDeviation>("EllipseDeviation"),
            finiteProperty<&Node::m_angularVelocityRange>("AngularVelocityRange"),
            finiteProperty<&Node::m_objectsCountRange>("ObjectsCountRange"),
        });
    return table;
}

void GBoomboxHeartsEffectNode::saveProperties(CProperties& properties) const {
    BaseNode::saveProperties(properties);
    saveObjectTemplate(properties);
    saveVector2d(properties, "EllipseSize", m_ellipseSize, kDefaultEllipseSize);
    saveFloat(properties, "EllipseDeviation", m_ellipseDeviation, 0);
    saveVector2d(properties, "AngularVelocityRange", m_angularVelocityRange, CVector2d());
    saveObjectsCountRange(properties);
}

void GBoomboxHeartsEffectNode::loadProperties(const CProperties& properties) {
    GHeartSwarmNode::loadProperties(properties);
    // A key that is absent, or not finite, leaves the current value as it stands.
    loadFiniteIfPresent(properties, "EllipseSize", m_ellipseSize);
    loadFiniteIfPresent(properties, "EllipseDeviation", m_ellipseDeviation);
    loadFiniteIfPresent(properties, "AngularVelocityRange", m_angularVelocityRange);
}

void GBoomboxHeartsEffectNode::cloneOrbits(const GBoomboxHeartsEffectNode& source) {
    m_ellipseSize = source.m_ellipseSize;
    m_ellipseDeviation = source.m_ellipseDeviation;
    m_angularVelocityRange = source.m_angularVelocityRange;
}

void GBoomboxHeartsEffectNode::spawnObjects(uint32_t count, float startAngle) {
    // Without a template node or a count there is nothing to clone.
    if (m_template.getNode() == nullptr || count == 0)
        return;
    // The template may lower the count, and the spacing below uses the lowered count.
    count = m_template.capped(count, *this);
    // With 4 hearts starting at 10 degrees, the angles are 10, 100, 190 and 280.
    const float step = 360.0f / float(count);
    // With a deviation of 0.2 the pair is (0.8, 1.2), the range each radius's factor is drawn
    // from.
    const CVector2d deviation(1 - m_ellipseDeviation, 1 + m_ellipseDeviation);
    for (uint32_t i = 0; i < count; ++i) {
        GBoomboxHeart heart;
        heart.angle = startAngle + step * float(i);
        heart.radiusA = drawRange(deviation) * m_ellipseSize.x;
        heart.radiusB = m_ellipseSize.y * drawRange(deviation);
        heart.angularVelocity = drawRange(m_angularVelocityRange);
        heart.node = m_template.cloneUnder(*this);
        heart.node->setPosition(orbitPosition(heart.angle, m_ellipseSize.x, m_ellipseSize.y));
        m_objects.append(std::move(heart));
    }
}

void GBoomboxHeartsEffectNode::moveObject(GBoomboxHeart& heart, float seconds) const {
    // A heart moves on its own radii, drawn at spawn, so each heart traces a slightly different
    // ellipse.
    heart.angle = turnedDegrees(heart.angle, heart.angularVelocity, seconds);
    heart.node->setPosition(orbitPosition(heart.angle, heart.radiusA, heart.radiusB));
}
