// A terminal that takes the size the editor asks for: xterm with allowWindowOps under
// Xvfb, "50 rows" chosen in an 80 x 25 window. Skipped where xterm, Xvfb or xdotool is not
// installed, and under the sanitizers (a real terminal run belongs to the plain build).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/terminal/x_server.h"

namespace {

using terminal_test::eventually;
using terminal_test::installed;
using terminal_test::shellOutput;
using terminal_test::trimmed;

// xterm allowed to resize itself, running the editor from a script that records the
// terminal's size and the cursor's place after it.
class Xterm {
public:
    Xterm() : x_("xterm") {
        const std::string& dir = x_.dir();
        // After the editor: the terminal's size, and where the cursor stands (the banner
        // printed below the editor's last row scrolls a 50-row screen to its bottom row).
        std::ofstream script(dir + "/run.sh");
        script << "cd " << dir << "\n"
               << "VEK_KEY_LOG=" << dir << "/keys " << VEK_BINARY << "\n"
               << "stty size > size.tmp && mv size.tmp size\n"
               << "stty raw -echo; printf '\\033[6n'; timeout --foreground 5 dd bs=1 count=7 of=pos 2>/dev/null;"
                  " stty sane\n"
               << "touch done; sleep 60\n";
        script.close();
        x_.owns("xterm.pid");
        shellOutput("(cd " + dir + " && env DISPLAY=" + x_.display() +
                    " COLORTERM=truecolor xterm -xrm 'XTerm*allowWindowOps: true'"
                    " -geometry 80x25 -e sh " + dir + "/run.sh >xterm.log 2>&1 & echo $! > " +
                    dir + "/xterm.pid)");
    }
    std::string xdotool(const std::string& args) const { return x_.xdotool(args); }
    std::string path(const std::string& name) const { return x_.path(name); }
    std::string readFile(const std::string& name) const { return x_.readFile(name); }

private:
    terminal_test::XServer x_;
};

TEST(Xterm, FiftyRowsAskedOfAnEightyByTwentyFiveWindowGiveAFiftyRowWindowAndEditor) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a real terminal run belongs to the plain build";
#endif
    for (const char* tool : {"xterm", "Xvfb", "xdotool"})
        if (!installed(tool)) GTEST_SKIP() << tool << " is not installed (apt-get install xterm xvfb xdotool)";
    const auto started = std::chrono::steady_clock::now();
    Xterm x;
    const std::string window = trimmed(x.xdotool("search --sync --class xterm"));
    ASSERT_FALSE(window.empty());
    const std::string id = terminal_test::lines(window).front();
    x.xdotool("windowfocus --sync " + id);
    // The key log is opened once the start-up questions are answered; each key is waited
    // for in it, so that a slow machine loses none.
    ASSERT_TRUE(eventually([&] { return std::ifstream(x.path("keys")).good(); }));
    // A loaded machine can map the window before it takes the focus: the first key is
    // struck again, with the focus set again, until the editor has it.
    const auto logged = [&] { return terminal_test::lines(x.readFile("keys")).size(); };
    for (int attempt = 0; attempt < 4 && logged() == 0; ++attempt) {
        x.xdotool("windowfocus --sync " + id);
        x.xdotool("key alt+F2");
        for (int wait = 0; wait < 100 && logged() == 0; ++wait) usleep(50'000);
    }
    ASSERT_EQ(logged(), 1u) << "alt+F2 did not reach the editor";
    std::size_t struck = 1;
    for (const char* key : {"End", "Return", "F1", "y"}) {
        x.xdotool(std::string("key ") + key);
        ++struck;
        ASSERT_TRUE(eventually([&] { return terminal_test::lines(x.readFile("keys")).size() >= struck; }))
            << key << " did not reach the editor";
    }
    ASSERT_TRUE(eventually([&] { return !x.readFile("done").empty() || !x.readFile("size").empty(); }));
    eventually([&] { return x.readFile("pos").size() >= 7; });
    EXPECT_EQ(trimmed(x.readFile("size")), "50 80") << "the window took 50 rows";
    EXPECT_EQ(x.readFile("pos").substr(0, 5), "\x1b[50;")
        << "the banner below the editor's 49th row scrolled to the window's bottom";
    std::printf("xterm run: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

}  // namespace
