#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Vector3d.h"
#include "tools/bot/BotAction.h"
#include "tools/bot/BotRandom.h"
#include "tools/bot/BotSettings.h"

class BaseNode;
class LevelHarness;

// Turns the planner's actions into the mouse: before each click the pointer travels to its
// target in the time a hand takes there (Fitts' law: longer for a far or small target).
class BotActor {
public:
    BotActor(LevelHarness& harness, const BotSettings& settings, BotRandom& random);

    void start(BotAction action);
    bool isBusy() const { return m_next < m_action.clicks.size(); }
    // Called once a frame: the next click when the pointer has got there.
    void tick();
    // Frames the pointer takes from where it is to the node; it is then there.
    uint32_t travelTo(const BaseNode& node);

private:
    LevelHarness& m_harness;
    const BotSettings& m_settings;
    BotRandom& m_random;
    BotAction m_action;
    size_t m_next = 0;
    uint32_t m_wait = 0;
    // Where the pointer is, in window pixels; none before the first move.
    CVector3d m_pointer;
    bool m_placed = false;
};
