// Alt-F1: an empty, unnamed text, after a question when the text has changes.
#include "files/commands.h"
#include "core/editor_state.h"
#include "files/loading.h"
#include "prompt/prompt_line.h"

namespace files {

Outcome newFile() {
    core::EditorState& e = core::ed();
    if (core::slot().redrawFlags & core::redraw::MODIFIED) {
        e.shiftState = 0xFF;
        // Ctrl-C counts as yes here: only N keeps the text.
        if (prompt::askYesNo("Lose changes?", e.messageAttr) == 'N') return core::Outcome::CarryOn;
    }
    clearSlot();
    return core::Outcome::CarryOn;
}

}  // namespace files
