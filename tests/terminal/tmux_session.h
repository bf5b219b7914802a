#pragma once
// The built editor running in a tmux session of its own: keys sent with send-keys, the
// screen read back with capture-pane.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <csignal>
#include <unistd.h>
#include <vector>

namespace terminal_test {

inline std::string shellOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            if (start < text.size()) out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The colours of each cell of a capture-pane -e: tmux writes a colour only where it
// changes, from one row to the next too. "r;g;b" for 24-bit colours, "" for the default.
struct CellColour {
    std::string fg, bg;
};
inline std::vector<std::vector<CellColour>> cellColours(const std::string& capture) {
    std::vector<std::vector<CellColour>> rows(1);
    CellColour now;
    for (std::size_t i = 0; i < capture.size();) {
        const char c = capture[i];
        if (c == '\n') {
            rows.emplace_back();
            ++i;
        } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
            const std::size_t m = capture.find('m', i);
            std::string params = capture.substr(i + 2, m - i - 2);
            i = m + 1;
            std::vector<std::string> p;
            std::size_t start = 0;
            while (start <= params.size()) {
                const std::size_t semi = params.find(';', start);
                p.push_back(params.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
                if (semi == std::string::npos) break;
                start = semi + 1;
            }
            for (std::size_t k = 0; k < p.size(); ++k) {
                if ((p[k] == "38" || p[k] == "48") && k + 4 < p.size() && p[k + 1] == "2") {
                    (p[k] == "38" ? now.fg : now.bg) = p[k + 2] + ";" + p[k + 3] + ";" + p[k + 4];
                    k += 4;
                } else if (p[k] == "0" || p[k].empty()) {
                    now = {};
                } else if (p[k] == "39") {
                    now.fg.clear();
                } else if (p[k] == "49") {
                    now.bg.clear();
                }
            }
        } else {
            const auto b = static_cast<unsigned char>(c);
            if ((b & 0xC0) != 0x80) rows.back().push_back(now);  // one per character
            ++i;
        }
    }
    return rows;
}

// Polls until the condition holds or five seconds have gone.
// A deadline, not a timing: a passing check returns as soon as it holds, and the limit is
// generous because a sanitizer build on a loaded machine starts slowly.
inline bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return condition();
}

class TmuxSession {
public:
    // env: assignments for the editor's environment, such as "COLORTERM=truecolor".
    TmuxSession(int columns, int rows, const std::string& env = "COLORTERM=truecolor")
        : TmuxSession(columns, rows, env, "", "") {}
    // arguments: the editor's command line, quoted for the shell by the caller; directory:
    // where it runs ("" for the session's own folder, removed with it, where the files an
    // editor ended with unsaved text writes go too).
    TmuxSession(int columns, int rows, const std::string& env, const std::string& arguments,
                const std::string& directory) {
        static int serial = 0;
        dir_ = "/tmp/vek-tmux-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        std::system(("mkdir -p " + dir_).c_str());
        socket_ = dir_ + "/socket";
        {
            std::ofstream conf(dir_ + "/tmux.conf");
            conf << "set -s extended-keys on\n"
                 << "set -g default-terminal tmux-256color\n"
                 << "set -g status off\n"
                 << "set -s escape-time 0\n";
        }
        const std::string command = "cd " + (directory.empty() ? dir_ : directory) + " && " +
                                    "echo $$ > " + dir_ + "/pid; env " + env + " " VEK_BINARY +
                                    (arguments.empty() ? "" : " " + arguments) +
                                    "; echo EXIT $?; stty -a; sleep 60";
        tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
             " '" + command + "'");
    }
    ~TmuxSession() {
        // The hang-up has the editor write its unsaved texts: only once it has ended may the
        // folders it writes to go.
        const int editor = pid();
        tmux("kill-server");
        for (int i = 0; editor > 0 && i < 500 && ::kill(editor, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::system(("rm -rf " + dir_).c_str());
    }

    std::string tmux(const std::string& args) const {
        return shellOutput("tmux -S " + socket_ + " -f " + dir_ + "/tmux.conf " + args + " 2>&1");
    }
    // -N keeps the blanks at the ends of the rows.
    std::vector<std::string> screen() const { return lines(tmux("capture-pane -p -N")); }
    std::vector<std::vector<CellColour>> colours() const {
        return cellColours(tmux("capture-pane -p -e -N"));
    }
    std::string row(int r) const {
        const auto s = screen();
        return r < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(r)] : std::string();
    }
    // The screen with everything that scrolled off its top before it.
    std::vector<std::string> history() const { return lines(tmux("capture-pane -p -N -S -")); }
    // Where the terminal's cursor stands: column, row.
    std::pair<int, int> cursor() const {
        int x = -1, y = -1;
        std::sscanf(tmux("display-message -p '#{cursor_x} #{cursor_y}'").c_str(), "%d %d", &x, &y);
        return {x, y};
    }
    void keys(const std::string& names) const { tmux("send-keys " + names); }
    void text(const std::string& literal) const { tmux("send-keys -l '" + literal + "'"); }
    void resize(int columns, int rows) const {
        tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }
    // The editor's process: the child of the pane's shell.
    int pid() const {
        std::ifstream in(dir_ + "/pid");
        int shell = 0;
        in >> shell;
        return std::atoi(shellOutput("pgrep -P " + std::to_string(shell) + " -f " VEK_BINARY).c_str());
    }
    std::string dir() const { return dir_; }

private:
    std::string dir_, socket_;
};

}  // namespace terminal_test
