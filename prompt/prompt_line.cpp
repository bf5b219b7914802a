// Text entry and yes/no questions on the row below the windows.
#include "prompt/prompt_line.h"

#include <algorithm>

#include "core/editor_state.h"
#include "core/keyboard.h"
#include "prompt/line_edit.h"
#include "screen/video.h"

namespace prompt {
namespace {

int promptRow() { return core::ed().lastTextRow + 1; }

}  // namespace

Entry askText(std::string_view promptText, std::string& buffer, std::size_t capacity) {
    core::EditorState& e = core::ed();
    e.shiftState = 0xFF;  // the function-key bar comes back at the next poll
    screen::writeTextClearRow(promptRow(), 0, promptText, e.highlightAttr);
    const int rightEdge = std::min(e.screenColumns, MAX_FIELD_EDGE);
    // A prompt as wide as the row still leaves the field one cell.
    const int fieldColumn = std::min(static_cast<int>(promptText.size()), rightEdge - 1);
    LineEditState s{.text = buffer,
                    .capacity = capacity,
                    .fieldRow = promptRow(),
                    .fieldColumn = fieldColumn,
                    .attribute = e.highlightAttr,
                    .rightEdge = rightEdge};
    return editLine(s);
}

char askYesNo(std::string_view question, std::uint8_t attribute) {
    const int row = promptRow();
    screen::writeTextClearRow(row, 0, question, attribute);
    const int column = std::min(static_cast<int>(question.size()), core::ed().screenColumns - 1);
    screen::placeCursor(row, column, false);
    for (;;) {
        const core::KeyCode key = core::getKey();
        if (key.extended) continue;  // a scan code may equal a letter's byte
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
