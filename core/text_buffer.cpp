#include "core/text_buffer.h"

#include <cstring>

#include "core/cursor_moves.h"
#include "core/display.h"
#include "core/line_rules.h"

namespace core {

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
    std::uint8_t* text = textBytes();
    const std::size_t oldBreaks = countByte(text + at, oldLength, s.lineIndex.breakByte());
    if (newLength != oldLength) std::memmove(text + at + newLength, text + tail, oldEnd - tail);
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
    if (newSize < needed || !machine().blocks.resize(s.textBlock, newSize)) {
        noteMemoryShort();
        return false;
    }
    s.capacity = newSize;
    return true;
}

void noteMemoryShort() { ed().memoryShort = true; }

void typeChar(std::uint8_t c) {
    const std::uint8_t lineEnd = activeText().lineEnd;
    // Enter breaks the line in either text; in an LF text so does the LF byte (Ctrl-J).
    if (c == CR || c == lineEnd) {
        insertLineBreak();
        return;
    }
    FileSlot& s = slot();
    std::uint8_t* text = textBytes();
    const bool overwrite = ed().insertMode == 0 && s.cursor < s.textEnd &&
                           text[s.cursor] != lineEnd && (c != TAB || text[s.cursor] == TAB);
    if (overwrite) {
        replaceBytes(s.cursor, 1, &c, 1);
    } else if (!openGap(1, &c)) {
        return;  // the key is lost
    }
    text = textBytes();
    // An LF right after a lone CR joins it into one line break: the line that began at
    // the LF now begins after it.
    if (lineEnd == CR && c == LF && s.cursor > 0 && text[s.cursor - 1] == CR && s.topLine == s.cursor)
        ++s.topLine;
    s.redrawFlags |= redraw::CURSOR_LINE;
    const std::size_t keep = ed().undoCount;  // typing does not forget what Del removed
    cursorRight();
    ed().undoCount = keep;
    s.redrawFlags |= redraw::MODIFIED;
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
    recordDeleted(b);
    const TextView t = activeText();
    const bool lfFollows = t.crText() && s.cursor + 1 < s.textEnd && text[s.cursor + 1] == LF;
    removeBytes(s.cursor, 1);
    adjustBookmarkForDelete(1);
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
    if (e.undoCount < UNDO_MAX) e.undoChars[e.undoCount++] = b;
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
