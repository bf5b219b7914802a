// The decoder against the terminals' own descriptions: for each terminal, the key
// capabilities of its terminfo entry on this machine (infocmp), and the BIOS word each key
// must give. The sequences are read from the entries at test time, not written down here.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tests/terminal/decode_helpers.h"

namespace {

using namespace terminal_test;
using platform::terminal::KeyDecoder;

// infocmp's escapes: \E, ^X, \\, \, \^ \: \072, \s and the C ones.
std::string unescape(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '^' && i + 1 < v.size()) {
            const char n = v[++i];
            out.push_back(n == '?' ? '\x7f' : static_cast<char>(n & 0x1F));
        } else if (c == '\\' && i + 1 < v.size()) {
            const char n = v[++i];
            switch (n) {
            case 'E': case 'e': out.push_back('\x1b'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 's': out.push_back(' '); break;
            default:
                if (n >= '0' && n <= '7') {
                    int value = n - '0';
                    for (int k = 0; k < 2 && i + 1 < v.size() && v[i + 1] >= '0' && v[i + 1] <= '7'; ++k)
                        value = value * 8 + (v[++i] - '0');
                    out.push_back(value == 0 ? '\x80' : static_cast<char>(value));
                } else {
                    out.push_back(n);
                }
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The string capabilities of an entry, or nothing when the machine has no such entry.
std::optional<std::map<std::string, std::string>> terminfo(const std::string& name) {
    const std::string command = "infocmp -1 -x " + name + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return std::nullopt;
    std::map<std::string, std::string> caps;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string_view l(line);
        while (!l.empty() && (l.front() == '\t' || l.front() == ' ')) l.remove_prefix(1);
        while (!l.empty() && (l.back() == '\n' || l.back() == ',')) l.remove_suffix(1);
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos || l.empty() || l[0] == '#') continue;
        caps[std::string(l.substr(0, eq))] = unescape(l.substr(eq + 1));
    }
    if (caps.empty()) return std::nullopt;
    return caps;
}

struct Expect {
    std::string capability;
    std::uint16_t word;
    std::uint8_t held;
    bool required = true;     // every entry of this family has it
    bool altPrefix = false;   // the terminal sends Alt as Esc before the key's sequence
    std::uint8_t consoleHeld = 0;  // the Linux console's shift state as the key arrives
};

void checkTerminal(const std::string& name, const std::vector<Expect>& table, bool console = false) {
    const auto caps = terminfo(name);
    ASSERT_TRUE(caps) << "no terminfo entry for " << name
                      << " on this machine (apt-get install ncurses-term)";
    for (const Expect& e : table) {
        const auto it = caps->find(e.capability);
        if (it == caps->end() || it->second.empty()) {
            EXPECT_FALSE(e.required) << name << " has no " << e.capability;
            continue;
        }
        const std::string bytes = (e.altPrefix ? "\x1b" : "") + it->second;
        KeyDecoder d;
        d.setConsole(console);
        d.setConsoleModifiers(e.consoleHeld);
        const auto got = decode(bytes, d).keys;
        ASSERT_EQ(got.size(), 1u) << name << ' ' << e.capability << '=' << printable(bytes);
        EXPECT_EQ(hexWord(got[0].word), hexWord(e.word))
            << name << ' ' << e.capability << '=' << printable(bytes);
        EXPECT_EQ(got[0].held, e.held) << name << ' ' << e.capability << '=' << printable(bytes);
    }
}

// Keys every terminal describes the same way, from the names of the capabilities.
const std::vector<Expect> COMMON = {
    {"kf1", 0x3B00, 0}, {"kf2", 0x3C00, 0}, {"kf3", 0x3D00, 0}, {"kf4", 0x3E00, 0},
    {"kf5", 0x3F00, 0}, {"kf6", 0x4000, 0}, {"kf7", 0x4100, 0}, {"kf8", 0x4200, 0},
    {"kf9", 0x4300, 0}, {"kf10", 0x4400, 0},
    {"khome", 0x47E0, 0}, {"kcuu1", 0x48E0, 0}, {"kpp", 0x49E0, 0}, {"kcub1", 0x4BE0, 0},
    {"kcuf1", 0x4DE0, 0}, {"kend", 0x4FE0, 0}, {"kcud1", 0x50E0, 0}, {"knp", 0x51E0, 0},
    {"kich1", 0x52E0, 0}, {"kdch1", 0x53E0, 0},
    {"kbs", 0x0E08, 0}, {"kcbt", 0x0F00, S, false}, {"kent", 0xE00D, 0, false},
};

std::vector<Expect> with(std::vector<Expect> a, const std::vector<Expect>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// xterm's numbering: kf13–kf24 Shift, kf25–kf36 Ctrl, kf49–kf60 Alt; kLFT5 and the like
// for Ctrl with the cursor keys.
std::vector<Expect> xtermModified(bool required) {
    std::vector<Expect> t;
    for (int n = 1; n <= 10; ++n) {
        const auto f = static_cast<std::uint16_t>((n - 1) << 8);
        t.push_back({"kf" + std::to_string(n + 12), static_cast<std::uint16_t>(0x5400 + f), S, required});
        t.push_back({"kf" + std::to_string(n + 24), static_cast<std::uint16_t>(0x5E00 + f), C, required});
        t.push_back({"kf" + std::to_string(n + 48), static_cast<std::uint16_t>(0x6800 + f), A, required});
    }
    const std::vector<Expect> cursor = {
        {"kLFT5", 0x73E0, C, required}, {"kRIT5", 0x74E0, C, required},
        {"kEND5", 0x75E0, C, false},    {"kNXT5", 0x76E0, C, required},
        {"kPRV5", 0x84E0, C, required}, {"kHOM5", 0x77E0, C, false},
        {"kUP5", 0x8DE0, C, required},  {"kDN5", 0x91E0, C, required},
        {"kDC5", 0x93E0, C, false},     {"kIC5", 0x92E0, C, false},
        {"kLFT", 0x4BE0, S, required},  {"kRIT", 0x4DE0, S, required},
        {"kHOM", 0x47E0, S, false},     {"kEND", 0x4FE0, S, false},
        {"kDC", 0x53E0, S, false},      {"kIC", 0x52E0, S, false},
        {"kLFT3", 0x9B00, A, false},    {"kRIT3", 0x9D00, A, false},
    };
    return with(t, cursor);
}

// The numeric pad in application mode, where the entry says what it sends. Its digit
// forms come with Num Lock off (with it on, the digits come as characters): the pad's
// cursor keys.
const std::vector<Expect> KEYPAD = {
    {"ka1", 0x4700, 0, false}, {"ka3", 0x4900, 0, false}, {"kc1", 0x4F00, 0, false},
    {"kc3", 0x5100, 0, false}, {"kpADD", 0x4E2B, 0, false}, {"kpSUB", 0x4A2D, 0, false},
    {"kpMUL", 0x372A, 0, false}, {"kpDIV", 0xE02F, 0, false}, {"kpDOT", 0x5300, 0, false},
    {"kpZRO", 0x5200, 0, false},
};

TEST(TerminfoKeys, Xterm) {
    for (const char* name : {"xterm", "xterm-256color"})
        checkTerminal(name, with(with(COMMON, xtermModified(true)), KEYPAD));
}

TEST(TerminfoKeys, TmuxAndScreen) {
    for (const char* name : {"tmux", "tmux-256color"})
        checkTerminal(name, with(COMMON, xtermModified(true)));
    // screen describes no modified keys; tmux sends them as xterm does.
    for (const char* name : {"screen", "screen-256color"}) checkTerminal(name, COMMON);
}

TEST(TerminfoKeys, XtermDescendants) {
    // VTE, Konsole, st and kitty's own entry (its keys before the protocol is pushed),
    // which comes with kitty (kitty-terminfo) rather than with ncurses-term.
    for (const char* name : {"gnome", "konsole", "st-256color"})
        checkTerminal(name, with(COMMON, xtermModified(false)));
    if (terminfo("xterm-kitty")) checkTerminal("xterm-kitty", with(COMMON, xtermModified(false)));
}

// rxvt's numbering: kf11–kf20 are F11, F12 and Shift-F3 … Shift-F10; kf23–kf32 Ctrl-F1 …
// Ctrl-F10; Alt is Esc before the key.
std::vector<Expect> rxvtKeys() {
    std::vector<Expect> t = with(COMMON, KEYPAD);
    t.push_back({"kf11", 0x8500, 0});
    t.push_back({"kf12", 0x8600, 0});
    for (int n = 3; n <= 10; ++n) {
        t.push_back({"kf" + std::to_string(n + 10), static_cast<std::uint16_t>(0x5400 + ((n - 1) << 8)), S});
    }
    for (int n = 1; n <= 10; ++n) {
        t.push_back({"kf" + std::to_string(n + 22), static_cast<std::uint16_t>(0x5E00 + ((n - 1) << 8)), C,
                     false});
        t.push_back({"kf" + std::to_string(n), static_cast<std::uint16_t>(0x6800 + ((n - 1) << 8)), A,
                     true, true});
    }
    const std::vector<Expect> more = {
        {"kLFT5", 0x73E0, C}, {"kRIT5", 0x74E0, C}, {"kel", 0x75E0, C},
        {"kNXT5", 0x76E0, C, false}, {"kPRV5", 0x84E0, C, false},
        {"kUP5", 0x8DE0, C}, {"kDN5", 0x91E0, C, false},
        {"kLFT", 0x4BE0, S}, {"kRIT", 0x4DE0, S}, {"kHOM", 0x47E0, S}, {"kEND", 0x4FE0, S},
        {"kDC", 0x53E0, S}, {"kNXT", 0x51E0, S}, {"kPRV", 0x49E0, S},
        {"kcuu1", 0x9800, A, true, true},  // Alt-Up: Esc before the arrow
    };
    return with(t, more);
}

TEST(TerminfoKeys, Rxvt) {
    for (const char* name : {"rxvt", "rxvt-unicode"}) checkTerminal(name, rxvtKeys());
}

TEST(TerminfoKeys, LinuxConsole) {
    // The console's keys carry no modifiers: they come from TIOCLINUX as each key arrives.
    std::vector<Expect> t = COMMON;
    // Its back-tab is Esc Tab, which reads as Alt-Tab; neither is a command.
    std::erase_if(t, [](const Expect& e) { return e.capability == "kcbt"; });
    t.push_back({"kb2", 0x4C00, 0});
    for (int n = 3; n <= 10; ++n) {
        t.push_back({"kf" + std::to_string(n + 10), static_cast<std::uint16_t>(0x5400 + ((n - 1) << 8)), S,
                     true, false, S});
    }
    for (int n = 1; n <= 10; ++n) {
        t.push_back({"kf" + std::to_string(n), static_cast<std::uint16_t>(0x5E00 + ((n - 1) << 8)), C,
                     true, false, C});
    }
    const std::vector<Expect> more = {
        {"kf11", 0x5400, S, true, false, S},  // Shift-F1 and Shift-F2 arrive as F11 and F12
        {"kf12", 0x5500, S, true, false, S},
        {"kcub1", 0x73E0, C, true, false, C}, {"kcuf1", 0x74E0, C, true, false, C},
        {"kend", 0x75E0, C, true, false, C},  {"knp", 0x76E0, C, true, false, C},
        {"kpp", 0x84E0, C, true, false, C},
    };
    checkTerminal("linux", with(t, more), true);
}

}  // namespace
