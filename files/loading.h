#pragma once
// Loading a file into the active slot, and emptying the slot.
#include <optional>
#include <string>

#include "core/editor_state.h"

namespace files {

// Replaces the active text with the file's bytes, in a block of exactly the file's size.
// On failure the message has been shown and the text is as it was. Touches nothing but
// the text, its block and the file-name flag. The text's line break and characters are
// decided from its bytes, or the characters are `characters` when it is given.
bool loadFile(const std::string& name, std::optional<core::Charset> characters = std::nullopt);

// An empty, unnamed text in a block of 1024 bytes, with the cursor at its start.
void clearSlot();

// The file named on the command line, as start-up loads it: with its full path as the
// slot's name, or no name when it cannot be loaded; --utf8 and --cp437 give `characters`.
void loadFirstArgument(const std::string& name,
                       std::optional<core::Charset> characters = std::nullopt);

}  // namespace files
