// FIND without a hit over a 1 GB text, exact and ignoring case, beside one memchr pass over
// the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "search/search_forward.h"
#include "tests/headless/headless.h"

namespace {

constexpr std::size_t GIGABYTE = std::size_t{1} << 30;

// CR LF lines of 4 to 12 words, as prose and code have them.
std::string wordText(std::size_t bytes) {
    std::string t;
    t.reserve(bytes);
    const char* words[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta ", "Theta "};
    std::size_t inLine = 0, w = 0, line = 0;
    while (t.size() + 2 < bytes) {
        t += words[w++ % 7];
        if (++inLine >= 4 + (line * 7) % 9) {
            t += "\r\n";
            inLine = 0;
            ++line;
        }
    }
    t.resize(bytes - 2, 'x');
    t += "\r\n";
    return t;
}

headless::Headless& editorWithGigabyte() {
    static headless::Headless* h = [] {
        auto* e = new headless::Headless;
        e->start();
        e->setText(wordText(GIGABYTE));
        return e;
    }();
    return *h;
}

void memchrPass(benchmark::State& state) {
    editorWithGigabyte();
    const std::uint8_t* text = core::textBytes();
    for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text, '#', core::slot().textEnd));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * core::slot().textEnd));
}

// The find text's first byte occurs in the text (once in 40 bytes, or once in 6), or not.
void findNoHit(benchmark::State& state, const char* findText, bool ignoreCase) {
    editorWithGigabyte();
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

BENCHMARK(memchrPass)->Unit(benchmark::kMillisecond);
BENCHMARK(exactAbsentFirstByte)->Unit(benchmark::kMillisecond);
BENCHMARK(exactRareFirstByte)->Unit(benchmark::kMillisecond);
BENCHMARK(exactCommonFirstByte)->Unit(benchmark::kMillisecond);
BENCHMARK(foldedRareFirstByte)->Unit(benchmark::kMillisecond);
BENCHMARK(foldedCommonFirstByte)->Unit(benchmark::kMillisecond);
