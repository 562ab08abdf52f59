// The saved level through the test harness, on the tests' client fixture (setting 3): a level
// with the hero and 50 clients in it, 1 s into play, written to "save.dat" (Control+S) and
// restored into a level built afresh (Control+L, the build untimed). Beside the restore,
// pugixml parses the same file and walks its every element and attribute: the floor of just
// reading it. Times are real milliseconds of a Release build.
//
// Release, this machine (8 cores shared with other work), medians of 5: a file of 119 kB;
// save 1.7 ms (0.6 ms of it processor time, the rest the new file written and renamed),
// restore 1.5 ms, pugixml 0.34 ms: the restore takes 4.4 times as long as reading the file,
// the rest of it cloning and setting up the 50 clients. Both keys answer within a frame.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "bench/ClientFixtureHarness.h"
#include "engine/core/String.h"
#include "game/level/LevelSaveCodec.h"

namespace {

constexpr int32_t kClients = 50;

std::unique_ptr<LevelHarness> startedHarness() {
    std::string queue;
    for (int32_t i = 0; i < kClients; ++i)
        queue += "<Client Name=\"Dancer\" Time=\"100000\" WishLists=\"Dance\"/>";
    return startedClientFixture(queue);
}

// The hero and every client of the queue in the level, and a second of play.
GGameLevelScene* playedLevel(LevelHarness& harness) {
    GGameLevelScene* level = harness.loadLevel(1, 0);
    level->createHero(CNameId());
    for (int32_t i = 0; i < kClients; ++i)
        level->getArrivalQueue().placeClients(level->getQueueSlots()[0].get(), uint32_t(i));
    harness.advance(50);
    return level;
}

std::filesystem::path savePath(const LevelHarness& harness) {
    return std::filesystem::path(CString(harness.userDataFolder().c_str()).c_str()) / "save.dat";
}

void visit(const pugi::xml_node& node, int64_t& count) {
    for (const pugi::xml_attribute& attribute : node.attributes())
        count += attribute.value()[0] != 0 ? 1 : 0;
    for (const pugi::xml_node& child : node.children())
        visit(child, ++count);
}

void BM_LevelSave(benchmark::State& state) {
    const std::unique_ptr<LevelHarness> harness = startedHarness();
    if (!harness) {
        state.SkipWithError("the harness did not start");
        return;
    }
    GGameLevelScene* level = playedLevel(*harness);
    for (auto _ : state) {
        if (!GLevelSaveCodec(*level).writeSaveFile(harness->userDataFolder())) {
            state.SkipWithError("the level was not saved");
            return;
        }
    }
    state.counters["bytes"] = double(std::filesystem::file_size(savePath(*harness)));
}

void BM_LevelRestore(benchmark::State& state) {
    const std::unique_ptr<LevelHarness> harness = startedHarness();
    if (!harness) {
        state.SkipWithError("the harness did not start");
        return;
    }
    GLevelSaveCodec(*playedLevel(*harness)).writeSaveFile(harness->userDataFolder());
    double restore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GGameLevelScene* level = harness->loadLevel(1, 0);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!GLevelSaveCodec(*level).readSaveFile(harness->userDataFolder()) ||
            level->findClient(CNameId(CString("50"))) == nullptr) {
            state.SkipWithError("the level was not restored");
            return;
        }
        restore += millisecondsSince(start);
    }
    state.counters["restore_ms"] = restore / double(state.iterations());
}

void BM_LevelRestorePugixml(benchmark::State& state) {
    const std::unique_ptr<LevelHarness> harness = startedHarness();
    if (!harness) {
        state.SkipWithError("the harness did not start");
        return;
    }
    GLevelSaveCodec(*playedLevel(*harness)).writeSaveFile(harness->userDataFolder());
    const std::string path = savePath(*harness).string();
    int64_t count = 0;
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(path.c_str())) {
            state.SkipWithError("pugixml did not read the file");
            return;
        }
        visit(document, count);
    }
    benchmark::DoNotOptimize(count);
}

BENCHMARK(BM_LevelSave)->Name("LevelSave/vantor/50clients")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelRestore)->Name("LevelRestore/vantor/50clients")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelRestorePugixml)
    ->Name("LevelRestore/pugixml/50clients")
    ->Unit(benchmark::kMillisecond);

} // namespace
