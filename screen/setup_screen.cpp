/*
 * Stores the screen's size and colours in the editor state and marks the window and file name for
 * redrawing. followScreenSize compares the present size with the stored one and runs setupScreen
 * only on a difference.
 */
#include "screen/setup_screen.h"

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "screen/adapter.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace screen {

void setupScreen() {
    core::EditorState& e = core::ed();
    e.textAttr = 0x17;
    e.highlightAttr = 0x70;
    e.messageAttr = 0x0C;
    const ScreenGeometry g = queryScreen();
    e.screenColumns = g.columns;
    e.screenRows = g.rows;
    // 25 rows of 80 columns give 23, with the bar on row 24; under 60 columns it is 22, as the bar
    // needs two rows.
    e.lastTextRow = g.rows - 2 - (g.columns < 60 ? 1 : 0);
    core::slot().redrawFlags |= core::redraw::WINDOW | core::redraw::FILE_NAME;
    const std::uint16_t code = adapterCode();
    if (code == 0 || (code >= 0x80 && code != 0xD0 && code != 0xFFFF)) e.textAttr = 0x07;
    e.shownPosition = core::POSITION_UNKNOWN;
    if (e.splitRow != 1) {
        e.splitRow = (e.lastTextRow + 1) / 2;
        relayoutWindows();
    }
}

bool followScreenSize() {
    const ScreenGeometry g = queryScreen();
    core::EditorState& e = core::ed();
    if (g.columns == e.screenColumns && g.rows == e.screenRows) return false;
    setupScreen();
    core::FileSlot& s = core::slot();
    // Must follow setupScreen, because it needs the new lastTextRow.
    if (s.cursorRow >= e.lastTextRow) core::setWindowForCursor(s.cursor, e.lastTextRow);
    e.shiftState = 0xFF;  // the bar moved with the bottom row
    return true;
}

}  // namespace screen
