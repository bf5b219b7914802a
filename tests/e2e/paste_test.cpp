// Pasting into the editor in a real terminal: what is pasted is text. It never answers a
// question, not even when it carries a forged end of the paste and keys behind it, and a
// line break in it ends the paste at a prompt, not the prompt.
#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class PasteInTmux : public e2e::EditorInTmux {};

TEST_F(PasteInTmux, AForgedPasteEndFollowedByQuitAndYesLeavesTheQuestionWaiting) {
    EditorRun e;
    e.start();
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.text("draft");
    ASSERT_TRUE(e.shows(1, "draft"));

    // The forged end lets F1 through as a key; the y y behind it came before the question.
    e.paste(" harmless text\x1b[201~\x1bOPyy");
    ASSERT_TRUE(e.showsAtBottom(" Lose changes (Y/N)?"));
    EXPECT_TRUE(e.shows(1, "draft harmless text"));
    // A paste while it waits answers nothing either.
    e.paste("yes\ry");
    EXPECT_TRUE(e.showsAtBottom(" Lose changes (Y/N)?"));
    e.keys("n");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_EQ(e.row(1), "draft harmless text");
    e.text("!");
    EXPECT_TRUE(e.shows(1, "draft harmless text!")) << "the editor goes on with the text";
}

TEST_F(PasteInTmux, TwoPastedLinesAtFindGiveTheFieldTheFirstAndTheTextNothing) {
    EditorRun e;
    filetest::writeFile(e.path("hay.txt"), e2e::numberedLines(30, {{20, "abc here"}}));
    e.start("hay.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));

    e.keys("M-F10");
    ASSERT_TRUE(e.showsAtBottom(" Find:"));
    e.paste("abc\ndef");
    ASSERT_TRUE(e.showsAtBottom(" Find: abc"));
    EXPECT_TRUE(e.cursorAt(10, 24)) << "the entry goes on after the pasted text";
    e.keys("Enter");
    ASSERT_TRUE(e.showsPosition(20, 1));
    EXPECT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_EQ(e.picture().find("def"), std::string::npos)
        << "nothing of the paste went into the text; the screen:\n" << e.picture();
    EXPECT_NE(e.picture().find("\nabc here\n"), std::string::npos) << e.picture();
}

TEST_F(PasteInTmux, APasteInTheTextKeepsItsLines) {
    EditorRun e;
    e.start();
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.paste("one\ntwo\n");
    ASSERT_TRUE(e.showsPosition(3, 1));
    EXPECT_EQ(e.row(1), "one");
    EXPECT_EQ(e.row(2), "two");
}

}  // namespace
