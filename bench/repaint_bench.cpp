// One full repaint of the window, the status line and the bar included, in the smallest
// usual screen and the largest the PC can show; and the terminal's frame of a screen whose
// every row changed (a paste near the top moves every line down) and of one typed character.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/typical_text.h"
#include "core/editor_state.h"
#include "platform/pc/pc.h"
#include "platform/terminal/renderer.h"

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

// The frame after every line moved one down (a paste near the top) with 0, after one
// character typed with 1.
void terminalFrame(benchmark::State& state) {
    platform::pc::Pc pc;
    const int columns = pc.columns(), rows = pc.rows();
    // Two pictures of typical lines, the second one line further on, white on blue.
    const std::string text = bench::typicalText(4096);
    std::vector<std::uint16_t> pictures[2];
    const bool oneCharacter = state.range(0) == 1;
    for (int shift = 0; shift < 2; ++shift) {
        std::size_t at = 0;
        for (int line = 0; line < shift && !oneCharacter; ++line) at = text.find('\n', at) + 1;
        for (int r = 0; r < rows; ++r) {
            const std::size_t end = text.find('\r', at);
            for (int c = 0; c < columns; ++c) {
                const char ch = at + static_cast<std::size_t>(c) < end ? text[at + static_cast<std::size_t>(c)] : ' ';
                pictures[shift].push_back(static_cast<std::uint16_t>(0x1F00 | static_cast<std::uint8_t>(ch)));
            }
            at = end + 2;
        }
        if (oneCharacter && shift == 1) pictures[1][5 * static_cast<std::size_t>(columns) + 7] ^= 0x01;
    }
    platform::terminal::Renderer renderer({});
    renderer.setTerminalSize(columns, rows);
    pc.writeCells(platform::pc::Pc::VIDEO_COLOUR, pictures[0].data(), pictures[0].size());
    benchmark::DoNotOptimize(renderer.frame(pc));
    std::size_t bytes = 0;
    int shown = 0;
    for (auto _ : state) {
        shown ^= 1;
        pc.writeCells(platform::pc::Pc::VIDEO_COLOUR, pictures[shown].data(), pictures[shown].size());
        const std::string frame = renderer.frame(pc);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(terminalFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(fullRepaint)->Args({80, 25})->Args({255, 60})->Unit(benchmark::kMicrosecond);
