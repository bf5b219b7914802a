// The bottom row while the editor waits for an answer there, and the terminal changes size
// meanwhile: the picture is laid out for the new size at once, and the question, the prompt
// with its text so far, or the message stands on the new bottom row, still answerable.
#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class PromptLineInTmux : public e2e::EditorInTmux {};

TEST_F(PromptLineInTmux, QuestionsAndPromptsMoveToTheNewBottomRowWhenTheTerminalIsResized) {
    EditorRun e;
    filetest::writeFile(e.path("hay.txt"), e2e::numberedLines(100, {{60, "a needle"}}));
    e.start("hay.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.text("X");
    ASSERT_TRUE(e.shows(1, "Xline 1"));

    // Larger while a question waits.
    e.keys("F1");
    ASSERT_TRUE(e.showsAtBottom(" Lose changes (Y/N)?"));
    e.tmux().resize(100, 30);
    ASSERT_TRUE(e.shows(29, " Lose changes (Y/N)?"));
    EXPECT_TRUE(e.shows(28, "line 28"));
    EXPECT_TRUE(e.showsPosition(1, 2));
    EXPECT_EQ(e.tmux().row(0).size(), 100u);
    EXPECT_TRUE(e.cursorAt(20, 29));
    e.keys("n");
    ASSERT_TRUE(e.shows(29, e2e::PLAIN_BAR));

    // Smaller while a text is being entered: the text typed so far stays, and the entry
    // goes on in the new row.
    e.keys("M-F10");
    ASSERT_TRUE(e.shows(29, " Find:"));
    e.text("nee");
    ASSERT_TRUE(e.shows(29, " Find: nee"));
    e.tmux().resize(70, 20);
    ASSERT_TRUE(e.shows(19, " Find: nee"));
    EXPECT_TRUE(e.shows(18, "line 18"));
    EXPECT_TRUE(e.cursorAt(10, 19));
    e.text("dle");
    e.keys("Enter");
    // The hit in the middle of the window of 18 rows.
    ASSERT_TRUE(e.showsPosition(60, 3));
    EXPECT_TRUE(e.shows(9, "a needle"));
    EXPECT_TRUE(e.shows(19, e2e::trimmed(e2e::PLAIN_BAR.substr(0, 70))));
}

TEST_F(PromptLineInTmux, AnErrorMessageMovesToTheNewBottomRowWhenTheTerminalIsResized) {
    EditorRun e;
    e.start("missing.txt");
    ASSERT_TRUE(e.showsAtBottom(" ERROR: file not found"));
    e.tmux().resize(90, 28);
    ASSERT_TRUE(e.shows(27, " ERROR: file not found"));
    e.keys("Space");
    ASSERT_TRUE(e.shows(27, e2e::PLAIN_BAR));
    EXPECT_EQ(e.row(0).rfind(" <no file name> ", 0), 0u) << e.row(0);
    EXPECT_EQ(e.row(1), "");
}

}  // namespace
