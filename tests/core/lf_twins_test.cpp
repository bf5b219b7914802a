// A text with CR LF line ends and its twin with LF ends, under the same random keys, must
// look and behave the same: after every key the same screen, the same cursor and the same
// line and column numbers; at the end texts that map onto each other by CR LF <-> LF, also
// as saved. Keys that type a raw CR or LF byte are left out: they differ by design.
// Fixed seeds: every run tries the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "screen/windows.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// Each entry is what one random step presses; a search step types its texts too. SWAP is
// not among them: the clipboard and the line and Del buffers are shared by both files,
// and their bytes go into the other file's text as they are, which differs by design. Nor
// are PUSH and POP: a deletion clears a bookmark up to one byte past the deleted bytes,
// which at the next line's start is the one text's LF but the other's CR LF.
const std::vector<std::string> STEPS = {
    "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "C-Left", "C-Right",
    "C-Left", "C-Right", "C-PgUp", "C-PgDn", "Del", "Del", "Backspace", "Backspace", "Enter",
    "Enter", "Tab", "Space", "a", "t", "x", "Z", "Ins", "F2", "F4", "F5", "A-F4", "F6", "F8",
    "F9", "F10", "C-End", "A-F6", "A-F9", "C-F6",
    "A-F10 t h e Enter", "A-F10 a Enter", "A-F10 S-a t Enter", "C-F10", "C-F10",
    "S-F10 t h e Enter A Enter", "S-F10 a t Enter x y z Enter", "S-F10 Z Z Enter q Enter",
    "y", "n", "a", "Esc",
};
const char* const WORDS[] = {"the", "cat", "Sat", "on", "a", "mat", "x1", "ZZ", "at", "hat"};
const char* const GAPS[] = {" ", " ", " ", "  ", "\t", " \t"};

// Lines of words with CR LF after each (sometimes not after the last); now and then a
// line wide enough to scroll the window sideways, and empty ones.
std::string randomCrLfText(std::mt19937& rng) {
    std::string text;
    for (unsigned line = rng() % 70; line > 0; --line) {
        const unsigned words = rng() % 6 == 0 ? 0 : rng() % 4 == 0 ? 20 + rng() % 10 : rng() % 9;
        for (unsigned w = 0; w < words; ++w) {
            if (w > 0 || rng() % 5 == 0) text += GAPS[rng() % std::size(GAPS)];
            text += WORDS[rng() % std::size(WORDS)];
        }
        text += "\r\n";
    }
    if (!text.empty() && rng() % 3 == 0) text.resize(text.size() - 2);
    return text;
}

std::string lfTwin(const std::string& crLf) {
    std::string out;
    for (std::size_t i = 0; i < crLf.size(); ++i)
        if (!(crLf[i] == '\r' && i + 1 < crLf.size() && crLf[i + 1] == '\n')) out += crLf[i];
    return out;
}

// What one key left: the screen, the terminal cursor, and the model's positions as offsets
// of the LF twin (a CR text's offsets lose one for each CR LF before them).
struct Seen {
    std::vector<std::string> rows;        // characters
    std::vector<std::string> attributes;  // the colours, the marked block's among them
    int cursorRow, cursorColumn;
    std::size_t lineNumber, cursor, topLine, hScroll;
    bool marking;
    std::size_t blockStart, blockEnd;
    std::string text;
    bool operator==(const Seen&) const = default;
};

std::size_t asLfOffset(const std::string& text, std::size_t p, core::LineBreak b) {
    if (b == core::LineBreak::Lf) return p;
    return p - static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(p), '\r'));
}

// The other slot is a new text in both runs, a CR text.
Seen look(const Headless& h, int rows) {
    const core::LineBreak b = core::ed().active.lineBreak;
    Seen s;
    for (int r = 0; r < rows; ++r) {
        s.rows.push_back(h.row(r));
        std::string a;
        for (int c = 0; c < h.pc.columns(); ++c) a += static_cast<char>(h.attribute(r, c));
        s.attributes.push_back(a);
    }
    s.cursorRow = h.cursor().row;
    s.cursorColumn = h.cursor().column;
    const core::FileSlot& f = core::ed().active;
    const std::string text = h.text();
    s.lineNumber = f.lineNumber;
    s.cursor = asLfOffset(text, f.cursor, b);
    s.topLine = asLfOffset(text, f.topLine, b);
    s.hScroll = f.hScroll;
    s.marking = f.marking;
    s.blockStart = f.marking ? asLfOffset(text, f.blockStart, b) : 0;
    s.blockEnd = f.marking ? asLfOffset(text, f.blockEnd, b) : 0;
    s.text = b == core::LineBreak::Lf ? text : lfTwin(text);
    return s;
}

struct KeysRun {
    std::vector<std::string> steps;  // what was pressed, one entry per step
    std::vector<Seen> seen;          // after each step
    std::string saved;               // the file F7 wrote at the end
};

