#pragma once

#include <cstdint>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/NameId.h"
#include "game/effects/EffectNode.h"
#include "game/effects/PathMovableNode.h"

// A vehicle of the map on its path, at a speed drawn between Derived::kSlowest and
// Derived::kFastest (units a second) with the engine sound Derived::kSound, from its first
// drawing pass. The tick after its path has ended it removes itself and its sound fades out over
// 500 ms. A class built on it may place itself after each step (placeAfterStep).
template <typename Derived>
class GMapVehicleNode : public GEffectNode<Derived, GPathMovableNode> {
public:
    static constexpr uint32_t kIntervalMs = 10;

    // Draws its speed, so that every clone goes at its own.
    GMapVehicleNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
        : GEffectNode<Derived, GPathMovableNode>(key, parent, sceneManager) {
        this->setSpeed(Derived::kSlowest +
                       (Derived::kFastest - Derived::kSlowest) * engineRandom().nextUnitFloat());
    }

    bool OnUpdate(uint32_t elapsedMs) override {
        this->advance(elapsedMs);
        static_cast<Derived&>(*this).placeAfterStep();
        if (this->getPath() != nullptr)
            return true;
        // Taken before the vehicle leaves its scene, and with it the way to the engine.
        CSoundPlayer* player = soundPlayerOf(*this);
        this->removeSelf();
        if (player != nullptr)
            player->stopCue(soundName(), kSoundFadeOutMs);
        return false;
    }

protected:
    ~GMapVehicleNode() override = default;

    // Starts the engine sound.
    bool OnStart() override {
        if (CSoundPlayer* player = soundPlayerOf(*this))
            player->playCue(soundName(), false, 0);
        return true;
    }

    void placeAfterStep() {}

private:
    static constexpr int32_t kSoundFadeOutMs = 500;

    static CNameId soundName() {
        static const CNameId name = nameOf(Derived::kSound);
        return name;
    }
};
