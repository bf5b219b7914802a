#pragma once
// The framed pick list drawn over the text: one item per row, one highlighted, moved with
// the cursor keys, a hot letter or the mouse, closed with Enter, Esc, Ctrl-C or a click.
// The cells under the box are put back exactly as they were.
#include <cstddef>
#include <cstdint>

namespace prompt {

inline constexpr std::uint8_t POPUP_ITEM_ATTR = 0x07;
inline constexpr std::uint8_t POPUP_SELECTED_ATTR = 0x70;
inline constexpr std::uint8_t POPUP_FRAME_ATTR = 0x0F;
inline constexpr std::uint8_t POPUP_HOT_ATTR = 0x0F;

enum class CloseKind { Enter, Esc, CtrlC, Click };

struct PopupResult {
    CloseKind kind;
    std::uint8_t buttons;   // Click: the buttons that were down (bit 0 left, 1 right, 2 middle)
    std::size_t selected;   // index of the highlighted item when the list closed
};

// Which characters make an item's hot letter.
enum class HotLetters {
    UpperCase,   // the first of 'A'..'Z': the fixed menus ("12 rows" has none)
    EitherCase,  // the first letter of either case, matched without regard to case: file names
};

// count items of width bytes each, one after the other; an item is its slot up to the
// first NUL, or the whole slot. A slot wider than the screen allows is shown cut.
struct PopupItems {
    const char* slots;
    std::size_t count;  // at least 1
    std::size_t width;  // at least 1
    HotLetters hotLetters = HotLetters::UpperCase;
};

// anchor: the row and column of the first item's first character (the frame stands one
// cell above and left of it, then the box moves left and stops at the last row as the
// screen needs). initial past the last item selects the last. Neither shows nor moves
// the hardware cursor: callers switch it off beforehand.
PopupResult chooseFromList(const PopupItems& items, int anchorRow, int anchorColumn,
                           std::size_t initial);

// strings: NUL-terminated items one after another, ended by an empty one ("a\0b\0").
// The width is the longest string's.
PopupResult chooseFromStrings(const char* strings, int anchorRow, int anchorColumn,
                              std::size_t initial);

}  // namespace prompt
