// FIND and REPLACE in a real terminal: a hit far down a long text shown with its line in
// the middle of the window, Shift+Enter at the find prompt telling the editor to ignore
// case, and the answers to the replace question with the text they leave on disk.
#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class SearchInTmux : public e2e::EditorInTmux {};

// 400 lines, with the word in three cases far down; the window of 25 rows shows 23 lines,
// and its middle row is row 12.
const std::string LONG_TEXT = e2e::numberedLines(
    400, {{250, "a NEEDLE in the hay"}, {300, "the NeEdLe itself"}, {350, "needle at last"}});
constexpr int MIDDLE_ROW = 12;

// The window shows the lines around the hit's, which stands on the middle row.
void expectWindowAround(const EditorRun& e, int line, const std::string& hitLine) {
    ASSERT_TRUE(e.shows(MIDDLE_ROW, hitLine));
    EXPECT_EQ(e.row(1), "line " + std::to_string(line - (MIDDLE_ROW - 1)));
    EXPECT_EQ(e.row(MIDDLE_ROW - 1), "line " + std::to_string(line - 1));
    EXPECT_EQ(e.row(23), "line " + std::to_string(line + 23 - MIDDLE_ROW));
}

TEST_F(SearchInTmux, FindShowsAnExactHitFarDownWithItsLineInTheMiddleOfTheWindow) {
    EditorRun e;
    filetest::writeFile(e.path("hay.txt"), LONG_TEXT);
    e.start("hay.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    ASSERT_TRUE(e.shows(1, "line 1"));

    e.keys("M-F10");
    ASSERT_TRUE(e.showsAtBottom(" Find:"));
    e.text("needle");
    ASSERT_TRUE(e.showsAtBottom(" Find: needle"));
    e.keys("Enter");

    // Only the word in the same case is a hit.
    ASSERT_TRUE(e.showsPosition(350, 1));
    expectWindowAround(e, 350, "needle at last");
    EXPECT_TRUE(e.cursorAt(0, MIDDLE_ROW));
    EXPECT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
}

TEST_F(SearchInTmux, ShiftEnterAtTheFindPromptIgnoresCaseAndNextKeepsDoingSo) {
    if (!e2e::tmuxSendsShiftEnter()) GTEST_SKIP() << "this tmux cannot send Shift+Enter";
    EditorRun e;
    filetest::writeFile(e.path("hay.txt"), LONG_TEXT);
    e.start("hay.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));

    e.keys("M-F10");
    ASSERT_TRUE(e.showsAtBottom(" Find:"));
    e.text("needle");
    ASSERT_TRUE(e.showsAtBottom(" Find: needle"));
    e.keys("S-Enter");
    ASSERT_TRUE(e.showsPosition(250, 3));
    expectWindowAround(e, 250, "a NEEDLE in the hay");
    EXPECT_TRUE(e.cursorAt(2, MIDDLE_ROW));

    // NEXT asks nothing and searches with the same rule, from the character after the hit.
    e.keys("C-F10");
    ASSERT_TRUE(e.showsPosition(300, 5));
    expectWindowAround(e, 300, "the NeEdLe itself");
    EXPECT_TRUE(e.cursorAt(4, MIDDLE_ROW));
}

// Five lines with the word; the first line has none, so the cursor at the start of the
// text stands on no hit.
const std::string PETS = "Pets\r\ncat one\r\ncat two\r\ncat three\r\ncat four\r\ncat five\r\n";

TEST_F(SearchInTmux, ReplaceAnswersYesNoEscAndThenAllLeaveTheTextAsTheySay) {
    EditorRun e;
    filetest::writeFile(e.path("pets.txt"), PETS);
    e.start("pets.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));

    e.keys("S-F10");
    ASSERT_TRUE(e.showsAtBottom(" Find:"));
    e.text("cat");
    e.keys("Enter");
    ASSERT_TRUE(e.showsAtBottom(" Replace with:"));
    e.text("mouse");
    e.keys("Enter");

    // Each hit is asked about with the cursor on it.
    ASSERT_TRUE(e.showsAtBottom(" replace? (Yes/No/All)"));
    ASSERT_TRUE(e.cursorAt(0, 2));
    e.keys("Y");
    ASSERT_TRUE(e.shows(2, "mouse one")) << "a longer text keeps the rest of the line";
    ASSERT_TRUE(e.cursorAt(0, 3));
    EXPECT_EQ(e.bottomRow(), " replace? (Yes/No/All)");
    e.keys("n");
    ASSERT_TRUE(e.cursorAt(0, 4));
    EXPECT_EQ(e.row(3), "cat two");
    // Esc ends the command on the hit it was asked about.
    e.keys("Escape");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_TRUE(e.showsPosition(4, 1));
    EXPECT_EQ(e.row(4), "cat three");

    // Both prompts offer the last texts. The hit under the cursor is not looked at again;
    // All replaces the one asked about and every later one without a further question.
    e.keys("S-F10");
    ASSERT_TRUE(e.showsAtBottom(" Find: cat"));
    e.keys("Enter");
    ASSERT_TRUE(e.showsAtBottom(" Replace with: mouse"));
    e.keys("Enter");
    ASSERT_TRUE(e.showsAtBottom(" replace? (Yes/No/All)"));
    ASSERT_TRUE(e.cursorAt(0, 5));
    e.keys("a");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_TRUE(e.shows(6, "mouse five"));
    EXPECT_EQ(e.row(5), "mouse four");
    EXPECT_EQ(e.row(4), "cat three");

    e.keys("F7");
    ASSERT_TRUE(e.showsAtBottom("Save as: " + e.path("pets.txt")));
    e.keys("Enter");
    EXPECT_TRUE(e.fileHolds("pets.txt",
                           "Pets\r\nmouse one\r\ncat two\r\ncat three\r\nmouse four\r\nmouse five\r\n"));
    EXPECT_EQ(filetest::readFile(e.path("pets.BAK")), PETS);
}

}  // namespace
