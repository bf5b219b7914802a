#pragma once
// The PC enhanced keyboard as the BIOS reports it (int 16h function 10h): a word with the
// scan code in the high byte and the character in the low byte, for a key and the shift
// keys held with it. Frontends turn what they receive into these words.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/bios_data.h"
#include "platform/concrete_only.h"

namespace platform::pc {

enum class Key : std::uint8_t {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,  // the cursor block
    Center,                                                 // keypad 5 without Num Lock
    Enter, Esc, Backspace, Tab,
};

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// grey: the separate cursor block (character E0h) rather than the numeric pad.
std::optional<std::uint16_t> keystroke(Key key, Modifiers mods, bool grey = true);
// A printable ASCII character or a letter with Ctrl or Alt, on the US layout.
std::optional<std::uint16_t> charKeystroke(char c, Modifiers mods = {});
// A key of the numeric pad that gives a character: the digits and '.' with Num Lock on,
// and / * - + whatever Num Lock says. Nothing for keys the BIOS has no word for.
std::optional<std::uint16_t> keypadCharKeystroke(char c, Modifiers mods = {});
// The words of the keys that type an ASCII byte by themselves, as a paste types it: a
// printable character alone, CR the Enter key, HT the Tab key; 0 for every other byte.
const std::array<std::uint16_t, 0x80>& plainKeystrokes();
// The key a byte of a paste's run stands for (plainKeystrokes of its low seven bits).
inline std::uint16_t plainKeystroke(char byte) { return plainKeystrokes()[static_cast<std::uint8_t>(byte) & 0x7F]; }
// A byte typed with Alt and the numeric pad: no scan code.
constexpr std::uint16_t altNumpadKeystroke(std::uint8_t byte) { return byte; }

// The shift-flag bits, as the BIOS data area has them.
namespace shift = platform::shift;

}  // namespace platform::pc
