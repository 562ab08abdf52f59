#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How well the bot plays: as a person does, at a person's pace and by what the screen shows.
// A newcomer notices what changed half a second to almost a second after it shows, serves the
// clients in the order they came and puts each where there is room; a good player notices a
// quarter to half a second after, moves the pointer in the time a hand takes, takes the queue in
// order, prefers a place of the client's colour and misses now and then; a strong one is a
// quick, attentive person: shorter reactions and moves, an eye for the whole queue and the
// bonuses, and fewer misses.
enum class BotStrength { Newcomer, Good, Strong };

// The ways of playing that pay, among which the strong player picks the best for a level:
// hunting the awards (colour runs kept while clients can wait, chains and swaps held for),
// keeping every place's colour (a client waits rather than go on a place of another colour),
// and plain speed (every client placed at once, its colour's place when one is free).
enum class BotPolicy { Hunter, Colour, Speed };

const char* strengthName(BotStrength strength);
std::optional<BotStrength> strengthNamed(const std::string& name);
const char* policyName(BotPolicy policy);
std::optional<BotPolicy> policyNamed(const std::string& name);

struct BotSettings {
    BotStrength strength = BotStrength::Good;
    // The same seed, level and difficulty give the same day.
    uint32_t seed = 1;
    // Each action on the error stream, with its frame.
    bool log = false;
    // The day played in the in-level screen, as the program plays it (its pop-ups, its display
    // and the awards it shows), rather than under the harness's stand-in.
    bool inLevelScreen = false;
    // The strong player's way of playing; the others keep their everyday choices.
    BotPolicy policy = BotPolicy::Hunter;

    bool isStrong() const { return strength == BotStrength::Strong; }
    bool isNewcomer() const { return strength == BotStrength::Newcomer; }
    bool plays(BotPolicy way) const { return isStrong() && policy == way; }
    // Milliseconds from what the screen shows to the player's decision, drawn in [min, max]
    // for each thing seen.
    uint32_t minReactionMs() const { return pick(500, 250, 200); }
    uint32_t maxReactionMs() const { return pick(900, 500, 350); }
    // The pointer's travel to a target (Fitts' law): base + perBit * log2(1 + distance / width)
    // milliseconds.
    float travelBaseMs() const { return float(pick(120, 100, 80)); }
    float travelPerBitMs() const { return float(pick(180, 150, 110)); }
    // In the timed mini-games the hand needs this long between deciding and clicking, and then
    // clicks off the moment aimed at by a spread of about this much (a standard deviation).
    uint32_t minHandLagMs() const { return pick(180, 150, 120); }
    uint32_t maxHandLagMs() const { return pick(300, 250, 200); }
    float clickSpreadMs() const { return float(pick(50, 40, 25)); }
    // Tasks the hero may have queued before the bot gives it another. A longer list only holds
    // back what turns urgent meanwhile, so a quick player keeps it short too.
    uint32_t heroTaskLimit() const { return 2; }
    // The chance of a wrong answer on the super pad and of a careless pick in a mini-game
    // played by sight (the balls, the cups).
    double slipChance() const { return isStrong() ? 0.03 : isNewcomer() ? 0.15 : 0.1; }
    // How often the glowing button of an action panel goes unseen and another is taken.
    double missesGlowChance() const { return isStrong() ? 0.0 : isNewcomer() ? 0.6 : 0.4; }

private:
    uint32_t pick(uint32_t newcomer, uint32_t good, uint32_t strong) const {
        return isStrong() ? strong : isNewcomer() ? newcomer : good;
    }
};
