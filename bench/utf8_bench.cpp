// UTF-8 texts beside code page 437 texts: the same lines of accented words, once as UTF-8
// and once as code page 437 bytes, repainted, crossed with the cursor keys and loaded.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/typical_text.h"
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/paging.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using core::Charset;

// Words of ASCII and accented letters, about one character in six beyond ASCII, in lines
// of 40 to 200 characters.
std::string accentedText(std::size_t characters, bool utf8) {
    const char* utf8Words[] = {"caf\xc3\xa9 ", "na\xc3\xafve ", "\xc3\xbc" "ber ", "stra\xc3\x9f" "e ",
                               "the ", "line ", "r\xc3\xb4le ", "\xc2\xbd ", "word ", "se\xc3\xb1or "};
    const char* dosWords[] = {"caf\x82 ", "na\x8bve ", "\x81" "ber ", "stra\xe1" "e ",
                              "the ", "line ", "r\x93le ", "\xab ", "word ", "se\xa4or "};
    std::string out;
    std::size_t count = 0, inLine = 0, line = 0, w = 0;
    while (count < characters) {
        const std::string_view word = (utf8 ? utf8Words : dosWords)[w % 10];
        const std::string_view dos = dosWords[w % 10];
        ++w;
        out += word;
        count += dos.size();
        inLine += dos.size();
        if (inLine >= 40 + (line * 37) % 160) {
            out += "\r\n";
            count += 2;
            inLine = 0;
            ++line;
        }
    }
    return out;
}

std::unique_ptr<headless::Headless> editorWith(Charset c, int columns, int rows) {
    auto h = std::make_unique<headless::Headless>(columns, rows);
    h->start();
    std::string text(1, '|');  // the cursor at the start
    text += accentedText(2 * bench::MB, c == Charset::Utf8);
    h->setText(text, core::LineBreak::Cr, c);
    h->run();
    return h;
}

void repaintOf(benchmark::State& state, Charset c) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const auto h = editorWith(c, columns, rows);
    for (auto _ : state) {
        core::slot().redrawFlags |= core::redraw::WINDOW;
        h->run();
    }
    state.SetLabel(std::to_string(columns) + "x" + std::to_string(rows));
}
void repaintCp437(benchmark::State& state) { repaintOf(state, Charset::Cp437); }
void repaintUtf8(benchmark::State& state) { repaintOf(state, Charset::Utf8); }

// Right along the text, line after line, 10000 steps from its start.
void rightKeysOf(benchmark::State& state, Charset c) {
    const auto h = editorWith(c, 80, 25);
    for (auto _ : state) {
        core::moveToTextStart();
        for (int i = 0; i < 10000; ++i) core::cursorRight();
        benchmark::DoNotOptimize(core::slot().cursor);
    }
}
void rightKeysCp437(benchmark::State& state) { rightKeysOf(state, Charset::Cp437); }
void rightKeysUtf8(benchmark::State& state) { rightKeysOf(state, Charset::Utf8); }

// Down at column 70 and back up, 2000 lines: every step places the cursor on its column.
void downKeysOf(benchmark::State& state, Charset c) {
    const auto h = editorWith(c, 80, 25);
    for (auto _ : state) {
        core::moveToTextStart();
        core::slot().wantedColumn = 70;
        for (int i = 0; i < 2000; ++i) core::cursorDown();
        benchmark::DoNotOptimize(core::slot().cursor);
    }
}
void downKeysCp437(benchmark::State& state) { downKeysOf(state, Charset::Cp437); }
void downKeysUtf8(benchmark::State& state) { downKeysOf(state, Charset::Utf8); }

// The load of a file of that text, its characters decided as it is read.
void loadOf(benchmark::State& state, Charset c) {
    static filetest::ScratchDir dir;
    const std::string name = dir / (c == Charset::Utf8 ? "utf8.txt" : "cp437.txt");
    const std::string text = accentedText(100 * bench::MB, c == Charset::Utf8);
    filetest::writeFile(name, text);
    for (auto _ : state) {
        headless::Headless h;
        h.start(name);
        if (core::slot().charset != c) state.SkipWithError("the characters were not seen");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void loadCp437ToFirstScreen(benchmark::State& state) { loadOf(state, Charset::Cp437); }
void loadUtf8ToFirstScreen(benchmark::State& state) { loadOf(state, Charset::Utf8); }

}  // namespace

BENCHMARK(repaintCp437)->Args({80, 25})->Args({255, 60})->Unit(benchmark::kMicrosecond);
BENCHMARK(repaintUtf8)->Args({80, 25})->Args({255, 60})->Unit(benchmark::kMicrosecond);
BENCHMARK(rightKeysCp437)->Unit(benchmark::kMicrosecond);
BENCHMARK(rightKeysUtf8)->Unit(benchmark::kMicrosecond);
BENCHMARK(downKeysCp437)->Unit(benchmark::kMicrosecond);
BENCHMARK(downKeysUtf8)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadCp437ToFirstScreen)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(loadUtf8ToFirstScreen)->Iterations(3)->Unit(benchmark::kMillisecond);
