#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How well the bot plays: as a person does, at a person's pace and by what the screen shows.
// A good player notices what changed a quarter to half a second after it shows, moves the
// pointer in the time a hand takes, takes the queue in order and misses now and then; a strong
// one is a quick, attentive person: shorter reactions and moves, an eye for the whole queue and
// the bonuses, and fewer misses.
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
    // Milliseconds from what the screen shows to the player's decision, drawn in [min, max]
    // for each thing seen.
    uint32_t minReactionMs() const { return isStrong() ? 200 : 250; }
    uint32_t maxReactionMs() const { return isStrong() ? 350 : 500; }
    // The pointer's travel to a target (Fitts' law): base + perBit * log2(1 + distance / width)
    // milliseconds.
    float travelBaseMs() const { return isStrong() ? 80.0f : 100.0f; }
    float travelPerBitMs() const { return isStrong() ? 110.0f : 150.0f; }
    // In the timed mini-games the hand needs this long between deciding and clicking, and then
    // clicks off the moment aimed at by a spread of about this much (a standard deviation).
    uint32_t minHandLagMs() const { return isStrong() ? 120 : 150; }
    uint32_t maxHandLagMs() const { return isStrong() ? 200 : 250; }
    float clickSpreadMs() const { return isStrong() ? 25.0f : 40.0f; }
    // Tasks the hero may have queued before the bot gives it another. A longer list only holds
    // back what turns urgent meanwhile, so a quick player keeps it short too.
    uint32_t heroTaskLimit() const { return 2; }
    // The chance of a wrong answer on the super pad and of a careless pick in a mini-game
    // played by sight (the balls, the cups).
    double slipChance() const { return isStrong() ? 0.03 : 0.1; }
};
