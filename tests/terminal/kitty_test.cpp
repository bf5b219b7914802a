// The live function-key bar in a real terminal that reports the modifier keys: kitty,
// under Xvfb with software rendering, keys pressed with xdotool, the screen read back
// with kitty's remote control. Skipped where kitty, Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/terminal/tmux_session.h"

namespace {

using terminal_test::eventually;
using terminal_test::lines;
using terminal_test::shellOutput;

bool installed(const char* tool) {
    return !shellOutput(std::string("command -v ") + tool + " 2>/dev/null").empty();
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
    return s;
}

class Kitty {
public:
    Kitty() : dir_("/tmp/vek-kitty-" + std::to_string(getpid())) {
        std::system(("rm -rf " + dir_ + "; mkdir -p " + dir_).c_str());
        shellOutput("(Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>" + dir_ +
                    "/display >/dev/null 2>&1 & echo $! > " + dir_ + "/xvfb.pid)");
        eventually([&] { return !readFile("display").empty(); });
        display_ = ":" + trimmed(readFile("display"));
        shellOutput("(cd " + dir_ + " && env DISPLAY=" + display_ +
                    " LIBGL_ALWAYS_SOFTWARE=1 COLORTERM=truecolor VEK_KEY_LOG=" + dir_ +
                    "/keys kitty --config NONE -o allow_remote_control=yes -o remember_window_size=no"
                    " -o initial_window_width=90c -o initial_window_height=30c"
                    " --listen-on unix:" + dir_ + "/socket " VEK_BINARY
                    " >kitty.log 2>&1 & echo $! > " + dir_ + "/kitty.pid)");
    }
    ~Kitty() {
        shellOutput("kill $(cat " + dir_ + "/kitty.pid) $(cat " + dir_ + "/xvfb.pid) 2>/dev/null");
        std::system(("rm -rf " + dir_).c_str());
    }
    std::string text() const {
        return shellOutput("kitty @ --to unix:" + dir_ + "/socket get-text 2>/dev/null");
    }
    std::string bottomRow() const {
        const auto rows = lines(text());
        return rows.empty() ? std::string() : trimmed(rows.back());
    }
    std::string xdotool(const std::string& args) const {
        return shellOutput("DISPLAY=" + display_ + " xdotool " + args + " 2>&1");
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string dir_, display_;
};

const std::string PLAIN =
    "F1quit F2undo F3print F4mark F5cut F6paste F7save F8del eol F9del line F10udel l";
const std::string SHIFT =
    "F1      F2      F3      F4      F5      F6     F7merge F8     F9      F10replace";
const std::string CTRL =
    "F1      F2     F3      F4push F5pop  F6window F7swap F82 files F9      F10\xe2\x86\x92 next";
const std::string ALT =
    "F1 new  F2rows F3ffeed F4copy F5 dos  F6ucase F7load F8columns F9lcase F10\xe2\x86\x92 find";

TEST(Kitty, TheBarFollowsTheModifierKeysAndShiftEnterIsToldFromEnter) {
    for (const char* tool : {"kitty", "Xvfb", "xdotool"})
        if (!installed(tool)) GTEST_SKIP() << tool << " is not installed (apt-get install kitty xvfb xdotool)";
    Kitty k;
    ASSERT_TRUE(eventually([&] { return k.bottomRow() == PLAIN; })) << k.text() << k.readFile("kitty.log");
    const std::string window = trimmed(k.xdotool("search --sync --class kitty"));
    k.xdotool("windowfocus --sync " + lines(window).front());

    const std::pair<const char*, const std::string*> held[] = {
        {"Shift_L", &SHIFT}, {"Shift_R", &SHIFT}, {"Control_L", &CTRL}, {"Alt_L", &ALT}};
    for (const auto& [key, group] : held) {
        k.xdotool(std::string("keydown ") + key);
        EXPECT_TRUE(eventually([&] { return k.bottomRow() == *group; })) << key << ": " << k.bottomRow();
        k.xdotool(std::string("keyup ") + key);
        EXPECT_TRUE(eventually([&] { return k.bottomRow() == PLAIN; })) << key << ": " << k.bottomRow();
    }

    // Enter alone, then with Shift held: the same key word, Shift held only with the second.
    k.xdotool("key Return");
    k.xdotool("key shift+Return");
    ASSERT_TRUE(eventually([&] { return lines(k.readFile("keys")).size() >= 2; })) << k.readFile("keys");
    const auto keys = lines(k.readFile("keys"));
    EXPECT_EQ(keys.at(keys.size() - 2), "1C0D 00");
    EXPECT_EQ(keys.back(), "1C0D 02");  // left Shift held
    EXPECT_TRUE(eventually([&] { return k.text().find("R     3 C     1") != std::string::npos; }));
}

}  // namespace
