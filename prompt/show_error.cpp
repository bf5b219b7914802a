#include "prompt/show_error.h"

#include "core/editor_state.h"
#include "core/keyboard.h"
#include "prompt/prompt_line.h"
#include "screen/video.h"

namespace prompt {

bool showError(std::string_view message) {
    core::EditorState& e = core::ed();
    e.shiftState = 0xFF;  // the message covers the function-key bar
    const auto show = [&] {
        const int row = e.lastTextRow + 1;
        screen::writeTextClearRow(row, 0, " ERROR: ", e.messageAttr);
        screen::writeText(row, 8, message, e.messageAttr);
    };
    show();
    // Keys typed ahead were meant for what came before; only a key struck after the
    // message may dismiss it. The message is written first, so that the PC has something
    // new to show while the typed-ahead keys go.
    core::dropWaitingKeys();
    awaitKey(show);
    return false;
}

}  // namespace prompt
