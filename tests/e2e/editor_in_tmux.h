#pragma once
// The built editor as a user meets it: started from a shell in a tmux server of its own, in
// a directory of its own, driven by keys struck one after another, judged by what the
// screen shows and what lies on disk afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/files/scratch_dir.h"
#include "tests/terminal/tmux_session.h"

namespace e2e {

using terminal_test::eventually;

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The bar as the editor shows it with no shift key held.
inline const std::string PLAIN_BAR =
    "F1quit F2undo F3print F4mark F5cut F6paste F7save F8del eol F9del line F10udel l";

// One run of the editor. The files of the test go into dir() before start(); the keys the
// editor takes from the terminal are logged beside the tmux server, outside that folder,
// so that a lone Esc can be seen to have arrived before the next key is struck.
class EditorRun {
public:
    const filetest::ScratchDir& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ / name; }

    // arguments: the editor's command line, quoted for the shell; environment: what env(1)
    // is given before the editor's own assignments ("-u SHELL", "NAME=value").
    void start(const std::string& arguments = "", int columns = 80, int rows = 25,
               const std::string& environment = "") {
        rows_ = rows;
        tmux_.emplace(columns, rows,
                      (environment.empty() ? "" : environment + " ") +
                          "COLORTERM=truecolor VEK_KEY_LOG=" + own_ / "keys",
                      arguments, dir_.path());
    }
    void resize(int columns, int rows) {
        rows_ = rows;
        tmux_->resize(columns, rows);
    }
    const terminal_test::TmuxSession& tmux() const { return *tmux_; }

    void keys(const std::string& names) const { tmux_->keys(names); }
    void text(const std::string& literal) const { tmux_->text(literal); }
    // The bytes as the terminal pastes them, between its paste brackets (tmux passes a
    // bracket inside the bytes through as it stands).
    void paste(const std::string& bytes) const {
        filetest::writeFile(own_ / "paste", bytes);
        tmux_->tmux("load-buffer " + own_ / "paste");
        tmux_->tmux("paste-buffer -p -d");
    }

    std::string row(int r) const { return trimmed(tmux_->row(r)); }
    std::string bottomRow() const { return row(rows_ - 1); }
    std::pair<int, int> cursor() const { return tmux_->cursor(); }
    std::string picture() const { return tmux_->tmux("capture-pane -p"); }

    // Waits for the row to read so (blanks at its end aside).
    testing::AssertionResult shows(int r, const std::string& expected) const {
        if (eventually([&] { return row(r) == expected; })) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "row " << r << " never read \"" << expected << "\"; the screen:\n" << picture();
    }
    testing::AssertionResult showsAtBottom(const std::string& expected) const {
        return shows(rows_ - 1, expected);
    }
    // Waits for the status line to give this line and column (both from 1).
    testing::AssertionResult showsPosition(int line, int column) const {
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, "R %5d C %5d", line, column);
        const std::string end = numbers;
        auto ends = [&] {
            const std::string s = row(0);
            return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
        };
        if (eventually(ends)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the status line never ended in \"" << end
                                           << "\"; the screen:\n" << picture();
    }
    // Waits for the terminal's cursor to stand there.
    testing::AssertionResult cursorAt(int column, int r) const {
        if (eventually([&] { return cursor() == std::make_pair(column, r); }))
            return testing::AssertionSuccess();
        const auto [x, y] = cursor();
        return testing::AssertionFailure() << "the cursor stays at column " << x << ", row " << y
                                           << " instead of " << column << ", " << r
                                           << "; the screen:\n" << picture();
    }
    // Waits until the editor has taken this many keys from the terminal in all.
    testing::AssertionResult tookKeys(std::size_t count) const {
        if (eventually([&] { return keysTaken() >= count; })) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the editor took " << keysTaken() << " keys, not "
                                           << count;
    }
    std::size_t keysTaken() const {
        std::ifstream in(own_ / "keys");
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }

    // Waits for the file on disk to hold exactly these bytes.
    testing::AssertionResult fileHolds(const std::string& name, const std::string& bytes) const {
        if (eventually([&] { return filetest::readFile(path(name)) == bytes; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << name << " holds \"" << filetest::readFile(path(name))
                                           << "\", not \"" << bytes << "\"";
    }

    // Waits for the shell's report of the editor's exit ("EXIT" and the status); then the
    // whole pane with what scrolled off its top, blanks at the ends of lines dropped, up to
    // and with that report. Empty when the editor did not end.
    std::vector<std::string> linesUpToExit() const {
        std::vector<std::string> all;
        eventually([&] {
            all.clear();
            for (const auto& line : tmux_->history()) {
                all.push_back(trimmed(line));
                if (all.back().rfind("EXIT ", 0) == 0) return true;
            }
            return false;
        });
        if (all.empty() || all.back().rfind("EXIT ", 0) != 0) all.clear();
        return all;
    }

private:
    filetest::ScratchDir dir_, own_;
    int rows_ = 25;
    std::optional<terminal_test::TmuxSession> tmux_;
};

// tmux is what lets these tests be a terminal; without it they cannot run.
class EditorInTmux : public testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed: the editor cannot be run in a terminal here";
    }
};

// Shift+Enter reaches a program in tmux as a key of its own only through tmux's extended
// keys, which came with tmux 3.2.
inline bool tmuxSendsShiftEnter() {
    const std::string version = terminal_test::shellOutput("tmux -V");
    int major = 0, minor = 0;
    if (std::sscanf(version.c_str(), "tmux %d.%d", &major, &minor) != 2) return false;
    return major > 3 || (major == 3 && minor >= 2);
}

// A text file of numbered lines, CR LF after each; some lines given their own text.
inline std::string numberedLines(int count, const std::vector<std::pair<int, std::string>>& own) {
    std::string s;
    for (int n = 1; n <= count; ++n) {
        std::string line = "line " + std::to_string(n);
        for (const auto& [at, text] : own)
            if (at == n) line = text;
        s += line + "\r\n";
    }
    return s;
}

}  // namespace e2e
