// One key at the start, the middle and the end of a 100 MB text: the main loop's pass, the
// edit and the repaint, as a user's key costs them. One key at the start of 100 MB and
// 1 GB beside a memmove of the whole text, the limit of one block. A paste of 10 000
// characters (lines broken by Enter) at the start of 10 MB, 100 MB and 1 GB, all queued at
// once as a terminal's paste arrives.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/typical_text.h"
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/line_rules.h"
#include "core/paging.h"
#include "core/text_buffer.h"
#include "platform/terminal/key_decoder.h"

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

std::size_t megabytes(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0)) * bench::MB;
}

void typedKeyAtStartOf(benchmark::State& state) {
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(megabytes(state), 80, 25, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    placeCursor(START);
    for (auto _ : state) {
        h->keys("a");
        h->run();
    }
}

void memmoveOfAll(benchmark::State& state) {
    std::string whyNot;
    if (!bench::editorWithTypicalText(megabytes(state), 80, 25, &whyNot))
        return state.SkipWithError(whyNot.c_str());
    // The editor's own block: the same memory, already faulted in.
    std::uint8_t* text = core::textBytes();
    const std::size_t n = core::slot().textEnd - 1;
    for (auto _ : state) {
        std::memmove(text + 1, text, n);
        benchmark::DoNotOptimize(text);
    }
}

constexpr std::size_t PASTE_CHARACTERS = 10000;

// The characters every paste benchmark pastes: typical lines, a terminal's line break
// (Enter) between them.
std::string pastedText() {
    std::string paste = bench::typicalText(PASTE_CHARACTERS + 2000);
    std::erase(paste, '\n');  // a terminal pastes a line break as Enter
    paste.resize(PASTE_CHARACTERS);
    return paste;
}

// The text as loaded again, `loaded` bytes, and shown: each paste meets the room in front
// as a first one does.
void backToTheLoadedText(headless::Headless& h, core::Offset loaded) {
    core::moveToTextStart();
    core::removeBytes(0, core::slot().textEnd - loaded);
    core::slot().redrawFlags |= core::redraw::WINDOW;
    h.run();
}

void pasteAtStartIn(benchmark::State& state, core::LineBreak b) {
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(megabytes(state), 80, 25, &whyNot, b);
    if (!h) return state.SkipWithError(whyNot.c_str());
    // An LF file of ASCII is read as a UTF-8 text.
    if (b == core::LineBreak::Lf) core::slot().charset = core::Charset::Utf8;
    const std::string paste = pastedText();
    const core::Offset loaded = core::slot().textEnd;
    for (auto _ : state) {
        state.PauseTiming();
        backToTheLoadedText(*h, loaded);
        state.ResumeTiming();
        h->burst(paste);
        h->run();
    }
    if (b == core::LineBreak::Lf) core::slot().charset = core::Charset::Cp437;  // as the others expect it
    state.SetLabel(std::to_string(core::slot().textEnd >> 20) + " MB");
}

void pasteAtStart(benchmark::State& state) { pasteAtStartIn(state, core::LineBreak::Cr); }
// Into the same lines ending in lone LFs, a UTF-8 text.
void pasteAtStartLf(benchmark::State& state) { pasteAtStartIn(state, core::LineBreak::Lf); }

// The same paste as a terminal sends it: its bytes decoded in the pieces a pseudo-terminal
// hands over, each key put into the PC's queue as the terminal frontend does, then taken
// by the editor.
void pasteDecodedAtStart(benchmark::State& state) {
    std::string whyNot;
    headless::Headless* h = bench::editorWithTypicalText(megabytes(state), 80, 25, &whyNot);
    if (!h) return state.SkipWithError(whyNot.c_str());
    const std::string bytes = "\x1b[200~" + pastedText() + "\x1b[201~";
    const core::Offset loaded = core::slot().textEnd;
    for (auto _ : state) {
        state.PauseTiming();
        backToTheLoadedText(*h, loaded);
        state.ResumeTiming();
        h->then([&] {
            platform::terminal::KeyDecoder decoder;
            std::vector<platform::terminal::Input> inputs;
            for (std::size_t at = 0; at < bytes.size(); at += 4095) {
                decoder.feed(std::string_view(bytes).substr(at, 4095), inputs);
                for (const auto& in : inputs) {
                    if (const auto* k = std::get_if<platform::terminal::KeyInput>(&in))
                        h->pc.pushPastedKey(k->word, 1, k->character);
                    if (const auto* run = std::get_if<platform::terminal::PastedKeys>(&in))
                        h->pc.pushPastedKeys(run->characters, 1);
                }
                inputs.clear();
            }
        });
        h->run();
    }
}

}  // namespace

BENCHMARK(pasteDecodedAtStart)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(typedKeyAtStartOf)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(memmoveOfAll)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(pasteAtStart)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(pasteAtStartLf)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(typedKey)->Arg(START)->Arg(MIDDLE)->Arg(END)->Unit(benchmark::kMicrosecond);
BENCHMARK(memmoveOfTheRest)->Arg(START)->Arg(MIDDLE)->Arg(END)->Unit(benchmark::kMicrosecond);
BENCHMARK(downKey)->Arg(START)->Arg(MIDDLE)->Arg(END)->Unit(benchmark::kMicrosecond);
