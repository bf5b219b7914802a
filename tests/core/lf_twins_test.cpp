// A text with CR LF line ends and its twin with LF ends, under the same random keys, must
// look and behave the same: after every key the same screen, the same cursor and the same
// line and column numbers; at the end texts that map onto each other by CR LF <-> LF, also
// as saved. Keys that type a raw CR or LF byte are left out: they differ by design.
// Fixed seeds: every run tries the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/machine.h"
#include "tests/core/random_cases.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// Each entry is what one random step presses; a search step types its texts too. The
// other slot is a new text in both runs, a CR text in the one and an LF text in the other
// (as under --lf), so SWAP and NEW are among them, and so are loads and merges of files
// whose bytes are twins in the same way, and saves (a load or save clears the name the
// field starts with; the y answers "Lose changes?" or goes with the rest). Not PUSH and
// POP: a deletion clears a bookmark up to one byte past the deleted bytes, which at the
// next line's start is the one text's LF but the other's CR LF.
const std::vector<std::string> STEPS = {
    "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "C-Left", "C-Right",
    "C-Left", "C-Right", "C-PgUp", "C-PgDn", "Del", "Del", "Backspace", "Backspace", "Enter",
    "Enter", "Tab", "Space", "a", "t", "x", "Z", "Ins", "F2", "F4", "F5", "A-F4", "F6", "F8",
    "F9", "F10", "C-End", "A-F6", "A-F9", "C-F6", "C-F7", "A-F1", "S-F7 m Enter",
    "S-F7 w Enter", "S-F7 e Enter", "S-F7 n o f i l e Enter", "A-F7 y Home C-End m Enter",
    "A-F7 y Home C-End e Enter", "F7 Home C-End s Enter", "F7 Home C-End t Enter",
    "A-F10 t h e Enter", "A-F10 a Enter", "A-F10 S-a t Enter", "C-F10", "C-F10",
    "S-F10 t h e Enter A Enter", "S-F10 a t Enter x y z Enter", "S-F10 Z Z Enter q Enter",
    "y", "n", "a", "Esc",
};
const char* const WORDS[] = {"the", "cat", "Sat", "on", "a", "mat", "x1", "ZZ", "at", "hat"};

std::string lfTwin(const std::string& crLf) {
    std::string out;
    for (std::size_t i = 0; i < crLf.size(); ++i)
        if (!(crLf[i] == '\r' && i + 1 < crLf.size() && crLf[i + 1] == '\n')) out += crLf[i];
    return out;
}

// What one key left: the screen, the terminal cursor, and the model's positions as offsets
// of the LF twin (a CR text's offsets lose one for each CR LF before them); both texts as
// their LF twins.
struct Seen {
    std::vector<std::string> rows;        // characters
    std::vector<std::string> attributes;  // the colours, the marked block's among them
    int cursorRow, cursorColumn;
    std::size_t lineNumber, cursor, topLine, hScroll;
    bool marking;
    std::size_t blockStart, blockEnd;
    std::string text, otherText;
    bool operator==(const Seen&) const = default;
};

std::size_t asLfOffset(const std::string& text, std::size_t p, core::LineBreak b) {
    if (b == core::LineBreak::Lf) return p;
    return p - static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(p), '\r'));
}

std::string asLfText(const std::string& text, core::LineBreak b) {
    return b == core::LineBreak::Lf ? text : lfTwin(text);
}

std::string otherSlotText() {
    const core::FileSlot& o = core::ed().other;
    if (o.textBlock == platform::NO_BLOCK) return "";
    const auto* bytes = reinterpret_cast<const char*>(core::textBytesOf(o));
    return asLfText(std::string(bytes, o.textEnd), o.lineBreak);
}

