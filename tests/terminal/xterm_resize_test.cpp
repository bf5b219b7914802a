// A terminal that takes the size the editor asks for: xterm with allowWindowOps under
// Xvfb, "50 rows" chosen in an 80 x 25 window. Skipped where xterm, Xvfb or xdotool is not
// installed, and under the sanitizers (a real terminal run belongs to the plain build).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/terminal/tmux_session.h"

namespace {

using terminal_test::eventually;
using terminal_test::shellOutput;

bool installed(const char* tool) {
    return !shellOutput(std::string("command -v ") + tool + " 2>/dev/null").empty();
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
    return s;
}

class Xterm {
public:
    Xterm() : dir_("/tmp/vek-xterm-" + std::to_string(getpid())) {
        std::system(("rm -rf " + dir_ + "; mkdir -p " + dir_).c_str());
        shellOutput("(Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>" + dir_ +
                    "/display >/dev/null 2>&1 & echo $! > " + dir_ + "/xvfb.pid)");
        eventually([&] { return !readFile("display").empty(); });
        display_ = ":" + trimmed(readFile("display"));
        // After the editor: the terminal's size, and where the cursor stands (the banner
        // printed below the editor's last row scrolls a 50-row screen to its bottom row).
        std::ofstream script(dir_ + "/run.sh");
        script << "cd " << dir_ << "\n"
               << "VEK_KEY_LOG=" << dir_ << "/keys " << VEK_BINARY << "\n"
               << "stty size > size.tmp && mv size.tmp size\n"
               << "stty raw -echo; printf '\\033[6n'; timeout --foreground 5 dd bs=1 count=7 of=pos 2>/dev/null;"
                  " stty sane\n"
               << "touch done; sleep 60\n";
        script.close();
        shellOutput("(cd " + dir_ + " && env DISPLAY=" + display_ +
                    " COLORTERM=truecolor xterm -xrm 'XTerm*allowWindowOps: true'"
                    " -geometry 80x25 -e sh " + dir_ + "/run.sh >xterm.log 2>&1 & echo $! > " +
                    dir_ + "/xterm.pid)");
    }
    ~Xterm() {
        shellOutput("kill $(cat " + dir_ + "/xterm.pid) $(cat " + dir_ + "/xvfb.pid) 2>/dev/null");
        std::system(("rm -rf " + dir_).c_str());
    }
    std::string xdotool(const std::string& args) const {
        return shellOutput("DISPLAY=" + display_ + " xdotool " + args + " 2>&1");
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string readFile(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string dir_, display_;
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
    std::size_t struck = 0;
    for (const char* key : {"alt+F2", "End", "Return", "F1", "y"}) {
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
