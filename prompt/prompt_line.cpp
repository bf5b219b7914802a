// Text entry and yes/no questions on the row below the windows.
#include "prompt/prompt_line.h"

#include <algorithm>

#include "core/editor_state.h"
#include "core/keyboard.h"
#include "prompt/line_edit.h"
#include "screen/setup_screen.h"
#include "screen/status_line.h"
#include "screen/video.h"
#include "screen/window_draw.h"

namespace prompt {
namespace {

int promptRow() { return core::ed().lastTextRow + 1; }

}  // namespace

core::KeyCode awaitKey(const std::function<void()>& redrawRow) {
    while (!core::keyAvailable()) {
        if (!screen::followScreenSize()) continue;
        screen::redrawWindow();
        screen::refreshStatus();
        redrawRow();
    }
    return core::getKey();
}

Entry askText(std::string_view promptText, std::string& buffer, std::size_t capacity) {
    core::EditorState& e = core::ed();
    e.shiftState = 0xFF;  // the function-key bar comes back at the next poll
    LineEditState s{.text = buffer, .capacity = capacity, .attribute = e.highlightAttr,
                    .utf8 = core::slot().charset == core::Charset::Utf8};
    // The prompt, and the field after it as far as the row allows.
    s.placePrompt = [promptText](LineEditState& field) {
        const core::EditorState& now = core::ed();
        screen::writeTextClearRow(promptRow(), 0, promptText, field.attribute);
        field.fieldRow = promptRow();
        field.rightEdge = std::min(now.screenColumns, MAX_FIELD_EDGE);
        // A prompt as wide as the row still leaves the field one cell.
        field.fieldColumn = std::min(static_cast<int>(promptText.size()), field.rightEdge - 1);
    };
    s.placePrompt(s);
    return editLine(s);
}

char askYesNo(std::string_view question, std::uint8_t attribute) {
    const auto show = [&] {
        const int row = promptRow();
        screen::writeTextClearRow(row, 0, question, attribute);
        const int column = std::min(static_cast<int>(question.size()), core::ed().screenColumns - 1);
        screen::placeCursor(row, column, false);
    };
    show();
    // Only a key struck with the question in sight answers it: not one typed ahead, nor
    // one that came in a paste.
    core::dropWaitingKeys();
    for (;;) {
        const core::KeyCode key = awaitKey(show);
        if (key.extended || key.pasted()) continue;  // a scan code may equal a letter's byte
        switch (key.code) {
            case 'Y':
            case 'y': return 'Y';
            case 'N':
            case 'n': return 'N';
            case CTRL_C: return CTRL_C;
            default: break;  // Esc and Enter are no answer
        }
    }
}

}  // namespace prompt
