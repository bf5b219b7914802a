// The built editor in tmux, as a user sees it: the start screen and its colours at 80×25
// and 132×43, typed text, the function-key bar while a shifted key arrives, Shift-Enter
// told from Enter, a paste, a resize and the relayout after it, and the terminal given
// back when the editor is told to stop.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/terminal/tmux_session.h"

namespace {

using terminal_test::eventually;
using terminal_test::TmuxSession;

const std::string PLAIN_BAR =
    "F1quit F2undo F3print F4mark F5cut F6paste F7save F8del eol F9del line F10udel l";
const std::string SHIFT_BAR =
    "F1      F2      F3      F4      F5      F6     F7merge F8     F9      F10replace";

std::string statusLine(int columns, int line, int column) {
    std::string s = " <no file name>";
    s.resize(static_cast<std::size_t>(columns - 15), ' ');
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "R %5d C %5d", line, column);
    return s + numbers;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void expectStartScreen(const TmuxSession& t, int columns, int rows) {
    ASSERT_TRUE(eventually([&] { return trimmed(t.row(rows - 1)) == PLAIN_BAR; }))
        << t.tmux("capture-pane -p");
    EXPECT_EQ(t.row(0), statusLine(columns, 1, 1));
    for (int r = 1; r < rows - 1; ++r) EXPECT_EQ(trimmed(t.row(r)), "") << r;
    // The colours: the status line black on light grey, the window light grey on blue,
    // the bar's key names in the window's colours and its labels highlighted.
    const auto c = t.colours();
    ASSERT_GE(c.size(), static_cast<std::size_t>(rows));
    auto expectColour = [&](int r, int col, const char* fg, const char* bg) {
        const auto& cell = c[static_cast<std::size_t>(r)].at(static_cast<std::size_t>(col));
        EXPECT_EQ(cell.fg, fg) << r << ',' << col;
        EXPECT_EQ(cell.bg, bg) << r << ',' << col;
    };
    expectColour(0, 1, "0;0;0", "170;170;170");
    expectColour(0, columns - 1, "0;0;0", "170;170;170");
    for (int r = 1; r < rows - 1; r += 5) expectColour(r, columns / 2, "170;170;170", "0;0;170");
    expectColour(rows - 1, 0, "170;170;170", "0;0;170");   // "F1"
    expectColour(rows - 1, 2, "0;0;0", "170;170;170");     // "quit"
    if (columns > 80) expectColour(rows - 1, columns - 1, "170;170;170", "0;0;170");  // the fill
}

TEST(Tmux, StartScreenTypingAndRelayoutAt80x25) {
    TmuxSession t(80, 25);
    expectStartScreen(t, 80, 25);

    t.text("Hello, world");
    ASSERT_TRUE(eventually([&] { return trimmed(t.row(1)) == "Hello, world"; })) << t.row(1);
    EXPECT_TRUE(eventually([&] { return t.row(0) == statusLine(80, 1, 13); })) << t.row(0);

    // A key outside the table changes nothing but the bar while it arrives.
    t.keys("S-F1");
    EXPECT_TRUE(eventually([&] { return trimmed(t.row(24)) == SHIFT_BAR; })) << t.row(24);
    EXPECT_TRUE(eventually([&] { return trimmed(t.row(24)) == PLAIN_BAR; })) << t.row(24);
    EXPECT_EQ(trimmed(t.row(1)), "Hello, world");

    // Enter and Shift-Enter both break the line; only Shift-Enter holds Shift.
    t.keys("Enter");
    ASSERT_TRUE(eventually([&] { return t.row(0) == statusLine(80, 2, 1); })) << t.row(0);
    EXPECT_EQ(trimmed(t.row(24)), PLAIN_BAR);
    t.keys("S-Enter");
    EXPECT_TRUE(eventually([&] { return trimmed(t.row(24)) == SHIFT_BAR; })) << t.row(24);
    EXPECT_TRUE(eventually([&] { return t.row(0) == statusLine(80, 3, 1); })) << t.row(0);

    // Non-ASCII text becomes its code-page character, shown as the same glyph.
    t.text("\xc3\xa9\xe2\x96\x91");
    EXPECT_TRUE(eventually([&] { return trimmed(t.row(3)) == "\xc3\xa9\xe2\x96\x91"; })) << t.row(3);

    t.resize(132, 43);
    ASSERT_TRUE(eventually([&] { return trimmed(t.row(42)) == PLAIN_BAR; })) << t.tmux("capture-pane -p");
    EXPECT_TRUE(eventually([&] { return t.row(0) == statusLine(132, 3, 3); })) << t.row(0);
    EXPECT_EQ(trimmed(t.row(1)), "Hello, world");
    EXPECT_EQ(trimmed(t.row(3)), "\xc3\xa9\xe2\x96\x91");
    const auto c = t.colours();
    EXPECT_EQ(c.at(20).at(100).bg, "0;0;170");
}

TEST(Tmux, StartScreenAt132x43AndAPaste) {
    TmuxSession t(132, 43);
    expectStartScreen(t, 132, 43);
    EXPECT_EQ(t.row(42).size(), 132u);  // the bar's 80 characters, then blanks to the edge

    t.tmux("set-buffer 'one\ntwo\tend'");
    t.tmux("paste-buffer -p");
    ASSERT_TRUE(eventually([&] { return trimmed(t.row(2)) == "two     end"; })) << t.tmux("capture-pane -p");
    EXPECT_EQ(trimmed(t.row(1)), "one");
}

TEST(Tmux, TheTerminalIsGivenBackWhenTheEditorIsTerminated) {
    // Told to stop, or stopped by a signal that dumps core; each ends the process as the
    // signal says, the shell seeing 128 plus its number.
    const struct {
        int signo;
        const char* exit;
    } cases[] = {{SIGTERM, "EXIT 143"}, {SIGQUIT, "EXIT 131"}, {SIGXCPU, "EXIT 152"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        TmuxSession t(80, 25);
        ASSERT_TRUE(eventually([&] { return trimmed(t.row(24)) == PLAIN_BAR; }));
        t.text("kept");
        ASSERT_TRUE(eventually([&] { return trimmed(t.row(1)) == "kept"; }));
        const int pid = t.pid();
        ASSERT_GT(pid, 0);
        kill(pid, c.signo);
        ASSERT_TRUE(eventually([&] { return t.tmux("capture-pane -p").find(c.exit) != std::string::npos; }))
            << t.tmux("capture-pane -p");
        const std::string after = t.tmux("capture-pane -p -S -50");
        // The main screen: the editor's last picture is still there above the shell's output.
        EXPECT_NE(after.find(" <no file name>"), std::string::npos);
        // Cooked mode with echo again.
        EXPECT_NE(after.find(" icanon"), std::string::npos) << after;
        EXPECT_NE(after.find(" echo "), std::string::npos) << after;
    }
}

}  // namespace
