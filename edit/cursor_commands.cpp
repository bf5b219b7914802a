// The cursor keys, pages, jumps, words, Del and Ins as commands of the dispatch table.
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/paging.h"
#include "core/text_buffer.h"
#include "core/word_moves.h"
#include "edit/commands.h"
#include "screen/video.h"

namespace edit {

Outcome homeKey() { core::cursorLineStart(); return Outcome::CarryOn; }
Outcome upKey() { core::cursorUp(); return Outcome::CarryOn; }
Outcome leftKey() { core::cursorLeft(); return Outcome::CarryOn; }
Outcome rightKey() { core::cursorRight(); return Outcome::CarryOn; }
Outcome endKey() { core::cursorLineEnd(); return Outcome::CarryOn; }
Outcome downKey() { core::cursorDown(); return Outcome::CarryOn; }
Outcome pageUp() { core::movePageUp(); return Outcome::CarryOn; }
Outcome pageDown() { core::movePageDown(); return Outcome::CarryOn; }
Outcome gotoTextStart() { core::moveToTextStart(); return Outcome::CarryOn; }
Outcome gotoTextEnd() { core::moveToTextEnd(); return Outcome::CarryOn; }
Outcome wordLeft() { core::moveWordLeft(); return Outcome::CarryOn; }
Outcome wordRight() { core::moveWordRight(); return Outcome::CarryOn; }

// A lone CR and a lone LF brought together become one line break; the cursor must not
// stay between them.
Outcome delKey() {
    core::deleteChar();
    core::leaveLineBreak();
    return Outcome::CarryOn;
}

// The keyboard flipped its Insert toggle itself; the cursor's shape follows at once.
Outcome showInsertState() {
    screen::placeCursor(core::slot().cursorRow, core::slot().cursorCol, true);
    return Outcome::CarryOn;
}

}  // namespace edit
