#pragma once
// Moves by words: a word is a run of ASCII letters and digits; blanks are spaces, Tabs and
// CRs. Built from single-character moves, so the window and the line number follow.
namespace core {

void moveWordRight();
void moveWordLeft();

}  // namespace core
