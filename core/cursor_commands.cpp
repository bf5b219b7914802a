// The cursor keys and Del as commands of the dispatch table.
#include "core/commands.h"
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/text_buffer.h"

namespace core {

Outcome homeKey() { cursorLineStart(); return Outcome::CarryOn; }
Outcome upKey() { cursorUp(); return Outcome::CarryOn; }
Outcome leftKey() { cursorLeft(); return Outcome::CarryOn; }
Outcome rightKey() { cursorRight(); return Outcome::CarryOn; }
Outcome endKey() { cursorLineEnd(); return Outcome::CarryOn; }
Outcome downKey() { cursorDown(); return Outcome::CarryOn; }
// A lone CR and a lone LF brought together become one line break; the cursor must not
// stay between them.
Outcome delKey() {
    deleteChar();
    leaveLineBreak();
    return Outcome::CarryOn;
}

}  // namespace core

#include "screen/video.h"

namespace core {

// The keyboard flipped its Insert toggle itself; the cursor's shape follows at once.
Outcome showInsertState() {
    screen::placeCursor(slot().cursorRow, slot().cursorCol, true);
    return Outcome::CarryOn;
}

}  // namespace core
