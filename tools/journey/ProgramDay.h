#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/EventReceiver.h"
#include "engine/core/RefPointer.h"
#include "engine/scene/SceneNode.h"
#include "tests/game/level/LevelHarness.h"
#include "tools/bot/BotSettings.h"
#include "tools/bot/DayReport.h"

class GGameLevelScene;
class GGamePlayScene;
class JourneyLog;
class ProgramScreens;
class TutorialFollower;
class TutorialLedger;

// One level inside the in-level screen, from its arrival to its results: the pop-ups that open
// the day read and closed, the tutorials followed, the day played by the bot's planner through
// the window's mouse (or, for a level the journey passes quickly, a master day ended by the
// developer's keys), the award pop-ups closed as they come.
class ProgramDay {
public:
    ProgramDay(ProgramScreens& screens, TutorialFollower& follower, TutorialLedger& ledger,
               JourneyLog& log);

    // Once the loading screen or the shop has opened the in-level screen. The day's report when
    // the bot played it; none when the developer's keys ended it or it never reached the
    // results (a fault then says why).
    std::optional<DayReport> play(int32_t levelIndex, int32_t difficulty, bool byBot,
                                  const BotSettings& settings);
    // The results are on show.
    bool reachedResults() const { return m_reachedResults; }

private:
    // The level's reports to its screen, seen on their way.
    class Watcher : public CEventReceiver {
    public:
        explicit Watcher(ProgramDay& day) : m_day(day) {}
        bool OnEvent(CEvent& event) override;

    private:
        ProgramDay& m_day;
    };

    // One frame of what stands in front of the day; false once the results show or the way is
    // lost.
    bool step(int32_t difficulty, bool byBot, const BotSettings& settings);
    void readPopUp();
    GGamePlayScene* inLevelScreen() const;
    void followTutorial();
    static bool dayRuns(const GGameLevelScene& level);
    void endByDeveloperKeys();
    void watch(GGamePlayScene* screen);

    ProgramScreens& m_screens;
    TutorialFollower& m_follower;
    TutorialLedger& m_ledger;
    JourneyLog& m_log;
    CRefPointer<Watcher> m_watcher;
    CRefPointer<GGamePlayScene> m_screen;
    LevelTrace m_trace;
    uint32_t m_tick = 0;
    uint32_t m_elapsedMs = 0;
    // The pop-up in front, how long it has been read and whether it was closed.
    CRefPointer<SceneNode> m_popUp;
    uint32_t m_popUpMs = 0;
    bool m_popUpClosed = false;
    bool m_dayStarted = false;
    bool m_finished = false;
    bool m_passed = false;
    bool m_endKeysPressed = false;
    bool m_reachedResults = false;
};
