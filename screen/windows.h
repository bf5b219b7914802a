#pragma once
// The full and the split view of the two files.
namespace screen {

// Both windows laid out again for the present split row: two exchanges of the files,
// which leave the same file active.
void relayoutWindows();

}  // namespace screen
