#include "core/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/cursor_moves.h"
#include "core/display.h"
#include "core/line_rules.h"
#include "core/spread_move.h"
#include "platform/code_page_437.h"

namespace core {

namespace {

// Room the block has behind the capacity: what an edit moving the bytes in front of it
// took from the room in front.
Offset roomBehind(const FileSlot& s) {
    return machine().blocks.size(s.textBlock) - s.front - s.capacity;
}

// Edits near the start of a large text have used up the room in front of it, so the next
// would move everything behind it. Rather, the whole text moves once, the same move, far
// enough into its block to give it room in front again, a whole number of the line index's
// pieces so that their counts move with them. Where the block cannot grow for it nothing
// moves, and the edit moves what is behind it, as without the room.
void reopenRoomInFront(Offset growth) {
    FileSlot& s = slot();
    const Offset piece = s.lineIndex.pieceSize();
    const Offset wanted = roomInFrontFor(s.textEnd) + growth;
    const Offset shift = (wanted + piece - 1) / piece * piece;
    platform::MemoryBlocks& blocks = machine().blocks;
    const Offset blockSize = s.front + shift + s.capacity;
    if (blockSize < s.front + s.capacity) return;  // beyond any memory
    if (blocks.size(s.textBlock) < blockSize && !blocks.resize(s.textBlock, blockSize)) return;
    std::uint8_t* text = textBytes();
    moveBytes(text + shift, text, s.textEnd);
    s.front += shift;
    s.lineIndex.movedBy(shift / piece);
}

// A text this many of the line index's pieces long behind an edit near its start gets its
// room in front again (1 MB with the pieces of a loaded text); moving less costs too little
// to spend the block on.
constexpr Offset REOPEN_FROM_PIECES = 16;

}  // namespace

bool replaceBytes(Offset at, Offset oldLength, const std::uint8_t* source, Offset newLength) {
    FileSlot& s = slot();
    s.lineIndex.settle();  // a count beside the editor may still read the text
    const Offset oldEnd = s.textEnd;
    const Offset tail = at + oldLength;
    if (newLength > oldLength) {
        const Offset needed = oldEnd + (newLength - oldLength);
        if (needed < oldEnd) {  // beyond any memory
            noteMemoryShort();
            return false;
        }
        if (!growTextBlock(needed)) return false;
    }
    // The bytes in front of the change move instead of those behind it when they are
    // fewer (their count for the line index included), and the room in front can give, or
    // the room behind take, the difference.
    const Offset behind = oldEnd - tail;
    const bool nearStart = newLength != oldLength && 2 * at + newLength < behind;
    if (nearStart && newLength > oldLength && s.front < newLength - oldLength &&
        behind >= REOPEN_FROM_PIECES * s.lineIndex.pieceSize())
        reopenRoomInFront(newLength - oldLength);
    std::uint8_t* text = textBytes();
    const bool inFront = nearStart &&
                         (newLength > oldLength ? s.front >= newLength - oldLength
                                                : roomBehind(s) >= oldLength - newLength);
    if (inFront) {
        std::uint8_t* newText = newLength > oldLength ? text - (newLength - oldLength) : text + (oldLength - newLength);
        moveBytes(newText, text, at);
        if (newLength) std::memcpy(newText + at, source, newLength);
        s.front = static_cast<Offset>(newText - (text - s.front));
        s.textEnd = oldEnd - oldLength + newLength;
        s.lineIndex.replacedInFront(newText, s.textEnd, at, newLength, s.front);
        return true;
    }
    const std::size_t oldBreaks = countByte(text + at, oldLength, s.lineIndex.breakByte());
    if (newLength != oldLength) moveBytes(text + at + newLength, text + tail, behind);
    if (newLength) std::memcpy(text + at, source, newLength);
    s.textEnd = oldEnd - oldLength + newLength;
    s.lineIndex.replaced(text, s.textEnd, at, oldLength, newLength, oldBreaks);
    return true;
}

void removeBytes(Offset at, Offset n) { replaceBytes(at, n, nullptr, 0); }

void rewroteBytes(Offset at, Offset length, std::size_t oldBreaks) {
    FileSlot& s = slot();
    s.lineIndex.replaced(textBytes(), s.textEnd, at, length, length, oldBreaks);
}

bool openGap(Offset n, const std::uint8_t* source) {
    if (!replaceBytes(slot().cursor, 0, source, n)) return false;
    slot().redrawFlags |= redraw::MODIFIED;
    adjustBookmarkForInsert(n);
    return true;
}

bool growTextBlock(Offset needed) {
    FileSlot& s = slot();
    if (needed <= s.capacity) return true;
    s.lineIndex.settle();  // the block may move under a count beside the editor
    display().showWorking();
    const Offset newSize = (needed + (BLOCK_STEP - 1)) & ~(BLOCK_STEP - 1);
    platform::MemoryBlocks& blocks = machine().blocks;
    // The room in front stays; what lay behind the capacity becomes part of it.
    const bool fits = newSize >= needed && s.front <= std::numeric_limits<Offset>::max() - newSize;
    if (!fits || !blocks.resize(s.textBlock, std::max(blocks.size(s.textBlock), s.front + newSize))) {
        noteMemoryShort();
        return false;
    }
    s.capacity = newSize;
    return true;
}

void noteMemoryShort() { ed().memoryShort = true; }

Offset roomInFrontFor(Offset size) { return std::min<Offset>(size / 16, Offset{1} << 20); }

namespace {

// One character of n bytes typed at the cursor: inserted, or in overwrite mode put in
// place of the character at the cursor.
void typeBytes(const std::uint8_t* c, Offset n) {
    const TextView t = activeText();
    FileSlot& s = slot();
    const bool overwrite = ed().insertMode == 0 && s.cursor < s.textEnd &&
                           t.at(s.cursor) != t.lineEnd && (c[0] != TAB || t.at(s.cursor) == TAB);
    if (overwrite) {
        const Offset replaced = nextCharacter(t, s.cursor) - s.cursor;
        if (!replaceBytes(s.cursor, replaced, c, n)) return;  // the key is lost
        // A bookmark after the character moves with the bytes behind it.
        if (n > replaced) adjustBookmarkForInsertAt(s.cursor + 1, n - replaced);
        if (n < replaced) adjustBookmarkForDeleteAt(s.cursor + n, replaced - n);
    } else if (!openGap(n, c)) {
        return;  // the key is lost
    }
    std::uint8_t* text = textBytes();
    // An LF right after a lone CR joins it into one line break: the line that began at
    // the LF now begins after it.
    if (t.lineEnd == CR && c[0] == LF && s.cursor > 0 && text[s.cursor - 1] == CR && s.topLine == s.cursor)
        ++s.topLine;
    s.redrawFlags |= redraw::CURSOR_LINE;
    const std::size_t keep = ed().undoCount;  // typing does not forget what Del removed
    cursorRight();
    ed().undoCount = keep;
    s.redrawFlags |= redraw::MODIFIED;
}

}  // namespace

void typeChar(std::uint8_t c) {
    const std::uint8_t lineEnd = activeText().lineEnd;
    // Enter breaks the line in either text; in an LF text so does the LF byte (Ctrl-J).
    if (c == CR || c == lineEnd) {
        insertLineBreak();
        return;
    }
    if (c >= 0x80 && slot().charset == Charset::Utf8) {
        // A code page 437 byte (Alt and the numeric pad) in a UTF-8 text: its character.
        typeCharacter(platform::cp437Glyph(c));
        return;
    }
    typeBytes(&c, 1);
}

void typeCharacter(char32_t c) {
    if (c < 0x80) {
        typeChar(static_cast<std::uint8_t>(c));
        return;
    }
    if (slot().charset == Charset::Utf8) {
        std::uint8_t bytes[4];
        typeBytes(bytes, utf8Encode(c, bytes));
        return;
    }
    // A code page 437 text takes the character only as its byte.
    if (const std::uint8_t b = cp437ByteOf(c)) typeBytes(&b, 1);
}

void insertLineBreak() {
    FileSlot& s = slot();
    const std::string_view lineBreak = lineBreakBytes(s.lineBreak);
    if (!openGap(lineBreak.size(), reinterpret_cast<const std::uint8_t*>(lineBreak.data()))) return;
    display().redrawFromCursorLine();
    cursorLineStart();
    cursorDown();
    s.redrawFlags |= redraw::WINDOW | redraw::MODIFIED;
}

void deleteChar() {
    FileSlot& s = slot();
    if (s.cursor >= s.textEnd) return;
    std::uint8_t* text = textBytes();
    const std::uint8_t b = text[s.cursor];
    const TextView t = activeText();
    const Offset n = nextCharacter(t, s.cursor) - s.cursor;  // a UTF-8 character goes whole
    recordDeleted(text + s.cursor, n);
    const bool lfFollows = t.crText() && s.cursor + 1 < s.textEnd && text[s.cursor + 1] == LF;
    removeBytes(s.cursor, n);
    adjustBookmarkForDelete(n);
    if (b == t.lineEnd) {  // the two lines become one
        if (lfFollows) deleteChar();
        display().redrawFromCursorLine();
        s.wantedColumn = s.cursorCol;
        s.redrawFlags |= redraw::MODIFIED;
        return;
    }
    s.redrawFlags |= redraw::CURSOR_LINE | redraw::MODIFIED;
}

void insertText(const std::uint8_t* source, Offset n) {
    if (!openGap(n, source)) return;
    FileSlot& s = slot();
    setWindowForCursor(s.cursor, s.cursorRow);
    s.redrawFlags |= redraw::WINDOW;
}

void recordDeleted(std::uint8_t b) {
    EditorState& e = ed();
    // When the buffer is full, the earliest deleted bytes stay and later ones are not recorded.
    if (e.undoCount < UNDO_MAX) e.undoChars[e.undoCount++] = b;
}

void recordDeleted(const std::uint8_t* bytes, Offset n) {
    if (n == 1 && slot().charset == Charset::Cp437) {
        recordDeleted(bytes[0]);
        return;
    }
    // UNDO_MAX characters, each kept whole or not at all.
    EditorState& e = ed();
    if (utf8Units(e.undoChars.data(), e.undoCount) >= UNDO_MAX) return;
    if (e.undoCount + n > e.undoChars.size()) return;
    std::memcpy(e.undoChars.data() + e.undoCount, bytes, n);
    e.undoCount += n;
}

void adjustBookmarkForInsert(Offset n) { adjustBookmarkForInsertAt(slot().cursor, n); }

void adjustBookmarkForDelete(Offset n) { adjustBookmarkForDeleteAt(slot().cursor, n); }

void adjustBookmarkForInsertAt(Offset at, Offset n) {
    FileSlot& s = slot();
    if (s.bookmarkSet && at <= s.bookmark) s.bookmark += n;
}

void adjustBookmarkForDeleteAt(Offset at, Offset n) {
    FileSlot& s = slot();
    if (!s.bookmarkSet || at >= s.bookmark) return;
    if (at + n + 1 < s.bookmark)
        s.bookmark -= n;
    else
        s.bookmarkSet = false;  // it lay on or right after the deleted bytes
}

}  // namespace core
