#pragma once
// The bottom row as the place where the editor asks: text entry and yes/no questions.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/keyboard.h"

namespace prompt {

inline constexpr std::size_t MAX_ENTRY_LENGTH = 63;  // find and replace texts
inline constexpr int MAX_FIELD_EDGE = 132;

enum class Closing { Enter, Esc };

struct Entry {
    Closing key;
    std::size_t length;
};

// Writes the prompt and lets the user edit the buffer (in: the initial text; out: the
// edited text, also when cancelled). capacity: most characters the text may hold; the
// file-name prompts pass the host's path limit.
Entry askText(std::string_view promptText, std::string& buffer,
              std::size_t capacity = MAX_ENTRY_LENGTH);

// A key for whatever the caller has on the bottom row. The main loop, which follows the
// screen's size between commands, waits for this answer; should the terminal change size
// meanwhile, the windows are laid out and drawn for the new size at once, and redrawRow
// puts the caller's question back on the bottom row, which has moved with it.
core::KeyCode awaitKey(const std::function<void()>& redrawRow);

inline constexpr char CTRL_C = 0x03;
// 'Y', 'N' or CTRL_C; every other key is ignored.
char askYesNo(std::string_view question, std::uint8_t attribute);

}  // namespace prompt
