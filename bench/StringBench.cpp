#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/String.h"

// Appending a short piece, or one character, N times: both strings double their buffers when a
// text does not fit, so the work grows linearly with N.
namespace {

const char16_t kPiece[] = u"piece;";
const char16_t kCharacter[] = u"x";

void appendVantor(benchmark::State& state, const char16_t* piece) {
    const int64_t count = state.range(0);
    for (auto _ : state) {
        CStringW text;
        for (int64_t i = 0; i < count; ++i)
            text.append(piece);
        benchmark::DoNotOptimize(text.c_str());
    }
}

void appendStd(benchmark::State& state, const char16_t* piece) {
    const int64_t count = state.range(0);
    for (auto _ : state) {
        std::u16string text;
        for (int64_t i = 0; i < count; ++i)
            text.append(piece);
        benchmark::DoNotOptimize(text.c_str());
    }
}

} // namespace

BENCHMARK_CAPTURE(appendVantor, piece, kPiece)
    ->Name("StringAppend/vantor")
    ->Arg(16)
    ->Arg(256)
    ->Arg(4096);
BENCHMARK_CAPTURE(appendStd, piece, kPiece)->Name("StringAppend/std")->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK_CAPTURE(appendVantor, character, kCharacter)
    ->Name("StringAppendCharacter/vantor")
    ->Arg(16)
    ->Arg(256)
    ->Arg(4096);
BENCHMARK_CAPTURE(appendStd, character, kCharacter)
    ->Name("StringAppendCharacter/std")
    ->Arg(16)
    ->Arg(256)
    ->Arg(4096);
