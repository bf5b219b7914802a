// Keys queued all at once (a paste) go in with one move of the text. Whatever the text, the
// window and the mode, the editor must end exactly as when the same keys are taken one by
// one: every field of both files and of the editor, and every cell of the screen. The one
// by one run queues the same keys with F12 (a key bound to nothing) between them, so that
// no two typed keys stand side by side in the queue.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/keyboard.h"
#include "core/line_rules.h"
#include "screen/windows.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

using headless::shown;

// The start every case shares: the text, the window, the mode, a bookmark and a mark.
struct Start {
    std::string textWithCursor;
    int columns, rows;
    bool split, onFirstRow, overwrite, bookmark, marking;
    std::string before;  // keys taken one by one before the run (moves, a scroll)
    core::LineBreak lineBreak = core::LineBreak::Cr;
    core::Charset charset = core::Charset::Cp437;
};

// Everything the script's keys leave, from the start; `frames`: the frames shown.
std::string runFrom(const Start& st, const std::function<void(Headless&)>& script, std::uint64_t* frames = nullptr) {
    Headless h(st.columns, st.rows);
    h.start();
    h.setText(st.textWithCursor, st.lineBreak, st.charset);
    // Line-index pieces of a few bytes: the invariants compare them with a fresh count
    // after every key, the run's one move of the text included.
    core::FileSlot& s = core::slot();
    s.lineIndex = core::LineIndex(1 + st.textWithCursor.size() % 7);
    s.lineIndex.build(core::textBytes(), s.textEnd, core::lineEndByte(st.lineBreak), s.front);
    if (st.split) {
        core::ed().splitRow = (core::ed().lastTextRow + 1) / 2;
        screen::relayoutWindows();
    }
    if (st.onFirstRow) core::setWindowForCursor(core::slot().cursor, core::slot().firstTextRow);
    if (st.overwrite) core::setInsertState(false);
    std::string prelude = st.before;
    if (st.bookmark) prelude = "C-F4 " + prelude;
    if (st.marking) prelude += " F4";
    h.keys(prelude);
    script(h);
    h.run();
    if (frames) *frames = h.frames();
    return h.everything();
}

std::string runKeys(const Start& st, const std::string& keys, bool pasted = false) {
    return runFrom(st, [&](Headless& h) { h.queue(keys, pasted); });
}

// The keys of a run as key names: typed characters (Tab, Enter, Ctrl-Enter's LF, Esc,
// characters beyond ASCII: one of two bytes in UTF-8, one the code page lacks, two whose
// code page 437 byte is a line end, one whose byte is Backspace's; a code page byte), now
// and then a key that ends the run.
const char* const TYPED[] = {"a", "b", "x", "Space", "Tab", "Enter", "C-Enter", "Esc", "w", "é", "€", "♪", "◙", "◘", "\x82"};
const char* const OTHERS[] = {"Left", "Right", "Up", "Down", "Del", "Backspace", "Home", "End", "F2", "Ins"};
const char TEXT_BYTES[] = "ab \r\n\tx\r\r\n";
// And in a UTF-8 text: characters of two and three bytes, and a stray byte that is one of
// its own.
const char* const UTF8_PIECES[] = {"a", " ", "\r\n", "\n", "\t", "\r", "é", "€", "\xE2", "x"};

std::string onePerKey(const std::string& keys) {
    std::istringstream in(keys);
    std::string out, k;
    while (in >> k) out += k + " F12 ";
    return out;
}

std::string nameTheCase;
void sayWhichCase(int) {
    const std::string line = "while running: " + nameTheCase + "\n";
    [[maybe_unused]] const auto written = write(2, line.data(), line.size());
    std::signal(SIGABRT, SIG_DFL);
}

