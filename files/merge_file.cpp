// Shift-F7: a whole file inserted at the cursor, byte for byte.
#include <cstring>
#include <string>

#include "files/commands.h"
#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "core/line_rules.h"
#include "core/text_buffer.h"
#include "files/file_reading.h"
#include "files/open_file.h"
#include "prompt/show_error.h"
#include "prompt/prompt_line.h"

namespace files {

Outcome mergeFile() {
    std::string name;
    if (prompt::askText("Merge: ", name, core::machine().files.pathLimit()).key ==
        prompt::Closing::Esc)
        return core::Outcome::CarryOn;
    // The name goes as typed: relative to the current directory, no pattern expanded.
    const auto loaded = readFileIntoBlock(name);
    if (!loaded) {
        prompt::showError("can't read file");
        return core::Outcome::CarryOn;
    }
    platform::MemoryBlocks& blocks = core::machine().blocks;
    HeldBlock merged(blocks, loaded->block);
    if (!core::openGap(loaded->size, blocks.address(merged.get()))) return core::Outcome::CarryOn;
    core::FileSlot& s = core::slot();
    // A file that starts with LF, merged right after a lone CR, makes the two one line
    // break; the cursor may not stand inside it, so it goes to the line start after it,
    // where it was on the screen.
    if (loaded->size && core::insideLineBreak(core::activeText(), s.cursor))
        core::setWindowForCursor(s.cursor + 1, s.cursorRow);
    s.redrawFlags |= core::redraw::MODIFIED | core::redraw::WINDOW;
    return core::Outcome::CarryOn;
}

}  // namespace files
