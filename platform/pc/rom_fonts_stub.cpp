/*
 * Serves each character set as 256 blank glyphs, all three spans viewing one table sized for the
 * tallest.
 */
#include "platform/pc/rom_fonts.h"

namespace platform::pc {
namespace {
const std::uint8_t BLANK[256 * 16] = {};
}
std::span<const std::uint8_t> romFont8x8() { return {BLANK, 256 * 8}; }
std::span<const std::uint8_t> romFont8x14() { return {BLANK, 256 * 14}; }
std::span<const std::uint8_t> romFont8x16() { return {BLANK, 256 * 16}; }
}  // namespace platform::pc
