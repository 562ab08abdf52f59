#pragma once

#include <cstdint>

#include "game/effects/MapVehicleNode.h"

// A scooter riding a path of the map at 50 to 80 units a second with the engine sound
// "MapSkuter", in one of three colours ("Color1" to "Color3" on its children). Its path is
// given in the space of its parent's position, so it is placed relative to its parent. Its
// children lean with the climb of its heading ("-2" to "2"; mirrored for the scooter named
// "MapScooter1", drawn facing the other way).
class GScooterNode : public GMapVehicleNode<GScooterNode> {
public:
    static constexpr uint32_t kTypeId = 1133;
    static constexpr const char16_t* kTypeName = u"GScooterNode";
    static constexpr float kSlowest = 50;
    static constexpr float kFastest = 80;
    static constexpr const char* kSound = "MapSkuter";

    using GMapVehicleNode::GMapVehicleNode;

protected:
    ~GScooterNode() override = default;

    // Picks the colour and starts the engine sound.
    bool OnStart() override;
    // The lean; the travel's direction name is left as it is.
    void setDirection(CVector2d heading) override;

private:
    friend GMapVehicleNode;

    // Relative to its parent.
    void placeAfterStep();
};
