// Host text files in a real terminal: a file with LF line ends shown as its lines with
// their numbers, edited and saved with LF ends; a script written from scratch under --lf.
#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class LfTextsInTmux : public e2e::EditorInTmux {};

std::string lfLines(int from, int to) {
    std::string s;
    for (int n = from; n <= to; ++n) s += "line " + std::to_string(n) + "\n";
    return s;
}

TEST_F(LfTextsInTmux, AnLfFileShowsItsLinesIsEditedAndSavedWithLfEnds) {
    EditorRun e;
    filetest::writeFile(e.path("lines.txt"), lfLines(1, 100));
    e.start("lines.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(e.row(r), "line " + std::to_string(r));
    EXPECT_TRUE(e.showsPosition(1, 1));

    // The end: the empty line after the last LF, the lines above it in the window.
    e.keys("C-PgDn");
    ASSERT_TRUE(e.showsPosition(101, 1));
    EXPECT_EQ(e.row(22), "line 100");
    EXPECT_EQ(e.row(23), "");
    e.keys("C-PgUp");
    ASSERT_TRUE(e.showsPosition(1, 1));

    // Line 5 gets a tail, and a new line after it; Enter breaks with a lone LF.
    e.keys("Down Down Down Down End");
    ASSERT_TRUE(e.showsPosition(5, 7));
    e.text(" edited");
    e.keys("Enter");
    e.text("new");
    ASSERT_TRUE(e.showsPosition(6, 4));
    EXPECT_EQ(e.row(5), "line 5 edited");
    EXPECT_EQ(e.row(6), "new");
    EXPECT_EQ(e.row(7), "line 6");
    e.keys("F7");
    ASSERT_TRUE(e.showsAtBottom("Save as: " + e.path("lines.txt")));
    e.keys("Enter");
    EXPECT_TRUE(e.fileHolds("lines.txt", lfLines(1, 4) + "line 5 edited\nnew\n" + lfLines(6, 100)));
    EXPECT_EQ(filetest::readFile(e.path("lines.BAK")), lfLines(1, 100));
}

TEST_F(LfTextsInTmux, UnderLfAScriptWrittenFromScratchHasLfEnds) {
    EditorRun e;
    e.start("--lf");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.text("#!/bin/sh");
    e.keys("Enter");
    e.text("echo hi");
    e.keys("Enter");
    ASSERT_TRUE(e.showsPosition(3, 1));
    e.keys("F7");
    ASSERT_TRUE(e.showsAtBottom("Save as:"));
    e.text(e.path("hi.sh"));
    e.keys("Enter");
    EXPECT_TRUE(e.fileHolds("hi.sh", "#!/bin/sh\necho hi\n"));
}

}  // namespace