// A paste that comes in parts (the terminal's reads) is taken part by part while nothing
// is shown: it ends as the same paste queued at once, drawn once at its end, also when
// that end comes by itself after the last keys.
TEST(TypedRun, APasteInPartsEndsAsThePasteAtOnceAndIsShownOnce) {
    struct Case {
        const char* what;
        Start start;
        std::vector<std::string> parts;
    };
    const std::string longLine(70, 'w');
    const Case cases[] = {
        {"lines cut anywhere", {"ab|cd\r\nef", 40, 12, false, false, false, true, false, ""},
         {"xy\rz", "w\r\r", "v" + longLine, "\rq"}},
        {"the end alone after the last keys", {"ab|cd", 80, 25, false, false, false, false, false, ""},
         {"abc\rdef", ""}},
        {"overwrite in an LF text", {"|ab\nc\nd", 40, 12, false, false, true, false, false, "", core::LineBreak::Lf},
         {"xyz", "\rw", longLine}},
        {"the lower window of a split view, marking",
         {"1\r\n2\r\n3\r\n4|", 40, 12, true, false, false, false, true, ""}, {"a\rb\r", "c\r", "d", ""}},
    };
    for (const Case& c : cases) {
        std::string whole;
        for (const std::string& part : c.parts) whole += part;
        std::uint64_t framesAtOnce = 0, framesInParts = 0;
        const std::string atOnce = runFrom(c.start, [&](Headless& h) { h.paste(whole); }, &framesAtOnce);
        EXPECT_EQ(runFrom(c.start, [&](Headless& h) { h.pasteInParts(c.parts); }, &framesInParts), atOnce) << c.what;
        EXPECT_EQ(framesInParts, framesAtOnce) << c.what;
    }
}

// Cases that once differed or easily could, each as a paste and one by one.
TEST(TypedRun, EndsAsOneByOneInTheCasesThatAreEasyToGetWrong) {
    struct Case {
        const char* what;
        Start start;
        const char* keys;
    };
    const std::string longLine(100, 'w');
    const Case cases[] = {
        {"an Ins queued behind the keys already counts for the second key",
         {"ab|cd", 80, 25, false, false, false, false, false, ""}, "Enter C-Enter x Ins"},
        {"Enter on the window's last row scrolls it, every time",
         {"a\r\nb\r\nc\r\nd|", 40, 12, false, false, false, false, false, "Down Down Down"},
         "Enter x Enter y Enter Enter z"},
        {"a long pasted line scrolls the window right in steps of 8",
         {"|ab", 40, 12, false, false, false, false, false, ""},
         "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p"},
        {"a scrolled window comes back left at Enter",
         {longLine + "|x\r\ny", 40, 12, false, false, false, false, false, ""}, "a Tab b Enter c"},
        {"an LF after a lone CR on the window's first row joins it",
         {"a\r|b", 80, 25, false, true, false, false, false, ""}, "C-Enter x y"},
        {"overwrite runs over a Tab and on past the line's end",
         {"|a\tb\r\nc", 80, 25, false, false, true, true, false, ""}, "x y Tab z w v Enter q"},
        {"the bookmark moves with what goes in before it",
         {"ab|cd", 80, 25, false, false, false, true, false, "Left"}, "x y Enter z"},
        {"the lower window of a split view",
         {"1\r\n2\r\n3\r\n4|", 40, 12, true, false, false, false, true, ""}, "a Enter b Enter c Enter d"},
        {"in an LF text Enter and the LF key each break the line with one LF",
         {"a\r|b\nc", 40, 12, false, true, false, true, false, "", core::LineBreak::Lf},
         "x Enter C-Enter y Enter"},
        {"overwrite in an LF text stops at the LF and runs over a lone CR",
         {"|ab\rc\nd", 80, 25, false, false, true, false, false, "", core::LineBreak::Lf}, "w x y z v Enter q"},
        {"a UTF-8 text takes each character as its bytes, a code page byte as its glyph's",
         {"ab|cd", 80, 25, false, false, false, true, false, "Left", core::LineBreak::Lf, core::Charset::Utf8},
         "é x € \x82 y"},
        {"overwrite in a UTF-8 text puts characters of other lengths in place, the bookmark behind",
         {"|é€ab\nc", 80, 25, false, false, true, true, false, "C-F4 Right Right Right Right C-F5 Home",
          core::LineBreak::Lf, core::Charset::Utf8},
         "x € y é z"},
        {"overwrite in a UTF-8 text grows the block as far as the longest text on the way",
         {"|ab\xe2\x82\xac", 80, 25, false, false, true, false, false, "", core::LineBreak::Lf, core::Charset::Utf8},
         "é x x"},
        {"a code page text takes a character as its byte and nothing for one it lacks",
         {"ab|cd", 80, 25, false, false, false, true, false, "", core::LineBreak::Cr}, "é € x é"},
        {"in a UTF-8 CR text an LF typed after a lone CR joins it, the cursor at the line's start",
         {"a\r|b", 80, 25, false, false, false, false, false, "", core::LineBreak::Cr, core::Charset::Utf8},
         "C-Enter x y"},
        {"a character whose byte is the line end breaks the line as typed alone",
         {"ab|cd", 80, 25, false, false, false, false, false, "", core::LineBreak::Cr}, "x ♪ y Enter ♪ z"},
    };
    for (const Case& c : cases) EXPECT_EQ(runKeys(c.start, c.keys), runKeys(c.start, onePerKey(c.keys))) << c.what;
}

