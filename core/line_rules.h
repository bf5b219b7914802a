#pragma once
// Where a line ends: at a CR, and an LF right after it belongs to the break. A lone LF is
// an ordinary character. Every part of the editor that looks for lines uses these.
#include <cstdint>
#include <optional>

#include "core/editor_state.h"

namespace core {

inline constexpr std::uint8_t CR = 0x0D;
inline constexpr std::uint8_t LF = 0x0A;
inline constexpr std::uint8_t TAB = 0x09;

// A text as the line rules see it: its bytes and its end.
struct TextView {
    const std::uint8_t* bytes;
    Offset end;
    std::uint8_t at(Offset p) const { return bytes[p]; }
};

TextView activeText();

// Past the line break at p (CR, or CR LF); p itself when no break starts there.
Offset skipLineBreak(TextView t, Offset p);
// Start of the line that holds p.
Offset lineStartOf(TextView t, Offset p);
// Offset of the CR that ends p's line; nothing when the line is the last.
std::optional<Offset> findLineEnd(TextView t, Offset p);
// The CR that ends p's line, or the end of the text on the last line.
Offset lineEndOf(TextView t, Offset p);
// Start of the line after p's; nothing when p is on the last line.
std::optional<Offset> nextLineStart(TextView t, Offset p);
// Start of the line before the line that starts at p; 0 when there is none.
Offset prevLineStart(TextView t, Offset lineStart);
// True between the CR and the LF of a line break, where no move may leave the cursor.
bool insideLineBreak(TextView t, Offset p);
// Number of line ends (CR bytes) in [from, from + length), at memory speed.
std::size_t countLineEnds(TextView t, Offset from, Offset length);
// Display column of p, walking from the line start: a Tab goes to the next multiple of 8.
DisplayColumn displayColumn(TextView t, Offset lineStart, Offset p);
// Display column after the bytes [from, to) of one line when `from` is at column d.
DisplayColumn columnAfter(TextView t, Offset from, Offset to, DisplayColumn d);
// Display column after byte b drawn at column d.
constexpr DisplayColumn advanceColumn(DisplayColumn d, std::uint8_t b) {
    return b == TAB ? (d / TAB_WIDTH + 1) * TAB_WIDTH : d + 1;
}

}  // namespace core
