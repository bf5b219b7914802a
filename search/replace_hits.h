#pragma once
// The replacement run of REPLACE, once the find and replacement texts are known.
#include "core/editor_state.h"

namespace search {

// Walks through the hits from the character after the cursor on, asking at each one
// " replace? (Yes/No/All)" unless replaceAll is set. Ends with the cursor on the first
// character of the last hit found, replaced or not; unmoved when there was none.
void replaceHits(bool replaceAll);

// Replaces the hit at the cursor, leaving the cursor on the last character put in. False,
// with nothing changed, when the text cannot grow for a longer replacement.
bool replaceOneHit();

}  // namespace search
