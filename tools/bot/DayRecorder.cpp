/*
 * Counts the day's figures that the level does not keep itself. A listener registered as a
 * pre-receiver counts speed-ups of five-heart clients. tick samples the chain, the money peak, the
 * open mini-game and each super pad every frame. finish settles the ledger, copies the level's
 * figures and feeds the award tracker. Mini-games and pad challenges are judged from a change
 * between frames, so tick must run every frame.
 */
#include "tools/bot/DayRecorder.h"

#include <algorithm>

#include "engine/core/MathHelpers.h"
#include "game/config/AwardTracker.h"
#include "game/config/DayEndAwards.h"
#include "game/config/GameEvents.h"
#include "game/level/ClientNode.h"
#include "game/level/IMiniGameOpener.h"
#include "game/level/MoneyLedger.h"
#include "game/level/machines/SuperPadNode.h"
#include "game/minigames/MiniGameBallScene.h"
#include "game/minigames/MiniGameDanceScene.h"
#include "game/minigames/MiniGameRoulScene.h"
#include "headless/game/level/LevelHarness.h"

namespace {

// The kind as the report numbers it.
int32_t kindOf(const SceneNode& game) {
    // Indices follow DayReport's kind names; any scene that is not balls, dance or roulette counts
    // as kind 3.
    if (dynamic_cast<const GMiniGameBallScene*>(&game) != nullptr)
        return 0;
    if (dynamic_cast<const GMiniGameDanceScene*>(&game) != nullptr)
        return 1;
    return dynamic_cast<const GMiniGameRoulScene*>(&game) != nullptr ? 2 : 3;
}

} // namespace

bool DayRecorder::Listener::OnEvent(CEvent& event) {
    if (event.getTypeId() == GClientSpeedUpEvent::Id) {
        const GClientNode* client = static_cast<GClientSpeedUpEvent&>(event).getClient();
        // Only a speed-up from a non-null client showing exactly five hearts adds to the count.
        if (client != nullptr && client->getHearts() == GAwardTracker::kFiveHearts)
            ++m_recorder.m_fiveHeartServices;
    }
    return false;
}

DayRecorder::DayRecorder(LevelHarness& harness)
    : m_harness(harness), m_listener(new Listener(*this)) {
    m_harness.level().addPreReceiver(m_listener.get());
}

DayRecorder::~DayRecorder() {
    m_harness.level().getPreReceivers().eraseValue(m_listener.get());
}

void DayRecorder::tick() {
    const GMoneyLedger& ledger = m_harness.level().getMoneyLedger();
    m_maxChain = std::max(m_maxChain, ledger.getChainSize());
    // Peaks are kept rather than last values; the total is truncated, so 12.9 counts as 12.
    m_mostMoney = std::max(m_mostMoney, truncateToInt(ledger.getTotal()));
    watchMiniGame();
    watchSuperPads();
}

// A game is judged once it has closed and the level has let it go.
void DayRecorder::watchMiniGame() {
    SceneNode* open = m_harness.level().getMiniGames().getGame();
    // Once the held game is no longer the open one, it is judged. It counts as won only if an
    // opener is set and says so, and otherwise as lost. Column 0 of m_byKind holds wins and column
    // 1 losses.
    if (m_miniGame && open != m_miniGame.get()) {
        const bool won = miniGameOpener != nullptr && miniGameOpener->isWon(*m_miniGame);
        ++(won ? m_miniGamesWon : m_miniGamesLost);
        ++m_byKind[kindOf(*m_miniGame)][won ? 0 : 1];
        m_miniGame = nullptr;
    }
    // A new game is taken up only after the old one has been judged, so a game that replaces
    // another within one frame is held from this same tick.
    if (open != nullptr && !m_miniGame)
        m_miniGame = CRefPointer<SceneNode>::share(open);
}

