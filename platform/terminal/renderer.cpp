#include "platform/terminal/renderer.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ascii_runs.h"
#include "platform/terminal/cp437.h"

namespace platform::terminal {
namespace {

constexpr std::string_view CSI = "\x1b[";
constexpr std::string_view AUTOWRAP_OFF = "\x1b[?7l";
constexpr std::string_view AUTOWRAP_ON = "\x1b[?7h";

void appendNumber(std::string& out, int n) {
    char digits[12];
    char* end = digits + sizeof digits;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    out.append(p, end);
}

void appendCup(std::string& out, int row, int column) {
    out += CSI;
    appendNumber(out, row + 1);
    out += ';';
    appendNumber(out, column + 1);
    out += 'H';
}

// A cell the terminal shows as one byte of ASCII, a blank (00h or 20h) as a space.
bool plainCell(pc::Cell cell, char32_t character) {
    return character == 0 && (cell.character == 0 || printableAscii(cell.character));
}

// Whether the terminal draws c in one cell. wcwidth answers after the C library knows
// UTF-8; the editor sets no locale of its own, so the character type is set once here.
bool takesOneCell(char32_t c) {
    static const bool utf8 = [] {
        const char* now = std::setlocale(LC_CTYPE, nullptr);
        const std::string_view name = now ? now : "";
        if (name.find("UTF-8") != std::string_view::npos || name.find("utf8") != std::string_view::npos)
            return true;
        return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    }();
    return utf8 && c >= 0xA0 && wcwidth(static_cast<wchar_t>(c)) == 1;
}


constexpr int COLUMN_WORDS = (pc::Pc::MAX_COLUMNS + 63) / 64;

// One bit a column, set where the page's cell is not what the terminal holds: another
// byte, attribute or character (a blank is the same whichever of 00h and 20h it holds).
// Eight cells at a time where the processor has the instructions for it.
void markDifferences(const std::uint8_t* cells, const char32_t* characters, const pc::Cell* shown,
                     const char32_t* shownCharacters, int columns, std::uint64_t (&differs)[COLUMN_WORDS]) {
    for (std::uint64_t& w : differs) w = 0;
    int c = 0;
#if defined(__SSE2__)
    auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
    const __m128i blank = _mm_set1_epi8(0x20);
    const __m128i characterBytes = _mm_set1_epi16(0x00FF);  // the low byte of a cell
    const __m128i ones = _mm_set1_epi32(-1);
    for (; c + 8 <= columns; c += 8) {
        const __m128i now = load(cells + 2 * c), was = load(shown + c);
        const __m128i sameBytes =
            _mm_or_si128(_mm_cmpeq_epi8(now, was),
                         _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(now, was), blank), characterBytes));
        const __m128i sameCells = _mm_cmpeq_epi16(sameBytes, ones);
        const __m128i sameCharacters =
            _mm_packs_epi32(_mm_cmpeq_epi32(load(characters + c), load(shownCharacters + c)),
                            _mm_cmpeq_epi32(load(characters + c + 4), load(shownCharacters + c + 4)));
        const __m128i same = _mm_and_si128(sameCells, sameCharacters);
        const auto bits = static_cast<unsigned>(~_mm_movemask_epi8(_mm_packs_epi16(same, same))) & 0xFFu;
        differs[c / 64] |= std::uint64_t{bits} << (c % 64);
    }
#endif
    for (; c < columns; ++c) {
        const std::uint8_t ch = cells[2 * c], was = shown[c].character;
        const bool same = cells[2 * c + 1] == shown[c].attribute && characters[c] == shownCharacters[c] &&
                          (ch == was || (ch | was) == 0x20);
        differs[c / 64] |= std::uint64_t{!same} << (c % 64);
    }
}

// The first column from `from` on whose bit is set, or `columns`.
int nextDiffering(const std::uint64_t (&differs)[COLUMN_WORDS], int from, int columns) {
    for (int w = from / 64; w * 64 < columns; ++w) {
        const std::uint64_t bits = differs[w] & (w == from / 64 ? ~std::uint64_t{0} << (from % 64) : ~std::uint64_t{0});
        if (bits != 0) return std::min(columns, 64 * w + std::countr_zero(bits));
    }
    return columns;
}

