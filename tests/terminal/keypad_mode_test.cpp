// The keypad's application mode, as tmux keeps it for the pane: on while the editor runs
// (st sends its usual Insert, Delete and Ctrl-End only then), off again on every way out.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/terminal/tmux_session.h"

namespace {

using terminal_test::eventually;
using terminal_test::TmuxSession;

const std::string PLAIN_BAR =
    "F1quit F2undo F3print F4mark F5cut F6paste F7save F8del eol F9del line F10udel l";

// Only trailing spaces go: the quit prompt is compared with its leading space.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool keypadOn(const TmuxSession& t) {
    // Searching back from position 0 makes this a prefix test, so a trailing newline does no harm
    // and empty output counts as off.
    return t.tmux("display-message -p '#{keypad_flag}'").rfind('1', 0) == 0;
}

TEST(KeypadMode, OnWhileTheEditorRunsAndOffOnEveryWayOut) {
    const struct {
        const char* way;
        int signo;  // 0: quit with F1 and y
        // Text the pane must show; for a signal the status is 128 plus its number, so SIGTERM (15)
        // gives 143.
        const char* exit;
    } cases[] = {{"quit", 0, "EXIT 0"}, {"SIGTERM", SIGTERM, "EXIT 143"},
                 {"SIGHUP", SIGHUP, "EXIT 129"}, {"SIGQUIT, as a crash", SIGQUIT, "EXIT 131"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        TmuxSession t(80, 25);
        // Row 24 is the last of 25, counted from 0. The flag is read just once below, so the bar
        // must be up first.
        ASSERT_TRUE(eventually([&] { return trimmed(t.row(24)) == PLAIN_BAR; })) << t.row(24);
        EXPECT_TRUE(keypadOn(t));
        if (c.signo == 0) {
            t.keys("F1");
            ASSERT_TRUE(eventually([&] { return trimmed(t.row(24)) == " Quit VEK (Y/N)?"; }));
            t.keys("y");
        } else {
            const int pid = t.pid();
            // kill() with 0 would signal the test's own process group, and with -1 every process
            // it may signal.
            ASSERT_GT(pid, 0);
            kill(pid, c.signo);
        }
        ASSERT_TRUE(eventually([&] { return t.tmux("capture-pane -p").find(c.exit) != std::string::npos; }))
            << t.tmux("capture-pane -p");
        EXPECT_FALSE(keypadOn(t));
    }
}

TEST(KeypadMode, OffWhileStoppedAndOnAgainWhenContinued) {
    TmuxSession t(80, 25);
    ASSERT_TRUE(eventually([&] { return trimmed(t.row(24)) == PLAIN_BAR; })) << t.row(24);
    const int pid = t.pid();
    ASSERT_GT(pid, 0);
    kill(pid, SIGTSTP);
    // Seen off before SIGCONT goes out; otherwise the last check could pass on the flag from
    // before the stop.
    EXPECT_TRUE(eventually([&] { return !keypadOn(t); }));
    kill(pid, SIGCONT);
    EXPECT_TRUE(eventually([&] { return keypadOn(t); }));
    kill(pid, SIGTERM);
}

}  // namespace
