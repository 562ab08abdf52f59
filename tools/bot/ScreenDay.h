#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/EventReceiver.h"
#include "engine/core/RefPointer.h"
#include "engine/scene/SceneNode.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/bot/DayRecorder.h"
#include "tools/bot/DayReport.h"

class GGameLevelScene;
class GGamePlayScene;
class GGameShopScene;
class LevelBot;

// A level as the program plays it, from the loading screen to the results, one frame at a
// time: the shop visited (a look, on every other level the first offer the money pays for
// bought, then Continue), the pop-ups of the in-level screen (the day's briefing and new
// client, the awards) read and closed, and from the first frame the day runs (its clock going,
// its clients let in) the bot's turn in every frame it runs, mini-games included. Tutorials
// are skipped, or left to the caller, who also moves the game on, a frame of 20 ms after each
// step. The
// journey plays its levels this way in the program and the level harness plays the same days
// this way, so that the two give the same day.
class ScreenDay {
public:
    // A player reads a pop-up this long before closing it, and clicks again after as long.
    static constexpr uint32_t kReadingMs = 600;

    // A purchase in the shop: its price and the money before it.
    struct Purchase {
        int32_t price = 0;
        int32_t moneyBefore = 0;
    };

    ScreenDay(LevelHarness& harness, LevelBot& bot, int32_t difficulty);
    ~ScreenDay();
    ScreenDay(const ScreenDay&) = delete;
    ScreenDay& operator=(const ScreenDay&) = delete;

    // The turn of one frame; false once the results show.
    bool step();
    // A tutorial that comes up is skipped with the in-level screen's button, as a player who
    // knows the game skips it; otherwise tutorials are the caller's to follow.
    bool skipsTutorials = false;
    bool hasStarted() const { return m_started; }
    // The level reported its end.
    bool hasFinished() const { return m_finished; }
    // The shop's purchase, when one was made; the shop has been left when it is asked.
    const std::optional<Purchase>& purchase() const { return m_purchase; }
    bool hasLeftShop() const { return m_shopLeft; }
    // The day's report once it has finished, for the program and the level harness alike: the
    // bot's figures, the day and player as the bot names them, and the awards the player's
    // progress holds, which the screen booked.
    std::optional<DayReport> report(int32_t levelIndex);

    // The day runs this frame: the level's clock goes and its clients are let in.
    static bool dayRuns(const GGameLevelScene& level);
    // The in-level screen in front, or under the pop-up in front.
    static GGamePlayScene* inLevelScreen(SceneNode* front);

private:
    // The level's reports to its screen, seen on their way.
    class Watcher : public CEventReceiver {
    public:
        explicit Watcher(ScreenDay& day) : m_day(day) {}
        bool OnEvent(CEvent& event) override;

    private:
        ScreenDay& m_day;
    };

    void visitShop(GGameShopScene& shop);
    void playInScreen(GGamePlayScene& screen, SceneNode& front);
    void watch(GGamePlayScene* screen);
    void readPopUp(SceneNode& popUp);
    void readPopUp(SceneNode& popUp, BaseNode* button);

    LevelHarness& m_harness;
    LevelBot& m_bot;
    int32_t m_difficulty;
    CRefPointer<Watcher> m_watcher;
    CRefPointer<GGamePlayScene> m_screen;
    std::optional<DayRecorder> m_recorder;
    LevelTrace m_trace;
    uint32_t m_tick = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_passed = false;
    // The shop's visit: how long it has lasted, the element chosen and what was bought.
    uint32_t m_shopMs = 0;
    CRefPointer<BaseNode> m_chosen;
    std::optional<Purchase> m_purchase;
    bool m_shopLeft = false;
    // The pop-up in front, and how long since it came or was last clicked.
    CRefPointer<SceneNode> m_popUp;
    uint32_t m_popUpMs = 0;
};