// How far from `from` (up to `limit`) the differing cells run on that are plain ASCII in
// `attribute`; their bytes go to `out`.
int plainRun(const std::uint8_t* cells, const char32_t* characters, const std::uint64_t (&differs)[COLUMN_WORDS],
             int from, int limit, std::uint8_t attribute, char* out) {
    int c = from;
    for (; c < limit; ++c) {
        const std::uint8_t ch = cells[2 * c];
        if (((differs[c / 64] >> (c % 64)) & 1) == 0 || cells[2 * c + 1] != attribute || characters[c] != 0 ||
            !printableAscii(ch))
            break;
        out[c - from] = static_cast<char>(ch);
    }
    return c;
}

}  // namespace

void Renderer::setTerminalSize(int columns, int rows) {
    termColumns_ = std::max(1, columns);
    termRows_ = std::max(1, rows);
    valid_ = false;
}

void Renderer::setMonochromeAttribute(std::string& out, std::uint8_t attribute) {
    const int fg = attribute & 0x07, bg = (attribute >> 4) & 0x07;
    const bool intense = (attribute & 0x08) != 0, blink = blink_ && (attribute & 0x80);
    std::string params = "0";
    auto add = [&](const std::string& p) { params += ';' + p; };
    if (fg == 0 && bg == 7) {  // reverse: black on the lit colour
        add(foregroundSgr(0, options_.depth, options_.brightByBold));
        add(backgroundSgr(7, options_.depth));
    } else if (fg == 0) {  // nothing lit: invisible
        add(foregroundSgr(0, options_.depth, options_.brightByBold));
        add(backgroundSgr(0, options_.depth));
    } else {
        add(foregroundSgr(intense ? 15 : 7, options_.depth, options_.brightByBold));
        add(backgroundSgr(0, options_.depth));
        if (fg == 1) add("4");  // the underline of attribute 01h and 09h
    }
    if (blink) add("5");
    out += CSI;
    out += params;
    out += 'm';
    attribute_ = attribute;
}

void Renderer::setAttribute(std::string& out, std::uint8_t attribute) {
    if (attribute_ == attribute) return;
    if (monochrome_) return setMonochromeAttribute(out, attribute);
    const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
    const bool blink = (attribute & 0x80) != 0;
    std::string params;
    auto add = [&](const std::string& p) {
        if (!params.empty()) params += ';';
        params += p;
    };
    const bool known = attribute_ >= 0;
    if (!known) add("0");
    if (!known || (attribute_ & 0x0F) != fg) add(foregroundSgr(fg, options_.depth, options_.brightByBold));
    if (!known || ((attribute_ >> 4) & 0x07) != bg) add(backgroundSgr(bg, options_.depth));
    const bool wasBlink = known && (attribute_ & 0x80);
    if (blink && !wasBlink) add("5");
    if (!blink && wasBlink) add("25");
    out += CSI;
    out += params;
    out += 'm';
    attribute_ = attribute;
}

void Renderer::drawCell(std::string& out, int row, int column, pc::Cell cell, char32_t character) {
    if (row != writeRow_ || column != writeColumn_) appendCup(out, row, column);
    setAttribute(out, cell.attribute);
    // The character a UTF-8 text holds, where the terminal gives it one cell; else the
    // code page 437 byte, so that the grid never shifts.
    if (character == 0 && printableAscii(cell.character)) {
        out += static_cast<char>(cell.character);  // most cells: ASCII, its own glyph
    } else {
        // A terminal may count a glyph beyond ASCII as two cells where the C library
        // counts one: from it to the row's end autowrap is off, so that what it pushes
        // past the last column stays on its row and never scrolls the screen. Elsewhere
        // autowrap stays on, where terminals take text fastest (tmux several times faster).
        std::string own;
        std::string_view glyph;
        if (character != 0 && takesOneCell(character)) {
            own = utf8Of(character);
            glyph = own;
        } else {
            glyph = glyphUtf8(cell.character);
        }
        if (glyph.size() > 1 && !autowrapOff_) {
            out += AUTOWRAP_OFF;
            autowrapOff_ = true;
        }
        out += glyph;
    }
    writeRow_ = row;
    writeColumn_ = column + 1;
    // At the last column the terminal's cursor stays put (pending wrap, or no wrap at
    // all): the next cell needs its own position.
    if (writeColumn_ >= termColumns_) writeColumn_ = -1;
}

