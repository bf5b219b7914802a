// Random keys on random small texts, for the invariants that the main loop checks after
// every key in the test program, whatever the build (a break stops the program and names
// the broken rule), the line index's counts among them. The texts hold lone CRs and LFs
// next to CR LF breaks (in LF texts, CRs among the LF breaks), long lines and Tabs; the
// keys are the editing commands, both windows of the split view among them. Fixed seeds:
// every run tries the same cases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/line_rules.h"
#include "tests/core/random_cases.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

const char* const KEYS[] = {
    "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "C-Left", "C-Right",
    "C-PgUp", "C-PgDn", "Del", "Backspace", "Enter", "C-Enter", "Tab", "a", "x", "Ins",
    "F2", "F4", "F5", "F6", "F8", "F9", "F10", "A-F4", "A-F6", "A-F9", "C-F4", "C-F5",
    "C-F7", "A-F10", "C-F10", "S-F10", "y", "n", "Esc",
};
// A CR text's bytes; an LF text's, where a CR is an ordinary byte.
const char CR_TEXT_BYTES[] = "ab \r\n\tx";
const char LF_TEXT_BYTES[] = "ab \n\n\tx\r";

// Which case was running when an invariant stopped the program.
std::string currentCase;
void nameTheCase(int) {
    const std::string line = "while running: " + currentCase + "\n";
    [[maybe_unused]] const auto written = write(2, line.data(), line.size());
    std::signal(SIGABRT, SIG_DFL);
}

void keepTheInvariants(std::string_view bytes, core::LineBreak lineBreak) {
    std::signal(SIGABRT, nameTheCase);
    for (unsigned seed = 0; seed < 300; ++seed) {
        std::mt19937 rng(seed);
        std::string text;
        for (unsigned i = rng() % 30; i > 0; --i) text += bytes[rng() % bytes.size()];
        if (rng() % 3 == 0) text.insert(rng() % (text.size() + 1), std::string(90, 'w'));
        const randomcases::Case c = randomcases::randomCase(text, lineBreak, rng, 3);
        const bool top = rng() % 2 == 0;
        std::string keys;
        for (unsigned i = 1 + rng() % 40; i > 0; --i)
            keys += std::string(KEYS[rng() % std::size(KEYS)]) + " ";
        currentCase = "seed " + std::to_string(seed) + ", text \"" + randomcases::shown(text) +
                      "\" cursor " + std::to_string(c.cursor) + (c.split ? ", split" : "") +
                      (top ? ", on the first row" : "") + ", keys " + keys;

        Headless h(c.columns, c.rows);
        randomcases::startOn(h, c, lineBreak);
        // The cursor's line on the window's first row, as after scrolling up to it.
        if (top) core::setWindowForCursor(core::slot().cursor, core::slot().firstTextRow);
        // Pieces of a few bytes, so that every change moves bytes across piece boundaries
        // of the line index, which the invariants compare with a fresh count.
        core::FileSlot& s = core::slot();
        s.lineIndex = core::LineIndex(1 + rng() % 8);
        s.lineIndex.build(core::textBytes(), s.textEnd, core::lineEndByte(lineBreak), s.front);
        h.keys(keys);
        h.run();
    }
    std::signal(SIGABRT, SIG_DFL);
}

// The text placed `room` bytes into its block, its index counted again with pieces of
// `piece` bytes.
void placeWithRoom(Headless& h, core::Offset room, std::size_t piece) {
    core::FileSlot& s = core::slot();
    s.lineIndex.settle();
    const std::string text = h.text();
    ASSERT_TRUE(h.blocks.resize(s.textBlock, room + s.capacity));
    s.front = room;
    std::memcpy(core::textBytes(), text.data(), text.size());
    s.lineIndex = core::LineIndex(piece);
    s.lineIndex.build(core::textBytes(), s.textEnd, core::lineEndByte(s.lineBreak), s.front);
}

// The same keys on the same text, once with room in front of it in its block and once
// with none: edits near the start then move the bytes in front of them instead of those
// behind, and nothing else may differ (the capacity, and so when the block grows,
// included).
TEST(RandomKeys, TheRoomInFrontOfTheTextChangesNothingButWhichBytesMove) {
    std::signal(SIGABRT, nameTheCase);
    for (unsigned seed = 0; seed < 200; ++seed) {
        std::mt19937 rng(seed);
        const core::LineBreak lineBreak = seed % 2 ? core::LineBreak::Lf : core::LineBreak::Cr;
        const std::string_view bytes = seed % 2 ? LF_TEXT_BYTES : CR_TEXT_BYTES;
        std::string text;
        for (unsigned i = rng() % 80; i > 0; --i) text += bytes[rng() % bytes.size()];
        const randomcases::Case c = randomcases::randomCase(text, lineBreak, rng, 3);
        const core::Offset room = 1 + rng() % 48;
        const std::size_t piece = 1 + rng() % 8;
        std::string keys;
        for (unsigned i = 1 + rng() % 40; i > 0; --i)
            keys += std::string(KEYS[rng() % std::size(KEYS)]) + " ";
        currentCase = "seed " + std::to_string(seed) + ", text \"" + randomcases::shown(text) +
                      "\" cursor " + std::to_string(c.cursor) + ", room " + std::to_string(room) +
                      ", keys " + keys;
        auto run = [&](core::Offset withRoom) {
            Headless h(c.columns, c.rows);
            randomcases::startOn(h, c, lineBreak);
            placeWithRoom(h, withRoom, piece);
            h.keys(keys);
            h.run();
            return h.everything();
        };
        ASSERT_EQ(run(room), run(0)) << currentCase;
    }
    std::signal(SIGABRT, SIG_DFL);
}

TEST(RandomKeys, KeepTheInvariants) { keepTheInvariants(CR_TEXT_BYTES, core::LineBreak::Cr); }

TEST(RandomKeys, KeepTheInvariantsInLfTexts) {
    keepTheInvariants(LF_TEXT_BYTES, core::LineBreak::Lf);
}

}  // namespace
