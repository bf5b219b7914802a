#pragma once
// Which display adapter is active, as the video BIOS and the ports tell.
#include <cstdint>

namespace screen {

// 0xFFFF CGA; 0 plain monochrome; 1 EGA, 2 MCGA, 3 VGA in colour; 0x100 / 0x300 EGA / VGA
// in a monochrome mode; 0x80 and up the Hercules code of the active card.
std::uint16_t adapterCode();
// 0 without an EGA/VGA BIOS; else high byte 1 (EGA) or 3 (VGA), low byte the monitor type.
std::uint16_t egaInfo();
// 0 without a Hercules card; else 0x80 | the card's identification bits.
std::uint16_t herculesCode();
// The remembered findings go: a new run on a new machine.
void forgetAdapter();

}  // namespace screen
