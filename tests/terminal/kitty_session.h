#pragma once
// kitty under Xvfb with software rendering, running the built editor: keys and the mouse
// through xdotool, the screen read back with kitty's remote control.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/terminal/tmux_session.h"

namespace terminal_test {

inline bool installed(const char* tool) {
    return !shellOutput(std::string("command -v ") + tool + " 2>/dev/null").empty();
}

inline std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
    return s;
}

class Kitty {
public:
    // In a directory of its own (the editor's current directory too), with these files
    // put there before the editor starts.
    explicit Kitty(const std::vector<std::pair<std::string, std::string>>& files = {})
        : dir_("/tmp/vek-kitty-" + std::to_string(getpid())) {
        std::system(("rm -rf " + dir_ + "; mkdir -p " + dir_).c_str());
        for (const auto& [name, bytes] : files) std::ofstream(dir_ + "/" + name) << bytes;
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
    // With the colours as SGR sequences.
    std::string ansiText() const {
        return shellOutput("kitty @ --to unix:" + dir_ + "/socket get-text --ansi 2>/dev/null");
    }
    std::string bottomRow() const {
        const auto rows = lines(text());
        return rows.empty() ? std::string() : trimmed(rows.back());
    }
    std::string xdotool(const std::string& args) const {
        return shellOutput("DISPLAY=" + display_ + " xdotool " + args + " 2>&1");
    }
    const std::string& dir() const { return dir_; }
    std::string readFile(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string dir_, display_;
};

}  // namespace terminal_test
