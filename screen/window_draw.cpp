#include "screen/window_draw.h"

#include "core/line_rules.h"
#include "screen/status_line.h"
#include "screen/video.h"

namespace screen {

using core::Offset;

core::Offset drawLine(int row, Offset p) {
    core::EditorState& e = core::ed();
    core::FileSlot& s = core::slot();
    const core::TextView t = core::activeText();
    const int columns = e.screenColumns;
    const bool marking = s.marking;
    CellWriter w;

    core::DisplayColumn hidden = 0;  // display columns skipped so far at the left
    int col = 0;
    auto emit = [&](std::uint8_t ch, Offset at) {
        if (hidden < s.hScroll) {
            ++hidden;
            return;
        }
        const bool inBlock = marking && at >= s.blockStart && at < s.blockEnd;
        w.put(row, col, ch, inBlock ? e.highlightAttr : e.textAttr);
        ++col;
    };

    while (p < t.end) {
        const Offset at = p;
        const std::uint8_t b = t.at(p++);
        if (b == t.lineEnd) {
            p = core::skipLineBreak(t, at);
            break;
        }
        if (b == core::TAB) {
            emit(' ', at);
            while ((hidden + static_cast<core::DisplayColumn>(col)) % core::TAB_WIDTH != 0 &&
                   col < columns)
                emit(' ', at);
        } else {
            emit(b, at);
        }
        if (col >= columns) {  // the row is full
            if (p < t.end && t.at(p) != t.lineEnd)
                w.put(row, columns - 1, CONTINUATION_MARK, e.highlightAttr);
            return core::nextLineStart(t, p).value_or(t.end);
        }
    }
    s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::CURSOR_LINE);
    for (; col < columns; ++col) w.put(row, col, ' ', e.textAttr);
    return p;
}

void redrawWindow() {
    refreshStatus();
    core::FileSlot& s = core::slot();
    Offset p = s.topLine;
    for (int row = s.firstTextRow; row <= core::ed().lastTextRow; ++row) p = drawLine(row, p);
    s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::WINDOW);
}

void redrawFromCursorLine() {
    core::FileSlot& s = core::slot();
    Offset p = core::lineStartOf(core::activeText(), s.cursor);
    for (int row = s.cursorRow; row <= core::ed().lastTextRow; ++row) p = drawLine(row, p);
    s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::WINDOW);
}

void redrawCursorLine() {
    core::FileSlot& s = core::slot();
    drawLine(s.cursorRow, core::lineStartOf(core::activeText(), s.cursor));
}

}  // namespace screen
