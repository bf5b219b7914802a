/*
 * Flips marking in the current slot; a new block starts empty at the cursor.
 */
#include "core/marked_block.h"

namespace core {

void toggleMarking() {
    FileSlot& s = slot();
    s.marking = !s.marking;
    if (s.marking) {
        s.markAnchor = s.blockStart = s.blockEnd = s.cursor;
    } else {
        s.redrawFlags |= redraw::WINDOW;  // the highlight goes
        // All three reset together, so no old offset outlasts the mark.
        s.markAnchor = s.blockStart = s.blockEnd = NOT_MARKED;
    }
}

}  // namespace core
