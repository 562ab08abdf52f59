#pragma once

#include "engine/core/RefCounted.h"

// Whom a magnet's heart is for (a client, in the level): held by the magnet, which asks whether
// it is still there and tells it when the heart lands and when the flight is over.
class IMagnetReceiver : public CRefCounted {
public:
    virtual bool isGone() const = 0;
    // The heart stands on its icon.
    virtual void OnHeartArrived() = 0;
    // The flight is over, arrived or not.
    virtual void OnFlightEnded() = 0;

protected:
    ~IMagnetReceiver() override = default;
};
