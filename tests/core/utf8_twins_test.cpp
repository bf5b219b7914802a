// A text of characters that code page 437 has, once as code page 437 bytes and once as
// UTF-8, under the same random keys, must look and behave the same: after every key the
// same video memory, the same cursor and the same line and column numbers, the positions
// the same counted in characters; at the end texts that map onto each other by
// transcoding, also as saved. The word moves are left out: in a UTF-8 text every character
// beyond ASCII is a letter, in a code page 437 text none is. Fixed seeds: every run tries
// the same cases.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/characters.h"
#include "core/editor_state.h"
#include "tests/core/random_cases.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using core::Charset;
using headless::Headless;

// Each entry is what one random step presses; "=" before UTF-8 text types it as
// characters (as the terminal gives them), which the code page 437 text takes as bytes.
// SWAP is not among them: the clipboard and the line and Del buffers are shared by both
// files, and their bytes go into the other text as they are. Nor are PUSH and POP: a
// deletion clears a bookmark up to one byte past the deleted bytes, which is a character
// in the one text and part of one in the other.
const std::vector<std::string> STEPS = {
    "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "Left", "Right",
    "C-PgUp", "C-PgDn", "Del", "Del", "Del", "Backspace", "Backspace", "Backspace", "Enter",
    "Tab", "Space", "a", "t", "=\xc3\xa9", "=\xc3\xbc", "=\xe2\x96\x91", "=\xce\xb1",
    "=\xc2\xa3", "=\xc3\x9f", "Ins", "F2", "F2", "F4", "F5", "A-F4", "F6", "F8", "F9", "F10",
    "C-End", "A-F6", "A-F9", "C-F6",
    "A-F10 t Enter", "A-F10 a Enter", "A-F10 S-a t Enter", "C-F10", "C-F10",
    "S-F10 t Enter A Enter", "S-F10 a t Enter x y z Enter", "S-F10 Z Enter q Enter",
    "y", "n", "a", "Esc",
};
// Words of ASCII and of characters the code page has, as UTF-8.
const char* const WORDS[] = {"the", "caf\xc3\xa9", "S\xc3\xa4t", "\xc3\xbc" "ber", "a",
                             "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90", "x\xc2\xbd", "\xce\xb1\xcf\x80",
                             "at", "\xc2\xa3" "5", "ma\xc3\x9f"};

const std::uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// Every character as its code page 437 byte; the texts hold none the code page lacks.
std::string asCp437(const std::string& utf8) {
    std::string out;
    for (std::size_t p = 0; p < utf8.size();) {
        const std::size_t n = core::utf8Length(bytesOf(utf8), p, utf8.size());
        out += n == 1 ? utf8[p] : static_cast<char>(core::cp437ByteOf(core::utf8Decode(bytesOf(utf8), p, n)));
        p += n;
    }
    return out;
}

struct Seen {
    std::vector<std::string> rows;        // video memory's characters
    std::vector<std::string> attributes;  // and colours, the marked block's among them
    int cursorRow, cursorColumn;
    std::size_t lineNumber, column, cursor, topLine, hScroll;
    bool marking;
    std::size_t blockStart, blockEnd;
    std::string text;  // as code page 437 bytes
    bool operator==(const Seen&) const = default;
};

// Offsets as characters: a UTF-8 text's count its characters before them.
std::size_t inCharacters(const std::string& text, std::size_t p, Charset c) {
    return c == Charset::Cp437 ? p : core::utf8Units(bytesOf(text), p);
}

Seen look(const Headless& h, int rows) {
    const Charset c = core::ed().active.charset;
    Seen s;
    for (int r = 0; r < rows; ++r) {
        s.rows.push_back(h.row(r));
        std::string a;
        for (int col = 0; col < h.pc.columns(); ++col) a += static_cast<char>(h.attribute(r, col));
        s.attributes.push_back(a);
    }
    s.cursorRow = h.cursor().row;
    s.cursorColumn = h.cursor().column;
    const core::FileSlot& f = core::ed().active;
    const std::string text = h.text();
    s.lineNumber = f.lineNumber;
    s.column = static_cast<std::size_t>(f.cursorCol) + f.hScroll + 1;
    s.cursor = inCharacters(text, f.cursor, c);
    s.topLine = inCharacters(text, f.topLine, c);
    s.hScroll = f.hScroll;
    s.marking = f.marking;
    s.blockStart = f.marking ? inCharacters(text, f.blockStart, c) : 0;
    s.blockEnd = f.marking ? inCharacters(text, f.blockEnd, c) : 0;
    s.text = c == Charset::Cp437 ? text : asCp437(text);
    return s;
}

