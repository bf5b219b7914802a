// The cursor moves: edges of the text, the wanted column, the horizontal scroll.
#include <gtest/gtest.h>

#include "core/editor_state.h"
#include "core/line_rules.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// One row of the table: a text with its cursor, the keys pressed, and the text, cursor and line
// number they must leave. A '|' stands for the cursor and is not part of the text.
struct Move {
    // Goes through caseName to become the test's name, and gtest wants those unique within the
    // suite, so no two rows may share one.
    const char* name;
    const char* before;
    const char* keys;
    const char* after;
    // Counted from 1, after the keys: a CR LF or a lone CR before the cursor adds one.
    std::size_t lineNumber;
};

// The vertical moves turn on the wanted column. From column 6 of "abcdef", Down stops at column 2
// of "ab", yet a second Down lands on column 6 of "abcdefgh". In "ab", Tab, "cd" the Tab covers
// columns 2 to 7, so a wanted column of 6 puts the cursor before it, at offset 2.
const Move MOVES[] = {
    {"Left at offset 0 does nothing", "|ab", "Left", "|ab", 1},
    {"Right at the end does nothing", "ab|", "Right", "ab|", 1},
    {"Up on the first line does nothing", "a|b\r\ncd", "Up", "a|b\r\ncd", 1},
    {"Down on the last line does nothing", "ab\r\nc|d", "Down", "ab\r\nc|d", 2},
    {"Left at a line start goes to the end of the line above", "ab\r\n|cd", "Left",
     "ab|\r\ncd", 1},
    {"Right on CR LF goes to the next line's start", "ab|\r\ncd", "Right", "ab\r\n|cd", 2},
    {"Home and End", "ab|cd\r\nx", "End", "abcd|\r\nx", 1},
    {"End on the last line goes to the end of the text", "ab\r\nc|d", "End", "ab\r\ncd|", 2},
    {"Home", "abc|d", "Home", "|abcd", 1},
    {"Down onto a shorter line ends at its end", "abcdef|\r\nab\r\nabcdefgh", "Down",
     "abcdef\r\nab|\r\nabcdefgh", 2},
    {"and on to a longer line comes back to the column", "abcdef|\r\nab\r\nabcdefgh",
     "Down Down", "abcdef\r\nab\r\nabcdef|gh", 3},
    {"Down onto a Tab that spans the column rests on the Tab", "abcdef|\r\nab\tcd", "Down",
     "abcdef\r\nab|\tcd", 2},
    {"Up keeps the column too", "ab\r\nabcd\r\nabc|", "Up Up", "ab|\r\nabcd\r\nabc", 1},
    {"a lone CR ends a line for the moves", "ab|\rcd", "Right Right", "ab\rc|d", 2},
    {"a text ending in a lone CR has an empty last line", "ab|\r", "Down", "ab\r|", 2},
};

class Moves : public ::testing::TestWithParam<Move> {};

TEST_P(Moves, LeaveTheCursor) {
    const Move& m = GetParam();
    Headless h;
    // startWith also runs the keys, so the state can be checked at once, with no run() here.
    h.startWith(m.before, m.keys);
    EXPECT_EQ(h.textWithCursor(), m.after);
    EXPECT_EQ(core::slot().lineNumber, m.lineNumber);
}

// The prefix puts these in the suite "Cases/Moves", apart from the plain TEST(Moves, ...) cases
// below, which do not use the parameterized fixture.
INSTANTIATE_TEST_SUITE_P(Cases, Moves, ::testing::ValuesIn(MOVES),
                         [](const auto& p) { return headless::caseName(p.param.name); });

TEST(Moves, TheGreyAndTheKeypadArrowsAreTheSame) {
    for (const char* keys : {"Right Right Down", "KP-Right KP-Right KP-Down"}) {
        Headless h;
        h.startWith("|abc\r\ndef", keys);
        EXPECT_EQ(h.textWithCursor(), "abc\r\nde|f") << keys;
    }
}

