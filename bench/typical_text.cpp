#include "bench/typical_text.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

#include "core/paging.h"
#include "core/editor_state.h"

namespace bench {

void fillTypicalText(std::uint8_t* out, std::size_t bytes) {
    static constexpr const char* WORDS[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta "};
    std::size_t at = 0, wordsInLine = 0, w = 0, lineNo = 0;
    while (bytes >= 2 && at + 2 < bytes) {
        const char* word = WORDS[w++ % 6];
        const std::size_t n = std::min(std::strlen(word), bytes - 2 - at);
        std::memcpy(out + at, word, n);
        at += n;
        if (++wordsInLine >= 4 + (lineNo * 7) % 9 && at + 4 <= bytes) {
            out[at++] = '\r';
            out[at++] = '\n';
            wordsInLine = 0;
            ++lineNo;
        }
    }
    if (bytes >= 2) {
        std::memset(out + at, 'x', bytes - 2 - at);  // the last line, padded to length
        out[bytes - 2] = '\r';
        out[bytes - 1] = '\n';
    }
}

std::string typicalText(std::size_t bytes) {
    std::string t(bytes, '\0');
    fillTypicalText(reinterpret_cast<std::uint8_t*>(t.data()), bytes);
    return t;
}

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
};

Held& held() {
    static Held h;
    return h;
}

}  // namespace

headless::Headless* editorWithTypicalText(std::size_t bytes, int columns, int rows,
                                          std::string* whyNot) {
    Held& h = held();
    // Reused only while it is still the editor the state belongs to, with its text whole.
    if (h.editor && &core::machine() == &h.editor->machine && h.bytes == bytes &&
        h.columns == columns && h.rows == rows && core::slot().textEnd == bytes) {
        core::moveToTextStart();
        return h.editor.get();
    }
    h.editor.reset();  // its text goes before the next one is made
    const std::size_t margin = 256 * MB;
    if (availableMemory() < bytes + margin) {
        if (whyNot)
            *whyNot = "skipped: " + std::to_string(bytes / MB) + " MB of text needs more free memory than the " +
                      std::to_string(availableMemory() / MB) + " MB available";
        return nullptr;
    }
    auto e = std::make_unique<headless::Headless>(columns, rows);
    e->start();
    e->setText("");  // a text of its own, cursor and window at the start
    core::FileSlot& s = core::slot();
    if (!e->blocks.resize(s.textBlock, bytes)) {
        if (whyNot) *whyNot = "skipped: no block of " + std::to_string(bytes / MB) + " MB";
        return nullptr;
    }
    fillTypicalText(e->blocks.address(s.textBlock), bytes);
    s.textEnd = bytes;
    s.capacity = bytes;
    s.redrawFlags |= core::redraw::WINDOW;
    h = {std::move(e), bytes, columns, rows};
    return h.editor.get();
}

}  // namespace bench
