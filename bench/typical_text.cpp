/*
 * Makes repeatable text of a given byte length and keeps one editor loaded with it, so that
 * benchmarks asking for the same size, screen and line break share one set-up. A request the held
 * editor does not meet frees it, checks the memory available, writes the text straight into a new
 * editor's block and settles its line index. The pointer handed out stays owned here and lasts
 * until such a request.
 */
#include "bench/typical_text.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

#include "core/paging.h"
#include "core/editor_state.h"
#include "core/line_counting.h"
#include "core/text_buffer.h"

namespace bench {

// Fewer bytes than one line break leave `out` untouched. Otherwise exactly `bytes` are written,
// ending in a break: 10 bytes with CR LF give "alpha be" and the break.
void fillTypicalText(std::uint8_t* out, std::size_t bytes, core::LineBreak b) {
    static constexpr const char* WORDS[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta "};
    const std::string_view lineBreak = b == core::LineBreak::Lf ? "\n" : "\r\n";
    const std::size_t k = lineBreak.size();
    std::size_t at = 0, wordsInLine = 0, w = 0, lineNo = 0;
    while (bytes >= k && at + k < bytes) {
        const char* word = WORDS[w++ % 6];
        // Cutting the word keeps `at` within bytes - k, so the last break fits and the unsigned
        // subtraction cannot wrap.
        const std::size_t n = std::min(std::strlen(word), bytes - k - at);
        std::memcpy(out + at, word, n);
        at += n;
        // A line is due to end after 4 to 12 words, in a cycle of nine lines that starts 4, 11, 9.
        // The break goes in only if the closing one still fits behind it.
        if (++wordsInLine >= 4 + (lineNo * 7) % 9 && at + 2 * k <= bytes) {
            std::memcpy(out + at, lineBreak.data(), k);
            at += k;
            wordsInLine = 0;
            ++lineNo;
        }
    }
    if (bytes >= k) {
        std::memset(out + at, 'x', bytes - k - at);  // the last line, padded to length
        std::memcpy(out + bytes - k, lineBreak.data(), k);
    }
}

std::string typicalText(std::size_t bytes) {
    std::string t(bytes, '\0');
    fillTypicalText(reinterpret_cast<std::uint8_t*>(t.data()), bytes);
    return t;
}

// The figure is in kB, hence the factor. 0, when the file or the key is absent, reads as too
// little memory in editorWithTypicalText.
std::size_t availableMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::size_t kb = 0;
    while (in >> key) {
        if (key == "MemAvailable:") {
            in >> kb;
            return kb * 1024;
        }
        in.ignore(4096, '\n');
    }
    return 0;
}

namespace {

struct Held {
    std::unique_ptr<headless::Headless> editor;
    std::size_t bytes = 0;
    int columns = 0, rows = 0;
    core::LineBreak lineBreak = core::LineBreak::Cr;
};

Held& held() {
    static Held h;
    return h;
}

}  // namespace

headless::Headless* editorWithTypicalText(std::size_t bytes, int columns, int rows,
                                          std::string* whyNot, core::LineBreak b) {
    Held& h = held();
    // Reused only while it is still the editor the state belongs to, with its text whole.
    if (h.editor && &core::machine() == &h.editor->machine && h.bytes == bytes &&
        h.columns == columns && h.rows == rows && h.lineBreak == b &&
        core::slot().textEnd == bytes) {
        // A benchmark that made the text longer does not get here: its changed length has the text
        // made anew.
        core::moveToTextStart();
        return h.editor.get();
    }
    h.editor.reset();  // its text goes before the next one is made
    const std::size_t margin = 256 * MB;
    // The old editor is already gone, so its memory can count as available; a refusal leaves none
    // held.
    if (availableMemory() < bytes + margin) {
        if (whyNot)
            *whyNot = "skipped: " + std::to_string(bytes / MB) + " MB of text needs more free memory than the " +
                      std::to_string(availableMemory() / MB) + " MB available";
        return nullptr;
    }
    auto e = std::make_unique<headless::Headless>(columns, rows);
    e->start();
    e->setText("", b);  // a text of its own, cursor and window at the start
    core::FileSlot& s = core::slot();
    // As a load places it: with the room in front of it.
    const core::Offset room = core::roomInFrontFor(bytes);
    if (!e->blocks.resize(s.textBlock, room + bytes)) {
        if (whyNot) *whyNot = "skipped: no block of " + std::to_string(bytes / MB) + " MB";
        return nullptr;
    }
    s.front = room;
    fillTypicalText(core::textBytes(), bytes, b);
    s.textEnd = bytes;
    s.capacity = bytes;
    core::indexNewText();
    s.lineIndex.settle();  // the benchmarks measure the editor with its index built
    s.redrawFlags |= core::redraw::WINDOW;
    // Stored only once complete: an early return above destroys the half-made editor with `e`.
    h = {std::move(e), bytes, columns, rows, b};
    return h.editor.get();
}

}  // namespace bench
