#include "core/cursor_moves.h"

#include "core/line_rules.h"

namespace core {
namespace {

// hScroll grows in steps of 8 until display column d fits on the screen, and the cursor's
// screen column follows; a cursor in the hidden part shows at column 0.
void fitColumn(DisplayColumn d) {
    FileSlot& s = slot();
    const auto cols = static_cast<DisplayColumn>(ed().screenColumns);
    if (d >= s.hScroll + cols) {
        s.hScroll += ((d - s.hScroll - cols) / 8 + 1) * 8;
        s.redrawFlags |= redraw::WINDOW;
    }
    s.cursorCol = d < s.hScroll ? 0 : static_cast<int>(d - s.hScroll);
}

}  // namespace

void computeCursorColumn() {
    const TextView t = activeText();
    const Offset c = slot().cursor;
    fitColumn(displayColumn(t, lineStartOf(t, c), c));
}

void scrollLeft() {
    FileSlot& s = slot();
    if (s.hScroll == 0) return;
    s.hScroll -= 8;
    computeCursorColumn();
    s.wantedColumn = s.cursorCol;
    s.redrawFlags |= redraw::WINDOW;
}

void placeAtWantedColumn() {
    FileSlot& s = slot();
    const int w = s.wantedColumn;
    s.cursorCol = 0;
    DisplayColumn steps = static_cast<DisplayColumn>(w) + s.hScroll;
    if (steps == 0) return;
    const TextView t = activeText();
    // The cursor starts at its line's start; the column is carried along instead of being
    // walked again from the line start at every step.
    DisplayColumn d = 0;
    while (steps-- > 0) {
        if (s.cursor >= t.end || t.at(s.cursor) == t.lineEnd) break;  // the line is shorter
        d = advanceColumn(d, t.at(s.cursor));
        s.cursor = nextCharacter(t, s.cursor);
        fitColumn(d);
        ed().undoCount = 0;
        // Screen column 0 also stands for the hidden columns; only the visible one is w.
        if (s.cursorCol == w && d >= s.hScroll) break;
        if (s.cursorCol > w) {  // a Tab spans the wanted column: rest on the Tab
            cursorLeft();
            break;
        }
    }
    s.wantedColumn = w;
}

void setWindowForCursor(Offset p, int row) {
    FileSlot& s = slot();
    const TextView t = activeText();
    s.cursor = p;
    const int wanted = row - s.firstTextRow;
    Offset top = lineStartOf(t, p);
    int gone = 0;
    while (gone < wanted && top > 0) {
        top = prevLineStart(t, top);
        ++gone;
    }
    s.topLine = top;
    s.cursorRow = s.firstTextRow + gone;
    s.cursorCol = 0;
    computeCursorColumn();
    s.wantedColumn = s.cursorCol;
}

void leaveLineBreak() {
    FileSlot& s = slot();
    const TextView t = activeText();
    if (!onCharacterBoundary(t, s.cursor)) {
        // Stray bytes of a UTF-8 text brought together into one character: the cursor
        // goes to its start, on the same line.
        Offset p = s.cursor;
        while (!onCharacterBoundary(t, p)) --p;
        setWindowForCursor(p, s.cursorRow);
        s.redrawFlags |= redraw::WINDOW;
        return;
    }
    if (!insideLineBreak(t, s.cursor)) return;
    setWindowForCursor(s.cursor + 1, s.cursorRow);
    s.redrawFlags |= redraw::WINDOW;
}

void cursorLineStart() {
    FileSlot& s = slot();
    s.cursor = lineStartOf(activeText(), s.cursor);
    s.wantedColumn = 0;
    s.cursorCol = 0;
    if (s.hScroll != 0) {
        s.hScroll = 0;
        s.redrawFlags |= redraw::WINDOW;
    }
}

void cursorLineEnd() {
    FileSlot& s = slot();
    s.cursor = lineEndOf(activeText(), s.cursor);
    computeCursorColumn();
    s.wantedColumn = s.cursorCol;
}

void cursorUp() {
    FileSlot& s = slot();
    const TextView t = activeText();
    ed().undoCount = 0;
    if (s.cursorRow - 1 >= s.firstTextRow) {
        --s.lineNumber;
        s.cursor = prevLineStart(t, lineStartOf(t, s.cursor));
        --s.cursorRow;
        placeAtWantedColumn();
        return;
    }
    if (s.topLine == 0) return;  // on the text's first line
    s.topLine = prevLineStart(t, s.topLine);
    --s.lineNumber;
    s.cursor = prevLineStart(t, lineStartOf(t, s.cursor));
    s.redrawFlags |= redraw::WINDOW;
    placeAtWantedColumn();
}

void cursorDown() {
    FileSlot& s = slot();
    const TextView t = activeText();
    ed().undoCount = 0;
    if (s.cursorRow < ed().lastTextRow) {
        const std::optional<Offset> next = nextLineStart(t, s.cursor);
        if (!next) return;
        s.cursor = *next;
        ++s.cursorRow;
        ++s.lineNumber;
        placeAtWantedColumn();
        return;
    }
    if (s.cursor == t.end) return;
    s.cursor = lineStartOf(t, s.cursor);
    const std::optional<Offset> next = nextLineStart(t, s.cursor);
    s.redrawFlags |= redraw::WINDOW;
    if (next) {
        ++s.lineNumber;
        s.cursor = *next;
        s.topLine = nextLineStart(t, s.topLine).value_or(s.topLine);
    }
    placeAtWantedColumn();
}

void cursorLeft() {
    FileSlot& s = slot();
    if (s.cursor == 0) {
        ed().undoCount = 0;
        return;
    }
    while (s.cursorCol == 0) {
        if (s.hScroll == 0) {  // at the start of its line: to the end of the one above
            cursorUp();
            cursorLineEnd();
            return;
        }
        scrollLeft();
    }
    const TextView t = activeText();
    s.cursor = previousCharacter(t, s.cursor);
    // In a UTF-8 text the column is not walked again from the line start: one column back
    // over anything but a Tab, from a column that is the cursor's own.
    if (t.utf8 && t.at(s.cursor) != TAB && s.cursorCol > 0)
        fitColumn(static_cast<DisplayColumn>(s.cursorCol) + s.hScroll - 1);
    else
        computeCursorColumn();
    s.wantedColumn = s.cursorCol;
    ed().undoCount = 0;
}

void cursorRight() {
    FileSlot& s = slot();
    const TextView t = activeText();
    if (s.cursor == t.end) {
        ed().undoCount = 0;
        return;
    }
    if (t.at(s.cursor) == t.lineEnd) {  // over the whole line break, to the next line's start
        cursorLineStart();
        cursorDown();
        return;
    }
    const std::uint8_t b = t.at(s.cursor);
    s.cursor = nextCharacter(t, s.cursor);
    // In a UTF-8 text the column is carried on from the cursor's own, where its screen
    // column gives it (not in the hidden part, where it shows at column 0), except over an
    // LF: in a CR text one right after a CR (an LF just typed there) is no column of its own.
    if (t.utf8 && b != LF && (s.cursorCol > 0 || s.hScroll == 0))
        fitColumn(advanceColumn(static_cast<DisplayColumn>(s.cursorCol) + s.hScroll, b));
    else
        computeCursorColumn();
    s.wantedColumn = s.cursorCol;
    ed().undoCount = 0;
}

}  // namespace core
