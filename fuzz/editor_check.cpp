// The whole editor on a text and a screen chosen by the input, then the keys the input
// names, through the headless frontend, with the invariants checked after every key: a
// break stops the program and names the broken rule. The keys are every command of the
// dispatch table that neither leaves the editor nor waits on the world outside (QUIT,
// PRINT, FORM FEED, DOS, SAVE, LOAD and MERGE stay out), the characters and editing keys,
// the answers to the questions, and pastes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/key_dispatch.h"
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/invariants.h"
#include "core/line_rules.h"
#include "fuzz/checks.h"
#include "screen/windows.h"
#include "tests/headless/headless.h"

namespace fuzz {
namespace {

constexpr std::uint8_t LEFT_OUT[] = {0x3B, 0x3D, 0x6A, 0x6C, 0x41, 0x6E, 0x5A};

void require(bool holds) {
    if (!holds) std::abort();
}

bool leftOut(std::uint8_t scan) {
    for (const std::uint8_t s : LEFT_OUT)
        if (s == scan) return true;
    return false;
}

struct Key {
    std::uint16_t word;
    char pasted;  // the character a paste gives for it; 0 for keys a paste never holds
};

const std::vector<Key>& keys() {
    static const std::vector<Key> all = [] {
        std::vector<Key> k;
        for (const auto& b : app::KeyDispatchTable)
            if (!leftOut(b.scanCode)) k.push_back({static_cast<std::uint16_t>(b.scanCode << 8), 0});
        const Key typed[] = {{0x1E61, 'a'}, {0x2D78, 'x'}, {0x3920, ' '}, {0x0F09, '\t'},
                             {0x1C0D, '\r'}, {0x0E08, 0},  {0x011B, '\x1b'}, {0x1579, 'y'},
                             {0x316E, 'n'}, {0x2E03, 0},  {0x5200, 0},   {0x1C0A, '\n'}};
        k.insert(k.end(), std::begin(typed), std::end(typed));
        return k;
    }();
    return all;
}

constexpr int SIZES[][2] = {{80, 25}, {40, 12}, {60, 14}, {132, 43}};
constexpr std::uint8_t TEXT_BYTES[] = {'a', 'b', ' ', '\r', '\n', '\t', 'x', '\r'};
constexpr std::uint8_t PASTE_TOGGLE = 0xFF;

}  // namespace

std::size_t checkEditor(const std::uint8_t* data, std::size_t size) {
    static const bool checked = (core::checkInvariantsAfterEveryKey(true), true);
    (void)checked;
    if (size < 4) return 0;
    const auto& screenSize = SIZES[data[0] % 4];
    const std::uint8_t flags = data[1];
    std::size_t at = 3;
    std::string text;
    for (std::size_t n = data[2]; n > 0 && at < size; --n, ++at)
        text += static_cast<char>(data[at] < 0xF8 ? TEXT_BYTES[data[at] % sizeof TEXT_BYTES] : data[at]);
    if (flags & 4) text.insert(text.size() / 2, std::string(150, 'w'));
    std::size_t cursor = at < size ? data[at++] % (text.size() + 1) : 0;
    if (cursor > 0 && cursor < text.size() && text[cursor - 1] == '\r' && text[cursor] == '\n')
        ++cursor;  // never between the CR and the LF

    headless::Headless h(screenSize[0], screenSize[1]);
    require(!h.start());
    h.setText(text.substr(0, cursor) + "|" + text.substr(cursor));
    if (flags & 1) {
        core::ed().splitRow = (core::ed().lastTextRow + 1) / 2;
        screen::relayoutWindows();
    }
    if (flags & 2) core::setWindowForCursor(core::slot().cursor, core::slot().firstTextRow);
    // Little memory to spare: the paths where an edit finds none.
    if (flags & 8) h.blocks.setLimit(h.blocks.bytesHeld() + 2048);

    // VEK_FUZZ_TRACE=1 tells what a session does, to find the key that broke a rule.
    static const bool trace = std::getenv("VEK_FUZZ_TRACE") != nullptr;
    if (trace) {
        std::fprintf(stderr, "screen %dx%d flags %02X cursor %zu text", screenSize[0],
                     screenSize[1], flags, cursor);
        for (const char c : text) std::fprintf(stderr, " %02X", static_cast<std::uint8_t>(c));
        std::fprintf(stderr, "\nkeys");
    }
    std::size_t struck = 0;
    bool pasting = false;
    std::string paste;
    const auto endPaste = [&] {
        if (!paste.empty()) h.paste(paste);
        if (trace && !paste.empty()) std::fprintf(stderr, " paste[%zu]", paste.size());
        paste.clear();
    };
    for (; at < size; ++at) {
        if (data[at] == PASTE_TOGGLE) {
            if (pasting) endPaste();
            pasting = !pasting;
            continue;
        }
        const Key& k = keys()[data[at] % keys().size()];
        ++struck;
        if (pasting && k.pasted) {
            paste += k.pasted;
        } else {
            h.keystroke(k.word);
            if (trace) std::fprintf(stderr, " %04X", k.word);
        }
    }
    if (pasting) endPaste();
    if (trace) std::fprintf(stderr, "\n");
    // None of the keys may end the editor: QUIT is not among them.
    require(!h.run());
    core::checkInvariants();
    return struck;
}

}  // namespace fuzz
