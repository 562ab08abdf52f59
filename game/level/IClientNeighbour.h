#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/NameId.h"
#include "engine/core/RefPointer.h"
#include "engine/core/Vector2d.h"

class BaseNode;
class GClientConfig;
class GClientNeighbourhood;
class GLevelConfig;
class GLocationNode;
class GObjectNode;

// What a client's neighbourhood needs of a client, its own or a neighbour's: its type and
// place, its hearts, its cues and the level's neighbours and rules. The client implements it.
class IClientNeighbour {
public:
    virtual GClientNeighbourhood& getNeighbourhood() = 0;
    // The client's node: where it stands, whose children show its abilities.
    virtual GObjectNode& getObject() = 0;
    virtual GClientConfig* getClientConfig() const = 0;
    virtual GLocationNode* getLocation() const = 0;
    virtual bool isLeaving() const = 0;
    virtual int32_t getClientStateTime() const = 0;
    // The clients at the other locations of the level's pair areas; none without a level.
    virtual CArray<IClientNeighbour*> getNeighbours() const = 0;
    // The level's configuration; none without a level.
    virtual const GLevelConfig* getLevelConfig() const = 0;
    virtual void playCue(CNameId name, bool exclusive) const = 0;
    // Its talk began or ended, or a neighbour's reached it.
    virtual void onTalkChanged() = 0;

    virtual float getHearts() const = 0;
    virtual int32_t getMaxHearts() const = 0;
    virtual void setMaxHearts(int32_t count) = 0;
    virtual bool hasRoomForHearts() const = 0;
    virtual void addHearts(float amount) = 0;
    // The heart icon that a heart flown for that many hearts lands on; none when no heart can
    // fly to this client.
    virtual BaseNode* getHeartTarget(float hearts) const = 0;
    // The heart, taken from a neighbour's orbit, flies to the icon from its launch velocity.
    virtual void catchHeart(const CRefPointer<BaseNode>& heart, BaseNode& icon,
                            CVector2d launch) = 0;

protected:
    ~IClientNeighbour() = default;
};
