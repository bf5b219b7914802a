// Typing, line breaks, Backspace and Del, as a user does them: (text before with the
// cursor at '|', keys) → text after.
#include <gtest/gtest.h>

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// One row of the table: `before` is loaded, `keys` are pressed, `typed` is entered, and the text
// and cursor must then match `after`. In "ac|", Left puts the cursor between the letters and
// typing b gives "ab|c".
struct Edit {
    const char* name;
    const char* before;
    // Space-separated; these always come before `typed`, so a row cannot press a key after typing.
    const char* keys;   // key names; "" for none
    const char* typed;  // text typed after the keys
    bool overwrite;
    const char* after;
    // Line the cursor ends on, counted from 1: Enter in "ab|cd" leaves it on 2.
    std::size_t lineNumber;
};

const Edit EDITS[] = {
    {"typing into an empty text", "|", "", "ab", false, "ab|", 1},
    {"insert in the middle", "ac|", "Left", "b", false, "ab|c", 1},
    {"overwrite replaces", "|abc", "", "X", true, "X|bc", 1},
    {"overwrite at the end of a line inserts before the CR", "ab|\r\ncd", "", "X", true,
     "abX|\r\ncd", 1},
    {"overwrite at the end of the text appends", "ab|", "", "X", true, "abX|", 1},
    {"a Tab over a letter is inserted", "|ab", "", "\t", true, "\t|ab", 1},
    {"a Tab over a Tab replaces it", "|\tb", "", "\t", true, "\t|b", 1},
    {"a letter over a Tab replaces it", "|\tb", "", "x", true, "x|b", 1},
    {"Enter breaks the line with CR LF", "ab|cd", "Enter", "", false, "ab\r\n|cd", 2},
    {"Enter in overwrite mode still breaks the line", "ab|cd", "Enter", "", true,
     "ab\r\n|cd", 2},
    {"Esc, Tab, Ctrl-Enter, Ctrl-Backspace are text", "|", "Esc Tab C-Enter C-Backspace", "",
     false, "\x1b\t\n\x7f|", 1},
    {"Backspace at offset 0 changes nothing", "|ab", "Backspace", "", false, "|ab", 1},
    {"Backspace removes the character before", "ab|c", "Backspace", "", false, "a|c", 1},
    {"Backspace at a line start joins across CR LF", "ab\r\n|cd", "Backspace", "", false,
     "ab|cd", 1},
    {"Backspace at a line start joins across a lone CR", "ab\r|cd", "Backspace", "", false,
     "ab|cd", 1},
    {"Del on CR LF joins the lines", "ab|\r\ncd", "Del", "", false, "ab|cd", 1},
    {"Del on a lone CR removes one byte", "ab|\rcd", "Del", "", false, "ab|cd", 1},
    {"Del at the end of the text does nothing", "ab|", "Del", "", false, "ab|", 1},
    {"a lone LF is an ordinary character", "a|\nb", "Del", "", false, "a|b", 1},
    {"Del bringing a lone CR and a lone LF together steps over the new break", "x\r|a\nb",
     "Del", "", false, "x\r\n|b", 2},
    {"Backspace bringing a lone CR and a lone LF together steps over it", "x\ra|\nb",
     "Backspace", "", false, "x\r\n|b", 2},
    {"Right over CR LF at the end reaches the empty last line", "ab|\r\n", "Right", "", false,
     "ab\r\n|", 2},
    {"Right over a lone CR at the end reaches the empty last line", "ab|\r", "Right", "",
     false, "ab\r|", 2},
};

class Typing : public ::testing::TestWithParam<Edit> {};

TEST_P(Typing, LeavesTheText) {
    const Edit& e = GetParam();
    Headless h;
    h.start();
    h.setText(e.before);
    // Ins must come before the row's own keys, so that Enter and the typed text both meet
    // overwrite mode.
    if (e.overwrite) h.keys("Ins");
    h.keys(e.keys).type(e.typed);
    h.run();
    EXPECT_EQ(h.textWithCursor(), e.after);
    EXPECT_EQ(core::slot().lineNumber, e.lineNumber);
}

// Each row becomes a separate test named after its `name`; gtest needs the names to be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Edits, Typing, ::testing::ValuesIn(EDITS),
                         [](const auto& p) { return headless::caseName(p.param.name); });

TEST(Typing, EveryChangeMarksTheTextModified) {
    for (const char* keys : {"x", "Enter", "Del", "Backspace"}) {
        Headless h;
        // The cursor stands between two letters so that Del and Backspace both have something to
        // remove; at an end of the text one of them would change nothing.
        h.startWith("a|b", keys);
        EXPECT_NE(core::slot().redrawFlags & core::redraw::MODIFIED, 0) << keys;
    }
}

TEST(Typing, TypingKeepsWhatDelRemovedForUndo) {
    Headless h;
    h.start();
    h.setText("|abcd");
    h.keys("Del Del").type("x");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "x|cd");
    // An assertion rather than an expectation, so the entries are not read when the count is
    // wrong. They are stored in order of deletion, a before b.
    ASSERT_EQ(core::ed().undoCount, 2u);
    EXPECT_EQ(core::ed().undoChars[0], 'a');
    EXPECT_EQ(core::ed().undoChars[1], 'b');
}

