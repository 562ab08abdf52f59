#pragma once

#include <cstdint>

#include "game/effects/MapVehicleNode.h"

// A plane crossing the map at 150 to 200 units a second with the engine sound "MapPlain". Its
// children play "1" on its first segment, "2" on its second and so on, "8" from the eighth on.
class GPlaneNode : public GMapVehicleNode<GPlaneNode> {
public:
    static constexpr uint32_t kTypeId = 1134;
    static constexpr const char16_t* kTypeName = u"GPlaneNode";
    static constexpr float kSlowest = 150;
    static constexpr float kFastest = 200;
    static constexpr const char* kSound = "MapPlain";

    using GMapVehicleNode::GMapVehicleNode;

protected:
    ~GPlaneNode() override = default;

    // The next segment's animation; the heading is not used.
    void setDirection(CVector2d heading) override;

private:
    int32_t m_animationCounter = 0;
};
