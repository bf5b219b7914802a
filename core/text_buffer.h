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
// A typed byte: Enter, a control byte, ASCII, or a code page 437 byte (which a UTF-8 text
// takes as its character).
void typeChar(std::uint8_t c);
// A typed character: as its UTF-8 bytes in a UTF-8 text, as its byte in a code page 437
// text, which takes nothing for a character the code page lacks.
void typeCharacter(char32_t c);
void insertLineBreak();
void deleteChar();
// The n bytes go in at the cursor, which stays in front of them.
void insertText(const std::uint8_t* source, Offset n);
void recordDeleted(std::uint8_t b);
// A character of n bytes taken out by Del or Backspace, kept whole for UNDO or not at all.
void recordDeleted(const std::uint8_t* bytes, Offset n);
// The bookmark after n bytes went in, or were taken out, at the cursor; the ...At forms for
// a change at another offset.
void adjustBookmarkForInsert(Offset n);
void adjustBookmarkForDelete(Offset n);
void adjustBookmarkForInsertAt(Offset at, Offset n);
void adjustBookmarkForDeleteAt(Offset at, Offset n);

}  // namespace core
