#pragma once
// The two files of the workspace.
namespace core {

// Makes the other file the active one, moving each file's window between the lower and
// the upper position of a split view. False, with nothing changed, when the other slot's
// first use finds no memory for it.
bool exchangeSlots();

}  // namespace core
