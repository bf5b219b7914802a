#include "core/invariants.h"

#include <cstdio>
#include <cstdlib>

#include "core/line_rules.h"

namespace core {
namespace {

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
    if (!(s.cursor <= s.textEnd && s.textEnd <= s.capacity)) broken("cursor <= textEnd <= capacity");
    if (s.capacity != machine().blocks.size(s.textBlock)) broken("capacity is the block's size");
    const TextView t = activeText();
    if (s.topLine > s.cursor) broken("topLine <= cursor");
    if (lineStartOf(t, s.topLine) != s.topLine) broken("topLine is a line start");
    if (s.cursorRow < s.firstTextRow || s.cursorRow > ed().lastTextRow)
        broken("cursorRow inside the window");
    if (insideLineBreak(t, s.cursor)) broken("cursor between CR and LF");
    const Offset line = lineStartOf(t, s.cursor);
    if (s.lineNumber != 1 + countLineEnds(t, 0, line)) broken("lineNumber counts the line ends");
    if (countLineEnds(t, s.topLine, line - s.topLine) !=
        static_cast<std::size_t>(s.cursorRow - s.firstTextRow))
        broken("the cursor's line is on cursorRow");
    if (s.cursorCol < 0 || s.cursorCol >= ed().screenColumns) broken("cursorCol on the screen");
    if (s.hScroll % 8 != 0) broken("hScroll a multiple of 8");
    if (s.lineIndex.complete() && !s.lineIndex.agreesWith(t.bytes, t.end))
        broken("the line index counts the line ends of every piece");
}

}  // namespace core
