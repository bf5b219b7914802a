// Counting the line ends of a large stretch after a jump: it should cost no more than one
// pass of memchr over the same bytes, that is, run at the speed of memory.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/editor_state.h"
#include "core/line_rules.h"
#include "core/paging.h"
#include "tests/headless/headless.h"

namespace {

constexpr std::size_t TEXT_SIZE = 100u << 20;  // 100 MB

// An editor holding 100 MB of 40-byte lines, started and waiting.
headless::Headless& editorWithLargeText() {
    static headless::Headless* h = [] {
        auto* e = new headless::Headless;
        e->start();
        core::FileSlot& s = core::slot();
        if (!e->blocks.resize(s.textBlock, TEXT_SIZE)) std::abort();
        std::uint8_t* text = e->blocks.address(s.textBlock);
        for (std::size_t i = 0; i < TEXT_SIZE; ++i) {
            const std::size_t column = i % 40;
            text[i] = column == 38   ? core::CR
                      : column == 39 ? core::LF
                                     : static_cast<std::uint8_t>('a' + column % 26);
        }
        s.textEnd = TEXT_SIZE;
        s.capacity = TEXT_SIZE;
        return e;
    }();
    return *h;
}

void countLinesOver100MB(benchmark::State& state) {
    editorWithLargeText();
    core::FileSlot& s = core::slot();
    for (auto _ : state) {
        s.lineNumber = 1;
        s.countFrom = 0;
        s.countLength = TEXT_SIZE;
        core::countLines();
        benchmark::DoNotOptimize(s.lineNumber);
    }
    if (s.lineNumber != 1 + TEXT_SIZE / 40) state.SkipWithError("wrong count");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TEXT_SIZE));
}
BENCHMARK(countLinesOver100MB)->Unit(benchmark::kMillisecond);

// The yardstick: one memchr over the same bytes for a byte they do not hold.
void memchrOver100MB(benchmark::State& state) {
    headless::Headless& h = editorWithLargeText();
    const std::uint8_t* text = h.blocks.address(core::slot().textBlock);
    for (auto _ : state) {
        const void* found = std::memchr(text, 0xFF, TEXT_SIZE);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TEXT_SIZE));
}
BENCHMARK(memchrOver100MB)->Unit(benchmark::kMillisecond);

}  // namespace
