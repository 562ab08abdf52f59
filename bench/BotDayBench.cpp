// A day of the playing bot (tools/bot) on the shipped levels, from the level's load to its end:
// the counter level_s_per_s is the simulated level time played per wall second, which sets how
// long the whole plan's calibration takes (86 days a strength and seed). Release, one
// iteration each on the shared 8-core machine: 173 level seconds a wall second on level 1, 185
// on level 11 (good), 171 on level 22 and 153 on level 33 (strong).
#include <benchmark/benchmark.h>

#include <optional>

#include "headless/game/level/LevelHarness.h"
#include "tools/bot/LevelBot.h"

namespace {

// The game lives for one run of the case, outside the timed loop. Kept in a static, it
// outlived the games of the later cases and was released at exit, over what they had torn
// down.
void BM_BotDay(benchmark::State& state) {
    LevelHarness harness;
    const int32_t levelIndex = int32_t(state.range(0));
    // Loaded once untimed, so that the days timed find its content cached.
    if (!harness.start() || harness.loadLevel(levelIndex, 0) == nullptr) {
        state.SkipWithError("the level did not load");
        return;
    }
    const auto strength = state.range(1) != 0 ? BotStrength::Strong : BotStrength::Good;
    double levelSeconds = 0;
    for (auto _ : state) {
        LevelBot bot(harness, BotSettings{strength, 1});
        const std::optional<DayReport> day = bot.playDay(levelIndex, 0);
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
