// One key at the start, the middle and the end of a 100 MB text: the main loop's pass, the
// edit and the repaint, as a user's key costs them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/typical_text.h"
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/line_rules.h"

namespace {

constexpr std::size_t TEXT_BYTES = 100 * bench::MB;

enum Where { START, MIDDLE, END };

void placeCursor(Where where) {
    core::FileSlot& s = core::slot();
    const core::TextView t = core::activeText();
    const core::Offset target = where == START ? 0 : where == MIDDLE ? t.end / 2 : t.end;
    const core::Offset line = core::lineStartOf(t, target);
    s.lineNumber = 1 + core::countLineEnds(t, 0, line);
    core::setWindowForCursor(line, core::ed().lastTextRow / 2);
}

void oneKey(benchmark::State& state, Where where, const char* key) {
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(TEXT_BYTES, 80, 25, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    placeCursor(where);
    for (auto _ : state) {
        h->keys(key);
        h->run();
    }
    state.SetLabel(std::to_string(core::slot().textEnd >> 20) + " MB");
}

void typedKey(benchmark::State& state) { oneKey(state, static_cast<Where>(state.range(0)), "a"); }
void downKey(benchmark::State& state) { oneKey(state, static_cast<Where>(state.range(0)), "Down"); }

// What the typed key cannot avoid: moving the bytes after the cursor once.
void memmoveOfTheRest(benchmark::State& state) {
    std::string t = bench::typicalText(TEXT_BYTES);
    const std::size_t from = state.range(0) == START ? 0 : state.range(0) == MIDDLE ? t.size() / 2 : t.size() - 1;
    for (auto _ : state) {
        std::memmove(t.data() + from + 1, t.data() + from, t.size() - from - 1);
        benchmark::DoNotOptimize(t.data());
    }
}

}  // namespace

BENCHMARK(typedKey)->Arg(START)->Arg(MIDDLE)->Arg(END)->Unit(benchmark::kMicrosecond);
BENCHMARK(memmoveOfTheRest)->Arg(START)->Arg(MIDDLE)->Arg(END)->Unit(benchmark::kMicrosecond);
BENCHMARK(downKey)->Arg(START)->Arg(MIDDLE)->Arg(END)->Unit(benchmark::kMicrosecond);
