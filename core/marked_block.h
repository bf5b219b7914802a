#pragma once
// The marked block and the clipboard it is cut or copied into.
#include "core/editor_state.h"

namespace core {

// markAnchor, blockStart and blockEnd while MARK is off.
inline constexpr Offset NOT_MARKED = ~Offset{0};

// Puts the marked block into the clipboard, which takes the block's exact size. False,
// with the clipboard as it was, when the clipboard cannot be given that size.
bool copyToClipboard();

}  // namespace core
