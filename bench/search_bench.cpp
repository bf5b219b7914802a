// FIND without a hit over a 1 GB text, exact and ignoring case; its yardstick is the memchr
// pass over the same bytes in jumps_bench.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/typical_text.h"
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "search/search_forward.h"

namespace {

constexpr std::size_t GIGABYTE = 1024 * bench::MB;

// The find text's first byte occurs in the text (once in 40 bytes, or once in 6), or not.
void findNoHit(benchmark::State& state, const char* findText, bool ignoreCase) {
    std::string whyNot;
    if (!bench::editorWithTypicalText(GIGABYTE, 80, 25, &whyNot)) return state.SkipWithError(whyNot.c_str());
    core::ed().search.findText = findText;
    core::ed().search.ignoreCase = ignoreCase;
    for (auto _ : state) {
        core::setWindowForCursor(0, 1);
        core::slot().lineNumber = 1;
        if (search::searchForward()) state.SkipWithError("found");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * core::slot().textEnd));
}

void exactRareFirstByte(benchmark::State& s) { findNoHit(s, "zeta alpha!", false); }
void exactCommonFirstByte(benchmark::State& s) { findNoHit(s, "a beta!", false); }
void exactAbsentFirstByte(benchmark::State& s) { findNoHit(s, "#include", false); }
void foldedRareFirstByte(benchmark::State& s) { findNoHit(s, "ZETA alpha!", true); }
void foldedCommonFirstByte(benchmark::State& s) { findNoHit(s, "A BETA!", true); }

}  // namespace

BENCHMARK(exactAbsentFirstByte)->Unit(benchmark::kMillisecond);
BENCHMARK(exactRareFirstByte)->Unit(benchmark::kMillisecond);
BENCHMARK(exactCommonFirstByte)->Unit(benchmark::kMillisecond);
BENCHMARK(foldedRareFirstByte)->Unit(benchmark::kMillisecond);
BENCHMARK(foldedCommonFirstByte)->Unit(benchmark::kMillisecond);
