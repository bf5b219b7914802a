#pragma once
// Pages, the jumps to the start and the end of the text, and the line counting after a jump.
namespace core {

// Adds the line ends of [countFrom, countFrom + countLength) to lineNumber.
void countLines();
// A window's height less five lines, by single-line moves.
void movePageDown();
void movePageUp();
void moveToTextStart();
// To the start of the last line, shown on the window's last row.
void moveToTextEnd();

}  // namespace core
