// Alt-F5: the user's command interpreter over the editor's screen.
#include "core/editor_state.h"
#include "screen/setup_screen.h"
#include "screen/video.h"
#include "shell/command_interpreter.h"
#include "shell/commands.h"

namespace shell {

core::Outcome dosShellCommand() {
    core::EditorState& e = core::ed();
    // The interpreter's output starts on the bottom row and scrolls the picture up.
    const int row = e.lastTextRow + 1;
    screen::writeTextClearRow(row, 0, "", e.textAttr);
    screen::placeCursor(row, 0, false);
    runCommandInterpreter();
    core::slot().redrawFlags |= core::redraw::WINDOW | core::redraw::FILE_NAME;
    e.shiftState = 0xFF;
    // The terminal may have changed size meanwhile: then the windows are laid out anew
    // and the cursor kept inside its window; otherwise the geometry is only read again.
    if (!screen::followScreenSize()) screen::setupScreen();
    return core::Outcome::CarryOn;
}

}  // namespace shell
