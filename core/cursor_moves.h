#pragma once
// Moves of the cursor by one character or one line, with the screen position, the window,
// the wanted column and the line number kept in step.
#include "core/editor_state.h"

namespace core {

void computeCursorColumn();
void placeAtWantedColumn();
void setWindowForCursor(Offset p, int row);
void scrollLeft();
// A change of the text can join a CR before the cursor to an LF at it (a lone CR and a
// lone LF becoming one break). The cursor then steps over the LF onto the line's start,
// which keeps its line, its row and lineNumber. In a UTF-8 text a change can likewise join
// stray bytes into one character; a cursor inside it goes to its start.
void leaveLineBreak();

// Key handlers: Home, End, Up, Down, Left, Right.
void cursorLineStart();
void cursorLineEnd();
void cursorUp();
void cursorDown();
void cursorLeft();
void cursorRight();

}  // namespace core