void Renderer::placeCursor(std::string& out, const pc::Pc& pc) {
    const pc::CursorView c = pc.cursor();
    // A cursor outside the part of the page the terminal can show is not shown either.
    const bool visible = !c.hidden && c.row < rows_ && c.column < columns_;
    if (visible) {
        if (writeRow_ != c.row || writeColumn_ != c.column) {
            appendCup(out, c.row, c.column);
            writeRow_ = c.row;
            writeColumn_ = c.column;
        }
        if (!cursor_.shapeKnown || cursor_.tall != c.tall()) {
            if (options_.cursorStyle == CursorStyle::LinuxConsole)
                out += c.tall() ? "\x1b[?6c" : "\x1b[?2c";
            else
                out += c.tall() ? "\x1b[1 q" : "\x1b[3 q";  // blinking, as the PC's
            cursor_.tall = c.tall();
            cursor_.shapeKnown = true;
        }
    }
    if (visible != cursor_.visible) out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor_.visible = visible;
}

std::string Renderer::frame(const pc::Pc& pc) {
    std::string out;
    const int columns = std::min(pc.columns(), termColumns_);
    const int rows = std::min(pc.rows(), termRows_);
    const bool full = !valid_ || columns != columns_ || rows != rows_ ||
                      monochrome_ != pc.showsMonochrome() || blink_ != pc.blinkEnabled();
    if (full) {
        monochrome_ = pc.showsMonochrome();
        blink_ = pc.blinkEnabled();
        columns_ = columns;
        rows_ = rows;
        shown_.assign(static_cast<std::size_t>(columns * rows), pc::Cell{0, 0});
        shownCharacters_.assign(static_cast<std::size_t>(columns * rows), 0);
        attribute_ = -1;
        // Whatever lies outside the PC's page is cleared in the terminal's default colours.
        out += "\x1b[0m\x1b[2J";
        writeRow_ = writeColumn_ = -1;
        cursor_.shapeKnown = false;
        out += "\x1b[?25l";  // shown again below when the PC's cursor is on
        cursor_.visible = false;
        valid_ = true;
    }
    bool changed = false;
    std::string cells;
    cells.reserve(static_cast<std::size_t>(rows_ * columns_) * 2);  // a whole new screen without growing
    const pc::Pc::ShownPage page = pc.shownPage();
    const int stride = pc.columns();
    // Where the page does not lie whole in memory, each row is read cell by cell into these.
    std::uint8_t rowCells[2 * pc::Pc::MAX_COLUMNS];
    char32_t rowCharacters[pc::Pc::MAX_COLUMNS];
    for (int r = 0; r < rows_; ++r) {
        pc::Cell* shownRow = shown_.data() + static_cast<std::size_t>(r * columns_);
        char32_t* shownRowCharacters = shownCharacters_.data() + static_cast<std::size_t>(r * columns_);
        const std::uint8_t* pageRow = rowCells;
        const char32_t* pageRowCharacters = rowCharacters;
        if (page.cells) {
            pageRow = page.cells + 2 * static_cast<std::size_t>(r * stride);
            pageRowCharacters = page.characters + static_cast<std::size_t>(r * stride);
        } else {
            for (int c = 0; c < columns_; ++c) {
                const pc::Cell cell = pc.cell(r, c);
                rowCells[2 * c] = cell.character;
                rowCells[2 * c + 1] = cell.attribute;
                rowCharacters[c] = pc.cellCharacter(r, c);
            }
        }
        // A row the terminal holds as it is (most rows of most frames).
        static_assert(sizeof(pc::Cell) == 2, "a cell as the page holds it: character, attribute");
        const auto width = static_cast<std::size_t>(columns_);
        if (!full && std::memcmp(pageRow, shownRow, 2 * width) == 0 &&
            std::memcmp(pageRowCharacters, shownRowCharacters, width * sizeof(char32_t)) == 0)
            continue;
        std::uint64_t differs[COLUMN_WORDS];
        if (full) {
            for (int w = 0; w < COLUMN_WORDS; ++w) {
                const int left = columns_ - 64 * w;
                differs[w] = left >= 64 ? ~std::uint64_t{0} : left > 0 ? (std::uint64_t{1} << left) - 1 : 0;
            }
        } else {
            markDifferences(pageRow, pageRowCharacters, shownRow, shownRowCharacters, columns_, differs);
        }
        // Only the cells that differ are looked at, in the order of their columns.
        for (int c = nextDiffering(differs, 0, columns_); c < columns_; c = nextDiffering(differs, c, columns_)) {
            if (!changed && cursor_.visible && !options_.synchronizedOutput) {
                cells += "\x1b[?25l";  // no cursor running over the cells being drawn
                cursor_.visible = false;
            }
            changed = true;
            // A few unchanged cells since the last one drawn, plain and in the colours the
            // terminal is set to: written again, which takes fewer bytes than moving the
            // terminal's cursor past them.
            if (!full && r == writeRow_ && writeColumn_ >= 0 && c > writeColumn_ && c - writeColumn_ <= 4) {
                bool plain = true;
                for (int k = writeColumn_; k < c && plain; ++k)
                    plain = shownRow[k].attribute == attribute_ && plainCell(shownRow[k], shownRowCharacters[k]);
                if (plain) {
                    for (int k = writeColumn_; k < c; ++k)
                        cells += shownRow[k].character == 0 ? ' ' : static_cast<char>(shownRow[k].character);
                    writeColumn_ = c;
                }
            }
            // Most cells: ASCII right after the last one, in the colours set, and the cells
            // after it alike: their bytes as they stand, in one piece.
            if (r == writeRow_ && c == writeColumn_ && attribute_ >= 0) {
                char run[pc::Pc::MAX_COLUMNS];
                const int end = plainRun(pageRow, pageRowCharacters, differs, c,
                                         std::min(columns_, termColumns_ - 1),
                                         static_cast<std::uint8_t>(attribute_), run);
                if (end > c) {
                    cells.append(run, static_cast<std::size_t>(end - c));
                    std::memcpy(shownRow + c, pageRow + 2 * c, 2 * static_cast<std::size_t>(end - c));
                    std::fill(shownRowCharacters + c, shownRowCharacters + end, 0);
                    writeColumn_ = end;
                    c = end;
                    continue;
                }
            }
            const pc::Cell now{pageRow[2 * c], pageRow[2 * c + 1]};
            shownRow[c] = now;
            shownRowCharacters[c] = pageRowCharacters[c];
            drawCell(cells, r, c, now, pageRowCharacters[c]);
            ++c;
        }
        if (autowrapOff_) {
            cells += AUTOWRAP_ON;
            autowrapOff_ = false;
        }
    }
    out += cells;
    placeCursor(out, pc);
    if (pc.bellsRung() != bells_) {  // the bell the editor rang since the last frame
        bells_ = pc.bellsRung();
        out += '\a';
    }
    if (out.empty()) return out;
    if (options_.synchronizedOutput) out = "\x1b[?2026h" + out + "\x1b[?2026l";
    return out;
}

std::string Renderer::notice(const std::vector<std::string>& lines) {
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
    out += AUTOWRAP_OFF;  // a line as wide as the terminal stays on its row
    for (int r = 0; r < termRows_ && r < static_cast<int>(lines.size()); ++r) {
        appendCup(out, r, 0);
        // Cut after as many characters (UTF-8 lead bytes) as the row has cells.
        int shown = 0;
        for (const char c : lines[static_cast<std::size_t>(r)]) {
            const bool lead = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            if (lead && shown++ == termColumns_) break;
            out += c;
        }
    }
    out += AUTOWRAP_ON;
    valid_ = false;
    attribute_ = -1;
    cursor_ = ShownCursor{};
    writeRow_ = writeColumn_ = -1;
    return out;
}

std::string Renderer::restoreSequence() const {
    std::string out = "\x1b[0m";
    if (options_.cursorStyle == CursorStyle::LinuxConsole) out += "\x1b[?0c";
    else out += "\x1b[" + std::to_string(options_.restoredCursor) + " q";
    out += "\x1b[?25h";
    return out;
}

}  // namespace platform::terminal
