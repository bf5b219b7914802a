// MARK, CUT, COPY and PASTE through the one clipboard both files share.
#include <cstring>

#include "core/cursor_moves.h"
#include "core/line_counting.h"
#include "core/line_rules.h"
#include "core/marked_block.h"
#include "core/text_buffer.h"
#include "edit/commands.h"
#include "screen/function_key_bar.h"
#include "screen/window_draw.h"

namespace edit {

using namespace core;

Outcome toggleMark() {
    toggleMarking();
    return Outcome::CarryOn;
}

namespace {

// Puts the marked block into the clipboard, which takes the block's exact size. False,
// with the clipboard as it was, when the clipboard cannot be given that size.
bool copyToClipboard() {
    EditorState& e = ed();
    const FileSlot& s = slot();
    platform::MemoryBlocks& blocks = machine().blocks;
    if (e.clipboard == platform::NO_BLOCK) {
        const platform::BlockHandle b = blocks.allocate(CLIPBOARD_FIRST_SIZE);
        if (b == platform::NO_BLOCK) return false;
        e.clipboard = b;
    }
    const Offset n = s.blockEnd - s.blockStart;
    if (!blocks.resize(e.clipboard, n)) return false;
    e.clipboardLength = n;
    if (n) std::memcpy(blocks.address(e.clipboard), textBytes() + s.blockStart, n);
    return true;
}

}  // namespace

Outcome copyBlock() {
    if (!slot().marking) return Outcome::CarryOn;
    if (copyToClipboard()) toggleMark();
    return Outcome::CarryOn;
}

Outcome cutBlock() {
    FileSlot& s = slot();
    if (!s.marking || !copyToClipboard()) return Outcome::CarryOn;
    const Offset n = ed().clipboardLength;
    const Offset start = s.blockStart;
    const Offset end = s.blockEnd;
    const Offset wasAt = s.cursor;
    s.cursor = start;
    adjustBookmarkForDelete(n);
    // The cursor stood at one end of the block; at the far end it loses the block's lines.
    s.lineNumber -= lineEndsIn(start, wasAt - start);
    screen::showWorking();
    removeBytes(start, end - start);
    setWindowForCursor(start, s.cursorRow);
    leaveLineBreak();
    toggleMark();
    s.redrawFlags |= redraw::WINDOW | redraw::MODIFIED;
    return Outcome::CarryOn;
}

Outcome pasteClipboard() {
    const EditorState& e = ed();
    const std::size_t n = e.clipboardLength;
    if (n == 0 || !openGap(n, machine().blocks.address(e.clipboard))) return Outcome::CarryOn;
    screen::redrawFromCursorLine();
    leaveLineBreak();
    return Outcome::CarryOn;
}

}  // namespace edit
