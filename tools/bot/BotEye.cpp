/*
 * Delays the bot's response to each cause by a drawn reaction time. hasNoticed records when a
 * cause was first and last seen. actedOn, or a gap of more than kForgetTicks, clears that record,
 * so the next sighting starts a new delay.
 */
#include "tools/bot/BotEye.h"

#include "game/level/GameLevelScene.h"

namespace {

// A cause gone from the screen this long is noticed afresh when it comes back.
constexpr uint32_t kForgetTicks = 25;

} // namespace

BotEye::BotEye(const BotSettings& settings, BotRandom& random)
    : m_settings(settings), m_random(random) {}

bool BotEye::hasNoticed(const BotAction::Cause& cause, uint32_t tick) {
    forgetOld(tick);
    auto found = m_seen.find(cause);
    if (found == m_seen.end()) {
        const uint32_t ms =
            m_random.between(m_settings.minReactionMs(), m_settings.maxReactionMs());
        // Rounds the drawn milliseconds to the nearest whole tick.
        const uint32_t ticks = (ms + GGameLevelScene::kTickMs / 2) / GGameLevelScene::kTickMs;
        found = m_seen.emplace(cause, Seen{tick, tick, ticks}).first;
    }
    found->second.last = tick;
    return tick - found->second.first >= found->second.reactionTicks;
}

void BotEye::actedOn(const BotAction::Cause& cause) {
    m_seen.erase(cause);
}

void BotEye::forgetOld(uint32_t tick) {
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = tick - it->second.last > kForgetTicks ? m_seen.erase(it) : std::next(it);
}
