/*
 * Turns a PC colour number into the SGR parameters that suit the terminal's colour depth.
 * Foreground and background both keep the low four bits of the number, then write its exact RGB
 * value, its nearest 256-colour index, or an ANSI code with red and blue swapped. The caller
 * passes the depth, which can be had from the environment strings; the only state kept is a table
 * of nearest indices, filled on first use.
 */
#include "platform/terminal/colours.h"

#include <array>
#include <string_view>

namespace platform::terminal {
namespace {

constexpr std::array<Rgb, 16> PALETTE = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// ANSI numbers red as 1 and blue as 4, the PC the other way round.
int ansiOf(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

// The index must be 16 to 255, as a lower one can give a negative subscript. Below the grey ramp,
// index - 16 is three base-6 digits, red first: 131 leaves 115, digits 3, 1, 1, so 175, 95, 95.
Rgb entry256(int index) {
    if (index >= 232) {
        const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {v, v, v};
    }
    constexpr std::uint8_t LEVELS[6] = {0, 95, 135, 175, 215, 255};
    const int i = index - 16;
    return {LEVELS[i / 36], LEVELS[(i / 6) % 6], LEVELS[i % 6]};
}

int distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

}  // namespace

// COLORTERM must match exactly and outranks TERM; null or unknown values end at sixteen colours.
ColourDepth colourDepthFrom(const char* colorterm, const char* term) {
    const std::string_view ct = colorterm ? colorterm : "";
    if (ct == "truecolor" || ct == "24bit") return ColourDepth::TrueColour;
    const std::string_view t = term ? term : "";
    if (contains(t, "256color") || contains(t, "direct") || t == "xterm-kitty")
        return ColourDepth::Palette256;
    return ColourDepth::Sixteen;
}

Rgb pcColour(int colour) { return PALETTE[static_cast<std::size_t>(colour & 15)]; }

int nearest256(Rgb c) {
    int best = 16;
    // The strict comparison keeps the lower index on a tie. Dark grey, 85 in each channel, ends at
    // 240, whose 88 is nearer than the cube's 95.
    for (int i = 17; i < 256; ++i)
        if (distance(entry256(i), c) < distance(entry256(best), c)) best = i;
    return best;
}

namespace {

// The 256-colour entry of each PC colour, found once: every frame asks for them.
int nearest256Of(int colour) {
    static const std::array<int, 16> entries = [] {
        std::array<int, 16> e{};
        for (int i = 0; i < 16; ++i) e[static_cast<std::size_t>(i)] = nearest256(pcColour(i));
        return e;
    }();
    return entries[static_cast<std::size_t>(colour & 15)];
}

}  // namespace

std::string foregroundSgr(int colour, ColourDepth depth, bool brightByBold) {
    colour &= 15;
    const Rgb c = pcColour(colour);
    switch (depth) {
    case ColourDepth::TrueColour:
        return "38;2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' +
               std::to_string(c.b);
    case ColourDepth::Palette256:
        return "38;5;" + std::to_string(nearest256Of(colour));
    case ColourDepth::Sixteen:
        break;
    }
    const int ansi = ansiOf(colour & 7);
    // The 22 switches off bold left by an earlier bright colour, which would otherwise brighten
    // this one. Colour 12 gives 1;31 here and 91 below.
    if (brightByBold) return std::string(colour & 8 ? "1;" : "22;") + std::to_string(30 + ansi);
    return std::to_string((colour & 8 ? 90 : 30) + ansi);
}

std::string backgroundSgr(int colour, ColourDepth depth) {
    colour &= 15;
    const Rgb c = pcColour(colour);
    switch (depth) {
    case ColourDepth::TrueColour:
        return "48;2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' +
               std::to_string(c.b);
    case ColourDepth::Palette256:
        return "48;5;" + std::to_string(nearest256Of(colour));
    case ColourDepth::Sixteen:
        break;
    }
    return std::to_string((colour & 8 ? 100 : 40) + ansiOf(colour & 7));
}

}  // namespace platform::terminal
