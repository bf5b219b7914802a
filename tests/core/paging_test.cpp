// Paging, the jumps to the start and the end of the text, and the word moves.
#include <gtest/gtest.h>

#include <string>

#include "core/editor_state.h"
#include "screen/windows.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;
using headless::padded;

// Both ends are included, and the last line gets its CR LF too, so whatever a test appends starts
// a line of its own.
std::string lines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += "line" + std::to_string(i) + "\r\n";
    return s;
}


// Line numbers count from 1, while the cursor column counts from 0.
struct Where {
    std::size_t lineNumber;
    int cursorRow;
    int cursorCol;
    std::string firstRow;  // what the window's first text row shows
};

// Reads the active file at the moment of the call, so a test that wants a position between two
// keys must call it from a then() step. The window's top row comes from the slot, which lets it
// serve the split view too. Eight characters are kept, so expected strings are blank-filled:
// "line1   ".
Where where(const Headless& h) {
    const core::FileSlot& s = core::slot();
    return {s.lineNumber, s.cursorRow, s.cursorCol, h.row(s.firstTextRow).substr(0, 8)};
}

bool operator==(const Where& a, const Where& b) {
    return a.lineNumber == b.lineNumber && a.cursorRow == b.cursorRow &&
           a.cursorCol == b.cursorCol && a.firstRow == b.firstRow;
}
// GoogleTest finds this by argument lookup and prints a readable position when a comparison fails.
void PrintTo(const Where& w, std::ostream* os) {
    *os << "line " << w.lineNumber << " at row " << w.cursorRow << " col " << w.cursorCol
        << ", window from \"" << w.firstRow << "\"";
}

TEST(Paging, A23RowWindowMoves18LinesThenScrollsByTheRest) {
    Headless h;
    h.start();
    h.setText("lin|e1\r\n" + lines(2, 80));
    Where first, second, back;
    // The step only runs during run(), which is why the results are compared after it.
    h.keys("PgDn").then([&] { first = where(h); });
    h.keys("PgDn").then([&] { second = where(h); });
    h.keys("PgUp").then([&] { back = where(h); });
    h.run();
    // The column travels along, as with the arrows.
    EXPECT_EQ(first, (Where{19, 19, 3, "line1   "}));
    EXPECT_EQ(second, (Where{37, 23, 3, "line15  "}));
    EXPECT_EQ(back, (Where{19, 5, 3, "line15  "}));
    // The last 15 of 80 columns; the status line counts columns from 1, so cursor column 3 reads
    // as 4.
    EXPECT_EQ(h.row(0).substr(65), "R    19 C     4");
}

TEST(Paging, StopsAtTheFirstAndTheLastLine) {
    Headless h;
    h.startWith(lines(1, 9) + "|line10\r\nline11", "PgDn");
    EXPECT_EQ(where(h), (Where{11, 11, 0, "line1   "}));
    h.keys("PgUp");
    h.run();
    EXPECT_EQ(where(h), (Where{1, 1, 0, "line1   "}));
}

TEST(Paging, MovesByTheWindowsRowsLessFive) {
    // A 12-row, 40-column screen: a full window of nine rows pages by four; the split
    // view's lower window has five rows, and paging does nothing there.
    struct Window {
        int splitRow;
        std::size_t linesPaged;
    };
    for (const Window w : {Window{1, 4}, Window{5, 0}}) {
        Headless h(40, 12);
        h.start();
        if (w.splitRow != 1) {
            core::ed().splitRow = w.splitRow;
            screen::relayoutWindows();
        }
        h.setText(lines(1, 19) + "|" + lines(20, 40));
        Where before, down, up;
        h.then([&] { before = where(h); });
        h.keys("PgDn").then([&] { down = where(h); });
        h.keys("PgUp").then([&] { up = where(h); });
        h.run();
        EXPECT_EQ(down.lineNumber, before.lineNumber + w.linesPaged) << w.splitRow;
        EXPECT_EQ(up.lineNumber, before.lineNumber) << w.splitRow;
        // With a real page only the line numbers are compared, since paging down and back can
        // leave the cursor on another row. With no page the whole position must stay put.
        if (w.linesPaged == 0) {
            EXPECT_EQ(down, before);
            EXPECT_EQ(up, before);
        }
    }
}

TEST(Jumps, TextEndPutsTheLastLineOnTheLastRowAndCountsTheLines) {
    Headless h;
    h.start();
    h.setText("line1\r\nli|ne2\r\n" + lines(3, 30) + "last line");
    Where once, twice;
    h.keys("C-PgDn").then([&] { once = where(h); });
    h.keys("End C-PgDn").then([&] { twice = where(h); });
    h.run();
    EXPECT_EQ(once, (Where{31, 23, 0, "line9   "}));
    // Already on the last line: the number stays, the cursor goes to the line's start.
    EXPECT_EQ(twice, once);
    EXPECT_EQ(h.row(0).substr(65), "R    31 C     1");
}

TEST(Jumps, TextStartThenTextEndGivesTheLastLinesNumber) {
    // Line ends are CR bytes, with or without an LF; a lone LF ends nothing.
    Headless h;
    h.start();
    const std::string text = "a\rb\nc\r\n" + lines(1, 40) + "end";
    // Seven bytes of odd breaks and four seven-byte lines make 35, so byte 40 falls at the end of
    // "line5", not inside a CR LF pair.
    h.setText(text.substr(0, 40) + "|" + text.substr(40));
    Where start, end;
    h.keys("C-PgUp").then([&] { start = where(h); });
    h.keys("C-PgDn").then([&] { end = where(h); });
    h.run();
    EXPECT_EQ(start, (Where{1, 1, 0, "a       "}));
    EXPECT_EQ(end.lineNumber, 1u + 2 + 40);
    EXPECT_EQ(h.textWithCursor(), text.substr(0, text.size() - 3) + "|end");
}

