// The keys of the one-line editor and the field that shows a window on its text.
#include "prompt/line_edit.h"

#include <algorithm>
#include <string_view>

#include "core/characters.h"
#include "core/keyboard.h"
#include "platform/code_page_437.h"
#include "screen/video.h"

namespace prompt {
namespace {

constexpr char SPACE = ' ';
namespace character = core::character;
namespace scan = core::scan;

std::size_t fieldWidth(const LineEditState& s) {
    return static_cast<std::size_t>(std::max(1, s.rightEdge - s.fieldColumn));
}

const std::uint8_t* bytesOf(const LineEditState& s) {
    return reinterpret_cast<const std::uint8_t*>(s.text.data());
}
// Past the character at p (p < length).
std::size_t after(const LineEditState& s, std::size_t p) {
    return s.utf8 ? p + core::utf8Length(bytesOf(s), p, s.length()) : p + 1;
}
// Start of the character before p (p > 0).
std::size_t before(const LineEditState& s, std::size_t p) {
    return s.utf8 ? core::utf8Before(bytesOf(s), p) : p - 1;
}
// Cells the characters from `from` to `to` take.
std::size_t cellsBetween(const LineEditState& s, std::size_t from, std::size_t to) {
    if (!s.utf8) return to - from;
    std::size_t n = 0;
    for (std::size_t p = from; p < to; p = after(s, p)) ++n;
    return n;
}

// The field follows the cursor by as little as it must: a character at a time at its
// edges, a jump after Home or End.
void keepCursorInField(LineEditState& s) {
    const std::size_t w = fieldWidth(s);
    if (s.cursor < s.firstShown) s.firstShown = s.cursor;
    if (!s.utf8) {
        if (s.firstShown + w < s.cursor + 1) s.firstShown = s.cursor + 1 - w;
        return;
    }
    while (cellsBetween(s, s.firstShown, s.cursor) + 1 > w) s.firstShown = after(s, s.firstShown);
}

void drawField(const LineEditState& s) {
    const std::size_t w = fieldWidth(s);
    int written = 0;
    if (!s.utf8) {
        const std::string_view shown =
            std::string_view(s.text).substr(std::min(s.firstShown, s.length()), w);
        screen::writeText(s.fieldRow, s.fieldColumn, shown, s.attribute);
        written = static_cast<int>(shown.size());
    } else {
        // Each character as the window draws one of a UTF-8 text.
        screen::CellWriter cells;
        for (std::size_t p = s.firstShown; p < s.length() && static_cast<std::size_t>(written) < w;
             p = after(s, p), ++written) {
            const std::size_t n = core::utf8Length(bytesOf(s), p, s.length());
            const int column = s.fieldColumn + written;
            if (n == 1) {
                cells.put(s.fieldRow, column, bytesOf(s)[p], s.attribute);
                continue;
            }
            const char32_t c = core::utf8Decode(bytesOf(s), p, n);
            const std::uint8_t b = core::cp437ByteOf(c);
            cells.put(s.fieldRow, column, b ? b : core::SUBSTITUTE_GLYPH, s.attribute);
            cells.putCharacter(s.fieldRow, column, c);
        }
    }
    screen::fillCells(s.fieldRow, s.fieldColumn + written, static_cast<int>(w) - written, 1, ' ',
                      s.attribute);
}

// Never past the text, and never where no character could go: a full text keeps the
// cursor on its last character.
bool canStandAt(const LineEditState& s, std::size_t p) {
    return p <= s.length() && p + 1 <= s.capacity;
}

void moveRight(LineEditState& s) {
    const std::size_t next = s.cursor < s.length() ? after(s, s.cursor) : s.cursor + 1;
    if (canStandAt(s, next)) s.cursor = next;
}

void deleteAtCursor(LineEditState& s) {
    if (s.cursor < s.length()) s.text.erase(s.cursor, after(s, s.cursor) - s.cursor);
}

void moveToEnd(LineEditState& s) {
    s.cursor = s.length() >= s.capacity && s.length() > 0 ? before(s, s.length()) : s.length();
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
    s.cursor = p < s.length() ? p : before(s, s.length());
}

// One character of n bytes typed at the cursor.
void typeChar(LineEditState& s, const char* c, std::size_t n) {
    if (core::readInsertState() || s.cursor == s.length()) {
        s.text.insert(s.cursor, c, n);
    } else {
        s.text.replace(s.cursor, after(s, s.cursor) - s.cursor, c, n);
    }
    // A full text makes room by losing its last characters.
    while (s.length() > s.capacity) s.text.resize(before(s, s.length()));
    if (s.cursor >= s.length()) {  // the character typed was lost with them
        s.cursor = s.length();
        return;
    }
    moveRight(s);
}

// A typed key: its byte in a code page 437 text, its character's bytes in a UTF-8 one.
void typeKey(LineEditState& s, const core::KeyCode& key) {
    if (!s.utf8 || (key.character == 0 && key.code < 0x80)) {
        if (key.code == 0) return;  // a character the code page lacks
        const char c = static_cast<char>(key.code);
        typeChar(s, &c, 1);
        return;
    }
    const char32_t c = key.character ? key.character : platform::cp437Glyph(key.code);
    std::uint8_t bytes[4];
    const std::size_t n = core::utf8Encode(c, bytes);
    if (n > s.capacity) return;
    typeChar(s, reinterpret_cast<const char*>(bytes), n);
}

void extendedKey(LineEditState& s, std::uint8_t code) {
    switch (code) {
        case scan::HOME: s.cursor = 0; break;
        case scan::END: moveToEnd(s); break;
        case scan::LEFT:
            if (s.cursor > 0) s.cursor = before(s, s.cursor);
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
        screen::placeCursor(s.fieldRow,
                            s.fieldColumn + static_cast<int>(cellsBetween(s, s.firstShown, s.cursor)),
                            true);
    };
    for (;;) {
        show();
        const core::KeyCode key = awaitKey([&] {
            if (s.placePrompt) s.placePrompt(s);
            show();
        });
        if (key.pasted()) {
            // Pasted keys are text. A line break ends the paste, not the entry: the rest
            // of it is dropped.
            if (key.extended) continue;
            if (key.code == character::ENTER) {
                core::dropRestOfPaste(key.paste);
            } else {
                typeKey(s, key);
            }
        } else if (key.extended) {
            extendedKey(s, key.code);
        } else if (key.code == character::ENTER || key.code == character::ESC) {
            screen::hideCursor();
            return {key.code == character::ENTER ? Closing::Enter : Closing::Esc, s.length()};
        } else if (key.code == character::BACKSPACE) {
            if (s.cursor > 0) {
                s.cursor = before(s, s.cursor);
                deleteAtCursor(s);
            }
        } else {
            typeKey(s, key);
        }
    }
}

}  // namespace prompt
