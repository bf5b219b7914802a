/*
 * Takes the cursor to the next hit of the find text. A plain byte search proposes an offset, and
 * the test for split line breaks and characters accepts it or sends the search on. Only an
 * accepted hit reaches the window and the line count.
 */
#include "search/search_forward.h"

#include "core/cursor_moves.h"
#include "core/line_rules.h"
#include "core/paging.h"
#include "screen/function_key_bar.h"
#include "search/find_bytes.h"

namespace search {

bool splitsLineBreak(core::TextView t, core::Offset h, std::size_t n) {
    if (core::insideLineBreak(t, h)) return true;
    return t.utf8 && (!core::onCharacterBoundary(t, h) || !core::onCharacterBoundary(t, h + n));
}

bool searchForward() {
    core::FileSlot& s = core::slot();
    const core::SearchState& st = core::ed().search;
    // Noted before the cursor moves, as the line count runs from the old place to the hit.
    s.countFrom = s.cursor;
    screen::showWorking();
    const Bytes pattern(reinterpret_cast<const std::uint8_t*>(st.findText.data()),
                        st.findText.size());
    const std::uint8_t* text = core::textBytes();
    // The character under the cursor never starts a hit, so NEXT moves on.
    core::Offset from = s.cursor + 1;
    core::Offset hit;
    for (;;) {
        // With the cursor on the last byte or at the end, the unsigned length below would wrap or
        // be zero.
        if (from >= s.textEnd) return false;
        const Bytes stretch(text + from, s.textEnd - from);
        const auto found =
            st.ignoreCase ? findBytesFolded(pattern, stretch) : findBytes(pattern, stretch);
        if (!found) return false;
        hit = from + *found;
        if (!splitsLineBreak(core::activeText(), hit, pattern.size())) break;
        // One byte on, not a whole pattern, since a good hit may overlap the refused one.
        from = hit + 1;
    }
    s.countLength = hit - s.countFrom;
    const int middle = s.firstTextRow + (core::ed().lastTextRow - s.firstTextRow) / 2;
    core::setWindowForCursor(hit, middle);
    s.redrawFlags |= core::redraw::WINDOW;
    core::countLines();
    return true;
}

}  // namespace search
