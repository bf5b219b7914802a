#pragma once
// Code page 437 as the PC's character generator draws it: every byte value has a glyph,
// the control range included (0x01 is a face, 0x04 a diamond), and 0x00 is a blank.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/concrete_only.h"

namespace platform::terminal {

// The Unicode character that looks like the byte's glyph; 0x00 and 0x20 are blanks.
char32_t glyphOf(std::uint8_t byte);
// The same as UTF-8, ready to be written: never a control character.
std::string_view glyphUtf8(std::uint8_t byte);
// Any character as UTF-8.
std::string utf8Of(char32_t c);
// The byte whose glyph is this character, for typed text that is not ASCII.
std::optional<std::uint8_t> cp437Of(char32_t character);

}  // namespace platform::terminal
