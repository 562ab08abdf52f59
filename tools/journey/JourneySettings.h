#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/bot/BotSettings.h"

// What a journey plays: a new player on each difficulty from the first start to the final
// credits along the main line, the levels of the main line it lets the bot play (the others
// are passed at once by the developer's keys), and how the bot plays.
struct JourneySettings {
    // 0 Hard, 1 Easy.
    std::vector<int32_t> difficulties = {1, 0};
    BotStrength strength = BotStrength::Good;
    uint32_t seed = 1;
    // The levels the bot plays; empty for every level of the main line.
    std::set<int32_t> botLevels;
    // The levels from whose map the journey goes to the level's start and back a few times.
    std::set<int32_t> probedMaps = {2, 12, 23, 34};
    // The bot's days played again in the level harness, whose reports must be the same.
    bool compareDays = true;
    // Each fault and step on the error stream as it comes.
    bool log = false;

    // A few levels of each act on one difficulty: the drinks machine's level with its shop,
    // an act-2 day with mini-games, and the last level.
    static JourneySettings shortJourney() {
        JourneySettings settings;
        settings.difficulties = {1};
        settings.botLevels = {3, 13};
        settings.probedMaps = {2, 34};
        return settings;
    }

    bool botPlays(int32_t levelIndex) const {
        return botLevels.empty() || botLevels.count(levelIndex) != 0;
    }
};

// What a journey measured.
struct JourneyFigures {
    double seconds = 0;
    int32_t levels = 0;
    int32_t botDays = 0;
    // The mini-games that opened in the program, and in the level harness on the same days.
    int32_t miniGames = 0;
    int32_t harnessMiniGames = 0;
    int32_t comparedDays = 0;
    int32_t purchases = 0;
    int32_t faults = 0;
    // Each shop's money and purchases, a line a shop: "Easy, 4.3: ...".
    std::vector<std::string> shops;
};
