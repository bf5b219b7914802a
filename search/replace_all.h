#pragma once
// Replacing every hit at once: one pass over the text instead of moving the rest of the
// text once per hit.
#include <optional>

#include "core/editor_state.h"

namespace search {

// With the cursor on a hit: replaces it and every later hit, leaving text, cursor,
// window, lineNumber, bookmark, undoCount and flags as replacing them one by one would,
// and returns the last hit's offset. Nothing, with nothing changed, when the memory for
// it cannot be had; replacing one by one then meets the shortage where it arises.
std::optional<core::Offset> replaceAllInOnePass();

}  // namespace search
