#include "core/two_files.h"

#include <utility>

#include "core/cursor_moves.h"
#include "core/display.h"
#include "core/editor_state.h"
#include "core/line_rules.h"

namespace core {

bool exchangeSlots() {
    EditorState& e = ed();
    FileSlot& s = e.active;
    if (e.other.textBlock == platform::NO_BLOCK) {
        // First use of the other slot: an empty, unnamed text.
        const platform::BlockHandle block = machine().blocks.allocate(BLOCK_STEP);
        if (block == platform::NO_BLOCK) return false;
        e.other.textBlock = block;
        e.other.textEnd = 0;
        e.other.capacity = BLOCK_STEP;
        e.other.front = 0;
        e.other.fileName.clear();
        e.other.lineBreak = e.newTextBreak;
        e.other.charset = e.newTextCharset;
        e.other.lineIndex.build(nullptr, 0, lineEndByte(e.other.lineBreak), 0);
    }
    if (s.firstTextRow != 1) {
        // Drawn from the top of the screen: what stays visible of it above the lower
        // window becomes the upper window.
        const int d = s.firstTextRow - 1;
        s.cursorRow -= d;
        s.firstTextRow -= d;
        s.redrawFlags |= redraw::WINDOW | redraw::FILE_NAME;
        display().redrawWindow();
    }
    std::swap(e.active, e.other);
    FileSlot& in = e.active;
    const int d = e.splitRow - 1;
    in.firstTextRow += d;
    in.cursorRow += d;
    if (in.cursorRow > e.lastTextRow) setWindowForCursor(in.cursor, e.lastTextRow);
    if (in.cursorCol >= e.screenColumns) {
        // The mode has fewer columns than when this file was last shown: its line scrolls
        // until the cursor is on the screen.
        computeCursorColumn();
        in.wantedColumn = in.cursorCol;
    }
    in.redrawFlags |= redraw::WINDOW | redraw::FILE_NAME;
    return true;
}

}  // namespace core
