#pragma once
// The extended keys and their commands. The function-key bar takes its labels from here.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/commands.h"

namespace core {

struct KeyBinding {
    std::uint8_t scanCode;
    // As the function-key bar shows it (padding included); empty for keys not on the bar.
    std::string_view label;
    std::string_view description;
    Handler handler;
};

// Searched from the first row.
inline constexpr std::array<KeyBinding, 43> KeyDispatchTable{{
    {0x3B, "QUIT", "quit", quitEditor},
    {0x3C, "UNDO", "undo deletions", undoDelete},
    {0x3D, "PRINT", "print", printCommand},
    {0x3E, "MARK", "mark a block", toggleMark},
    {0x3F, "CUT", "cut the block", cutBlock},
    {0x40, "PASTE", "paste", pasteClipboard},
    {0x41, "SAVE", "save", saveCommand},
    {0x42, "DEL EOL", "delete to end of line", deleteToLineEnd},
    {0x43, "DEL LINE", "delete line", deleteLine},
    {0x44, "UDEL L", "undelete line", undeleteLine},
    {0x68, " NEW ", "new file", newFile},
    {0x69, "ROWS", "screen rows", rowsCommand},
    {0x6A, "FFEED", "form feed", formFeedCommand},
    {0x6B, "COPY", "copy the block", copyBlock},
    {0x6C, " DOS ", "command shell", dosShellCommand},
    {0x6D, "UCASE", "upper case", upperCase},
    {0x6E, "LOAD", "load a file", loadCommand},
    {0x6F, "COLUMNS", "screen columns", columnsCommand},
    {0x70, "LCASE", "lower case", lowerCase},
    {0x71, "\x1A FIND", "find", findCommand},
    {0x47, "", "start of line", homeKey},
    {0x48, "", "line up", upKey},
    {0x49, "", "page up", pageUp},
    {0x4B, "", "character left", leftKey},
    {0x4D, "", "character right", rightKey},
    {0x4F, "", "end of line", endKey},
    {0x50, "", "line down", downKey},
    {0x51, "", "page down", pageDown},
    {0x52, "", "cursor shape after the Insert toggle", showInsertState},
    {0x53, "", "delete the character at the cursor", delKey},
    {0x73, "", "word left", wordLeft},
    {0x74, "", "word right", wordRight},
    {0x75, "", "delete to end of line", deleteToLineEnd},
    {0x76, "", "end of text", gotoTextEnd},
    {0x84, "", "start of text", gotoTextStart},
    {0x63, "WINDOW", "full or split screen", windowCommand},
    {0x64, "SWAP", "swap the two files", swapFiles},
    {0x65, "2 files", "two files", toggleFilesLabel},
    {0x67, "\x1A NEXT", "find next", nextCommand},
    {0x61, "PUSH", "set the bookmark", pushBookmark},
    {0x62, "POP ", "go to the bookmark", popBookmark},
    {0x5D, "REPLACE", "replace", replaceCommand},
    {0x5A, "MERGE", "merge a file", mergeFile},
}};

// The row of a scan code, or the table's size when the key is not bound. An index rather
// than a pointer, so that compile-time checks can use it under every build's options.
constexpr std::size_t bindingIndex(std::uint8_t scanCode) {
    for (std::size_t i = 0; i < KeyDispatchTable.size(); ++i)
        if (KeyDispatchTable[i].scanCode == scanCode) return i;
    return KeyDispatchTable.size();
}

// The label the function-key bar shows for a key; empty when it has none.
constexpr std::string_view labelOf(std::uint8_t scanCode) {
    const std::size_t i = bindingIndex(scanCode);
    return i < KeyDispatchTable.size() ? KeyDispatchTable[i].label : std::string_view{};
}

consteval bool scanCodesUnique() {
    for (std::size_t i = 0; i < KeyDispatchTable.size(); ++i)
        for (std::size_t j = i + 1; j < KeyDispatchTable.size(); ++j)
            if (KeyDispatchTable[i].scanCode == KeyDispatchTable[j].scanCode) return false;
    return true;
}
static_assert(scanCodesUnique(), "a key is bound twice");

// True when the program is to end.
bool dispatchKey(std::uint8_t scanCode);

}  // namespace core
