#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How well the bot plays. A good player reacts after a few hundred milliseconds, takes the
// queue in order and misses now and then; a strong one acts faster, picks the best client of
// the whole queue and rarely misses.
enum class BotStrength { Good, Strong };

const char* strengthName(BotStrength strength);
std::optional<BotStrength> strengthNamed(const std::string& name);

struct BotSettings {
    BotStrength strength = BotStrength::Good;
    // The same seed, level and difficulty give the same day.
    uint32_t seed = 1;
    // Each action on the error stream, with its frame.
    bool log = false;
    // The day played in the in-level screen, as the program plays it (its pop-ups, its display
    // and the awards it shows), rather than under the harness's stand-in.
    bool inLevelScreen = false;

    bool isStrong() const { return strength == BotStrength::Strong; }
    // Frames of 20 ms between two decisions, drawn in [min, max].
    uint32_t minDelayTicks() const { return isStrong() ? 5 : 15; }
    uint32_t maxDelayTicks() const { return isStrong() ? 9 : 25; }
    // Frames between the clicks of one action (a pick-up and its drop).
    uint32_t clickGapTicks() const { return isStrong() ? 2 : 5; }
    // Tasks the hero may have queued before the bot gives it another. A longer list only holds
    // back what turns urgent meanwhile, so a quick player keeps it short too.
    uint32_t heroTaskLimit() const { return 2; }
    // The chance of a wrong answer on the super pad and of a careless pick in a mini-game.
    double slipChance() const { return isStrong() ? 0.03 : 0.15; }
};
