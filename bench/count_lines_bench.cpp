// Counting the line ends of a large stretch after a jump: it should cost no more than one
// pass of memchr over the same bytes, that is, run at the speed of memory. The memchr pass
// is the yardstick of every benchmark here that goes over the whole text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "bench/typical_text.h"
#include "core/editor_state.h"
#include "core/line_rules.h"
#include "core/paging.h"

namespace {

void countLinesOverText(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * bench::MB;
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(bytes, 80, 25, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    core::FileSlot& s = core::slot();
    for (auto _ : state) {
        s.lineNumber = 1;
        s.countFrom = 0;
        s.countLength = bytes;
        core::countLines();
        benchmark::DoNotOptimize(s.lineNumber);
    }
    const std::uint8_t* text = core::textBytes();
    if (s.lineNumber != 1 + static_cast<std::size_t>(std::count(text, text + bytes, core::CR)))
        state.SkipWithError("wrong count");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The yardstick: one memchr over the same bytes for a byte they do not hold.
void memchrOverText(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * bench::MB;
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(bytes, 80, 25, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    const std::uint8_t* text = core::textBytes();
    for (auto _ : state) {
        const void* found = std::memchr(text, 0xFF, bytes);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

BENCHMARK(memchrOverText)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(countLinesOverText)->Arg(100)->Unit(benchmark::kMillisecond);
