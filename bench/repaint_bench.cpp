// One full repaint of the window, the status line and the bar included, in the smallest
// usual screen and the largest the PC can show.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/typical_text.h"
#include "core/editor_state.h"

namespace {

void fullRepaint(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(100 * bench::MB, columns, rows, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    h->run();  // the first screen
    for (auto _ : state) {
        core::slot().redrawFlags |= core::redraw::WINDOW;
        h->run();
    }
    if (h->pc.columns() != columns || h->pc.rows() != rows) state.SkipWithError("the screen has another size");
    state.counters["cells"] = columns * rows;
    state.SetLabel(std::to_string(columns) + "x" + std::to_string(rows));
}

}  // namespace

BENCHMARK(fullRepaint)->Args({80, 25})->Args({255, 60})->Unit(benchmark::kMicrosecond);
