/*
 * Works out the cursor's line, row and column afresh from the active text's bytes and compares
 * them with the values the slot keeps. The first mismatch prints the slot's numbers to stderr and
 * aborts, so each check may rely on those before it.
 */
#include "core/invariants.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/line_rules.h"

namespace core {
namespace {

#ifdef VEK_INVARIANTS
bool afterEveryKey = true;
#else
bool afterEveryKey = false;
#endif

// The line rules' own fast count is what is being checked: these counts go by the C
// library's byte scan instead.
std::size_t lineEndsBefore(const TextView& t, Offset from, Offset to) {
    // Each hit moves p onto the line end found and ++p steps past it: with ends at 1 and 3 in [0,
    // 4) the scan stops at 1, then 3, and returns 2.
    std::size_t n = 0;
    for (Offset p = from; p < to; ++p) {
        const void* end = std::memchr(t.bytes + p, t.lineEnd, to - p);
        if (!end) break;
        p = static_cast<Offset>(static_cast<const std::uint8_t*>(end) - t.bytes);
        ++n;
    }
    return n;
}

[[noreturn]] void broken(const char* what) {
    const FileSlot& s = slot();
    std::fprintf(stderr,
                 "invariant broken: %s\n  cursor %zu textEnd %zu capacity %zu topLine %zu "
                 "lineNumber %zu cursorRow %d firstTextRow %d lastTextRow %d\n",
                 what, s.cursor, s.textEnd, s.capacity, s.topLine, s.lineNumber, s.cursorRow,
                 s.firstTextRow, ed().lastTextRow);
    std::abort();
}

}  // namespace

void checkInvariants() {
    const FileSlot& s = slot();
    // Comes first because the later scans read the text up to the cursor and textEnd.
    if (!(s.cursor <= s.textEnd && s.textEnd <= s.capacity)) broken("cursor <= textEnd <= capacity");
    if (machine().blocks.size(s.textBlock) < s.front + s.capacity)
        broken("the block holds the room in front and the capacity");
    if (s.lineIndex.origin() != s.front) broken("the line index's pieces are places of the block");
    const TextView t = activeText();
    if (s.topLine > s.cursor) broken("topLine <= cursor");
    if (lineStartOf(t, s.topLine) != s.topLine) broken("topLine is a line start");
    if (s.cursorRow < s.firstTextRow || s.cursorRow > ed().lastTextRow)
        broken("cursorRow inside the window");
    if (insideLineBreak(t, s.cursor)) broken("cursor between CR and LF");
    if (!onCharacterBoundary(t, s.cursor)) broken("cursor on a character of a UTF-8 text");
    const Offset line = lineStartOf(t, s.cursor);
    if (s.lineNumber != 1 + lineEndsBefore(t, 0, line)) broken("lineNumber counts the line ends");
    // With firstTextRow 1 and three line ends between topLine and the cursor's line, cursorRow
    // must be 4.
    if (lineEndsBefore(t, s.topLine, line) != static_cast<std::size_t>(s.cursorRow - s.firstTextRow))
        broken("the cursor's line is on cursorRow");
    if (s.cursorCol < 0 || s.cursorCol >= ed().screenColumns) broken("cursorCol on the screen");
    const DisplayColumn column = displayColumn(t, line, s.cursor);
    // A cursor in the columns hidden at the left is kept at screen column 0: with hScroll 16,
    // column 20 gives 4 and column 10 gives 0.
    if (s.cursorCol != (column < s.hScroll ? 0 : static_cast<int>(column - s.hScroll)))
        broken("cursorCol is the cursor's column");
    if (s.hScroll % 8 != 0) broken("hScroll a multiple of 8");
    if (s.lineIndex.breakByte() != t.lineEnd) broken("the line index counts the text's line ends");
    // While a count still runs on its thread this comparison is skipped, since agreesWith would
    // wait for that thread to end.
    if (s.lineIndex.complete() && !s.lineIndex.agreesWith(t.bytes, t.end))
        broken("the line index counts the line ends of every piece");
}

void checkInvariantsAfterEveryKey(bool on) { afterEveryKey = on; }
bool invariantsCheckedAfterEveryKey() { return afterEveryKey; }

}  // namespace core
