#pragma once
// Which SVGA chipset, or a VESA BIOS, can set the 132-column text modes: low byte the
// chipset number of the SVGA mode table, high byte how strong the finding is (1 for the
// weaker video-BIOS texts, 3 for the rest); 0 when none.
#include <cstdint>

namespace screen {

// The larger of the two findings below, as unsigned numbers.
std::uint16_t svgaChipsetCode();
// The first of the known video-BIOS texts found in the ROM at C000h; worked out each call.
std::uint16_t chipsetFromBiosText();
// The port and BIOS probes; the first call probes, later calls return what it found.
std::uint16_t probeChipset();
// The remembered probe result goes (a new run on a new machine).
void forgetChipset();

}  // namespace screen
