#include "core/word_moves.h"

#include "core/cursor_moves.h"
#include "core/line_rules.h"

namespace core {
namespace {

bool isWordByte(std::uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
}
bool isBlankByte(std::uint8_t b) { return b == ' ' || b == TAB || b == CR; }

}  // namespace

void moveWordRight() {
    const TextView t = activeText();
    auto word = [&](Offset p) { return p < t.end && isWordByte(t.at(p)); };
    auto blank = [&](Offset p) { return p < t.end && isBlankByte(t.at(p)); };
    Offset p = slot().cursor;
    while (word(p)) ++p;
    ++p;  // over the byte that ended the run, whatever it is
    while (blank(p)) ++p;
    const Offset target = p < t.end ? p : t.end;
    while (slot().cursor < target) cursorRight();
}

void moveWordLeft() {
    if (slot().cursor == 0) return;
    const TextView t = activeText();
    auto word = [&](Offset p) { return p < t.end && isWordByte(t.at(p)); };
    auto blank = [&](Offset p) { return p < t.end && isBlankByte(t.at(p)); };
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