TEST(Jumps, ShortTextEndsAsLowAsTheTextAllows) {
    Headless h;
    h.startWith(std::string("|") + lines(1, 4) + "five", "C-PgDn");
    EXPECT_EQ(where(h), (Where{5, 5, 0, "line1   "}));
}

TEST(Jumps, TextStartUndoesASidewaysScroll) {
    Headless h;
    h.start();
    h.setText("top\r\n" + lines(1, 40) + std::string(150, 'x') + "|");
    // Without a sideways scroll to begin with, the checks below would prove nothing.
    ASSERT_GT(core::slot().hScroll, 0u);
    h.keys("C-PgUp");
    h.run();
    EXPECT_EQ(core::slot().hScroll, 0u);
    EXPECT_EQ(core::slot().topLine, 0u);
    EXPECT_EQ(where(h), (Where{1, 1, 0, "top     "}));
    EXPECT_EQ(h.row(0).substr(65), "R     1 C     1");
}

// Both texts carry the cursor as '|', so one string comparison checks the bytes and the position
// together.
struct WordMove {
    const char* name;
    std::string before;  // the text with the cursor at '|'
    const char* keys;
    std::string after;
};

class WordMoves : public ::testing::TestWithParam<WordMove> {};
void PrintTo(const WordMove& m, std::ostream* os) { *os << m.name; }

TEST_P(WordMoves, LandWhereTheWordsSay) {
    Headless h;
    // startWith() also plays the keys, so no run() is needed here.
    h.startWith(GetParam().before, GetParam().keys);
    EXPECT_EQ(h.textWithCursor(), GetParam().after);
}

// The C-Right cases fit one pattern: pass the word, then one more byte, then blanks. From "|foo,
// bar" that is "foo", the comma and the space. C-Left from inside a word goes to the word before,
// not to the current word's start, unless it is the text's first word. GoogleTest needs the names
// unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordMoves,
    ::testing::Values(
        WordMove{"RightOnTheLastWordOfALineGoesToTheNextLine", "one |two\r\nthree", "C-Right",
                 "one two\r\n|three"},
        WordMove{"RightOverACommaAndASpace", "|foo, bar", "C-Right", "foo, |bar"},
        WordMove{"LeftFromTheFirstLetterBackOverTheComma", "x foo, |bar", "C-Left",
                 "x |foo, bar"},
        WordMove{"LeftFromTheSecondLetterBackOverTheComma", "x foo, b|ar", "C-Left",
                 "x |foo, bar"},
        WordMove{"LeftFromALinesFirstWordToThePreviousLinesLastWord", "one two\r\n|three",
                 "C-Left", "one |two\r\nthree"},
        WordMove{"LeftWithinTheTextsFirstWordGoesToItsStart", "he|llo world", "C-Left",
                 "|hello world"},
        WordMove{"LeftFromBlanksGoesToTheWordBeforeThem", "abc |  def", "C-Left",
                 "|abc   def"},
        WordMove{"LeftOverLeadingBlanksGoesToTheStart", "  |abc", "C-Left", "|  abc"},
        WordMove{"LeftAtTheStartDoesNothing", "|abc", "C-Left", "|abc"},
        WordMove{"RightAtTheEndDoesNothing", "abc|", "C-Right", "abc|"},
        WordMove{"RightOnTheTextsLastWordGoesToTheEnd", "abc d|ef", "C-Right", "abc def|"},
        // Tab and CR are blanks, an LF is not: the scan stops on the LF of a break and
        // the cursor takes the whole break.
        WordMove{"RightOverTabAndLineBreak", "|abc \t\r\n  def", "C-Right",
                 "abc \t\r\n|  def"},
        WordMove{"PunctuationEndsAWord", "|a.b", "C-Right", "a.|b"},
        WordMove{"RightFromPunctuationStepsOne", "|..x", "C-Right", ".|.x"},
        WordMove{"DigitsAreWordBytes", "|x42 y", "C-Right", "x42 |y"},
        WordMove{"RightThroughAWholeLine", "|one two three\r\nfour", "C-Right C-Right C-Right",
                 "one two three\r\n|four"},
        // From inside a word, to the start of the word before it.
        WordMove{"LeftFromInsideAWordPassesItsStart", "one two three\r\nfo|ur", "C-Left C-Left",
                 "one |two three\r\nfour"}),
    [](const ::testing::TestParamInfo<WordMove>& p) { return std::string(p.param.name); });

TEST(WordMovesScroll, RightFromTheLastRowScrollsTheWindow) {
    Headless h;
    h.start();
    h.setText(lines(1, 22) + "last |row\r\nbelow");
    // The cursor must already be on the last row, or the move would not have to scroll.
    ASSERT_EQ(core::slot().cursorRow, 23);
    h.keys("C-Right");
    h.run();
    EXPECT_EQ(where(h), (Where{24, 23, 0, "line2   "}));
    EXPECT_EQ(h.row(23), padded("below"));
}

}  // namespace
