#pragma once
// The one-line editor behind every text prompt: a field on one screen row that scrolls
// sideways under a text longer than it is wide.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "prompt/prompt_line.h"

namespace prompt {

// One run of editLine; nothing of it outlives the call. Positions are byte offsets of the
// text, on its characters; columns count screen cells.
struct LineEditState {
    std::string& text;           // the caller's buffer; its size is the text's length
    std::size_t capacity;        // most bytes the text may hold
    std::size_t cursor = 0;      // 0 … length, and never beyond capacity − 1
    std::size_t firstShown = 0;  // position of the character in the field's first column
    int fieldRow = 0;            // screen row of the field
    int fieldColumn = 0;         // screen column where the field begins
    std::uint8_t attribute = 0;  // of every cell of the field
    // The text is UTF-8, as the text it serves: a character may take several bytes, and
    // positions stand on characters. Else one byte is one character.
    bool utf8 = false;
    int rightEdge = 0;           // the field ends just before this column
    // Where the screen can change size under the entry: draws what stands before the field
    // again and sets the field's row and edge for the screen as it now is.
    std::function<void(LineEditState&)> placePrompt = {};

    std::size_t length() const { return text.size(); }
};

// Lets the user edit s.text until Enter or Esc, starting with the cursor on the first
// character whatever the text; the hardware cursor is off when it returns. A text longer
// than the capacity, or holding a NUL, is cut there first.
Entry editLine(LineEditState& s);

}  // namespace prompt
