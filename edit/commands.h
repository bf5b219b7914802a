#pragma once
// The editing commands of the dispatch table: the cursor keys, pages and words, Del and
// Ins; blocks and the clipboard; line deletion, its undelete and UNDO; case; the bookmark.
#include "core/outcome.h"

namespace edit {

using core::Outcome;

// The cursor keys, pages, jumps and words (cursor_commands).
Outcome homeKey();
Outcome upKey();
Outcome leftKey();
Outcome rightKey();
Outcome endKey();
Outcome downKey();
Outcome delKey();
Outcome pageUp();
Outcome pageDown();
Outcome gotoTextStart();
Outcome gotoTextEnd();
Outcome wordLeft();
Outcome wordRight();
Outcome showInsertState();

// MARK, CUT, COPY, PASTE (block_commands).
Outcome toggleMark();
Outcome cutBlock();
Outcome copyBlock();
Outcome pasteClipboard();

// DEL EOL, DEL LINE, UDEL L, UNDO (line_delete_commands).
Outcome deleteToLineEnd();
Outcome deleteLine();
Outcome undeleteLine();
Outcome undoDelete();

// UCASE, LCASE (case_commands); PUSH, POP (bookmark_commands).
Outcome upperCase();
Outcome lowerCase();
Outcome pushBookmark();
Outcome popBookmark();

}  // namespace edit
