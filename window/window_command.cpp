// Ctrl-F6: one file on the whole screen, or both, one above the other.
#include "core/editor_state.h"
#include "prompt/pop_up_list.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "window/commands.h"

namespace window {
namespace {

constexpr char VIEWS[] = "Full screen\0Split screen\0";
constexpr std::size_t FULL_SCREEN = 0;
constexpr int MENU_ROW = 10, MENU_COLUMN = 10;

}  // namespace

Outcome windowCommand() {
    screen::hideCursor();
    const prompt::PopupResult chosen = prompt::chooseFromStrings(VIEWS, MENU_ROW, MENU_COLUMN, 0);
    if (chosen.kind == prompt::CloseKind::Esc) return Outcome::CarryOn;
    core::EditorState& e = core::ed();
    e.splitRow = chosen.selected == FULL_SCREEN ? 1 : (e.lastTextRow + 1) / 2;
    // Also when the view stays as it was: choosing it draws the screen again.
    screen::relayoutWindows();
    return Outcome::CarryOn;
}

}  // namespace window
