#pragma once
// The text modes of the Hercules cards that their BIOS does not know: 80 or 90 columns by
// 25, 29 or 43 rows, programmed into the card directly, with the RAM font of the HGC+ and
// InColor cards for 29 and 43 rows.
#include <array>
#include <cstddef>
#include <cstdint>

namespace modes {

// 28 bytes, little-endian, as the card is programmed from them (see hercules_modes.cpp).
using HerculesModeRecord = std::array<std::uint8_t, 28>;

enum class HerculesMode { M80x25, M90x25, M80x29, M90x29, M80x43, M90x43 };
const HerculesModeRecord& herculesModeRecord(HerculesMode mode);

// False, with nothing changed, when no Hercules card is there (80 × 25), the card has no
// RAM font (the others), or the display cannot show the mode's size.
bool setHercules80x25();
bool setHercules90x25();
bool setHercules80x29();
bool setHercules90x29();
bool setHercules80x43();
bool setHercules90x43();

void loadRamFont12();
void loadRamFont8();
void applyHerculesMode(const HerculesModeRecord& record, std::size_t words);

}  // namespace modes
