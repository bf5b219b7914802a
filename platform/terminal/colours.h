#pragma once
// The PC's sixteen text colours in the terms a terminal understands: exact 24-bit values
// where it has them, else the nearest entries of the 256-colour or 16-colour palettes.
#include <cstdint>
#include <string>

#include "platform/concrete_only.h"

namespace platform::terminal {

enum class ColourDepth { Sixteen, Palette256, TrueColour };

// From COLORTERM and TERM as the environment gives them (either may be null).
ColourDepth colourDepthFrom(const char* colorterm, const char* term);

struct Rgb {
    std::uint8_t r, g, b;
};
// The VGA's default palette, by PC colour number (1 blue, 4 red, 6 brown, 8 dark grey…).
Rgb pcColour(int colour);
// The nearest entry of the xterm 256-colour cube and grey ramp (16–255; the first 16 are
// the user's own and cannot be relied on).
int nearest256(Rgb c);

// The SGR parameters (without CSI and 'm') that set a foreground or background colour.
// brightByBold: the 16-colour terminal shows bright foregrounds through bold (the Linux
// console), rather than through the 90–97 codes.
std::string foregroundSgr(int colour, ColourDepth depth, bool brightByBold);
std::string backgroundSgr(int colour, ColourDepth depth);

}  // namespace platform::terminal
