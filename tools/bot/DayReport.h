#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/MoneyComponent.h"

// What one bot's day of a level earned, as the command line prints it: one JSON object a line.
struct DayReport {
    // The mini-games by kind: 0 balls, 1 dance, 2 roulette, 3 drink.
    static constexpr int32_t kMiniGameKinds = 4;

    int32_t level = 0;
    int32_t difficulty = 0;
    std::string strength;
    // The strong player's way of playing; empty for the others, and then not printed.
    std::string policy;
    uint32_t seed = 0;
    // By the level's money components, in their order.
    float money[kMoneyComponentCount] = {};
    float moneyTotal = 0;
    float hearts = 0;
    int32_t served = 0;
    int32_t lost = 0;
    bool passed = false;
    int32_t maxChain = 0;
    int32_t superPadWins = 0;
    int32_t miniGamesWon = 0;
    int32_t miniGamesLost = 0;
    // Won and lost by kind.
    int32_t miniGamesByKind[kMiniGameKinds][2] = {};
    int32_t fiveHeartServices = 0;
    // The awards the day alone earns, by name ("Award1" to "Award17", as the awards screen's
    // pictures and texts number them).
    std::vector<std::string> awards;
    // The level time the day took, mini-games included.
    double levelSeconds = 0;

    // The money component's name in the report.
    static const char* componentName(MoneyComponent component);
    static std::string awardName(int32_t award);
    static const char* miniGameName(int32_t kind);
    std::string toJson() const;
};
