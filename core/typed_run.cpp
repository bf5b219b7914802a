#include "core/typed_run.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/keyboard.h"
#include "core/line_rules.h"
#include "core/text_buffer.h"

namespace core {

void typeRun(const std::uint8_t* codes, std::size_t n) {
    if (n == 0) return;
    if (n == 1) {
        typeChar(codes[0]);
        return;
    }
    EditorState& e = ed();
    FileSlot& s = slot();
    const TextView old = activeText();
    const Offset start = s.cursor;
    // The first key meets the insert state the main loop read before the keys came; each
    // later one the state as a poll before it reads it now (an Ins queued behind the keys
    // was already counted when it was struck).
    const std::uint8_t firstMode = e.insertMode;
    const std::uint8_t laterMode = readShiftFlags() & platform::shift::INSERT;

    // The text the keys leave: old[0, start) + typed + old[start + consumed, end). An
    // overwriting key takes the place of the old byte the cursor stands on; Enter (and in
    // an LF text the LF key too) puts the text's line break in front of it; every other key
    // goes in in front of it.
    const std::uint8_t lineEnd = old.lineEnd;
    const std::string_view lineBreak = lineBreakBytes(s.lineBreak);
    std::vector<std::uint8_t> typed;
    typed.reserve(n + n / 8);
    Offset consumed = 0;
    std::size_t enters = 0;
    std::size_t characters = 0;
    Offset bookmark = s.bookmark;
    auto inserted = [&](Offset k) {
        // The bookmark rule of each insertion, at the cursor as it then stands.
        if (s.bookmarkSet && start + typed.size() <= bookmark) bookmark += k;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = codes[i];
        if (c == CR || c == lineEnd) {
            inserted(lineBreak.size());
            typed.insert(typed.end(), lineBreak.begin(), lineBreak.end());
            ++enters;
            continue;
        }
        ++characters;
        const Offset at = start + consumed;  // the old byte under the cursor
        const bool inserting = (i == 0 ? firstMode : laterMode) != 0;
        const bool overwrite = !inserting && at < old.end && old.at(at) != lineEnd &&
                               (c != TAB || old.at(at) == TAB);
        if (overwrite) {
            ++consumed;
        } else {
            inserted(1);
        }
        typed.push_back(c);
    }

    if (!replaceBytes(start, consumed, typed.data(), typed.size())) {
        for (std::size_t i = 0; i < n; ++i) {
            e.insertMode = i == 0 ? firstMode : laterMode;
            typeChar(codes[i]);
        }
        return;
    }
    s.redrawFlags |= redraw::MODIFIED;
    if (characters) s.redrawFlags |= redraw::CURSOR_LINE;
    s.bookmark = bookmark;
    // Each Enter took the cursor a row down, or scrolled the window on its last row, and
    // brought the columns back to the line's start; between them the columns only grow,
    // so one placement at the end scrolls as far right as the keys did one by one. The
    // window's top follows from the row (an LF that joined a lone CR before the cursor
    // moved the line's start with it).
    int row = s.cursorRow;
    if (enters) {
        row = static_cast<int>(std::min<std::size_t>(e.lastTextRow, static_cast<std::size_t>(row) + enters));
        s.lineNumber += enters;
        s.hScroll = 0;
        e.undoCount = 0;  // the move down of a line break forgets what Del removed
        s.redrawFlags |= redraw::WINDOW;
    }
    setWindowForCursor(start + typed.size(), row);
}

}  // namespace core
