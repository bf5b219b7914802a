#pragma once
// Drawing the text of the active window from the bytes of its text.
#include "core/editor_state.h"

namespace screen {

// Draws the line that starts at p into the row; returns the start of the next line.
core::Offset drawLine(int row, core::Offset p);
void redrawWindow();
void redrawFromCursorLine();
void redrawCursorLine();

}  // namespace screen
