#pragma once
// The keyboard of a desktop window as the PC's: SDL's scan codes and text become the BIOS
// keystroke words the terminal frontend gives for the same keys (US layout for the scan
// codes; the characters as the host's layout makes them), and the modifier state becomes
// the shift-flag byte.
#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/concrete_only.h"

namespace platform::window {

struct KeyWord {
    std::uint16_t word;  // scan code high, character low
    std::uint8_t held;   // the Shift, Ctrl and Alt bits held with it
    char32_t character = 0;  // typed text beyond ASCII: the character itself; else 0
    bool operator==(const KeyWord&) const = default;
};

// What a key going down gives by itself: function keys, the cursor block, Enter, Esc,
// Tab, Backspace, the numeric pad, and printable keys with Ctrl or Alt (whose text event,
// if any, is then not a character). Nothing for modifiers and for keys whose character
// comes with the text event.
std::optional<KeyWord> keyDown(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t mod);
// Whether the text event that follows such a key is part of it rather than a character.
bool keyTakesItsText(SDL_Scancode scancode, std::uint16_t mod);
// The characters of a text event: ASCII by its place on the US keyboard, the rest as the
// code page 437 byte whose glyph it is (typed with Alt and the pad), the character itself
// beside it for a text that holds characters; one without a byte beyond ASCII comes with
// the word 0, and only such a text takes it.
void textKeys(std::string_view utf8, std::uint16_t mod, std::vector<KeyWord>& out);
// The Shift (left and right), Ctrl, Alt, Caps Lock and Num Lock bits of the shift-flag
// byte for SDL's modifier state.
std::uint8_t shiftFlags(std::uint16_t mod);

}  // namespace platform::window
