#pragma once
// The fonts the text modes carry themselves (mode_fonts.cpp, made by
// scripts/make_mode_fonts.py).
#include <cstdint>
#include <span>

namespace modes {

inline constexpr std::size_t FONT_12_BYTES = 256 * 12;

// The 12-line font of the EGA/VGA 29-row modes and the Hercules 29-row modes, packed.
extern const std::span<const std::uint8_t> PACKED_FONT_12;
// Codes 128 to 255 of the 8-line font of the Hercules 43-row modes.
extern const std::span<const std::uint8_t> HERCULES_FONT_8_UPPER;

// Each triple (x, y, n) of packed: x written n >> 4 times, then y n & 0Fh times, until
// the packed bytes are used up or the destination is full. Returns the bytes written.
std::size_t unpackFont(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination);

}  // namespace modes