TEST(Typing, DelRecordsBothBytesOfALineBreakAndStopsRecordingAt128) {
    Headless h;
    h.start();
    h.setText("|" + std::string(200, 'x'));
    // 200 - 129 leaves 71 characters, while the undo count stays at 128.
    for (int i = 0; i < 129; ++i) h.keys("Del");
    h.run();
    EXPECT_EQ(h.text().size(), 71u) << "the 129th Del still deletes";
    EXPECT_EQ(core::ed().undoCount, 128u);

    h.setText("ab|\r\ncd");
    // Zeroed by hand because the first half left the count at 128, where recording stops; the 2
    // expected below then comes from this Del alone.
    core::ed().undoCount = 0;
    h.keys("Del");
    h.run();
    ASSERT_EQ(core::ed().undoCount, 2u);
    EXPECT_EQ(core::ed().undoChars[0], '\r');
    EXPECT_EQ(core::ed().undoChars[1], '\n');
}

// An LF typed right after a lone CR makes the two one line break, so the line that began
// at the LF now begins after it; on the window's first row that line is the window's top.
TEST(Typing, AnLfJoiningALoneCrOnTheFirstRowKeepsTheWindowOnLineStarts) {
    for (const bool overwrite : {false, true}) {
        Headless h;
        h.start();
        h.setText("x\r|ab\r\ncd");
        // Puts the line starting at offset 2, just after the CR, on the first text row. The LF
        // lands at offset 2 in both modes, so the line now starts at 3 and the top must follow;
        // left at 2, the window would begin between CR and LF.
        core::setWindowForCursor(core::slot().cursor, core::slot().firstTextRow);
        if (overwrite) h.keys("Ins");
        h.keys("C-Enter");
        h.run();
        EXPECT_EQ(h.textWithCursor(), overwrite ? "x\r\n|b\r\ncd" : "x\r\n|ab\r\ncd");
        EXPECT_EQ(core::slot().topLine, 3u) << overwrite;
        EXPECT_EQ(core::slot().lineNumber, 2u) << overwrite;
        EXPECT_EQ(h.row(1), headless::padded(overwrite ? "b" : "ab")) << overwrite;
    }
}

TEST(Growth, TheBlockGrowsInSteps) {
    Headless h;
    h.start();
    EXPECT_EQ(core::slot().capacity, 1024u);
    h.burst(std::string(1024, 'a'));
    // Passed as a callback so that it is checked between the burst and the b: 1024 bytes still
    // fit, and the 1025th doubles the block.
    h.then([&] { EXPECT_EQ(core::slot().capacity, 1024u); });
    h.type("b");
    h.run();
    EXPECT_EQ(core::slot().textEnd, 1025u);
    EXPECT_EQ(core::slot().capacity, 2048u);

    // After a load of a size that is not a multiple of 1024, one key rounds it up.
    h.setText("|" + std::string(1500, 'x'));
    // Loading sizes the block to the text exactly, so the next byte, the 1501st, needs a larger
    // one.
    EXPECT_EQ(core::slot().capacity, 1500u);
    h.type("y");
    h.run();
    EXPECT_EQ(core::slot().capacity, 2048u);
}

TEST(Growth, WorkingShowsWhileGrowingAndTheBarComesBack) {
    Headless h;
    h.start();
    // The text fills its block exactly, so a single key forces growth.
    h.setText("|" + std::string(1024, 'x'));
    h.type("a");
    h.run();
    EXPECT_EQ(h.row(24).substr(0, 6), "F1quit") << "the bar is back at the next poll";
    EXPECT_EQ(core::slot().capacity, 2048u);
}

TEST(Growth, AKeyThatCannotGrowTheTextIsLostAndNothingChanges) {
    Headless h;
    h.start();
    h.setText("ab|");
    // Set after loading, which needs memory itself. The two bytes fill a block of two, so both c
    // and Enter need growth that the limit refuses.
    h.blocks.setLimit(h.blocks.bytesHeld());
    h.type("c").keys("Enter");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "ab|");
    EXPECT_EQ(core::slot().capacity, 2u);
}

TEST(Bookmark, InsertionsAndDeletionsMoveOrClearIt) {
    struct Case {
        const char* name;
        // Byte offsets into "abcdefgh", not counting the '|' marker.
        std::size_t cursor, bookmark;
        const char* key;
        bool stillSet;
        // Read only when `stillSet` is true; the 0 in the cleared cases is a filler.
        std::size_t after;
    };
    // Del removes one byte here, yet a bookmark 1 or 2 bytes past the cursor is cleared. From 3
    // bytes on it shifts: cursor 0, bookmark 3 gives 2.
    const Case cases[] = {
        {"insert at the bookmark moves it", 3, 3, "z", true, 4},
        {"insert before moves it", 1, 3, "z", true, 4},
        {"insert after leaves it", 5, 3, "z", true, 3},
        {"delete 1 byte before it clears it", 2, 3, "Del", false, 0},
        {"delete 2 bytes before it clears it", 1, 3, "Del", false, 0},
        {"delete 3 bytes before it moves it back", 0, 3, "Del", true, 2},
        {"delete at the bookmark leaves it", 3, 3, "Del", true, 3},
    };
    for (const Case& c : cases) {
        Headless h;
        h.start();
        std::string text = "abcdefgh";
        text.insert(c.cursor, 1, '|');
        h.setText(text);
        // Set directly after the load, so the key under test is the only edit made while the
        // bookmark is set.
        core::slot().bookmark = c.bookmark;
        core::slot().bookmarkSet = true;
        h.keys(c.key);
        h.run();
        EXPECT_EQ(core::slot().bookmarkSet, c.stillSet) << c.name;
        if (c.stillSet) {
            EXPECT_EQ(core::slot().bookmark, c.after) << c.name;
        }
    }
}

}  // namespace
