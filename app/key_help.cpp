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
    // F1 to F5 beside F6 to F10, so that the help with its options fits a 25-row screen.
    constexpr std::size_t NAME = 4, COLUMN = 9, HALF = NAME + 4 * COLUMN;
    const auto half = [&](int n) {  // the row of F(n + 1)
        std::string line = padTo(std::string("F").append(std::to_string(n + 1)), NAME);
        for (const std::uint8_t base : FUNCTION_KEY_BASES)
            line += padTo(plainLabel(labelOf(static_cast<std::uint8_t>(base + n))), COLUMN);
        return line;
    };
    const auto trimmed = [](const std::string& line) {
        return line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    };
    std::string heading = padTo("Key", NAME);
    for (const std::string_view shift : {"alone", "Shift-", "Ctrl-", "Alt-"})
        heading += padTo(std::string(shift), COLUMN);
    std::string s = trimmed(heading + heading);
    for (int n = 0; n < 5; ++n) s += trimmed(padTo(half(n), HALF) + half(n + 5));
    // The other keys by what they do, each by the name keyName gives it.
    s += "Up Down Left Right Home End PgUp PgDn move; Ctrl-Left, Ctrl-Right by words;\n"
         "Ctrl-PgUp: start of text; Ctrl-PgDn: start of the last line; Ctrl-End: delete\n"
         "to the end of the line; Del, Backspace: delete; Ins: insert or overwrite.\n";
    return s;
}

}  // namespace app
