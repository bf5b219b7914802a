// The keys of the one-line editor and the field that shows a window on its text.
#include "prompt/line_edit.h"

#include <algorithm>
#include <string_view>

#include "core/keyboard.h"
#include "screen/video.h"

namespace prompt {
namespace {

constexpr char SPACE = ' ';
namespace character = core::character;
namespace scan = core::scan;

std::size_t fieldWidth(const LineEditState& s) {
    return static_cast<std::size_t>(std::max(1, s.rightEdge - s.fieldColumn));
}

// The field follows the cursor by as little as it must: a character at a time at its
// edges, a jump after Home or End.
void keepCursorInField(LineEditState& s) {
    const std::size_t w = fieldWidth(s);
    if (s.firstShown + w < s.cursor + 1) s.firstShown = s.cursor + 1 - w;
    if (s.cursor < s.firstShown) s.firstShown = s.cursor;
}

void drawField(const LineEditState& s) {
    const std::size_t w = fieldWidth(s);
    const std::string_view shown =
        std::string_view(s.text).substr(std::min(s.firstShown, s.length()), w);
    screen::writeText(s.fieldRow, s.fieldColumn, shown, s.attribute);
    const int written = static_cast<int>(shown.size());
    screen::fillCells(s.fieldRow, s.fieldColumn + written, static_cast<int>(w) - written, 1, ' ',
                      s.attribute);
}

// Never past the text, and never where no character could go: a full text keeps the
// cursor on its last character.
bool canStandAt(const LineEditState& s, std::size_t p) {
    return p <= s.length() && p + 1 <= s.capacity;
}

void moveRight(LineEditState& s) {
    if (canStandAt(s, s.cursor + 1)) ++s.cursor;
}

void deleteAtCursor(LineEditState& s) {
    if (s.cursor < s.length()) s.text.erase(s.cursor, 1);
}

void moveToEnd(LineEditState& s) {
    s.cursor = s.length() == s.capacity ? s.length() - 1 : s.length();
}

// Only the space separates words here: a file name or a search text has its own
// punctuation, and Tabs are characters like any other.
void wordLeft(LineEditState& s) {
    std::size_t p = s.cursor;
    while (p > 0 && s.text[p - 1] == SPACE) --p;
    if (p == 0) return;  // only spaces before the cursor
    while (p > 0 && s.text[p - 1] != SPACE) --p;
    s.cursor = p;
}

void wordRight(LineEditState& s) {
    if (s.text.empty()) return;
    std::size_t p = s.cursor;
    while (p < s.length() && s.text[p] != SPACE) ++p;
    while (p < s.length() && s.text[p] == SPACE) ++p;
    s.cursor = std::min(p, s.length() - 1);
}

void typeChar(LineEditState& s, char c) {
    if (core::readInsertState() || s.cursor == s.length()) {
        // A full text makes room by losing its last character.
        s.text.insert(s.cursor, 1, c);
        if (s.length() > s.capacity) s.text.pop_back();
    } else {
        s.text[s.cursor] = c;
    }
    moveRight(s);
}

void extendedKey(LineEditState& s, std::uint8_t code) {
    switch (code) {
        case scan::HOME: s.cursor = 0; break;
        case scan::END: moveToEnd(s); break;
        case scan::LEFT:
            if (s.cursor > 0) --s.cursor;
            break;
        case scan::RIGHT: moveRight(s); break;
        case scan::DEL: deleteAtCursor(s); break;
        case scan::CTRL_LEFT: wordLeft(s); break;
        case scan::CTRL_RIGHT: wordRight(s); break;
        case scan::CTRL_END: s.text.resize(s.cursor); break;
        default: break;  // Ins has already flipped the toggle in the BIOS
    }
}

}  // namespace

Entry editLine(LineEditState& s) {
    s.capacity = std::max<std::size_t>(s.capacity, 1);
    const std::size_t nul = s.text.find('\0');
    if (nul != std::string::npos) s.text.resize(nul);
    if (s.length() > s.capacity) s.text.resize(s.capacity);
    s.cursor = 0;
    s.firstShown = 0;
    const auto show = [&s] {
        keepCursorInField(s);
        drawField(s);
        screen::placeCursor(s.fieldRow, s.fieldColumn + static_cast<int>(s.cursor - s.firstShown),
                            true);
    };
    for (;;) {
        show();
        const core::KeyCode key = awaitKey([&] {
            if (s.placePrompt) s.placePrompt(s);
            show();
        });
        if (key.extended) {
            extendedKey(s, key.code);
        } else if (key.code == character::ENTER || key.code == character::ESC) {
            screen::hideCursor();
            return {key.code == character::ENTER ? Closing::Enter : Closing::Esc, s.length()};
        } else if (key.code == character::BACKSPACE) {
            if (s.cursor > 0) {
                --s.cursor;
                deleteAtCursor(s);
            }
        } else if (key.code != 0) {  // 0: a character the code page lacks
            typeChar(s, static_cast<char>(key.code));
        }
    }
}

}  // namespace prompt
