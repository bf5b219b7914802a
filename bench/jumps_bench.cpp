// Ctrl-PgDn from the start of a 100 MB and a 1 GB text (the jump, the count of the lines
// passed and the repaint of the last screen), beside a memchr pass over the same bytes:
// with the line index built, after an edit at the start, and while the index is still
// being counted (the count made from the bytes, as before there was an index); the same
// for the text with LF line ends, beside the CR LF one. The index's count of a whole text;
// and one PgDn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "bench/typical_text.h"
#include "core/paging.h"
#include "core/editor_state.h"
#include "core/line_rules.h"

namespace {

std::size_t megabytes(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0)) * bench::MB;
}

void textEndKeyIn(benchmark::State& state, core::LineBreak b) {
    const std::size_t bytes = megabytes(state);
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(bytes, 80, 25, &whyNot, b);
    if (!h) return state.SkipWithError(whyNot.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        core::moveToTextStart();
        h->run();  // the first screen is shown before the key comes
        state.ResumeTiming();
        h->keys("C-PgDn");
        h->run();
    }
    const std::uint8_t* text = core::textBytes();
    const std::uint8_t lineEnd = core::lineEndByte(b);
    if (core::slot().lineNumber != 1 + static_cast<std::size_t>(std::count(text, text + bytes, lineEnd)))
        state.SkipWithError("wrong line number at the end");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void textEndKey(benchmark::State& state) { textEndKeyIn(state, core::LineBreak::Cr); }
// The same lines ending in lone LFs, as the host's files have them.
void textEndKeyLf(benchmark::State& state) { textEndKeyIn(state, core::LineBreak::Lf); }

// The text's line number at its end, as a fresh count has it.
bool lineNumberAtEndIsRight() {
    const std::uint8_t* text = core::textBytes();
    return core::slot().lineNumber ==
           1 + static_cast<std::size_t>(std::count(text, text + core::slot().textEnd, core::CR));
}

void textEndKeyAfterEdit(benchmark::State& state) {
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(megabytes(state), 80, 25, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        core::moveToTextStart();
        h->keys("a Enter");  // a line more at the start: every piece's count has moved
        h->run();
        state.ResumeTiming();
        h->keys("C-PgDn");
        h->run();
    }
    if (!lineNumberAtEndIsRight()) state.SkipWithError("wrong line number at the end");
}

void textEndKeyWhileCounted(benchmark::State& state) {
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(megabytes(state), 80, 25, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    core::FileSlot& s = core::slot();
    for (auto _ : state) {
        state.PauseTiming();
        core::moveToTextStart();
        h->run();
        s.lineIndex.buildBeside(core::textBytes(), s.textEnd, core::CR, s.front);
        state.ResumeTiming();
        h->keys("C-PgDn");
        h->run();
    }
    s.lineIndex.settle();
    if (!lineNumberAtEndIsRight()) state.SkipWithError("wrong line number at the end");
}

void indexWholeText(benchmark::State& state) {
    std::string whyNot;
    if (!bench::editorWithTypicalText(megabytes(state), 80, 25, &whyNot))
        return state.SkipWithError(whyNot.c_str());
    core::FileSlot& s = core::slot();
    for (auto _ : state) s.lineIndex.build(core::textBytes(), s.textEnd, core::CR, s.front);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.textEnd));
}

void memchrOverWholeText(benchmark::State& state) {
    const std::size_t bytes = megabytes(state);
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(bytes, 80, 25, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    const std::uint8_t* text = core::textBytes();
    for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text, 0xFF, bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// One page down anywhere in the text costs the same; the cursor goes back to the start
// before it could reach the end.
void pageDownKey(benchmark::State& state) {
    const std::size_t bytes = megabytes(state);
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(bytes, 80, 25, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    for (auto _ : state) {
        if (core::slot().cursor > bytes / 2) {
            state.PauseTiming();
            core::moveToTextStart();
            h->run();
            state.ResumeTiming();
        }
        h->keys("PgDn");
        h->run();
    }
    state.SetLabel(std::to_string(bytes / bench::MB) + " MB");
}

}  // namespace

BENCHMARK(memchrOverWholeText)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(textEndKey)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(textEndKeyLf)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(textEndKeyAfterEdit)->Arg(1024)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(textEndKeyWhileCounted)->Arg(1024)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(indexWholeText)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(pageDownKey)->Arg(100)->Unit(benchmark::kMicrosecond);
