#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/NameId.h"
#include "game/level/ClientState.h"

class GClientAnimations;
class GClientConfig;
class GClientNeighbourhood;
class GClientWishList;
class GLocationNode;
class GObjectNode;
class GResourceConfig;

// What a client's look needs of the client: its state, hearts, wishes and group, read to be
// shown. The client implements it.
class IShownClient {
public:
    // The client's node, whose children show it.
    virtual GObjectNode& getObject() = 0;
    virtual GClientAnimations& getAnimations() = 0;
    // Whether it talks, and how its neighbours' talk takes its hearts.
    virtual GClientNeighbourhood& getNeighbourhood() = 0;
    virtual GClientState::Value getClientState() const = 0;
    virtual GClientConfig* getClientConfig() const = 0;
    virtual GLocationNode* getLocation() const = 0;
    virtual float getHearts() const = 0;
    virtual int32_t getMaxHearts() const = 0;
    // Milliseconds since it came in.
    virtual int32_t getLifeTime() const = 0;
    // It follows a leader; standing with its head, it shows neither wishes nor hearts.
    virtual bool isFollower() const = 0;
    virtual bool isGroupedWithHead() const = 0;
    virtual IShownClient* getShownFollower() const = 0;

    virtual GClientWishList* getCurrentWish() const = 0;
    virtual GClientWishList* getChosenLeaf() const = 0;
    virtual const CArray<int32_t>& getOtherOptions() const = 0;
    virtual const CArray<int32_t>& getGroupWishIndices() const = 0;
    virtual GResourceConfig* getRequestedResource() const = 0;
    virtual GResourceConfig* getRequestedItem() const = 0;
    // None for the empty name or a name the configurations do not know.
    virtual GResourceConfig* findResource(CNameId name) const = 0;
    virtual int32_t getTotalStaffServeTime() const = 0;
    virtual int32_t getTotalSelfServeTime() const = 0;
    virtual void playCue(CNameId name, bool exclusive) const = 0;

protected:
    ~IShownClient() = default;
};
