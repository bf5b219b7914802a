/*
 * Draws the ten function-key labels for the flags in e.shiftState and pads them to the screen's
 * width. Labels come from core::KeyDispatchTable through labelOf, so the bar follows the key
 * bindings; keys without a label take blanks from BLANK_WIDTH. A compile-time check ties the two
 * tables together, and a changed label that breaks the 50 characters stops the build. showWorking
 * takes over the same row for a message.
 */
#include "screen/function_key_bar.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/editor_state.h"
#include "core/key_dispatch.h"
#include "screen/video.h"

namespace screen {
namespace {

// The values index F1_SCAN and BLANK_WIDTH, so their order must match those tables.
enum Group { PLAIN, SHIFT, CTRL, ALT };

// Scan code of F1 in each group; F2 to F10 follow it.
constexpr std::array<std::uint8_t, 4> F1_SCAN = {0x3B, 0x54, 0x5E, 0x68};

// A key without a command shows blanks of this width, so that each group's labels add up
// to 50 characters and the bar, key names included, to 80.
constexpr std::array<std::array<int, 10>, 4> BLANK_WIDTH = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {5, 5, 5, 5, 5, 4, 0, 4, 5, 0},
    {5, 4, 5, 0, 0, 0, 0, 0, 5, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

constexpr std::string_view labelOf(int group, int key) {
    const auto scan = static_cast<std::uint8_t>(F1_SCAN[group] + key);
    for (const core::KeyBinding& b : core::KeyDispatchTable)
        if (b.scanCode == scan) return b.label;
    return std::string_view{};
}

consteval bool everyGroupFifty() {
    for (int g = 0; g < 4; ++g) {
        std::size_t width = 0;
        for (int k = 0; k < 10; ++k) {
            const std::size_t label = labelOf(g, k).size();
            // Equal answers mean a key with both a label and blanks, or with neither.
            if ((label == 0) == (BLANK_WIDTH[g][k] == 0)) return false;  // one or the other
            width += label + static_cast<std::size_t>(BLANK_WIDTH[g][k]);
        }
        if (width != 50) return false;
    }
    return true;
}
static_assert(everyGroupFifty(), "each group of the bar is 50 characters of labels");

// Ctrl+F8: 0x5E + 7. Its BLANK_WIDTH is 0, so the check above ensures a label whose first
// character can be replaced.
constexpr std::uint8_t FILES_LABEL_SCAN = 0x65;

char shown(char c, bool capsLock) {
    if (capsLock) return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

}  // namespace

void drawFunctionKeyBar() {
    const core::EditorState& e = core::ed();
    const std::uint8_t flags = e.shiftState;
    // Alt outranks Ctrl, and Ctrl outranks Shift: flags 0x06 show the CTRL labels.
    const Group group = (flags & 0x08) ? ALT : (flags & 0x04) ? CTRL : (flags & 0x03) ? SHIFT : PLAIN;
    const bool capsLock = (flags & 0x40) != 0;
    // At 40 columns the bar's 80 characters take two rows; setupScreen keeps a second row free
    // there.
    const int width = e.screenColumns <= 40 ? 2 * e.screenColumns : e.screenColumns;
    const int row = e.lastTextRow + 1;

    CellWriter w;
    int col = 0;  // runs on into the next row on narrow screens
    for (int key = 0; key < 10; ++key) {
        std::string name = (key == 0 ? "F" : " F") + std::to_string(key + 1);
        for (char c : name) w.put(row, col++, static_cast<std::uint8_t>(c), e.textAttr);
        std::string label(labelOf(group, key));
        if (label.empty()) label.assign(static_cast<std::size_t>(BLANK_WIDTH[group][key]), ' ');
        if (F1_SCAN[group] + key == FILES_LABEL_SCAN) label[0] = e.filesLabelDigit;
        for (char c : label)
            w.put(row, col++, static_cast<std::uint8_t>(shown(c, capsLock)), e.highlightAttr);
    }
    for (; col < width; ++col) w.put(row, col, ' ', e.textAttr);
}

void showWorking() {
    writeTextClearRow(core::ed().lastTextRow + 1, 0, " Working", core::ed().messageAttr);
    // No longer the flags last drawn, so the bar comes back at the next poll.
    core::ed().shiftState = 0xFF;
}

}  // namespace screen
