// A terminal too small for the editor's smallest layout would hide the bottom row, where
// every question is asked. It shows a notice with its size instead, no key reaches the
// editor meanwhile, and once it is large enough the editor is there again as it was.
#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class SmallTerminalInTmux : public e2e::EditorInTmux {};

TEST_F(SmallTerminalInTmux, KeysStruckBelow40By12DoNothingAndTheEditorComesBackWhenItGrows) {
    EditorRun e;
    filetest::writeFile(e.path("notes.txt"), "kept\r\n");
    e.start("notes.txt", 80, 25);
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.text("X");
    ASSERT_TRUE(e.shows(1, "Xkept"));

    e.tmux().resize(80, 11);
    ASSERT_TRUE(e.shows(0, "VEK needs at least 40 \xc3\x97 12")) << e.picture();
    EXPECT_TRUE(e.shows(1, "This terminal is 80 \xc3\x97 11"));
    // Quit and yes, twice over, struck blind.
    const std::size_t before = e.keysTaken();
    e.keys("F1");
    e.keys("y");
    e.keys("y");
    e.text("typed");
    EXPECT_TRUE(e.tookKeys(before + 8));
    EXPECT_TRUE(e.shows(0, "VEK needs at least 40 \xc3\x97 12"));

    e.tmux().resize(80, 25);
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR)) << "no question, no quit";
    EXPECT_TRUE(e.shows(1, "Xkept")) << "nothing typed reached the text";
    EXPECT_TRUE(e.cursorAt(1, 1));
    e.text("!");
    EXPECT_TRUE(e.shows(1, "X!kept"));
}

TEST_F(SmallTerminalInTmux, ANarrowTerminalGetsTheNoticeCutToItsWidth) {
    EditorRun e;
    e.start("", 30, 20);
    ASSERT_TRUE(e.shows(0, "VEK needs at least 40 \xc3\x97 12")) << e.picture();
    EXPECT_TRUE(e.shows(1, "This terminal is 30 \xc3\x97 20"));
    e.tmux().resize(20, 20);
    EXPECT_TRUE(e.shows(0, "VEK needs at least 4")) << e.picture();
    e.tmux().resize(40, 12);
    EXPECT_TRUE(e.shows(10, "F1quit F2undo F3print F4mark F5cut F6pas")) << "the editor in 40 \xc3\x97 12";
}

}  // namespace
