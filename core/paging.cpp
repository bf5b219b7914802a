// Paging and the jumps to the start and end of the text: built from the single-step moves,
// so the window and the line number stay in step as with the arrows.
#include "core/paging.h"

#include "core/cursor_moves.h"
#include "core/line_counting.h"
#include "core/display.h"
#include "core/line_rules.h"

namespace core {
namespace {

// A window of this many rows minus five: the lines one page moves.
int pageLines() { return ed().lastTextRow - slot().firstTextRow - 4; }

}  // namespace

void countLines() {
    display().showWorking();
    FileSlot& s = slot();
    s.lineNumber += lineEndsIn(s.countFrom, s.countLength);
}

void movePageDown() {
    for (int n = pageLines(); n > 0; --n) cursorDown();
}

void movePageUp() {
    for (int n = pageLines(); n > 0; --n) cursorUp();
}

void moveToTextStart() {
    FileSlot& s = slot();
    s.cursor = 0;
    s.topLine = 0;
    s.hScroll = 0;
    s.wantedColumn = 0;
    s.lineNumber = 1;
    s.redrawFlags |= redraw::WINDOW;
    s.cursorRow = s.firstTextRow;
    s.cursorCol = 0;
}

void moveToTextEnd() {
    FileSlot& s = slot();
    s.countFrom = s.cursor;
    s.hScroll = 0;
    setWindowForCursor(s.textEnd, ed().lastTextRow);
    cursorLineStart();
    s.redrawFlags |= redraw::WINDOW;
    if (s.cursor > s.countFrom) {
        s.countLength = s.cursor - s.countFrom;
        countLines();
    }
}

}  // namespace core
