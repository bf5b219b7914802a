#pragma once
// Line counts over the active text, from its line index.
#include "core/editor_state.h"

namespace core {

// Line ends in [from, from + length) of the active text.
std::size_t lineEndsIn(Offset from, Offset length);
// The active text was put in place whole (a load, a new text, an emptied one): its index is
// counted again, a large text's on a thread beside the editor so that its first screen
// need not wait.
void indexNewText();

}  // namespace core
