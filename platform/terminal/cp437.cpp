/*
 * Converts between code page 437 bytes and Unicode: bytes are turned into UTF-8 through a table
 * filled once from the glyph lookup, and characters are turned back into bytes by searching those
 * same glyphs.
 */
#include "platform/terminal/cp437.h"

#include <array>
#include <string>

#include "platform/code_page_437.h"

namespace platform::terminal {
namespace {

}  // namespace

std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+2666 becomes E2 99 A6.
        s.push_back(static_cast<char>(0xE0 | (c >> 12)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (c >> 18)));
        s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return s;
}

namespace {

const std::array<std::string, 256>& utf8Table() {
    // Filled on the first call and kept until exit, so the views glyphUtf8 hands out stay valid.
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (unsigned b = 0; b < 256; ++b) t[b] = utf8Of(glyphOf(static_cast<std::uint8_t>(b)));
        return t;
    }();
    return table;
}

}  // namespace

char32_t glyphOf(std::uint8_t byte) { return cp437Glyph(byte); }

std::string_view glyphUtf8(std::uint8_t byte) { return utf8Table()[byte]; }

std::optional<std::uint8_t> cp437Of(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
    // The blanks 0x00 and 0x20 are skipped, a space having been answered above; if two bytes
    // shared a glyph, the lower would win.
    for (unsigned b = 1; b < 256; ++b)
        if (b != 0x20 && glyphOf(static_cast<std::uint8_t>(b)) == character)
            return static_cast<std::uint8_t>(b);
    return std::nullopt;
}

}  // namespace platform::terminal
