#pragma once
// The extended keys and their commands, each named by the folder that holds it. The
// function-key bar takes its labels from here.
#include <array>
#include <cstdint>
#include <string_view>

#include "app/commands.h"
#include "core/outcome.h"
#include "edit/commands.h"
#include "files/commands.h"
#include "modes/commands.h"
#include "print/commands.h"
#include "screen/function_key_bar.h"
#include "search/commands.h"
#include "shell/commands.h"
#include "window/commands.h"

namespace app {

using core::Handler;

struct KeyBinding {
    std::uint8_t scanCode;
    // As the function-key bar shows it (padding included); empty for keys not on the bar.
    std::string_view label;
    std::string_view description;
    Handler handler;
};

// Searched from the first row. Its size is the count of its rows.
inline constexpr auto KeyDispatchTable = std::to_array<KeyBinding>({
    {0x3B, "QUIT", "quit", quitEditor},
    {0x3C, "UNDO", "undo deletions", edit::undoDelete},
    {0x3D, "PRINT", "print", print::printCommand},
    {0x3E, "MARK", "mark a block", edit::toggleMark},
    {0x3F, "CUT", "cut the block", edit::cutBlock},
    {0x40, "PASTE", "paste", edit::pasteClipboard},
    {0x41, "SAVE", "save", files::saveCommand},
    {0x42, "DEL EOL", "delete to end of line", edit::deleteToLineEnd},
    {0x43, "DEL LINE", "delete line", edit::deleteLine},
    {0x44, "UDEL L", "undelete line", edit::undeleteLine},
    {0x68, " NEW ", "new file", files::newFile},
    {0x69, "ROWS", "screen rows", modes::rowsCommand},
    {0x6A, "FFEED", "form feed", print::formFeedCommand},
    {0x6B, "COPY", "copy the block", edit::copyBlock},
    {0x6C, " DOS ", "command shell", shell::dosShellCommand},
    {0x6D, "UCASE", "upper case", edit::upperCase},
    {0x6E, "LOAD", "load a file", files::loadCommand},
    {0x6F, "COLUMNS", "screen columns", modes::columnsCommand},
    {0x70, "LCASE", "lower case", edit::lowerCase},
    {0x71, "\x1A FIND", "find", search::findCommand},
    {0x47, "", "start of line", edit::homeKey},
    {0x48, "", "line up", edit::upKey},
    {0x49, "", "page up", edit::pageUp},
    {0x4B, "", "character left", edit::leftKey},
    {0x4D, "", "character right", edit::rightKey},
    {0x4F, "", "end of line", edit::endKey},
    {0x50, "", "line down", edit::downKey},
    {0x51, "", "page down", edit::pageDown},
    {0x52, "", "cursor shape after the Insert toggle", edit::showInsertState},
    {0x53, "", "delete the character at the cursor", edit::delKey},
    {0x73, "", "word left", edit::wordLeft},
    {0x74, "", "word right", edit::wordRight},
    {0x75, "", "delete to end of line", edit::deleteToLineEnd},
    {0x76, "", "start of the last line", edit::gotoTextEnd},
    {0x84, "", "start of text", edit::gotoTextStart},
    {0x63, "WINDOW", "full or split screen", window::windowCommand},
    {0x64, "SWAP", "swap the two files", swapFiles},
    {0x65, "2 files", "two files", toggleFilesLabel},
    {0x67, "\x1A NEXT", "find next", search::nextCommand},
    {0x61, "PUSH", "set the bookmark", edit::pushBookmark},
    {0x62, "POP ", "go to the bookmark", edit::popBookmark},
    {0x5D, "REPLACE", "replace", search::replaceCommand},
    {0x5A, "MERGE", "merge a file", files::mergeFile},
});
static_assert(KeyDispatchTable.size() == 43, "the extended keys with a command");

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

// GCC's undefined-behaviour sanitizer keeps a function's address from being compared with
// null at compile time; the plain build checks it.
#if !defined(__SANITIZE_ADDRESS__)
consteval bool everyHandlerSet() {
    for (const KeyBinding& b : KeyDispatchTable)
        if (b.handler == nullptr) return false;
    return true;
}
static_assert(everyHandlerSet(), "a key is bound to no command");
#endif

// The bar's groups each fill 50 characters: a key shows its label or a blank of its own
// width, never both.
consteval bool everyGroupFifty() {
    for (std::size_t g = 0; g < screen::F1_SCAN.size(); ++g) {
        std::size_t width = 0;
        for (std::size_t k = 0; k < 10; ++k) {
            const std::size_t label = labelOf(static_cast<std::uint8_t>(screen::F1_SCAN[g] + k)).size();
            const int blank = screen::BLANK_WIDTH[g][k];
            if ((label == 0) == (blank == 0)) return false;
            width += label + static_cast<std::size_t>(blank);
        }
        if (width != screen::GROUP_WIDTH) return false;
    }
    return true;
}
static_assert(everyGroupFifty(), "each group of the bar is 50 characters of labels");

// True when the program is to end.
bool dispatchKey(std::uint8_t scanCode);

}  // namespace app
