// DEL LINE and DEL EOL with the one-entry line buffer, UDEL L, and UNDO of what Del took.
#include <algorithm>
#include <cstring>

#include "core/cursor_moves.h"
#include "core/line_rules.h"
#include "core/text_buffer.h"
#include "edit/commands.h"

namespace edit {

using namespace core;
namespace {

// DEL LINE takes the cursor's line with its break, DEL EOL the rest of the line before its
// break; both keep at most LINE_UNDO_MAX characters and take no more than that.
void deleteLineText(bool wholeLine) {
    EditorState& e = ed();
    FileSlot& s = slot();
    const TextView t = activeText();
    Offset end;
    if (wholeLine) {
        s.cursor = lineStartOf(t, s.cursor);
        end = nextLineStart(t, s.cursor).value_or(t.end);
    } else {
        end = lineEndOf(t, s.cursor);
    }
    e.lineUndoWhole = wholeLine;
    Offset n = std::min<Offset>(end - s.cursor, LINE_UNDO_MAX);
    if (t.utf8) {
        // LINE_UNDO_MAX characters of a UTF-8 text may take up to four bytes each.
        Offset p = s.cursor;
        for (std::size_t k = 0; k < LINE_UNDO_MAX && p < end; ++k) p = nextCharacter(t, p);
        n = std::min(p, end) - s.cursor;
    }
    e.lineUndoLength = n;
    if (n > 0) {
        std::uint8_t* text = textBytes();
        std::memcpy(e.lineUndoText.data(), text + s.cursor, n);
        adjustBookmarkForDelete(n);
        removeBytes(s.cursor, n);
        s.redrawFlags |= redraw::WINDOW | redraw::MODIFIED;
    }
    setWindowForCursor(s.cursor, s.cursorRow);
    leaveLineBreak();
}

}  // namespace

Outcome deleteLine() {
    deleteLineText(true);
    return Outcome::CarryOn;
}

Outcome deleteToLineEnd() {
    deleteLineText(false);
    return Outcome::CarryOn;
}

Outcome undeleteLine() {
    const EditorState& e = ed();
    if (e.lineUndoWhole) cursorLineStart();  // a whole line goes back above the cursor's
    insertText(e.lineUndoText.data(), e.lineUndoLength);
    leaveLineBreak();
    return Outcome::CarryOn;
}

Outcome undoDelete() {
    EditorState& e = ed();
    if (e.undoCount == 0) return Outcome::CarryOn;
    const std::size_t n = e.undoCount;
    e.undoCount = 0;  // lost if they cannot go back in
    insertText(e.undoChars.data(), n);
    leaveLineBreak();
    return Outcome::CarryOn;
}

}  // namespace edit
