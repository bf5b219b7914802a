#include "app/key_help.h"

#include <array>
#include <string_view>

#include "app/key_dispatch.h"

namespace app {
namespace {

// The first scan code of F1 … F10 plain, with Shift, Ctrl and Alt.
constexpr std::array<std::uint8_t, 4> FUNCTION_KEY_BASES{0x3B, 0x54, 0x5E, 0x68};
constexpr std::array<std::string_view, 4> SHIFT_NAMES{"", "Shift-", "Ctrl-", "Alt-"};

struct NamedKey {
    std::uint8_t scanCode;
    std::string_view name;
};
constexpr std::array<NamedKey, 15> OTHER_KEYS{{
    {0x47, "Home"},      {0x48, "Up"},        {0x49, "PgUp"},      {0x4B, "Left"},
    {0x4D, "Right"},     {0x4F, "End"},       {0x50, "Down"},      {0x51, "PgDn"},
    {0x52, "Ins"},       {0x53, "Del"},       {0x73, "Ctrl-Left"}, {0x74, "Ctrl-Right"},
    {0x75, "Ctrl-End"},  {0x76, "Ctrl-PgDn"}, {0x84, "Ctrl-PgUp"},
}};

// A bar label without its padding and the arrow some carry.
std::string plainLabel(std::string_view label) {
    std::string s;
    for (const char c : label)
        if (c != '\x1A') s += c;
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string padTo(std::string s, std::size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

}  // namespace

std::string keyName(std::uint8_t scanCode) {
    for (std::size_t m = 0; m < FUNCTION_KEY_BASES.size(); ++m)
        if (scanCode >= FUNCTION_KEY_BASES[m] && scanCode < FUNCTION_KEY_BASES[m] + 10)
            return std::string(SHIFT_NAMES[m]) + "F" +
                   std::to_string(scanCode - FUNCTION_KEY_BASES[m] + 1);
    for (const NamedKey& k : OTHER_KEYS)
        if (k.scanCode == scanCode) return std::string(k.name);
    return "";
}

std::string keyHelp() {
    std::string s = padTo("Keys", 7);
    for (const std::string_view shift : {"", "Shift-", "Ctrl-", "Alt-"})
        s += padTo(shift.empty() ? "F-key" : std::string(shift), 11);
    s = s.substr(0, s.find_last_not_of(' ') + 1) + "\n";
    for (int n = 0; n < 10; ++n) {
        std::string line = padTo(std::string("F").append(std::to_string(n + 1)), 7);
        for (const std::uint8_t base : FUNCTION_KEY_BASES)
            line += padTo(plainLabel(labelOf(static_cast<std::uint8_t>(base + n))), 11);
        s += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    // The other keys in two columns; a long entry takes a line of its own.
    std::string pending;
    for (const KeyBinding& b : KeyDispatchTable) {
        if (!b.label.empty()) continue;
        const std::string entry = padTo(keyName(b.scanCode), 11) + std::string(b.description);
        if (entry.size() > 38) {
            s += entry + "\n";
        } else if (pending.empty()) {
            pending = entry;
        } else {
            s += padTo(pending, 40) + entry + "\n";
            pending.clear();
        }
    }
    if (!pending.empty()) s += pending + "\n";
    return s;
}

}  // namespace app
