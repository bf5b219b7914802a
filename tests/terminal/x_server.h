#pragma once
// An X server of the test's own: Xvfb on a display number it picks itself, in a scratch
// directory that also holds the files of the programs the test runs on it. The server,
// every program whose pid file is named with `owns`, and the directory go with the object.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/tmux_session.h"

namespace terminal_test {

inline bool installed(const std::string& tool) {
    return !shellOutput("command -v " + tool + " 2>/dev/null").empty();
}

inline std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
    return s;
}

class XServer {
public:
    // tag names the scratch directory, /tmp/vek-TAG-PID; with existing set, that
    // directory is the caller's and stays.
    explicit XServer(const std::string& tag, bool existing = false)
        : dir_(existing ? tag : "/tmp/vek-" + tag + "-" + std::to_string(getpid())),
          ownsDir_(!existing) {
        if (ownsDir_) std::system(("rm -rf " + dir_ + "; mkdir -p " + dir_).c_str());
        shellOutput("(Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>" + dir_ +
                    "/display >/dev/null 2>&1 & echo $! > " + dir_ + "/xvfb.pid)");
        eventually([&] { return !trimmed(readFile("display")).empty(); });
        display_ = ":" + trimmed(readFile("display"));
    }
    ~XServer() {
        std::string pids;
        for (const std::string& f : pidFiles_) pids += " $(cat " + dir_ + "/" + f + ")";
        shellOutput("kill" + pids + " $(cat " + dir_ + "/xvfb.pid) 2>/dev/null");
        if (ownsDir_) std::system(("rm -rf " + dir_).c_str());
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // A program started on the display wrote its pid to this file in the directory.
    void owns(const std::string& pidFile) { pidFiles_.push_back(pidFile); }

    const std::string& dir() const { return dir_; }
    const std::string& display() const { return display_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string readFile(const std::string& name) const {
        std::ifstream in(path(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string xdotool(const std::string& args) const {
        return shellOutput("DISPLAY=" + display_ + " xdotool " + args + " 2>&1");
    }

private:
    std::string dir_, display_;
    bool ownsDir_;
    std::vector<std::string> pidFiles_;
};

}  // namespace terminal_test