// A challenge won is one answered right throughout.
void DayRecorder::watchSuperPads() {
    for (const CRefPointer<GLocationNode>& location : m_harness.level().getLocations()) {
        const auto* pad = dynamic_cast<const GSuperPadNode*>(location.get());
        if (pad == nullptr)
            continue;
        // operator[] adds a false entry for a pad seen for the first time, so a challenge already
        // running then still counts when it ends.
        bool& wasRunning = m_running[pad];
        // A win needs at least one answer and every answer right: 3 of 3 counts, while 2 of 3 or
        // no answers counts nothing.
        if (wasRunning && !pad->isChallengeRunning() && pad->getAnswerCount() > 0 &&
            pad->getCorrectCount() == pad->getAnswerCount())
            ++m_superPadWins;
        wasRunning = pad->isChallengeRunning();
    }
}

DayReport DayRecorder::finish(const LevelRun& run) {
    DayReport report = figures(run);
    int32_t swaps = 0;
    // One swap for each money event in the run's trace whose component is the swap bonus.
    for (const GMoneyEarnedEvent* earned : run.trace.eventsOf<GMoneyEarnedEvent>())
        swaps += earned->getComponent() == MoneyComponent::SwapBonus ? 1 : 0;
    reportAwards(report, swaps);
    return report;
}

DayReport DayRecorder::figures(const LevelRun& run) {
    // A last tick catches the final frame's chain, money and closed mini-game before the ledger
    // settles.
    tick();
    GGameLevelScene& level = m_harness.level();
    level.getMoneyLedger().settle();
    DayReport report;
    for (MoneyComponent component : kAllMoneyComponents)
        report.money[moneyIndex(component)] = level.getMoneyLedger().get(component);
    report.moneyTotal = level.getMoneyLedger().getTotal();
    report.hearts = level.getHeartsTotal();
    report.served = level.getServedClients();
    report.lost = level.getLostClients();
    report.passed = run.finished && run.passed;
    report.maxChain = m_maxChain;
    report.superPadWins = m_superPadWins;
    report.miniGamesWon = m_miniGamesWon;
    report.miniGamesLost = m_miniGamesLost;
    for (int32_t kind = 0; kind < DayReport::kMiniGameKinds; ++kind) {
        report.miniGamesByKind[kind][0] = m_byKind[kind][0];
        report.miniGamesByKind[kind][1] = m_byKind[kind][1];
    }
    report.fiveHeartServices = m_fiveHeartServices;
    // With a 20 ms tick, for example, 3000 ticks give 60 seconds.
    report.levelSeconds = double(run.ticks) * GGameLevelScene::kTickMs / 1000.0;
    return report;
}

// The level reported its own awards during the day, from the fresh progress the harness gave
// it; the screen's money, swap and end-of-level reports follow here.
void DayRecorder::reportAwards(DayReport& report, int32_t swaps) const {
    GAwardTracker& tracker = *m_harness.game.application().getAwardTracker();
    for (GAward award : kMoneyAwards)
        tracker.reportProgress(award, std::max(m_mostMoney, truncateToInt(report.moneyTotal)));
    // Each swap is reported separately as a progress of 1 to GAward::Swaps15.
    for (int32_t i = 0; i < swaps; ++i)
        tracker.reportProgress(GAward::Swaps15, 1);
    if (report.passed) {
        const GGameLevelScene& level = m_harness.level();
        // The day-end awards are reported only for a passed day; with no level config, the level
        // index is 0.
        const GDayEnd end{level.getLevelConfig() != nullptr ? level.getLevelConfig()->levelIndex
                                                            : 0,
                          GMoneyRank(level.getMoneyLedger().getRank()), report.lost,
                          level.getMoneyLedger().get(MoneyComponent::Recycling)};
        for (const GAwardReport& reported : dayEndAwards(end))
            tracker.reportProgress(reported.award, reported.value);
    }
    for (int32_t award = 0; award < kAwardCount; ++award) {
        if (tracker.isAchieved(award) != 0)
            report.awards.push_back(DayReport::awardName(award));
    }
}
