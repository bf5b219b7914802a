#pragma once
// The edit primitives: every change of the text goes through these, at the active file's
// cursor.
#include <cstdint>

#include "core/editor_state.h"

namespace core {

// Room for n bytes at the cursor, growing the block in BLOCK_STEPs, filled with the n bytes
// of source. On failure nothing has changed.
bool openGap(Offset n, const std::uint8_t* source);
// The one change of bytes every command makes through: the oldLength bytes at `at` become
// the newLength bytes of source, the rest of the text moving once. The line index follows;
// the cursor, the bookmark and the flags are the caller's. False, with nothing changed,
// when the block cannot grow (" Working" is shown before it tries).
bool replaceBytes(Offset at, Offset oldLength, const std::uint8_t* source, Offset newLength);
// The one way bytes leave the text: n bytes at `at`.
void removeBytes(Offset at, Offset n);
// The bytes [at, at + length) were rewritten where they stand (the case commands): the line
// index counts them again. oldBreaks: the line breaks they held before.
void rewroteBytes(Offset at, Offset length, std::size_t oldBreaks);
// The room in front of a text of `size` bytes as it is loaded: a sixteenth of it, at most
// a megabyte, so that typing or pasting near the start of a large text moves the few bytes
// in front of the cursor rather than the whole text behind it. It costs memory only where
// an edit uses it, and in the page it shares with the text's first bytes.
Offset roomInFrontFor(Offset size);
// The active block grown, in BLOCK_STEPs, to hold at least `needed` bytes; " Working" while
// it grows. On failure nothing has changed.
bool growTextBlock(Offset needed);
// An edit did not get the memory it needed and changed nothing: the user is told once the
// key that asked for it is done.
void noteMemoryShort();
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
