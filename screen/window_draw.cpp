#include "screen/window_draw.h"

#include <algorithm>
#include <array>

#include "core/line_rules.h"
#include "screen/status_line.h"
#include "screen/video.h"

namespace screen {

using core::Offset;

// The widest row a text mode has.
constexpr int MAX_ROW = 255;

namespace {

// One line of the text from p on row `row`. A UTF-8 text's characters go into video
// memory as their code page 437 byte, or the substitute glyph where the code page has
// none, with the character itself in the cell's extension beside it.
template <bool Utf8>
Offset drawLineOf(int row, Offset p) {
    core::EditorState& e = core::ed();
    core::FileSlot& s = core::slot();
    const core::TextView t = core::activeText();
    const int columns = std::min(e.screenColumns, MAX_ROW);
    const bool marking = s.marking;

    // The row is made here and stored in one go; the characters beyond the code page go
    // beside it afterwards.
    std::array<std::uint16_t, MAX_ROW> cells;
    std::array<char32_t, MAX_ROW> characters;
    bool anyCharacter = false;
    const auto cell = [](std::uint8_t ch, std::uint8_t attribute) {
        return static_cast<std::uint16_t>(ch | (attribute << 8));
    };
    const auto finish = [&](int filled) {
        CellWriter w;
        w.putRow(row, 0, cells.data(), filled);
        if (Utf8 && anyCharacter)
            for (int c = 0; c < filled; ++c)
                if (characters[static_cast<std::size_t>(c)]) w.putCharacter(row, c, characters[static_cast<std::size_t>(c)]);
    };

    core::DisplayColumn hidden = 0;  // display columns skipped so far at the left
    int col = 0;
    auto emit = [&](std::uint8_t ch, Offset at, char32_t character = 0) {
        if (hidden < s.hScroll) {
            ++hidden;
            return;
        }
        const bool inBlock = marking && at >= s.blockStart && at < s.blockEnd;
        const auto c = static_cast<std::size_t>(col);
        cells[c] = cell(ch, inBlock ? e.highlightAttr : e.textAttr);
        if (Utf8) {
            characters[c] = character;
            anyCharacter |= character != 0;
        }
        ++col;
    };

    while (p < t.end) {
        const Offset at = p;
        const std::uint8_t b = t.at(p++);
        if (b == t.lineEnd) {
            p = core::skipLineBreak(t, at);
            break;
        }
        if (b == core::TAB) {
            emit(' ', at);
            while ((hidden + static_cast<core::DisplayColumn>(col)) % core::TAB_WIDTH != 0 &&
                   col < columns)
                emit(' ', at);
        } else if (Utf8 && b >= 0x80) {
            const std::size_t n = core::utf8Length(t.bytes, at, t.end);
            if (n == 1) {
                emit(b, at);  // no part of a character: its own glyph
            } else {
                const char32_t c = core::utf8Decode(t.bytes, at, n);
                const std::uint8_t shown = core::cp437ByteOf(c);
                emit(shown ? shown : core::SUBSTITUTE_GLYPH, at, c);
                p = at + n;
            }
        } else {
            emit(b, at);
        }
        if (col >= columns) {  // the row is full
            if (p < t.end && t.at(p) != t.lineEnd) {
                cells[static_cast<std::size_t>(columns - 1)] = cell(CONTINUATION_MARK, e.highlightAttr);
                if (Utf8) characters[static_cast<std::size_t>(columns - 1)] = 0;
            }
            finish(columns);
            return core::nextLineStart(t, p).value_or(t.end);
        }
    }
    s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::CURSOR_LINE);
    for (; col < columns; ++col) {
        cells[static_cast<std::size_t>(col)] = cell(' ', e.textAttr);
        if (Utf8) characters[static_cast<std::size_t>(col)] = 0;
    }
    finish(columns);
    return p;
}

}  // namespace

core::Offset drawLine(int row, Offset p) {
    return core::slot().charset == core::Charset::Utf8 ? drawLineOf<true>(row, p)
                                                       : drawLineOf<false>(row, p);
}

void redrawWindow() {
    refreshStatus();
    core::FileSlot& s = core::slot();
    Offset p = s.topLine;
    for (int row = s.firstTextRow; row <= core::ed().lastTextRow; ++row) p = drawLine(row, p);
    s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::WINDOW);
}

void redrawFromCursorLine() {
    core::FileSlot& s = core::slot();
    Offset p = core::lineStartOf(core::activeText(), s.cursor);
    for (int row = s.cursorRow; row <= core::ed().lastTextRow; ++row) p = drawLine(row, p);
    s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::WINDOW);
}

void redrawCursorLine() {
    core::FileSlot& s = core::slot();
    drawLine(s.cursorRow, core::lineStartOf(core::activeText(), s.cursor));
}

}  // namespace screen
