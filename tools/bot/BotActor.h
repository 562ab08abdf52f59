#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/bot/BotAction.h"
#include "tools/bot/BotSettings.h"

class LevelHarness;

// Turns the planner's actions into the mouse: one click every few frames, as a hand moves
// from the client to the place it drops it on.
class BotActor {
public:
    BotActor(LevelHarness& harness, const BotSettings& settings);

    void start(BotAction action);
    bool isBusy() const { return m_next < m_action.clicks.size(); }
    // Called once a frame: the next click when its time has come.
    void tick();

private:
    LevelHarness& m_harness;
    const BotSettings& m_settings;
    BotAction m_action;
    size_t m_next = 0;
    uint32_t m_wait = 0;
};
