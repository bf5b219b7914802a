#pragma once
// The marked block.
#include "core/editor_state.h"

namespace core {

// markAnchor, blockStart and blockEnd while MARK is off.
inline constexpr Offset NOT_MARKED = ~Offset{0};

// MARK on at the cursor, or off with the highlight taken from the window: what the MARK
// key does, and what every command that uses up the block does when it is done.
void toggleMarking();

}  // namespace core