// While MARK is on, the anchor stays at its byte offset as the text changes, so an edit
// in front of it moves it by the bytes of a line break, two in the one text and one in the
// other: only the moves and the block commands are pressed then.
const std::vector<std::string> MARKING_STEPS = {
    "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "C-Left", "C-Right",
    "C-PgUp", "C-PgDn", "F4", "F5", "A-F4", "A-F6", "A-F9", "A-F10 a Enter", "C-F10",
};

// The steps are drawn as the CR LF text's run goes (given: replayed on the twin).
KeysRun runKeys(const std::string& text, std::size_t cursor, core::LineBreak b, std::mt19937* rng,
                std::vector<std::string> given, int columns, int rows, bool split) {
    constexpr std::size_t STEP_COUNT = 250;
    filetest::ScratchDir dir;
    KeysRun run;
    Headless h(columns, rows);
    h.start();
    h.setText(text.substr(0, cursor) + "|" + text.substr(cursor), b);
    if (split) {
        core::ed().splitRow = (core::ed().lastTextRow + 1) / 2;
        screen::relayoutWindows();
    }
    std::function<void()> next = [&] {
        if (run.steps.size() == STEP_COUNT) return;
        std::string step;
        if (!rng) {
            step = given[run.steps.size()];
        } else {
            const auto& from = core::slot().marking ? MARKING_STEPS : STEPS;
            step = from[(*rng)() % from.size()];
        }
        run.steps.push_back(step);
        h.keys(step);
        h.then([&] {
            run.seen.push_back(look(h, rows));
            next();
        });
    };
    next();
    h.run();
    // A prompt the last step left open went when the keys ran out. The whole text is
    // saved, not a marked block.
    if (core::slot().marking) h.keys("F4");
    h.keys("F7").type(dir / "saved");
    h.keys("Enter");
    h.run();
    run.saved = filetest::readFile(dir / "saved");
    return run;
}

std::string shown(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
    return out;
}

TEST(LfTwins, BehaveAsTheirCrLfTextsUnderTheSameRandomKeys) {
    const int sizes[][2] = {{80, 25}, {40, 12}};
    std::size_t keys = 0;
    for (unsigned seed = 0; seed < 40; ++seed) {
        std::mt19937 rng(seed);
        const std::string crLf = randomCrLfText(rng);
        const std::string lf = lfTwin(crLf);
        // A cursor at a line start or inside a line, never inside a break.
        std::size_t cursor = rng() % (crLf.size() + 1);
        if (cursor > 0 && cursor < crLf.size() && crLf[cursor - 1] == '\r') ++cursor;
        const std::size_t lfCursor = asLfOffset(crLf, cursor, core::LineBreak::Cr);
        const auto& size = sizes[rng() % 2];
        const bool split = rng() % 4 == 0;
        const KeysRun crRun = runKeys(crLf, cursor, core::LineBreak::Cr, &rng, {}, size[0], size[1], split);
        const KeysRun lfRun =
            runKeys(lf, lfCursor, core::LineBreak::Lf, nullptr, crRun.steps, size[0], size[1], split);
        const std::vector<std::string>& steps = crRun.steps;
        keys += steps.size();
        const std::string context = "seed " + std::to_string(seed) + ", text \"" + shown(crLf) + "\"";
        ASSERT_EQ(crRun.seen.size(), steps.size()) << context;
        ASSERT_EQ(lfRun.seen.size(), steps.size()) << context;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (crRun.seen[i] == lfRun.seen[i]) continue;
            std::string pressed;
            for (std::size_t j = 0; j <= i; ++j) pressed += steps[j] + ", ";
            const Seen& c = crRun.seen[i];
            const Seen& l = lfRun.seen[i];
            std::string rows;
            for (std::size_t r = 0; r < c.rows.size(); ++r)
                if (c.rows[r] != l.rows[r]) rows += "\n CR: " + c.rows[r] + "\n LF: " + l.rows[r];
            FAIL() << context << "\nafter step " << i << ": " << pressed << rows
                   << "\ncursor " << c.cursor << " / " << l.cursor << ", line " << c.lineNumber
                   << " / " << l.lineNumber << ", top " << c.topLine << " / " << l.topLine
                   << ", marking " << c.marking << " / " << l.marking << " block " << c.blockStart
                   << "-" << c.blockEnd << " / " << l.blockStart << "-" << l.blockEnd
                   << (c.attributes != l.attributes ? ", the colours differ" : "")
                   << ", screen cursor " << c.cursorRow << "," << c.cursorColumn << " / "
                   << l.cursorRow << "," << l.cursorColumn << "\ntext CR \"" << shown(c.text)
                   << "\"\ntext LF \"" << shown(l.text) << "\"";
        }
        // Every break saved as its text has it: CR LF in the one, a lone LF in the other.
        EXPECT_EQ(lfTwin(crRun.saved), lfRun.saved) << context;
        EXPECT_EQ(std::count(crRun.saved.begin(), crRun.saved.end(), '\n'),
                  std::count(crRun.saved.begin(), crRun.saved.end(), '\r'))
            << context;
        EXPECT_EQ(lfRun.saved.find('\r'), std::string::npos) << context;
    }
    std::printf("%zu random keys on each of the two texts of 40 pairs\n", keys);
}

}  // namespace
