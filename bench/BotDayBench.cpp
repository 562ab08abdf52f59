// A day of the playing bot (tools/bot) on the shipped levels, from the level's load to its end:
// the counter level_s_per_s is the simulated level time played per wall second, which sets how
// long the whole plan's calibration takes (86 days a strength and seed). Release, one
// iteration each on the shared 8-core machine: 173 level seconds a wall second on level 1, 185
// on level 11 (good), 171 on level 22 and 153 on level 33 (strong).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "tests/game/level/LevelHarness.h"
#include "tools/bot/LevelBot.h"

namespace {

LevelHarness& startedGame() {
    static const std::unique_ptr<LevelHarness> harness = [] {
        auto started = std::make_unique<LevelHarness>();
        return started->start() ? std::move(started) : nullptr;
    }();
    return *harness;
}

void BM_BotDay(benchmark::State& state) {
    LevelHarness& harness = startedGame();
    const auto strength = state.range(1) != 0 ? BotStrength::Strong : BotStrength::Good;
    double levelSeconds = 0;
    for (auto _ : state) {
        LevelBot bot(harness, BotSettings{strength, 1});
        const std::optional<DayReport> day = bot.playDay(int32_t(state.range(0)), 0);
        if (!day) {
            state.SkipWithError("the level did not load");
            return;
        }
        levelSeconds += day->levelSeconds;
    }
    state.counters["level_s_per_s"] = benchmark::Counter(levelSeconds, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BotDay)
    ->ArgNames({"level", "strong"})
    ->Args({1, 0})
    ->Args({11, 0})
    ->Args({22, 1})
    ->Args({33, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
