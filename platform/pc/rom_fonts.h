#pragma once
// The character sets of the simulated video and system BIOS: code page 437 in cells of 8
// scan lines (the system BIOS keeps codes 0-127 of it at F000:FA6E), 14 (EGA) and 16 (VGA).
// 256 glyphs each, one byte per scan line, bit 7 the leftmost pixel.
#include <cstdint>
#include <span>

#include "platform/concrete_only.h"

namespace platform::pc {

std::span<const std::uint8_t> romFont8x8();
std::span<const std::uint8_t> romFont8x14();
std::span<const std::uint8_t> romFont8x16();

}  // namespace platform::pc
