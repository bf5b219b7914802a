// The editor in the terminals people use, each under Xvfb with keys struck by xdotool:
// every key of the dispatch table and of text entry is checked in VEK_KEY_LOG against the
// BIOS word the PC gives for it; after the quit, nothing may wait in the shell's input, and
// the cursor style the shell had is the one it has again (where the terminal answers the
// question about it). A terminal that is not installed is skipped with a message. A heavy
// suite: it runs in the plain build only and prints how long each terminal took.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/terminal/x_server.h"

namespace {

using terminal_test::eventually;
using terminal_test::installed;
using terminal_test::lines;
using terminal_test::shellOutput;
using terminal_test::trimmed;
using terminal_test::XServer;


// A key as xdotool names it, and what the key log must show for it: the BIOS word and the
// shift keys held (02 left Shift, 04 Ctrl, 08 Alt).
struct Stroke {
    std::string name;
    std::string logged;
};

// Struck while the question "Quit VEK (Y/N)?" stands, which takes none of them as an
// answer: the dispatch table's keys, then those of text entry (Esc last: a key right
// behind it would make it Alt).
const std::vector<Stroke> STROKES = {
    {"F1", "3B00 00"}, {"F2", "3C00 00"}, {"F3", "3D00 00"}, {"F4", "3E00 00"},
    {"F5", "3F00 00"}, {"F6", "4000 00"}, {"F7", "4100 00"}, {"F8", "4200 00"},
    {"F9", "4300 00"}, {"F10", "4400 00"},
    {"alt+F1", "6800 08"}, {"alt+F2", "6900 08"}, {"alt+F3", "6A00 08"}, {"alt+F4", "6B00 08"},
    {"alt+F5", "6C00 08"}, {"alt+F6", "6D00 08"}, {"alt+F7", "6E00 08"}, {"alt+F8", "6F00 08"},
    {"alt+F9", "7000 08"}, {"alt+F10", "7100 08"},
    {"ctrl+F4", "6100 04"}, {"ctrl+F5", "6200 04"}, {"ctrl+F6", "6300 04"},
    {"ctrl+F7", "6400 04"}, {"ctrl+F8", "6500 04"}, {"ctrl+F10", "6700 04"},
    {"shift+F7", "5A00 02"}, {"shift+F10", "5D00 02"},
    {"shift+F1", "5400 02"}, {"shift+F2", "5500 02"},
    {"Home", "47E0 00"}, {"Up", "48E0 00"}, {"Prior", "49E0 00"}, {"Left", "4BE0 00"},
    {"Right", "4DE0 00"}, {"End", "4FE0 00"}, {"Down", "50E0 00"}, {"Next", "51E0 00"},
    {"Insert", "52E0 00"}, {"Insert", "52E0 00"}, {"Delete", "53E0 00"},
    {"ctrl+Left", "73E0 04"}, {"ctrl+Right", "74E0 04"}, {"ctrl+End", "75E0 04"},
    {"ctrl+Next", "76E0 04"}, {"ctrl+Prior", "84E0 04"},
    {"a", "1E61 00"}, {"shift+a", "1E41 02"}, {"z", "2C7A 00"}, {"shift+q", "1051 02"},
    {"1", "0231 00"}, {"space", "3920 00"}, {"minus", "0C2D 00"}, {"period", "342E 00"},
    {"slash", "352F 00"}, {"bracketleft", "1A5B 00"}, {"ctrl+y", "1519 04"},
    {"Return", "1C0D 00"}, {"shift+Return", "1C0D 02"}, {"ctrl+Return", "1C0A 04"},
    {"Tab", "0F09 00"}, {"shift+Tab", "0F00 02"}, {"BackSpace", "0E08 00"},
    {"ctrl+BackSpace", "0E7F 04"}, {"KP_Enter", "E00D 00"}, {"KP_Add", "4E2B 00"},
    {"KP_Subtract", "4A2D 00"}, {"KP_Multiply", "372A 00"}, {"KP_Divide", "E02F 00"},
    {"Escape", "011B 00"},
};

// Then the answers: Ctrl-C, N and n are no; Y goes into the text, so that the question
// about the changes comes first; y and y end the run.
const std::vector<Stroke> ENDING = {
    {"ctrl+c", "2E03 04"}, {"F1", "3B00 00"}, {"shift+n", "314E 02"}, {"F1", "3B00 00"},
    {"n", "316E 00"},      {"shift+y", "1559 02"}, {"F1", "3B00 00"}, {"y", "1579 00"},
    {"y", "1579 00"},
};

struct TerminalKind {
    std::string name;     // as the tests call it
    std::string program;  // to be installed
    // The command line before the script's path.
    std::string command;
    // The keys this terminal cannot tell apart from others: what it gives instead. These
    // are the rows of the README's table.
    std::map<std::string, std::string> instead;
};

// What st and alacritty send for the numeric pad's operators: the characters alone, as
// from the main keyboard (the text typed is the same).
const std::map<std::string, std::string> KEYPAD_AS_CHARACTERS = {
    {"KP_Add", "0D2B 00"}, {"KP_Subtract", "0C2D 00"}, {"KP_Multiply", "092A 00"},
    {"KP_Divide", "352F 00"},
};

std::map<std::string, std::string> with(std::map<std::string, std::string> a,
                                        const std::map<std::string, std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

const std::vector<TerminalKind> TERMINALS = {
    {"xterm", "xterm", "xterm -geometry 90x30 -e", {}},
    {"kitty", "kitty",
     "kitty --config NONE -o remember_window_size=no -o initial_window_width=90c"
     " -o initial_window_height=30c",
     {}},
    // Shift-Enter and Ctrl-Enter send CR, as Enter does.
    {"rxvt-unicode", "urxvt", "urxvt -geometry 90x30 -e",
     {{"shift+Return", "1C0D 00"}, {"ctrl+Return", "1C0D 00"}}},
    {"st", "stterm", "stterm -g 90x30 -e",
     with({{"shift+Return", "1C0D 00"}, {"ctrl+Return", "1C0D 00"}, {"KP_Enter", "1C0D 00"}},
          KEYPAD_AS_CHARACTERS)},
    // Its own binding sends LF for the keypad's Enter: the byte Ctrl-Enter gives elsewhere.
    {"alacritty", "alacritty",
     "alacritty -o window.dimensions.columns=90 -o window.dimensions.lines=30 -e",
     with({{"shift+Return", "1C0D 00"}, {"ctrl+Return", "1C0D 00"}, {"KP_Enter", "1C0A 04"}},
          KEYPAD_AS_CHARACTERS)},
};

// The shell side, run inside the terminal: the user's cursor style set and asked for, the
// editor run, then whatever is left in the input for the shell, and the style asked again.
const char* SCRIPT = R"SH(#!/bin/bash
cd "$(dirname "$0")"
ask() {  # the answer to DECRQSS about the cursor style, ended by the device attributes'
    local reply
    stty raw -echo
    printf '\033P$q q\033\\\033[c' > /dev/tty
    IFS= read -r -s -d c -t 5 reply
    stty sane
    printf '%s' "$reply" | tr '\033' 'E'
}
printf '\033[4 q'
ask > before
VEK_KEY_LOG="$PWD/keys" "$VEK"
echo $? > status
stty raw -echo
IFS= read -r -s -t 1 -N 4096 leak
stty sane
printf '%s' "$leak" | tr '\033' 'E' > leak
ask > after
touch finished
sleep 600
)SH";

std::string keyNames(const std::vector<Stroke>& strokes) {
    std::string s;
    for (const Stroke& k : strokes) s += " " + k.name;
    return s;
}

// The cursor style in an answer such as "EP1$r4 qE\EP[?62;", or "" when there is none.
std::string styleIn(const std::string& answer) {
    const std::size_t at = answer.find("P1$r");
    if (at == std::string::npos) return "";
    const std::size_t end = answer.find(" q", at);
    return end == std::string::npos ? "" : answer.substr(at + 4, end - at - 4);
}

void PrintTo(const TerminalKind& t, std::ostream* os) { *os << t.name; }

class TerminalMatrix : public testing::TestWithParam<TerminalKind> {};

TEST_P(TerminalMatrix, EveryKeyDecodesAndTheShellGetsItsTerminalBack) {
#ifdef VEK_SANITIZED_BUILD
    GTEST_SKIP() << "a heavy suite: the plain build runs it";
#endif
    const TerminalKind& t = GetParam();
    for (const std::string& tool : {std::string("Xvfb"), std::string("xdotool"), t.program})
        if (!installed(tool))
            GTEST_SKIP() << t.name << ": " << tool << " is not installed (scripts/need.sh's want)";
    const auto began = std::chrono::steady_clock::now();

    const std::string dir = "/tmp/vek-matrix-" + std::to_string(getpid()) + "-" + t.program;
    shellOutput("rm -rf " + dir + "; mkdir -p " + dir);
    struct Removed {
        std::string dir;
        ~Removed() {
            shellOutput("kill $(cat " + dir + "/terminal.pid) 2>/dev/null; sleep 0.1; rm -rf " + dir);
        }
    } removed{dir};
    {
        std::ofstream script(dir + "/session.sh");
        script << SCRIPT;
    }
    shellOutput("chmod +x " + dir + "/session.sh");
    XServer display(dir, true);
    const std::string env = "DISPLAY=" + display.display() + " LIBGL_ALWAYS_SOFTWARE=1";
    shellOutput("(cd " + dir + " && env " + env + " VEK=" VEK_BINARY " " + t.command + " " + dir +
                "/session.sh >terminal.log 2>&1 & echo $! > " + dir + "/terminal.pid)");
    // A limit on each call: a window that never shows would make --sync wait for ever.
    auto xdotool = [&](const std::string& args) {
        return shellOutput(env + " timeout 30 xdotool " + args + " 2>&1");
    };
    auto logged = [&] { return lines(display.readFile("keys")); };

    ASSERT_TRUE(eventually([&] { return std::ifstream(dir + "/keys").good(); }))
        << t.name << " did not start the editor: " << display.readFile("terminal.log");
    const std::string window =
        trimmed(xdotool("search --sync --onlyvisible --pid " + trimmed(display.readFile("terminal.pid"))));
    ASSERT_FALSE(window.empty());
    const std::string focus = xdotool("windowfocus --sync " + lines(window).back());

    std::vector<std::string> expected = {"3B00 00"};  // F1: the question
    xdotool("key F1");
    ASSERT_TRUE(eventually([&] { return logged().size() >= 1; }))
        << "window " << window << ", focus: " << focus << xdotool("getwindowfocus");
    for (const Stroke& k : STROKES) {
        const auto other = t.instead.find(k.name);
        expected.push_back(other == t.instead.end() ? k.logged : other->second);
    }
    xdotool("key" + keyNames(STROKES));
    eventually([&] { return logged().size() >= expected.size(); });
    for (const Stroke& k : ENDING) expected.push_back(k.logged);
    xdotool("key --delay 60" + keyNames(ENDING));
    ASSERT_TRUE(eventually([&] { return std::ifstream(dir + "/finished").good(); }))
        << "the editor did not end; keys logged:\n" << display.readFile("keys");

    // Every key that did not give what it should, one line each.
    std::vector<std::string> names = {"F1"};
    for (const Stroke& k : STROKES) names.push_back(k.name);
    for (const Stroke& k : ENDING) names.push_back(k.name);
    const auto got = logged();
    std::string wrong;
    for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "nothing";
        const std::string e = i < expected.size() ? expected[i] : "nothing";
        if (g != e) wrong += (i < names.size() ? names[i] : "more") + ": " + g + ", not " + e + "\n";
    }
    EXPECT_EQ(wrong, "") << t.name;
    EXPECT_EQ(trimmed(display.readFile("status")), "0");
    EXPECT_EQ(display.readFile("leak"), "") << t.name << ": left in the shell's input";
    const std::string before = styleIn(display.readFile("before"));
    if (before.empty()) {
        std::printf("[ matrix   ] %s does not answer the question about the cursor style\n", t.name.c_str());
    } else {
        EXPECT_EQ(before, "4") << "the shell's steady underline, as the terminal reports it";
        EXPECT_EQ(styleIn(display.readFile("after")), before) << t.name << ": the cursor style given back";
    }

    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("[ matrix   ] %s took %.1f s\n", t.name.c_str(), took);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalMatrix, testing::ValuesIn(TERMINALS),
                         [](const testing::TestParamInfo<TerminalKind>& p) {
                             std::string n = p.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
