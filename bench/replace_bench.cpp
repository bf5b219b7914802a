// REPLACE answered with All over 100 000 hits in a 100 MB text: shorter, equal and longer
// replacements, exact and ignoring case.
#include <benchmark/benchmark.h>

#include <string>

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "search/replace_hits.h"
#include "tests/headless/headless.h"

namespace {

constexpr std::size_t TEXT_BYTES = 100u << 20;
constexpr std::size_t HITS = 100000;

// CR LF lines of words with "needle" once every TEXT_BYTES / HITS bytes.
const std::string& haystack() {
    static const std::string text = [] {
        std::string t;
        // The last word and line end can run a few bytes past TEXT_BYTES; the spare 64 keep the
        // string from growing again.
        t.reserve(TEXT_BYTES + 64);
        const char* words[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta "};
        // Whole division gives 1048, and the first needle is due at byte 524. The text therefore
        // holds slightly more hits than HITS: 100 055.
        const std::size_t every = TEXT_BYTES / HITS;
        std::size_t inLine = 0, w = 0, line = 0, next = every / 2;
        while (t.size() < TEXT_BYTES) {
            if (t.size() >= next) {
                t += "needle ";
                next += every;
            } else {
                t += words[w++ % 6];
            }
            if (++inLine >= 4 + (line * 7) % 9) {
                t += "\r\n";
                inLine = 0;
                ++line;
            }
        }
        return t;
    }();
    return text;
}

// One editor serves all the benchmarks here: it is started on the first call and never deleted.
// Only the replacing is timed.
void replaceAll(benchmark::State& state, const char* find, const char* replacement, bool ignoreCase) {
    static headless::Headless* h = [] {
        auto* e = new headless::Headless;
        e->start();
        return e;
    }();
    std::size_t sizeAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The pass before has used up the hits, so each one starts from a fresh text.
        h->setText(haystack());
        core::setWindowForCursor(0, 1);
        // setWindowForCursor() does not touch the line number, so it is put back to 1 by hand.
        core::slot().lineNumber = 1;
        core::SearchState& st = core::ed().search;
        st.findText = find;
        st.replaceText = replacement;
        st.ignoreCase = ignoreCase;
        state.ResumeTiming();
        search::replaceHits(true);
        sizeAfter = core::slot().textEnd;
    }
    state.SetLabel(std::to_string(haystack().size() >> 20) + " MB -> " +
                   std::to_string(sizeAfter) + " bytes");
}

// Each hit makes the text 3 bytes shorter with "pin", leaves its length alone with "thread" and
// makes it 3 bytes longer with "haystacks".
void shorter(benchmark::State& s) { replaceAll(s, "needle", "pin", false); }
void equal(benchmark::State& s) { replaceAll(s, "needle", "thread", false); }
void longer(benchmark::State& s) { replaceAll(s, "needle", "haystacks", false); }
// The text holds the word in small letters only, so the capitals here match only because case is
// ignored.
void shorterIgnoringCase(benchmark::State& s) { replaceAll(s, "NEEDLE", "pin", true); }
void longerIgnoringCase(benchmark::State& s) { replaceAll(s, "NEEDLE", "haystacks", true); }

}  // namespace

BENCHMARK(shorter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(equal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(longer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(shorterIgnoringCase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(longerIgnoringCase)->Unit(benchmark::kMillisecond)->Iterations(3);
