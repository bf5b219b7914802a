#pragma once
// The edit primitives: every change of the text goes through these, at the active file's
// cursor.
#include <cstdint>

#include "core/editor_state.h"

namespace core {

// Room for n bytes at the cursor, growing the block in BLOCK_STEPs. On failure nothing
// has changed.
bool openGap(Offset n);
void typeChar(std::uint8_t c);
void insertLineBreak();
void deleteChar();
// The n bytes go in at the cursor, which stays in front of them.
void insertText(const std::uint8_t* source, Offset n);
void recordDeleted(std::uint8_t b);
void adjustBookmarkForInsert(Offset n);
void adjustBookmarkForDelete(Offset n);

}  // namespace core
