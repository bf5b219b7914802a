#pragma once
// Facts of the PC that both the simulated PC and the editor code against: addresses in the
// BIOS data area, the bits of the shift-flag byte, and the scan codes of the keys that more
// than one reader looks at. An interface header: it may be included from anywhere.
#include <cstdint>

#include "platform/machine.h"

namespace platform {

// The BIOS data area at 0040:0000h, as linear addresses.
namespace bda {
inline constexpr Linear EQUIPMENT = 0x410;
inline constexpr Linear SHIFT_FLAGS = 0x417;
inline constexpr Linear SHIFT_FLAGS_2 = 0x418;
inline constexpr Linear VIDEO_MODE = 0x449;
inline constexpr Linear COLUMNS = 0x44A;
inline constexpr Linear PAGE_SIZE = 0x44C;
inline constexpr Linear PAGE_START = 0x44E;
inline constexpr Linear CURSOR_POS = 0x450;  // eight words, one per page: column low, row high
inline constexpr Linear CURSOR_TYPE = 0x460;
inline constexpr Linear ACTIVE_PAGE = 0x462;
inline constexpr Linear CRTC_PORT = 0x463;
inline constexpr Linear MODE_SELECT = 0x465;
inline constexpr Linear PALETTE = 0x466;
inline constexpr Linear ROWS_MINUS_1 = 0x484;
inline constexpr Linear CHAR_HEIGHT = 0x485;
inline constexpr Linear EGA_INFO = 0x487;
inline constexpr Linear EGA_SWITCHES = 0x488;
inline constexpr Linear VGA_FLAGS = 0x489;
}  // namespace bda

// The shift-flag byte at 0040:0017h.
namespace shift {
inline constexpr std::uint8_t RIGHT_SHIFT = 0x01;
inline constexpr std::uint8_t LEFT_SHIFT = 0x02;
inline constexpr std::uint8_t CTRL = 0x04;
inline constexpr std::uint8_t ALT = 0x08;
inline constexpr std::uint8_t SCROLL_LOCK = 0x10;
inline constexpr std::uint8_t NUM_LOCK = 0x20;
inline constexpr std::uint8_t CAPS_LOCK = 0x40;
inline constexpr std::uint8_t INSERT = 0x80;
inline constexpr std::uint8_t EITHER_SHIFT = RIGHT_SHIFT | LEFT_SHIFT;
}  // namespace shift

// Keyboard BIOS (int 16h) functions beyond the PC's own.
namespace keyboard_bios {
// CX keys taken from the head of the queue, each as function 10h takes it (the shift flags
// and the character it came with included), without waiting: a reader that has looked at
// them (Bios::peekQueuedKeys) takes them at once. CX comes back as the number taken.
inline constexpr std::uint8_t TAKE_QUEUED = 0xF2;
}  // namespace keyboard_bios

// Scan codes of extended keys (int 16h function 10h, high byte).
namespace scan {
inline constexpr std::uint8_t F1 = 0x3B;
inline constexpr std::uint8_t SHIFT_F1 = 0x54;
inline constexpr std::uint8_t CTRL_F1 = 0x5E;
inline constexpr std::uint8_t ALT_F1 = 0x68;
inline constexpr std::uint8_t HOME = 0x47;
inline constexpr std::uint8_t UP = 0x48;
inline constexpr std::uint8_t PG_UP = 0x49;
inline constexpr std::uint8_t LEFT = 0x4B;
inline constexpr std::uint8_t RIGHT = 0x4D;
inline constexpr std::uint8_t END = 0x4F;
inline constexpr std::uint8_t DOWN = 0x50;
inline constexpr std::uint8_t PG_DN = 0x51;
inline constexpr std::uint8_t INS = 0x52;
inline constexpr std::uint8_t DEL = 0x53;
inline constexpr std::uint8_t CTRL_LEFT = 0x73;
inline constexpr std::uint8_t CTRL_RIGHT = 0x74;
inline constexpr std::uint8_t CTRL_END = 0x75;
inline constexpr std::uint8_t CTRL_PG_DN = 0x76;
inline constexpr std::uint8_t CTRL_PG_UP = 0x84;
}  // namespace scan

}  // namespace platform
