// PUSH and POP: one bookmark per file, kept in step with the text by the edit primitives.
#include "core/cursor_moves.h"
#include "core/paging.h"
#include "edit/commands.h"

namespace edit {

using namespace core;

Outcome pushBookmark() {
    FileSlot& s = slot();
    s.bookmark = s.cursor;
    s.bookmarkSet = true;
    return Outcome::CarryOn;
}

Outcome popBookmark() {
    FileSlot& s = slot();
    if (!s.bookmarkSet) return Outcome::CarryOn;
    s.lineNumber = 1;
    s.countFrom = 0;
    s.countLength = s.bookmark;
    // Half way down the screen; in the lower window of a split view that can lie above
    // the window, and its first row is taken instead.
    int row = ed().lastTextRow / 2;
    if (row < s.firstTextRow) row = s.firstTextRow;
    setWindowForCursor(s.bookmark, row);
    s.redrawFlags |= redraw::WINDOW;
    countLines();
    leaveLineBreak();
    return Outcome::CarryOn;
}

}  // namespace edit
