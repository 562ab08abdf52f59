#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "tools/bot/BotActor.h"
#include "tools/bot/BotEye.h"
#include "tools/bot/BotPlanner.h"
#include "tools/bot/BotRandom.h"
#include "tools/bot/BotSettings.h"
#include "tools/bot/DayReport.h"
#include "tools/bot/MiniGamePlayer.h"

class GGameLevelScene;
class LevelHarness;

// A player of the game's levels through the level harness's mouse. playDay loads the level,
// plays its day to the end and reports it; the same level, difficulty and settings always
// give the same day, whatever was played before in the same game.
class LevelBot {
public:
    LevelBot(LevelHarness& harness, const BotSettings& settings);
    ~LevelBot();

    // None when the level does not load.
    std::optional<DayReport> playDay(int32_t levelIndex, int32_t difficulty);

    // A day that the game's own screens opened and are about to start, played from now on by
    // tick(): the generators seeded as playDay seeds them.
    void startDay(GGameLevelScene& level, int32_t difficulty);

    // The game's generator as the level starts to load, so that what the loading draws (the
    // clients' first looks and idle times) comes from the day's seed too.
    void seedLoading(int32_t levelIndex, int32_t difficulty);

    // One frame of play: the mini-game on show, else what the player sees, the next click or
    // decision.
    void tick();

    // The day's level, difficulty and player in its report, whichever screen played it.
    void nameDay(DayReport& report, int32_t levelIndex, int32_t difficulty) const;

private:
    // What the bot keeps during a day, made afresh for each: its draws, what it saw, what its
    // hand is doing.
    struct Day {
        Day(LevelHarness& harness, const BotSettings& settings, uint32_t seed);

        BotRandom random;
        BotEye eye;
        BotPlanner planner;
        BotActor actor;
        MiniGamePlayer miniGames;
        // Frames played: the eye's clock, whichever clock drives the day (the harness's or the
        // program's screens).
        uint32_t frame = 0;
    };

    std::optional<DayReport> playDayInScreen(int32_t levelIndex, int32_t difficulty);
    // The game's generator from the seed and the day played, and the bot's own.
    void seedDay(int32_t levelIndex, int32_t difficulty);

    LevelHarness& m_harness;
    BotSettings m_settings;
    std::unique_ptr<Day> m_day;
};