struct KeysRun {
    std::vector<std::string> steps;
    std::vector<Seen> seen;
    std::string saved;
};

// While MARK is on only the moves and the block commands are pressed: the anchor stays at
// its byte offset as the text changes in front of it.
const std::vector<std::string> MARKING_STEPS = {
    "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "C-PgUp", "C-PgDn",
    "F4", "F5", "A-F4", "A-F6", "A-F9", "A-F10 a Enter", "C-F10",
};

KeysRun runKeys(const randomcases::Case& text, Charset c, std::mt19937* rng,
                std::vector<std::string> given) {
    constexpr std::size_t STEP_COUNT = 250;
    filetest::ScratchDir dir;
    KeysRun run;
    Headless h(text.columns, text.rows);
    randomcases::startOn(h, text, core::LineBreak::Cr, core::LineBreak::Cr, c);
    const auto press = [&](const std::string& step) {
        if (step[0] == '=')
            h.typeCharacters(step.substr(1));
        else
            h.keys(step);
    };
    run.seen = randomcases::runSteps(h, STEP_COUNT, rng, given, STEPS, MARKING_STEPS, run.steps, press,
                                     [&] { return look(h, text.rows); });
    if (core::slot().marking) h.keys("F4");
    h.keys("F7").type(dir / "saved");
    h.keys("Enter");
    h.run();
    run.saved = filetest::readFile(dir / "saved");
    return run;
}

TEST(Utf8Twins, BehaveAsTheirCp437TextsUnderTheSameRandomKeys) {
    std::size_t keys = 0;
    for (unsigned seed = 0; seed < 40; ++seed) {
        std::mt19937 rng(seed);
        const std::string utf8 = randomcases::randomLines(rng, 60, WORDS);
        // The case drawn on the code page 437 text, where a byte is a character.
        const randomcases::Case dos = randomcases::randomCase(asCp437(utf8), core::LineBreak::Cr, rng, 4);
        const std::size_t cursor = dos.cursor;
        std::size_t utf8Cursor = 0;  // the same character, as a UTF-8 offset
        for (std::size_t k = 0; k < cursor; ++k) utf8Cursor += core::utf8Length(bytesOf(utf8), utf8Cursor, utf8.size());
        randomcases::Case twin = dos;
        twin.text = utf8;
        twin.cursor = utf8Cursor;
        const KeysRun dosRun = runKeys(dos, Charset::Cp437, &rng, {});
        const KeysRun utf8Run = runKeys(twin, Charset::Utf8, nullptr, dosRun.steps);
        const std::vector<std::string>& steps = dosRun.steps;
        keys += steps.size();
        const std::string context = "seed " + std::to_string(seed) + ", text \"" + randomcases::shown(utf8) + "\"";
        ASSERT_EQ(dosRun.seen.size(), steps.size()) << context;
        ASSERT_EQ(utf8Run.seen.size(), steps.size()) << context;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (dosRun.seen[i] == utf8Run.seen[i]) continue;
            std::string pressed;
            for (std::size_t j = 0; j <= i; ++j) pressed += steps[j] + ", ";
            const Seen& d = dosRun.seen[i];
            const Seen& u = utf8Run.seen[i];
            std::string rows;
            for (std::size_t r = 0; r < d.rows.size(); ++r)
                if (d.rows[r] != u.rows[r]) rows += "\n 437: " + d.rows[r] + "\n UTF: " + u.rows[r];
            FAIL() << context << "\nafter step " << i << ": " << pressed << rows << "\ncursor "
                   << d.cursor << " / " << u.cursor << ", line " << d.lineNumber << " / "
                   << u.lineNumber << ", column " << d.column << " / " << u.column << ", top "
                   << d.topLine << " / " << u.topLine << ", block " << d.blockStart << "-"
                   << d.blockEnd << " / " << u.blockStart << "-" << u.blockEnd
                   << (d.attributes != u.attributes ? ", the colours differ" : "")
                   << (d.text != u.text ? ", the texts differ" : "");
        }
        // Saved as each text holds it: the one file the other transcoded.
        EXPECT_EQ(asCp437(utf8Run.saved), dosRun.saved) << context;
        EXPECT_NE(utf8Run.saved, dosRun.saved) << context << ": no character beyond ASCII";
    }
    std::printf("%zu random keys on each of the two texts of 40 pairs\n", keys);
}

}  // namespace
