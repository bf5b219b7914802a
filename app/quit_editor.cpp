// QUIT: both files are looked at for unsaved changes before the program ends.
#include "app/commands.h"
#include "core/editor_state.h"
#include "core/two_files.h"
#include "modes/hercules_modes.h"
#include "prompt/prompt_line.h"
#include "screen/setup_screen.h"
#include "screen/video.h"
#include "screen/window_draw.h"

namespace app {

using namespace core;
namespace {

// Shows the active file and, when its text differs from its file, asks whether its
// changes may go.
bool mayLoseActiveFile() {
    if (!(slot().redrawFlags & redraw::MODIFIED)) return true;
    screen::redrawWindow();
    return prompt::askYesNo(" Lose changes (Y/N)?", ed().messageAttr) == 'Y';
}

// The other file first, then the one that was active, each shown as it is asked about.
// An other slot that was never used has nothing to lose; should it find no memory for its
// first use, it stays unused and the active file is asked about where it stands.
bool mayLoseBothFiles() {
    if (exchangeSlots()) {
        if (!mayLoseActiveFile()) return false;
        exchangeSlots();
    }
    return mayLoseActiveFile();
}

// The 90-column Hercules mode gives way to the standard 80 × 25 monochrome mode before
// the banner goes out. The screen is set up for that mode, so that the bottom row cleared
// and the cursor placed below are the new mode's and not rows past its end.
void leaveNinetyColumnMode() {
    modes::setHercules80x25();
    screen::setupScreen();
}

}  // namespace

Outcome quitEditor() {
    EditorState& e = ed();
    const int savedSplitRow = e.splitRow;
    // Both files are asked about in the full window; the bar comes back afterwards.
    e.splitRow = 1;
    e.shiftState = 0xFF;
    const bool confirmed =
        mayLoseBothFiles() && prompt::askYesNo(" Quit VEK (Y/N)?", e.highlightAttr) == 'Y';
    if (confirmed && e.screenColumns == 90) leaveNinetyColumnMode();
    e.splitRow = savedSplitRow;
    if (!confirmed) return Outcome::CarryOn;
    screen::placeCursor(e.lastTextRow, 0, false);
    screen::writeTextClearRow(e.lastTextRow + 1, 0, "", e.textAttr);
    return Outcome::EndProgram;
}

}  // namespace app