Seen look(const Headless& h, int rows) {
    const core::FileSlot& f = core::ed().active;
    const core::LineBreak b = f.lineBreak;
    Seen s;
    for (int r = 0; r < rows; ++r) {
        s.rows.push_back(h.row(r));
        std::string a;
        for (int c = 0; c < h.pc.columns(); ++c) a += static_cast<char>(h.attribute(r, c));
        s.attributes.push_back(a);
    }
    s.cursorRow = h.cursor().row;
    s.cursorColumn = h.cursor().column;
    const std::string text = h.text();
    s.lineNumber = f.lineNumber;
    s.cursor = asLfOffset(text, f.cursor, b);
    s.topLine = asLfOffset(text, f.topLine, b);
    s.hScroll = f.hScroll;
    s.marking = f.marking;
    s.blockStart = f.marking ? asLfOffset(text, f.blockStart, b) : 0;
    s.blockEnd = f.marking ? asLfOffset(text, f.blockEnd, b) : 0;
    s.text = asLfText(text, b);
    s.otherText = otherSlotText();
    return s;
}

struct KeysRun {
    std::vector<std::string> steps;  // what was pressed, one entry per step
    std::vector<Seen> seen;          // after each step
    // The files F7 wrote during the run and, as "saved" and "other", at its end from the
    // two slots.
    std::map<std::string, std::string> saved;
};

// While MARK is on, the anchor stays at its byte offset as the text changes, so an edit
// in front of it moves it by the bytes of a line break, two in the one text and one in the
// other: only the moves, the block commands (the block's save among them) and SWAP are
// pressed then.
const std::vector<std::string> MARKING_STEPS = {
    "Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "C-Left", "C-Right",
    "C-PgUp", "C-PgDn", "F4", "F5", "A-F4", "A-F6", "A-F9", "A-F10 a Enter", "C-F10", "C-F7",
    "F7 Home C-End b Enter",
};

// The files the load and merge steps name, in the current directory: m holds lines, w one
// line and no break (merged only: loaded, it would be a CR text in both runs), e nothing;
// the merge of "nofile" finds none.
const char* const GIVEN_FILES[] = {"m", "w", "e"};
void writeGivenFiles(const std::string& lines, const std::string& line) {
    filetest::writeFile("m", lines);
    filetest::writeFile("w", line);
    filetest::writeFile("e", "");
}

// The files a run saved (backups among them), by name, each taken away after reading.
std::map<std::string, std::string> takeSavedFiles() {
    std::map<std::string, std::string> saved;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (std::find(std::begin(GIVEN_FILES), std::end(GIVEN_FILES), name) != std::end(GIVEN_FILES))
            continue;
        saved[name] = filetest::readFile(name);
        std::filesystem::remove(name);
    }
    return saved;
}

// The active slot's whole text (not a marked block) saved under a name of its own.
void saveActive(Headless& h, const std::string& name) {
    if (core::slot().marking) h.keys("F4");
    h.keys("F7 Home C-End").type(name);
    h.keys("Enter");
    h.run();
}

// The steps are drawn as the CR LF text's run goes (given: replayed on the twin). Run in
// the current directory, which holds the merge files.
KeysRun runKeys(const randomcases::Case& c, core::LineBreak b, std::mt19937* rng,
                const std::vector<std::string>& given) {
    constexpr std::size_t STEP_COUNT = 250;
    KeysRun run;
    Headless h(c.columns, c.rows);
    randomcases::startOn(h, c, b, b);
    run.seen = randomcases::runSteps(
        h, STEP_COUNT, rng, given, STEPS, MARKING_STEPS, run.steps, [&](const std::string& step) { h.keys(step); },
        [&] { return look(h, c.rows); });
    // A prompt the last step left open went when the keys ran out.
    saveActive(h, "saved");
    h.keys("C-F7");
    h.run();
    saveActive(h, "other");
    run.saved = takeSavedFiles();
    return run;
}