// Heavy: thousands of editors started; once, in the plain build.
TEST(TypedRun, EndsAsTheSameKeysOneByOne) {
#ifdef VEK_SANITIZED_BUILD
    GTEST_SKIP() << "a heavy suite: it runs in the plain build";
#endif
    const auto began = std::chrono::steady_clock::now();
    std::signal(SIGABRT, sayWhichCase);
    const int sizes[][2] = {{80, 25}, {40, 12}, {60, 14}};
    for (unsigned seed = 0; seed < 2500; ++seed) {
        std::mt19937 rng(seed);
        const core::Charset charset = seed % 3 == 2 ? core::Charset::Utf8 : core::Charset::Cp437;
        std::string text;
        std::vector<std::size_t> starts;  // where each character begins
        for (unsigned i = rng() % 40; i > 0; --i) {
            starts.push_back(text.size());
            if (charset == core::Charset::Utf8)
                text += UTF8_PIECES[rng() % std::size(UTF8_PIECES)];
            else
                text += TEXT_BYTES[rng() % (sizeof TEXT_BYTES - 1)];
        }
        if (rng() % 3 == 0) {
            const std::size_t at = starts.empty() ? 0 : starts[rng() % starts.size()];
            const std::size_t n = 30 + rng() % 120;
            for (std::size_t& p : starts) p += p > at ? n : 0;
            text.insert(at, std::string(n, 'w'));
        }
        starts.push_back(text.size());
        std::size_t cursor = starts[rng() % starts.size()];
        const core::LineBreak lineBreak = rng() % 3 == 0 ? core::LineBreak::Lf : core::LineBreak::Cr;
        if (lineBreak == core::LineBreak::Cr && cursor > 0 && cursor < text.size() &&
            text[cursor - 1] == '\r' && text[cursor] == '\n')
            ++cursor;  // never between the CR and the LF of a CR text's break
        const auto& size = sizes[rng() % 3];
        Start st{text.substr(0, cursor) + "|" + text.substr(cursor), size[0], size[1],
                 rng() % 3 == 0, rng() % 2 == 0, rng() % 3 == 0, rng() % 3 == 0, rng() % 4 == 0, "", lineBreak,
                 charset};
        // Sometimes far right on a long line first, so that the window is scrolled.
        if (rng() % 4 == 0) st.before = "End";
        if (rng() % 5 == 0) st.before += " Right Right";
        std::string keys;
        const unsigned length = 2 + rng() % (rng() % 4 == 0 ? 200 : 30);
        for (unsigned i = 0; i < length; ++i) {
            if (rng() % 12 == 0)
                keys += std::string(OTHERS[rng() % std::size(OTHERS)]) + " ";
            else
                keys += std::string(TYPED[rng() % std::size(TYPED)]) + " ";
        }
        nameTheCase = "seed " + std::to_string(seed) + (lineBreak == core::LineBreak::Lf ? ", LF" : "") +
                      (charset == core::Charset::Utf8 ? ", UTF-8" : "") +
                      ", text \"" + shown(st.textWithCursor) +
                      "\", before \"" + st.before + "\", keys " + keys;
        // Every other case as a paste: its keys that type one ASCII byte are read as bytes.
        const bool pasted = seed % 2 == 1;
        if (pasted) nameTheCase += " (pasted)";
        const std::string together = runKeys(st, keys, pasted);
        const std::string oneByOne = runKeys(st, onePerKey(keys), pasted);
        ASSERT_EQ(together, oneByOne) << nameTheCase;
    }
    std::signal(SIGABRT, SIG_DFL);
    std::printf("typed runs against one by one: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
}

// The block cannot grow for the whole paste: the keys that fit still go in, one by one,
// and the rest are lost as they would have been.
TEST(TypedRun, WithoutTheMemoryForAllTheKeysThoseThatFitGoIn) {
    struct Case {
        const char* what;
        bool overwrite;
        std::size_t textLength;  // of 'w's before the cursor, capacity 1024
    };
    const Case cases[] = {
        {"insert mode, 10 bytes to spare", false, 1014},
        {"insert mode, the block full", false, 1024},
        {"overwrite mode goes on overwriting", true, 1020},
    };
    for (const Case& c : cases) {
        const std::string paste = "abc\rdef\tghijklmnopq";
        auto run = [&](bool together) {
            Headless h;
            h.start();
            h.setText(std::string(c.textLength - 8, 'w') + "|" + std::string(8, 'y'));
            core::FileSlot& s = core::slot();
            EXPECT_TRUE(h.blocks.resize(s.textBlock, s.front + core::BLOCK_STEP));
            s.capacity = core::BLOCK_STEP;
            h.blocks.setLimit(s.front + core::BLOCK_STEP + 4096);  // room for the editor's own blocks only
            if (c.overwrite) core::setInsertState(false);
            std::string keys;
            for (const char ch : paste)
                keys += ch == '\r' ? "Enter " : ch == '\t' ? "Tab " : std::string(1, ch) + " ";
            h.queue(together ? keys : onePerKey(keys));
            h.run();
            return std::pair{h.text(), h.everything()};
        };
        const auto [togetherText, together] = run(true);
        const auto [oneByOneText, oneByOne] = run(false);
        EXPECT_EQ(together, oneByOne) << c.what;
        EXPECT_NE(togetherText.find("ab"), std::string::npos) << c.what << ": the keys that fit are in";
    }
}

// Pastes at the start of a large text, many times the room a load leaves in front of it:
// the text behind them moves into its block once in a while to make that room again, not
// for every paste once the first room is used. The text and the line index (the
// invariants after every key) end as the pastes make them.
TEST(TypedRun, PastesAtTheStartOfALargeTextMoveTheTextBehindThemOnlyNowAndThen) {
    std::string text;
    while (text.size() < (std::size_t{2} << 20)) text += "alpha beta gamma delta epsilon zeta\r\n";
    std::string paste;
    while (paste.size() < 10000) paste += "pasted line, with a few words\r";
    Headless h;
    h.start();
    h.setText("|" + text);
    const int pastes = static_cast<int>(3 * core::slot().front / paste.size());  // three times the room
    // Where the block holds the text's last byte: a paste that moves only the bytes in
    // front of it leaves it in place.
    auto endPlace = [] { return core::slot().front + core::slot().textEnd; };
    core::Offset before = 0;
    int moved = 0;
    for (int i = 0; i < pastes; ++i) {
        h.keys("C-PgUp").then([&] { before = endPlace(); });
        h.paste(paste).then([&] { moved += endPlace() != before; });
    }
    h.run();
    EXPECT_LE(moved, pastes / 4) << "of " << pastes << " pastes";
    std::string one;
    for (const char c : paste) one += c == '\r' ? std::string("\r\n") : std::string(1, c);
    std::string expected;
    for (int i = 0; i < pastes; ++i) expected += one;
    EXPECT_EQ(h.text(), expected + text);
}

}  // namespace
