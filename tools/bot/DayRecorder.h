#pragma once

#include <cstdint>
#include <map>

#include "engine/core/EventReceiver.h"
#include "engine/core/RefPointer.h"
#include "engine/scene/SceneNode.h"
#include "tools/bot/DayReport.h"

class GSuperPadNode;
class LevelHarness;
struct LevelRun;

// Counts what a day's report needs beyond the level's own figures: the longest chain, the
// super pad challenges won, the mini-games won and lost, the services ended at five hearts,
// and at the end the awards the day earns, fed through the game's award tracker as the
// gameplay screen feeds it.
class DayRecorder {
public:
    explicit DayRecorder(LevelHarness& harness);
    ~DayRecorder();
    DayRecorder(const DayRecorder&) = delete;
    DayRecorder& operator=(const DayRecorder&) = delete;

    // Once a frame, before the frame runs.
    void tick();
    // The report of the finished day; the level's money settled first, as the screen does.
    DayReport finish(const LevelRun& run);
    // The same without the awards, which the game's own screens report where they run.
    DayReport figures(const LevelRun& run);

private:
    // Sees the clients' events as they reach the level.
    class Listener : public CEventReceiver {
    public:
        explicit Listener(DayRecorder& recorder) : m_recorder(recorder) {}
        bool OnEvent(CEvent& event) override;

    private:
        DayRecorder& m_recorder;
    };

    void watchMiniGame();
    void watchSuperPads();
    void reportAwards(DayReport& report, int32_t swaps) const;

    LevelHarness& m_harness;
    CRefPointer<Listener> m_listener;
    CRefPointer<SceneNode> m_miniGame;
    // Each pad's challenge as last seen running.
    std::map<const GSuperPadNode*, bool> m_running;
    int32_t m_maxChain = 0;
    // The most money the day held, as the screen reports it at each change.
    int32_t m_mostMoney = 0;
    int32_t m_superPadWins = 0;
    int32_t m_miniGamesWon = 0;
    int32_t m_miniGamesLost = 0;
    int32_t m_byKind[DayReport::kMiniGameKinds][2] = {};
    int32_t m_fiveHeartServices = 0;
};
