// Paging, the jumps to the start and end of the text, and the word moves: built from the
// single-step moves, so the window and the line number stay in step as with the arrows.
#include "core/paging.h"

#include "core/commands.h"
#include "core/cursor_moves.h"
#include "core/line_counting.h"
#include "core/line_rules.h"
#include "screen/function_key_bar.h"

namespace core {
namespace {

bool isWordByte(std::uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
}
bool isBlankByte(std::uint8_t b) { return b == ' ' || b == TAB || b == CR; }

// A window of this many rows minus five: the lines one page moves.
int pageLines() { return ed().lastTextRow - slot().firstTextRow - 4; }

}  // namespace

void countLines() {
    screen::showWorking();
    FileSlot& s = slot();
    s.lineNumber += lineEndsIn(s.countFrom, s.countLength);
}

Outcome pageDown() {
    for (int n = pageLines(); n > 0; --n) cursorDown();
    return Outcome::CarryOn;
}

Outcome pageUp() {
    for (int n = pageLines(); n > 0; --n) cursorUp();
    return Outcome::CarryOn;
}

Outcome gotoTextStart() {
    FileSlot& s = slot();
    s.cursor = 0;
    s.topLine = 0;
    s.hScroll = 0;
    s.wantedColumn = 0;
    ed().shownPosition = POSITION_UNKNOWN;
    s.lineNumber = 1;
    s.redrawFlags |= redraw::WINDOW;
    s.cursorRow = s.firstTextRow;
    s.cursorCol = 0;
    return Outcome::CarryOn;
}

Outcome gotoTextEnd() {
    FileSlot& s = slot();
    s.countFrom = s.cursor;
    s.hScroll = 0;
    setWindowForCursor(s.textEnd, ed().lastTextRow);
    cursorLineStart();
    s.redrawFlags |= redraw::WINDOW;
    ed().shownPosition = POSITION_UNKNOWN;
    if (s.cursor > s.countFrom) {
        s.countLength = s.cursor - s.countFrom;
        countLines();
    }
    return Outcome::CarryOn;
}

Outcome wordRight() {
    const TextView t = activeText();
    auto word = [&](Offset p) { return p < t.end && isWordByte(t.at(p)); };
    auto blank = [&](Offset p) { return p < t.end && isBlankByte(t.at(p)); };
    Offset p = slot().cursor;
    while (word(p)) ++p;
    ++p;  // over the byte that ended the run, whatever it is
    while (blank(p)) ++p;
    const Offset target = p < t.end ? p : t.end;
    while (slot().cursor < target) cursorRight();
    return Outcome::CarryOn;
}

Outcome wordLeft() {
    if (slot().cursor == 0) return Outcome::CarryOn;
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
    return Outcome::CarryOn;
}

}  // namespace core
