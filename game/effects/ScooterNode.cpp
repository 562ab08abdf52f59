/*
 * Gives the scooter a random one of three colour states on start, subtracts its parent's position
 * from its own after a step (no parent counts as the origin), and picks the children's lean state
 * from the angle of its heading.
 */
#include "game/effects/ScooterNode.h"

#include <cmath>

#include "engine/core/NameId.h"
#include "engine/core/String.h"
#include "engine/core/Vector3d.h"

bool GScooterNode::OnStart() {
    static const CNameId colours[3] = {nameOf("Color1"), nameOf("Color2"), nameOf("Color3")};
    // The draw modulo 3 selects index 0, 1 or 2.
    setChildrenState(colours[engineRandom().next() % 3], nullptr);
    return GMapVehicleNode::OnStart();
}

// Without a parent the path's space is the scooter's own.
void GScooterNode::placeAfterStep() {
    const CVector3d origin = getParent() != nullptr ? getParent()->getPosition() : CVector3d();
    const CVector3d at = getPosition();
    setPosition(CVector3d(at.x - origin.x, at.y - origin.y, at.y - origin.y));
}

void GScooterNode::setDirection(CVector2d heading) {
    static const CNameId mirroredName = nameOf("MapScooter1");
    struct Lean {
        float below;
        CNameId name;
    };
    static const Lean leans[] = {
        {-7.5f, nameOf("-2")}, {-2.5f, nameOf("-1")}, {2.5f, nameOf("0")}, {7.5f, nameOf("1")}};
    static const CNameId steepest = nameOf("2");
    // Degrees (57.29578 per radian), with y negated so a heading with negative y gives a positive
    // angle.
    float degrees = std::atan2(-heading.y, heading.x) * 57.29578f;
    if (getName() == mirroredName)
        degrees = degrees > 0 ? 180 - degrees : degrees < 0 ? -(degrees + 180) : degrees;
    CNameId name = steepest;
    // The first threshold the angle is under wins: 5 gives "1", and 7.5 or more keeps "2".
    for (const Lean& lean : leans) {
        if (degrees < lean.below) {
            name = lean.name;
            break;
        }
    }
    setChildrenState(name, nullptr);
}
