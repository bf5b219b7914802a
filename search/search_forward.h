#pragma once
// The search step of FIND, NEXT and REPLACE.
#include "core/editor_state.h"
#include "core/line_rules.h"

namespace search {

// Searches the active text for the find text from the character after the cursor to the
// end, never wrapping. On a hit the cursor goes to it, its line shown in the middle of the
// window, and lineNumber follows. False, with cursor and window unchanged, when nothing
// is found.
bool searchForward();

// True when the hit of n bytes at h would begin on the LF of a CR text's CR LF pair, or
// begin or end inside a character of a UTF-8 text (a find text of code page 437 bytes can
// match part of one): half a line break or half a character is not a character of the
// text, so such a hit is passed over.
bool splitsLineBreak(core::TextView t, core::Offset h, std::size_t n);

}  // namespace search