TEST(Moves, MovingRightFromColumn79ScrollsBy8AndHomeBringsItBack) {
    Headless h;
    h.start();
    h.setText("|" + std::string(100, 'x'));
    // Seventy-nine moves reach the last screen column without scrolling; the eightieth, below, is
    // the one that must scroll.
    for (int i = 0; i < 79; ++i) h.keys("Right");
    h.then([&] {
        EXPECT_EQ(core::slot().hScroll, 0u);
        EXPECT_EQ(core::slot().cursorCol, 79);
    });
    h.keys("Right");
    h.then([&] {
        EXPECT_EQ(core::slot().hScroll, 8u);
        // Display column 80 less the 8 hidden ones.
        EXPECT_EQ(core::slot().cursorCol, 72);
        EXPECT_EQ(h.cursor().column, 72);
        EXPECT_EQ(h.row(1)[0], 'x');
        EXPECT_EQ(h.row(0).substr(75), "   81") << "column number counts the hidden part";
    });
    h.keys("Home");
    h.run();
    EXPECT_EQ(core::slot().hScroll, 0u);
    EXPECT_EQ(core::slot().cursorCol, 0);
}

TEST(Moves, LeftFromScreenColumn0ScrollsBackThenMoves) {
    Headless h;
    h.start();
    h.setText("|" + std::string(100, 'x'));
    for (int i = 0; i < 80; ++i) h.keys("Right");     // hScroll 8, cursor at 80
    // From offset 80 back to offset 8, the first character the scrolled window still shows.
    for (int i = 0; i < 72; ++i) h.keys("Left");      // screen column 0, offset 8
    h.then([&] {
        EXPECT_EQ(core::slot().cursorCol, 0);
        EXPECT_EQ(core::slot().hScroll, 8u);
    });
    h.keys("Left");
    h.run();
    EXPECT_EQ(core::slot().hScroll, 0u);
    // One more Left goes from offset 8 to 7, which was hidden, so the window scrolls back to 0 and
    // the cursor appears at screen column 7.
    EXPECT_EQ(core::slot().cursor, 7u);
    EXPECT_EQ(core::slot().cursorCol, 7);
}

TEST(Moves, TabsEndOnMultiplesOf8InEveryWidth) {
    // Neither 90 nor 132 is a multiple of 8, so tab stops reckoned from the window's width would
    // show here. The Tab starts at column 2 and must end at 8 in each.
    for (int columns : {80, 90, 132}) {
        Headless h(columns, 25);
        h.startWith("|ab\tc", "Right Right Right");
        EXPECT_EQ(core::slot().cursorCol, 8) << columns;
    }
}

TEST(Moves, DownOnTheWindowsLastRowScrollsByOneLineAndShowsTheNewNumber) {
    Headless h;
    h.start();
    std::string text = "|";
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    h.setText(text);
    // Text rows are 1 to 23, between the status line and the key bar, so 22 moves from row 1 reach
    // the last one without scrolling.
    for (int i = 0; i < 22; ++i) h.keys("Down");
    h.then([&] { EXPECT_EQ(core::slot().cursorRow, 23); });
    h.keys("Down");
    h.run();
    EXPECT_EQ(core::slot().cursorRow, 23);
    EXPECT_EQ(core::slot().lineNumber, 24u);
    EXPECT_EQ(h.row(1).substr(0, 6), "line 2");
    EXPECT_EQ(h.row(23).substr(0, 7), "line 24");
    EXPECT_EQ(h.row(0).substr(65, 7), "R    24") << "the same cell, a new number";
}

}  // namespace

namespace {

// Screen column 0 of a scrolled window shows display column hScroll; Up and Down put the
// cursor there, not on a hidden character to the left of it.
TEST(Moves, UpAndDownFromScreenColumn0OfAScrolledWindowStayOnScreenColumn0) {
    for (const char* key : {"Down", "Up"}) {
        Headless h;
        h.start();
        const std::string line(100, 'x');
        // Both lines have 100 characters, so the line moved to also reaches past the hidden 8
        // columns. The cursor starts on the first line for Down and on the second for Up.
        h.setText(std::string(key) == "Down" ? "|" + line + "\r\n" + line
                                             : line + "\r\n|" + line);
        for (int i = 0; i < 80; ++i) h.keys("Right");  // hScroll 8
        for (int i = 0; i < 72; ++i) h.keys("Left");   // screen column 0, display column 8
        h.keys(key);
        h.run();
        const core::TextView t = core::activeText();
        const core::FileSlot& s = core::slot();
        EXPECT_EQ(s.hScroll, 8u) << key;
        EXPECT_EQ(s.cursorCol, 0) << key;
        // Measured from the text itself, so a cursor drawn at column 0 but standing on a hidden
        // character would fail here.
        EXPECT_EQ(core::displayColumn(t, core::lineStartOf(t, s.cursor), s.cursor), 8u) << key;
        EXPECT_EQ(h.row(0).substr(73), "C     9") << key;
    }
}

}  // namespace
