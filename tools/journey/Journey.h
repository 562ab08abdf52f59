#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/config/LevelNumbering.h"
#include "tools/bot/DayReport.h"
#include "tools/journey/JourneyLog.h"
#include "tools/journey/JourneySettings.h"
#include "tools/journey/ScreenCensus.h"
#include "tools/journey/ShopLedger.h"
#include "tools/journey/TutorialLedger.h"

class GMapScene;
class LevelHarness;
class ProgramDay;
class ProgramScreens;
class TutorialFollower;

// A new player's way through the whole game as the program runs it, on one difficulty: the
// program's own start-up, screens and content on the scripted window layer and a clock that
// moves only with it, the player's name typed in, the first comic read, every level of the
// main line in order through the map, the loading screen and the shop (buying in each before
// a day it passes quickly, as the bot's day does every other level), the day played by the
// bot's planner through the window's mouse, the results and the comics between acts, to the
// final credits after level 43 and back to the menu; then the program started again on what
// it saved. At every step it checks what a player relies on and notes each fault with the step
// and the screen.
class Journey {
public:
    Journey(const JourneySettings& settings, int32_t difficulty);
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    // The whole way; the faults are in the log, the figures added to those given.
    void run(JourneyFigures& figures);

    const JourneyLog& log() const { return m_log; }
    // The bot's days as the program played them.
    const std::vector<DayReport>& days() const { return m_days; }

    // The levels a player meets by unlocking them, in order.
    static std::vector<int32_t> mainLine();

private:
    // Journey.cpp: the way from the first start to the final credits.
    bool becomeNewPlayer();
    bool readComic(const std::string& which);
    bool playLevel(int32_t levelIndex, bool first);
    // From the loading screen in front to the shop or the day's first pop-up.
    bool loadLevel(int32_t levelIndex);
    bool visitShop(int32_t levelIndex);
    bool leaveResults(int32_t levelIndex);
    // A click on the control, then the screen of that type in front; a fault otherwise.
    bool go(const std::string& control, const std::string& type);
    void checkLog();
    std::string difficultyName() const;
    void step(const std::string& what);

    // JourneyMap.cpp: the map and what it offers.
    bool visitMap(int32_t levelIndex);
    void followMapTutorial(bool untilControl);
    // The map left for the level's start and entered again from its pause menu.
    ScreenCensus::Way mapToLevelStart();
    void checkMapButtons(GMapScene& map);
    void checkCurrentLevel();
    bool checkFinalMap();
    bool loadSideLevels();
    GMapScene& mapInFront() const;
    int32_t loadedLevel() const;
    void checkObjectTutorials();

    // JourneyProfile.cpp: the progress kept and a restart of the program.
    // The results of a passed day are on show; the bot's money, when it played.
    void noteBooking(int32_t levelIndex, float botMoney);
    void checkRestart();

    // JourneyDays.cpp: the bot's days played again in the level harness.
    void compareDays(JourneyFigures& figures);

    JourneySettings m_settings;
    int32_t m_difficulty;
    JourneyLog m_log;
    ScreenCensus m_census;
    TutorialLedger m_ledger;
    ShopLedger m_shops;
    std::unique_ptr<LevelHarness> m_harness;
    std::unique_ptr<ProgramScreens> m_screens;
    std::unique_ptr<TutorialFollower> m_follower;
    std::unique_ptr<ProgramDay> m_day;
    std::vector<DayReport> m_days;
    // The levels whose day began under their own tutorial, which the harness does not play.
    std::set<int32_t> m_tutorialDays;
    // The player's award progress and view state as each of the bot's days began.
    std::vector<std::pair<CStringW, CStringW>> m_dayAwards;
    // The stats lines and award progress the journey saw booked, to find after a restart.
    std::vector<std::pair<std::string, std::string>> m_booked;
    size_t m_logLinesSeen = 0;
    int32_t m_creditsRolled = 0;
    int32_t m_purchases = 0;
    int32_t m_levelsPlayed = 0;
};
