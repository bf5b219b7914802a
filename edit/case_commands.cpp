// UCASE and LCASE: the marked block, or the character at the cursor. Plain ASCII letters
// only; bytes of 80h and above are left alone.
#include "core/cursor_moves.h"
#include "core/line_counting.h"
#include "core/text_buffer.h"
#include "core/marked_block.h"
#include "edit/commands.h"
#include "screen/function_key_bar.h"

namespace edit {

using namespace core;
namespace {

std::uint8_t toUpper(std::uint8_t b) {
    return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 0x20) : b;
}
std::uint8_t toLower(std::uint8_t b) {
    return (b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 0x20) : b;
}

template <std::uint8_t (*convert)(std::uint8_t)>
void convertCase() {
    FileSlot& s = slot();
    std::uint8_t* text = textBytes();
    if (s.marking) {
        screen::showWorking();
        s.lineIndex.settle();
        const Offset n = s.blockEnd - s.blockStart;
        const std::size_t breaks = lineEndsIn(s.blockStart, n);
        for (Offset p = s.blockStart; p < s.blockEnd; ++p) text[p] = convert(text[p]);
        rewroteBytes(s.blockStart, n, breaks);
        toggleMark();
        s.redrawFlags |= redraw::MODIFIED;
        return;
    }
    if (s.cursor < s.textEnd) {
        const std::uint8_t b = convert(text[s.cursor]);
        replaceBytes(s.cursor, 1, &b, 1);
    }
    s.redrawFlags |= redraw::CURSOR_LINE;
    // As with typing, so that pressing the key along a word keeps what Del removed.
    const std::size_t keep = ed().undoCount;
    cursorRight();
    ed().undoCount = keep;
    s.redrawFlags |= redraw::MODIFIED;
}

}  // namespace

Outcome upperCase() {
    convertCase<toUpper>();
    return Outcome::CarryOn;
}

Outcome lowerCase() {
    convertCase<toLower>();
    return Outcome::CarryOn;
}

}  // namespace edit
