#include "core/word_moves.h"

#include "core/cursor_moves.h"
#include "core/line_rules.h"

namespace core {
namespace {

bool isWordByte(std::uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
}
// In a UTF-8 text every character beyond ASCII is a letter: all its bytes are word bytes,
// so that a word's ends are character boundaries.
bool isUtf8WordByte(std::uint8_t b) { return b >= 0x80 || isWordByte(b); }
// A CR text's CR counts as a blank; an LF text's line break is handled by the moves.
bool isBlankByte(TextView t, std::uint8_t b) { return b == ' ' || b == TAB || (b == CR && t.crText()); }
// True on an LF text's line break: there it stands for a CR text's CR LF, whose CR is a
// blank and whose LF, being none, ends a run of blanks.
bool isLfBreak(TextView t, Offset p) { return !t.crText() && p < t.end && t.at(p) == LF; }

}  // namespace

void moveWordRight() {
    const TextView t = activeText();
    auto word = [&](Offset p) {
        return p < t.end && (t.utf8 ? isUtf8WordByte(t.at(p)) : isWordByte(t.at(p)));
    };
    auto blank = [&](Offset p) { return p < t.end && isBlankByte(t, t.at(p)); };
    Offset p = slot().cursor;
    while (word(p)) ++p;
    // Over the byte that ended the run, whatever it is, and the blanks after it; a move
    // that passes a line break ends at the next line's start.
    const bool overBreak = isLfBreak(t, p);
    ++p;
    if (!overBreak) {
        while (blank(p)) ++p;
        if (isLfBreak(t, p)) ++p;
    }
    const Offset target = p < t.end ? p : t.end;
    while (slot().cursor < target) cursorRight();
}

void moveWordLeft() {
    if (slot().cursor == 0) return;
    const TextView t = activeText();
    auto word = [&](Offset p) {
        return p < t.end && (t.utf8 ? isUtf8WordByte(t.at(p)) : isWordByte(t.at(p)));
    };
    auto blank = [&](Offset p) { return p < t.end && isBlankByte(t, t.at(p)); };
    // Each step back that would pass offset 0 makes 0 the target.
    auto scan = [&]() -> Offset {
        Offset p = slot().cursor;
        while (word(p)) {
            if (p == 0) return 0;
            --p;
        }
        if (p == 0) return 0;
        --p;
        while (blank(p)) {
            if (p == 0) return 0;
            --p;
        }
        // Blanks back to a line break end at the line above's end.
        if (isLfBreak(t, p)) return p;
        if (p == 0) return 0;
        --p;
        while (word(p)) {
            if (p == 0) return 0;
            --p;
        }
        return p + 1;
    };
    const Offset target = scan();
    while (slot().cursor > target) cursorLeft();
}

}  // namespace core
