#pragma once
// Where a line ends. In a CR text at a CR, and an LF right after it belongs to the break;
// a lone LF is an ordinary character. In an LF text at an LF, and a CR is an ordinary
// character. Every part of the editor that looks for lines uses these.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/characters.h"
#include "core/editor_state.h"

namespace core {

inline constexpr std::uint8_t CR = 0x0D;
inline constexpr std::uint8_t LF = 0x0A;
inline constexpr std::uint8_t TAB = 0x09;

// The byte that ends a line in a text of this convention.
constexpr std::uint8_t lineEndByte(LineBreak b) { return b == LineBreak::Lf ? LF : CR; }
// What Enter inserts.
constexpr std::string_view lineBreakBytes(LineBreak b) {
    return b == LineBreak::Lf ? std::string_view("\n") : std::string_view("\r\n");
}
// The convention of a text read from a file: an LF text when it holds an LF and no CR, so
// that a text with any CR, and an empty one, behaves as a CR text always has. Fed piece
// by piece as the file is read, while each piece is still in the cache.
class LineBreakScan {
public:
    void add(const std::uint8_t* bytes, std::size_t n);
    LineBreak result(LineBreak emptyText) const;

private:
    std::size_t size_ = 0;
    bool cr_ = false, lf_ = false;
};

// A text as the line rules see it: its bytes, its end and the byte that ends its lines.
struct TextView {
    const std::uint8_t* bytes;
    Offset end;
    std::uint8_t lineEnd = CR;  // lineEndByte of the text's convention
    bool utf8 = false;          // a UTF-8 text: a character may take several bytes
    std::uint8_t at(Offset p) const { return bytes[p]; }
    bool crText() const { return lineEnd == CR; }
};

TextView activeText();

// Past the line break at p (CR, CR LF, or an LF text's LF); p itself when no break starts there.
Offset skipLineBreak(TextView t, Offset p);
// Start of the line that holds p.
Offset lineStartOf(TextView t, Offset p);
// Offset of the byte that ends p's line (its lineEnd); nothing when the line is the last.
std::optional<Offset> findLineEnd(TextView t, Offset p);
// The byte that ends p's line, or the end of the text on the last line.
Offset lineEndOf(TextView t, Offset p);
// Start of the line after p's; nothing when p is on the last line.
std::optional<Offset> nextLineStart(TextView t, Offset p);
// Start of the line before the line that starts at p; 0 when there is none.
Offset prevLineStart(TextView t, Offset lineStart);
// True between the CR and the LF of a CR text's line break, where no move may leave the
// cursor.
bool insideLineBreak(TextView t, Offset p);
// Number of line ends (lineEnd bytes) in [from, from + length), at memory speed.
std::size_t countLineEnds(TextView t, Offset from, Offset length);
// Number of bytes b in [bytes, bytes + length), at memory speed.
std::size_t countByte(const std::uint8_t* bytes, std::size_t length, std::uint8_t b);
// Past the character at p (p < end).
inline Offset nextCharacter(TextView t, Offset p) {
    if (!t.utf8 || t.bytes[p] < 0x80) return p + 1;
    return p + utf8Length(t.bytes, p, t.end);
}
// Start of the character before p (p > 0).
inline Offset previousCharacter(TextView t, Offset p) {
    return t.utf8 ? utf8Before(t.bytes, p) : p - 1;
}
// True when p is where a character starts, or the text's end.
bool onCharacterBoundary(TextView t, Offset p);
// Display column of p, walking from the line start: a Tab goes to the next multiple of 8.
DisplayColumn displayColumn(TextView t, Offset lineStart, Offset p);
// Display column after the bytes [from, to) of one line when `from` is at column d.
DisplayColumn columnAfter(TextView t, Offset from, Offset to, DisplayColumn d);
// Display column after byte b drawn at column d.
constexpr DisplayColumn advanceColumn(DisplayColumn d, std::uint8_t b) {
    return b == TAB ? (d / TAB_WIDTH + 1) * TAB_WIDTH : d + 1;
}

}  // namespace core
