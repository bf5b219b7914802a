#pragma once
// What one character of a text is. In a code page 437 text every byte; in a UTF-8 text a
// valid UTF-8 sequence (shortest form, no surrogates, at most U+10FFFF), and every byte
// that begins none stays a character of its own. Lines end at ASCII bytes, which never lie
// inside a sequence, so a line start is always a character boundary.
#include <cstddef>
#include <cstdint>

#include "core/editor_state.h"

namespace core {

// Bytes of the valid UTF-8 sequence at p (2, 3 or 4), or 1 when none begins there (an
// ASCII byte, or a byte that is no part of a valid sequence).
std::size_t utf8Length(const std::uint8_t* bytes, Offset p, Offset end);
// Start of the character that ends just before p (p > 0) in a UTF-8 text.
Offset utf8Before(const std::uint8_t* bytes, Offset p);
// The code point of the valid sequence of n bytes at p (n from utf8Length; n 1: the byte).
char32_t utf8Decode(const std::uint8_t* bytes, Offset p, std::size_t n);
// The UTF-8 bytes of c into out (room for 4); returns their number.
std::size_t utf8Encode(char32_t c, std::uint8_t* out);
// Characters in the n bytes from `bytes`, as a UTF-8 text counts them.
std::size_t utf8Units(const std::uint8_t* bytes, std::size_t n);

// The code page 437 byte whose glyph is c (ASCII as itself); 0 when the code page has no
// such character.
std::uint8_t cp437ByteOf(char32_t c);
// What video memory shows for a character that code page 437 lacks.
inline constexpr std::uint8_t SUBSTITUTE_GLYPH = 0xFE;

// The convention of a text read from a file: a UTF-8 text when its bytes are valid UTF-8
// and hold a multi-byte sequence, a code page 437 text when any byte is not; a text of
// ASCII alone follows its line break (UTF-8 in an LF text). May be fed piece by piece; a
// sequence may run across two pieces.
class CharsetScan {
public:
    void add(const std::uint8_t* bytes, std::size_t n);
    Charset result(LineBreak lineBreak, Charset emptyText) const;

private:
    void scanTail(const std::uint8_t* bytes, std::size_t n);
    std::size_t size_ = 0;
    bool invalid_ = false, multiByte_ = false;
    std::uint8_t carried_[4] = {};  // an unfinished sequence at the end of the last piece
    std::size_t carriedLength_ = 0;
};

}  // namespace core
