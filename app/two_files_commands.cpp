// SWAP and the files label: the two-file workspace's commands besides QUIT.
#include "app/commands.h"
#include "core/editor_state.h"
#include "core/two_files.h"
#include "screen/function_key_bar.h"

namespace app {

Outcome swapFiles() {
    core::exchangeSlots();
    return Outcome::CarryOn;
}

Outcome toggleFilesLabel() {
    char& digit = core::ed().filesLabelDigit;
    digit = digit == '2' ? '4' : '2';
    screen::drawFunctionKeyBar();
    return Outcome::CarryOn;
}

}  // namespace app
