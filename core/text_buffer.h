#pragma once
// The edit primitives: every change of the text goes through these, at the active file's
// cursor.
#include <cstdint>

#include "core/editor_state.h"

namespace core {

// Room for n bytes at the cursor, growing the block in BLOCK_STEPs. On failure nothing
// has changed.
bool openGap(Offset n);
// The active block grown, in BLOCK_STEPs, to hold at least `needed` bytes; " Working" while
// it grows. On failure nothing has changed.
bool growTextBlock(Offset needed);
// An edit did not get the memory it needed and changed nothing: the user is told once the
// key that asked for it is done.
void noteMemoryShort();
void typeChar(std::uint8_t c);
void insertLineBreak();
void deleteChar();
// The n bytes go in at the cursor, which stays in front of them.
void insertText(const std::uint8_t* source, Offset n);
void recordDeleted(std::uint8_t b);
// The bookmark after n bytes went in, or were taken out, at the cursor; the ...At forms for
// a change at another offset.
void adjustBookmarkForInsert(Offset n);
void adjustBookmarkForDelete(Offset n);
void adjustBookmarkForInsertAt(Offset at, Offset n);
void adjustBookmarkForDeleteAt(Offset at, Offset n);

}  // namespace core
