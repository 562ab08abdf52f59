#pragma once

#include <cstdint>
#include <map>

#include "tools/bot/BotAction.h"
#include "tools/bot/BotRandom.h"
#include "tools/bot/BotSettings.h"

// When the player notices what the screen shows: each cause of an action is acted on only a
// reaction time after the frame it was first seen, a time drawn for each cause. A cause not
// seen for a while is forgotten, and one acted on is noticed afresh when it shows again.
class BotEye {
public:
    BotEye(const BotSettings& settings, BotRandom& random);

    // Notes the cause as seen at the tick; true once its reaction time has passed.
    bool hasNoticed(const BotAction::Cause& cause, uint32_t tick);
    void actedOn(const BotAction::Cause& cause);

private:
    struct Seen {
        uint32_t first = 0;
        uint32_t last = 0;
        uint32_t reactionTicks = 0;
    };

    void forgetOld(uint32_t tick);

    const BotSettings& m_settings;
    BotRandom& m_random;
    std::map<BotAction::Cause, Seen> m_seen;
};