std::string failure(const std::vector<std::string>& steps, std::size_t i, const Seen& c, const Seen& l) {
    std::string pressed;
    for (std::size_t j = 0; j <= i; ++j) pressed += steps[j] + ", ";
    std::string rows;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        if (c.rows[r] != l.rows[r]) rows += "\n CR: " + c.rows[r] + "\n LF: " + l.rows[r];
    std::ostringstream out;
    out << "after step " << i << ": " << pressed << rows << "\ncursor " << c.cursor << " / "
        << l.cursor << ", line " << c.lineNumber << " / " << l.lineNumber << ", top " << c.topLine
        << " / " << l.topLine << ", hScroll " << c.hScroll << " / " << l.hScroll << ", marking "
        << c.marking << " / " << l.marking << " block " << c.blockStart << "-" << c.blockEnd
        << " / " << l.blockStart << "-" << l.blockEnd
        << (c.attributes != l.attributes ? ", the colours differ" : "") << ", screen cursor "
        << c.cursorRow << "," << c.cursorColumn << " / " << l.cursorRow << "," << l.cursorColumn
        << "\ntext CR \"" << randomcases::shown(c.text) << "\"\ntext LF \""
        << randomcases::shown(l.text) << "\"\nother CR \"" << randomcases::shown(c.otherText)
        << "\"\nother LF \"" << randomcases::shown(l.otherText) << "\"";
    return out.str();
}

// Every break saved as its text has it: CR LF in the one, a lone LF in the other.
void expectTwins(const std::string& crSaved, const std::string& lfSaved, const std::string& context) {
    EXPECT_EQ(lfTwin(crSaved), lfSaved) << context;
    EXPECT_EQ(std::count(crSaved.begin(), crSaved.end(), '\n'),
              std::count(crSaved.begin(), crSaved.end(), '\r'))
        << context;
    EXPECT_EQ(lfSaved.find('\r'), std::string::npos) << context;
}

// Back to the directory it was in when it goes.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(before_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path before_;
};

TEST(LfTwins, BehaveAsTheirCrLfTextsUnderTheSameRandomKeys) {
    filetest::ScratchDir dir;
    const InDirectory in(dir.path());
    std::size_t keys = 0;
    for (unsigned seed = 0; seed < 48; ++seed) {
        std::mt19937 rng(seed);
        const std::string crLf = randomcases::randomLines(rng, 70, WORDS);
        // Never inside a break: at a line start or inside a line.
        randomcases::Case cr = randomcases::randomCase(crLf, core::LineBreak::Cr, rng, 4);
        randomcases::Case lf = cr;
        lf.text = lfTwin(crLf);
        lf.cursor = asLfOffset(crLf, cr.cursor, core::LineBreak::Cr);
        // At least one break in the merged lines: a file without one is no LF file.
        const std::string mergedLines = randomcases::randomLines(rng, 6, WORDS) + "x\r\n";
        const std::string mergedLine = WORDS[rng() % std::size(WORDS)];

        writeGivenFiles(mergedLines, mergedLine);
        const KeysRun crRun = runKeys(cr, core::LineBreak::Cr, &rng, {});
        writeGivenFiles(lfTwin(mergedLines), mergedLine);
        const KeysRun lfRun = runKeys(lf, core::LineBreak::Lf, nullptr, crRun.steps);

        const std::vector<std::string>& steps = crRun.steps;
        keys += steps.size();
        const std::string context = "seed " + std::to_string(seed) + ", " +
                                    std::to_string(cr.columns) + "x" + std::to_string(cr.rows) +
                                    (cr.split ? " split" : "") + ", text \"" +
                                    randomcases::shown(crLf) + "\"";
        ASSERT_EQ(crRun.seen.size(), steps.size()) << context;
        ASSERT_EQ(lfRun.seen.size(), steps.size()) << context;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (!(crRun.seen[i] == lfRun.seen[i]))
                FAIL() << context << "\n" << failure(steps, i, crRun.seen[i], lfRun.seen[i]);
        ASSERT_EQ(crRun.saved.size(), lfRun.saved.size()) << context;
        ASSERT_TRUE(crRun.saved.count("saved") && crRun.saved.count("other")) << context;
        for (const auto& [name, bytes] : crRun.saved) {
            ASSERT_TRUE(lfRun.saved.count(name)) << context << ": no " << name << " from the LF run";
            expectTwins(bytes, lfRun.saved.at(name), context + ", file " + name);
        }
    }
    std::printf("%zu random keys on each of the two texts of 48 pairs\n", keys);
}

}  // namespace
