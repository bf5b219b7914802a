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

#include "tests/terminal/x_server.h"

namespace terminal_test {

class Kitty {
public:
    // In a directory of its own (the editor's current directory too), with these files
    // put there before the editor starts.
    explicit Kitty(const std::vector<std::pair<std::string, std::string>>& files = {})
        : x_("kitty"), dir_(x_.dir()) {
        for (const auto& [name, bytes] : files) std::ofstream(dir_ + "/" + name) << bytes;
        x_.owns("kitty.pid");
        shellOutput("(cd " + dir_ + " && env DISPLAY=" + x_.display() +
                    " LIBGL_ALWAYS_SOFTWARE=1 COLORTERM=truecolor VEK_KEY_LOG=" + dir_ +
                    "/keys kitty --config NONE -o allow_remote_control=yes -o remember_window_size=no"
                    " -o initial_window_width=90c -o initial_window_height=30c"
                    " --listen-on unix:" + dir_ + "/socket " VEK_BINARY
                    " >kitty.log 2>&1 & echo $! > " + dir_ + "/kitty.pid)");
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
    std::string xdotool(const std::string& args) const { return x_.xdotool(args); }
    const std::string& dir() const { return dir_; }
    std::string readFile(const std::string& name) const { return x_.readFile(name); }

private:
    XServer x_;
    std::string dir_;
};

}  // namespace terminal_test
