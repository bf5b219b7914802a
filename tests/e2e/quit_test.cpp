// Leaving the editor in a real terminal: the questions on the bottom row in their colours,
// the answers that are no answer, and what stays on the screen after it: the last picture,
// the bottom row blanked, the banner below, exit status 0.
#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class QuitInTmux : public e2e::EditorInTmux {};

constexpr int ROWS = 25;

// The colours of a cell, as "fg/bg" in 24-bit terms.
std::string colourAt(const EditorRun& e, int r, int column) {
    const auto c = e.tmux().colours();
    const auto& cell = c.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(column));
    return cell.fg + "/" + cell.bg;
}

// The end of the pane after the editor has ended: its last picture, with firstText on its
// first text row and nothing below, then the row that held the bar, blank; then the banner,
// then the shell.
void expectEndedUnder(const EditorRun& e, const std::string& statusStart, const std::string& firstText) {
    const auto all = e.linesUpToExit();
    ASSERT_FALSE(all.empty()) << "the editor did not end; the screen:\n" << e.picture();
    const std::size_t n = all.size();
    ASSERT_GE(n, static_cast<std::size_t>(ROWS + 3));
    EXPECT_EQ(all[n - 1], "EXIT 0");
    EXPECT_NE(all[n - 2], "") << "the banner's second line";
    EXPECT_EQ(all[n - 3], " VEK.EXE version 1.0");
    EXPECT_EQ(all[n - 4], "") << "the bottom row is blanked, and the banner begins below it";
    // The last picture stands above, whole: its status line and its first text row.
    const std::size_t top = n - 4 - (ROWS - 1);
    EXPECT_EQ(all[top].rfind(statusStart, 0), 0u) << all[top];
    EXPECT_EQ(all[top + 1], firstText);
    for (std::size_t i = top + 2; i < n - 4; ++i) EXPECT_EQ(all[i], "") << i - top;
}

TEST_F(QuitInTmux, AnUnchangedTextAsksOnlyWhetherToQuitAndYEndsWithTheBanner) {
    EditorRun e;
    e.start();
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    const std::size_t before = e.keysTaken();

    e.keys("F1");
    ASSERT_TRUE(e.showsAtBottom(" Quit VEK (Y/N)?"));
    EXPECT_EQ(colourAt(e, ROWS - 1, 1), "0;0;0/170;170;170");  // black on light grey
    EXPECT_TRUE(e.cursorAt(16, ROWS - 1)) << "right after the question";

    // Neither Esc nor Enter answers it; once the editor has them, the question still waits.
    e.keys("Escape");
    ASSERT_TRUE(e.tookKeys(before + 2));
    e.keys("Enter");
    ASSERT_TRUE(e.tookKeys(before + 3));
    EXPECT_EQ(e.bottomRow(), " Quit VEK (Y/N)?");
    EXPECT_EQ(e.row(1), "");

    e.keys("Y");
    expectEndedUnder(e, " <no file name>", "");
}

TEST_F(QuitInTmux, ChangesAreAskedAboutFirstAndNoOrCtrlCKeepsTheEditorGoing) {
    EditorRun e;
    e.start();
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.text("draft");
    ASSERT_TRUE(e.shows(1, "draft"));

    e.keys("F1");
    ASSERT_TRUE(e.showsAtBottom(" Lose changes (Y/N)?"));
    EXPECT_EQ(colourAt(e, ROWS - 1, 1), "255;85;85/0;0;0");  // light red on black
    e.keys("n");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.text("!");
    ASSERT_TRUE(e.shows(1, "draft!")) << "typing goes on into the same text";

    // Ctrl-C reaches the editor as a key, not as a signal, and counts as no.
    e.keys("F1");
    ASSERT_TRUE(e.showsAtBottom(" Lose changes (Y/N)?"));
    e.keys("C-c");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_EQ(e.row(1), "draft!");

    // Y lets the changes go, and the question whether to quit follows; n refuses that.
    e.keys("F1");
    ASSERT_TRUE(e.showsAtBottom(" Lose changes (Y/N)?"));
    e.keys("y");
    ASSERT_TRUE(e.showsAtBottom(" Quit VEK (Y/N)?"));
    e.keys("n");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));

    e.keys("F1");
    ASSERT_TRUE(e.showsAtBottom(" Lose changes (Y/N)?"));
    e.keys("Y");
    ASSERT_TRUE(e.showsAtBottom(" Quit VEK (Y/N)?"));
    e.keys("Y");
    expectEndedUnder(e, " <no file name>", "draft!");
}

}  // namespace
