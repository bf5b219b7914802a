/*
 * Paints the bar below the last text row from the shift flags in the editor state. The flags pick
 * one of four key groups, and a label source set from outside gives each key's text by scan code.
 * The cells go through one CellWriter, and the rest of the width is blanked. The working message
 * takes the same row.
 */
#include "screen/function_key_bar.h"

#include <string>

#include "core/editor_state.h"
#include "screen/video.h"

namespace screen {
namespace {

constexpr std::uint8_t FILES_LABEL_SCAN = 0x65;

std::string_view noLabel(std::uint8_t) { return {}; }
LabelOf labelSource = noLabel;

char shown(char c, bool capsLock) {
    if (capsLock) return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

}  // namespace

void setLabelSource(LabelOf labelOf) { labelSource = labelOf; }

void drawFunctionKeyBar() {
    namespace shift = platform::shift;
    const core::EditorState& e = core::ed();
    const std::uint8_t flags = e.shiftState;
    // Alt wins over Ctrl, and Ctrl over Shift, when several are held.
    const Group group = (flags & shift::ALT)            ? ALT
                        : (flags & shift::CTRL)         ? CTRL
                        : (flags & shift::EITHER_SHIFT) ? SHIFT
                                                        : PLAIN;
    const bool capsLock = (flags & shift::CAPS_LOCK) != 0;
    // A 40-column screen gets 80 cells, so the bar fills two rows.
    const int width = e.screenColumns <= 40 ? 2 * e.screenColumns : e.screenColumns;
    const int row = e.lastTextRow + 1;

    CellWriter w;
    int col = 0;  // runs on into the next row on narrow screens
    for (int key = 0; key < 10; ++key) {
        // The key names take 2 + 8 × 3 + 4 = 30 cells.
        std::string name = (key == 0 ? "F" : " F") + std::to_string(key + 1);
        for (char c : name) w.put(row, col++, static_cast<std::uint8_t>(c), e.textAttr);
        const auto scanCode = static_cast<std::uint8_t>(F1_SCAN[group] + key);
        std::string label(labelSource(scanCode));
        if (label.empty()) label.assign(static_cast<std::size_t>(BLANK_WIDTH[group][key]), ' ');
        if (scanCode == FILES_LABEL_SCAN && !label.empty()) label[0] = e.filesLabelDigit;
        for (char c : label)
            w.put(row, col++, static_cast<std::uint8_t>(shown(c, capsLock)), e.highlightAttr);
    }
    for (; col < width; ++col) w.put(row, col, ' ', e.textAttr);
}

void showWorking() {
    writeTextClearRow(core::ed().lastTextRow + 1, 0, " Working", core::ed().messageAttr);
    // All bits set would draw as Alt with caps lock, so shiftState needs fresh flags before the
    // next bar.
    core::ed().shiftState = 0xFF;
}

}  // namespace screen
