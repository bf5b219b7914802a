// The renderer on a PC whose video memory the test fills: glyphs for every byte value,
// nothing but the renderer's own sequences in the output, only changed cells per frame,
// colours at each depth, and the cursor's shapes.
#include <gtest/gtest.h>

#include <iconv.h>

#include <random>
#include <string>

#include "platform/pc/pc.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/renderer.h"
#include "tests/headless/headless.h"

namespace {

using platform::pc::Pc;
using platform::terminal::ColourDepth;
using platform::terminal::CursorStyle;
using platform::terminal::glyphOf;
using platform::terminal::Renderer;
using platform::terminal::RenderOptions;

// A cell is two bytes, the character low and the attribute high. Row 3, column 10 of an 80-column
// page lies at (3 * 80 + 10) * 2 = 500. The width comes from the PC, so setTextSize has to be
// called first.
void put(Pc& pc, int row, int column, std::uint8_t ch, std::uint8_t attr) {
    pc.write16(Pc::VIDEO_COLOUR + static_cast<platform::Linear>((row * pc.columns() + column) * 2),
               static_cast<std::uint16_t>(ch | (attr << 8)));
}

// A small terminal: the output parsed back into a grid of characters, with every escape
// sequence checked against the few the renderer may send. It wraps as terminals do (a
// character past the last column goes to the next row, and past the last row scrolls the
// screen, which no frame may make it do) unless autowrap is off; `wide` is a character it
// takes as two cells, as a terminal that counts such a character wide does.
struct Screen {
    int columns, rows;
    std::vector<std::u32string> cells;
    std::vector<std::string> foreign;  // anything that is not ours
    int row = 0, column = 0;
    bool autowrap = true;
    char32_t wide = 0;

    Screen(int c, int r) : columns(c), rows(r), cells(static_cast<std::size_t>(r), std::u32string(static_cast<std::size_t>(c), U' ')) {}

    void feed(const std::string& out) {
        std::size_t i = 0;
        while (i < out.size()) {
            const auto b = static_cast<unsigned char>(out[i]);
            if (b == 0x1b) {
                i = sequence(out, i);
                continue;
            }
            if (b < 0x20 || b == 0x7F) {
                foreign.push_back("control byte " + std::to_string(b));
                ++i;
                continue;
            }
            char32_t c = 0;
            int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
            for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(out[i + static_cast<std::size_t>(k)]) & 0x3F);
            if (c >= 0x80 && c < 0xA0) foreign.push_back("C1 control");
            const int width = c == wide ? 2 : 1;
            if (column + width > columns) {
                if (autowrap) {
                    column = 0;
                    if (++row == rows) {
                        foreign.push_back("the screen scrolled");
                        cells.erase(cells.begin());
                        cells.emplace_back(static_cast<std::size_t>(columns), U' ');
                        --row;
                    }
                } else {
                    column = columns - width;
                }
            }
            if (row < rows && column < columns) cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = c;
            column += width;
            i += static_cast<std::size_t>(length);
        }
    }

    std::size_t sequence(const std::string& out, std::size_t i) {
        if (i + 1 >= out.size() || out[i + 1] != '[') {
            foreign.push_back("escape without CSI");
            return i + 1;
        }
        std::size_t j = i + 2;
        while (j < out.size() && static_cast<unsigned char>(out[j]) >= 0x20 && static_cast<unsigned char>(out[j]) <= 0x3F) ++j;
        const std::string params = out.substr(i + 2, j - i - 2);
        const char final = j < out.size() ? out[j] : '\0';
        const std::string whole = out.substr(i, j - i + 1);
        if (final == 'H') {
            const std::size_t semi = params.find(';');
            row = std::stoi(params.substr(0, semi)) - 1;
            column = std::stoi(params.substr(semi + 1)) - 1;
        } else if (whole == "\x1b[?7l" || whole == "\x1b[?7h") {
            autowrap = whole == "\x1b[?7h";
        } else if (final == 'm' || final == 'J' || (final == 'q' && !params.empty() && params.back() == ' ') ||
                   whole == "\x1b[?25h" || whole == "\x1b[?25l" || whole == "\x1b[?2026h" ||
                   whole == "\x1b[?2026l" || (final == 'c' && params[0] == '?')) {
            // ours
        } else {
            foreign.push_back(whole);
        }
        return j + 1;
    }
};

TEST(Renderer, EveryByteValueShowsItsGlyphAndNothingElse) {
    Pc pc;
    pc.setTextSize(32, 10);
    // The 256 values fill the first eight rows of 32; 41h, for one, goes to row 2, column 1.
    for (int b = 0; b < 256; ++b) put(pc, b / 32, b % 32, static_cast<std::uint8_t>(b), 0x1F);
    Renderer r(RenderOptions{});
    r.setTerminalSize(32, 10);
    const std::string out = r.frame(pc);
    Screen s(32, 10);
    s.feed(out);
    EXPECT_TRUE(s.foreign.empty()) << s.foreign.front();
    for (int b = 0; b < 256; ++b) {
        const char32_t shown = s.cells[static_cast<std::size_t>(b / 32)][static_cast<std::size_t>(b % 32)];
        EXPECT_EQ(static_cast<std::uint32_t>(shown), static_cast<std::uint32_t>(glyphOf(static_cast<std::uint8_t>(b)))) << b;
    }
    // Spot checks of the glyphs the editor's screen relies on.
    EXPECT_EQ(glyphOf(0x00), U' ');
    EXPECT_EQ(glyphOf(0x04), U'\u2666');  // the continuation mark
    EXPECT_EQ(glyphOf(0x0A), U'\u25D9');  // a lone LF in the text
    EXPECT_EQ(glyphOf(0x1A), U'\u2192');
    EXPECT_EQ(glyphOf(0x1B), U'\u2190');
    EXPECT_EQ(glyphOf(0x7F), U'\u2302');
}

// Compares the table with an independent one, in both directions. Only the upper half can be
// checked so: below 20h iconv gives control characters, not the glyphs a PC shows.
TEST(Renderer, UpperHalfMatchesTheSystemsCodePage) {
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no CP437 here";
    for (int b = 0x80; b < 0x100; ++b) {
        char in = static_cast<char>(b);
        // UTF-32LE is written straight into the variable, which on a little-endian machine then
        // holds the code point. Naming the byte order also keeps iconv from putting a byte-order
        // mark in front.
        char32_t outChar = 0;
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(&outChar);
        std::size_t inLeft = 1, outLeft = sizeof outChar;
        ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1)) << b;
        EXPECT_EQ(static_cast<std::uint32_t>(glyphOf(static_cast<std::uint8_t>(b))),
                  static_cast<std::uint32_t>(outChar)) << std::hex << b;
        EXPECT_EQ(platform::terminal::cp437Of(outChar), b) << std::hex << b;
    }
    iconv_close(cd);
}

TEST(Renderer, AFrameHoldsOnlyTheCellsThatChanged) {
    Pc pc;
    pc.setTextSize(80, 25);
    Renderer r(RenderOptions{});
    r.setTerminalSize(80, 25);
    const std::string first = r.frame(pc);
    // The renderer compares with what it sent last, so this call must come before the page is
    // touched again.
    EXPECT_EQ(r.frame(pc), "");  // nothing changed, nothing sent
    put(pc, 3, 10, 'x', 0x07);
    const std::string second = r.frame(pc);
    Screen s(80, 25);
    s.feed(first);
    s.feed(second);
    EXPECT_EQ(s.cells[3][10], U'x');
    EXPECT_NE(second.find("\x1b[4;11H"), std::string::npos);
    EXPECT_LT(second.size(), 40u) << second;  // one cell, its position, the cursor back
    // The page has 80 * 25 = 2000 cells, so the first frame has to send even the blank ones.
    EXPECT_GT(first.size(), 2000u);
    // A blank is a blank, whether it is 00h or 20h.
    put(pc, 3, 11, 0x00, 0x07);
    EXPECT_EQ(r.frame(pc), "");
}

// Frames after random changes, runs of them with a few cells between left as they were
// (which the renderer may write again rather than move the cursor past): the terminal
// ends showing the page, every cell. Pages whose rows are not a whole number of the
// renderer's eight-cell steps, one wider than 64 cells, and a terminal narrower than the
// page, where the last column shown takes no cell of the run before it.
TEST(Renderer, FramesOfRandomChangesLeaveThePageOnTheTerminal) {
    const struct {
        int pageColumns, pageRows, termColumns, termRows;
    } sizes[] = {{80, 25, 80, 25}, {132, 43, 132, 43}, {83, 20, 83, 20}, {100, 30, 77, 24}, {255, 60, 255, 60}};
    for (const auto& size : sizes) {
        Pc pc;
        pc.setTextSize(size.pageColumns, size.pageRows);
        ASSERT_EQ(pc.columns(), size.pageColumns);
        const int columns = std::min(size.pageColumns, size.termColumns), rows = std::min(pc.rows(), size.termRows);
        Renderer r(RenderOptions{});
        r.setTerminalSize(size.termColumns, size.termRows);
        Screen s(size.termColumns, size.termRows);
        std::mt19937 rng(11);
        const std::uint8_t bytes[] = {'a', 'b', ' ', 0x00, 'x', 0xB0, '~'};
        const std::uint8_t attributes[] = {0x07, 0x1F, 0x70};
        for (int frame = 0; frame < 300; ++frame) {
            for (int change = rng() % 6; change >= 0; --change) {
                const int row = static_cast<int>(rng() % static_cast<unsigned>(pc.rows()));
                int column = static_cast<int>(rng() % static_cast<unsigned>(pc.columns()));
                for (int n = 1 + rng() % 40; n > 0 && column < pc.columns(); --n, column += 1 + static_cast<int>(rng() % 4 == 0 ? rng() % 4 : 0))
                    put(pc, row, column, bytes[rng() % std::size(bytes)], attributes[rng() % std::size(attributes)]);
            }
            s.feed(r.frame(pc));
            ASSERT_TRUE(s.foreign.empty()) << frame;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    ASSERT_EQ(s.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)],
                              glyphOf(pc.cell(row, column).character))
                        << size.pageColumns << " x " << size.pageRows << ", frame " << frame << ", row " << row
                        << ", column " << column;
        }
    }
}

// A glyph the terminal takes as two cells, at the end of the last row and of another
// one: the screen never scrolls, and every row above the last keeps what it shows.
TEST(Renderer, AGlyphTheTerminalTakesWiderNeverScrollsTheScreen) {
    Pc pc;
    pc.setTextSize(80, 25);
    Renderer r(RenderOptions{});
    r.setTerminalSize(80, 25);
    Screen s(80, 25);
    s.wide = glyphOf(0x1A);  // the arrow, of ambiguous width
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) put(pc, row, column, static_cast<std::uint8_t>('a' + row % 26), 0x1F);
    s.feed(r.frame(pc));
    put(pc, 24, 79, 0x1A, 0x1F);
    put(pc, 24, 40, 0x1A, 0x70);
    put(pc, 10, 79, 0x1A, 0x1F);
    s.feed(r.frame(pc));
    EXPECT_TRUE(s.foreign.empty()) << s.foreign.front();
    for (int row = 0; row < 24; ++row)
        EXPECT_EQ(s.cells[static_cast<std::size_t>(row)][0], static_cast<char32_t>(U'a' + row % 26)) << row;
}

TEST(Renderer, ColoursAtEachDepth) {
    struct Case {
        ColourDepth depth;
        bool bold;
        std::string blueBackground, lightRedForeground;
    };
    // Attribute 1Ch is colour 12 on colour 1. In the 256-colour palette 19 is 16 + 3, a pure blue,
    // and 203 is 16 + 5 * 36 + 6 + 1, a light red. The sixteen colours are numbered differently
    // from the PC's, where blue is 1: here it is 4, hence 44. Light red is 91, or red 31 with bold
    // where bold brightens.
    const Case cases[] = {
        {ColourDepth::TrueColour, false, "48;2;0;0;170", "38;2;255;85;85"},
        {ColourDepth::Palette256, false, "48;5;19", "38;5;203"},
        {ColourDepth::Sixteen, false, "44", "91"},
        {ColourDepth::Sixteen, true, "44", "1;31"},
    };
    for (const Case& c : cases) {
        Pc pc;
        pc.setTextSize(40, 12);
        for (int col = 0; col < 40; ++col) put(pc, 0, col, 'a', 0x1C);  // light red on blue
        // 9Ch is 1Ch with bit 7 set, so colours stay the same from the row above and blink alone
        // has to be switched on.
        put(pc, 1, 0, 'b', 0x9C);                                        // blinking
        RenderOptions o;
        o.depth = c.depth;
        o.brightByBold = c.bold;
        Renderer r(o);
        r.setTerminalSize(40, 12);
        const std::string out = r.frame(pc);
        EXPECT_NE(out.find(c.blueBackground), std::string::npos) << out.substr(0, 80);
        EXPECT_NE(out.find(c.lightRedForeground), std::string::npos) << out.substr(0, 80);
        EXPECT_NE(out.find("\x1b[5m"), std::string::npos);  // blink on for the next cell, all else kept
    }
}

TEST(Renderer, CursorShapesAndHiding) {
    headless::Headless h;  // the editor itself places the cursor
    h.type("ab").keys("Ins");
    h.start();
    Renderer r(RenderOptions{});
    r.setTerminalSize(80, 25);
    std::string out = r.frame(h.pc);
    EXPECT_FALSE(h.cursor().tall());  // Ins: overwrite
    EXPECT_NE(out.find("\x1b[3 q"), std::string::npos);
    // Row 1, column 2 counted from 0: just behind the two letters typed.
    EXPECT_NE(out.find("\x1b[2;3H"), std::string::npos);
    // Showing the cursor comes last, once it stands in its place.
    EXPECT_EQ(out.substr(out.size() - 6), "\x1b[?25h");
    // The insert shape, and the cursor switched off.
    h.pc.pushKey(0x52E0);
    platform::Registers regs;
    regs.ax = 0x0100;
    regs.cx = 0x0207;
    h.pc.video(regs);
    EXPECT_NE(r.frame(h.pc).find("\x1b[1 q"), std::string::npos);
    // Bit 5 of CH switches the cursor off. The page is unchanged, so hiding it is all the next
    // frame may send.
    regs.cx = 0x2000;
    h.pc.video(regs);
    EXPECT_EQ(r.frame(h.pc), "\x1b[?25l");
    RenderOptions console;
    console.cursorStyle = CursorStyle::LinuxConsole;
    Renderer rc(console);
    regs.cx = 0x0507;
    h.pc.video(regs);
    EXPECT_NE(rc.frame(h.pc).find("\x1b[?2c"), std::string::npos);
}

TEST(Renderer, TerminalSmallerThanThePageShowsItsTopLeft) {
    Pc pc;
    pc.setTextSize(40, 12);
    // Each row has its own letter, so the last visible cell, row 4 and column 19, must show 'A' +
    // 4 = 'E'.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 40; ++c) put(pc, r, c, static_cast<std::uint8_t>('A' + r), 0x07);
    Renderer r(RenderOptions{});
    r.setTerminalSize(20, 5);
    Screen s(20, 5);
    s.feed(r.frame(pc));
    EXPECT_TRUE(s.foreign.empty());
    EXPECT_EQ(s.cells[4][19], U'E');
    // The column may be 20, one past the edge, because it counts on after the last cell is
    // written.
    EXPECT_EQ(s.row < 5 && s.column <= 20, true);
}

}  // namespace

namespace {

// A monochrome adapter's attributes are underline, intense, reverse and blink, not colours.
TEST(Renderer, MonochromeAttributesAsTheMonochromeDisplayShowsThem) {
    using platform::terminal::backgroundSgr;
    using platform::terminal::foregroundSgr;
    const std::string grey = foregroundSgr(7, ColourDepth::TrueColour, false);
    const std::string white = foregroundSgr(15, ColourDepth::TrueColour, false);
    const std::string black = foregroundSgr(0, ColourDepth::TrueColour, false);
    const std::string onBlack = backgroundSgr(0, ColourDepth::TrueColour);
    const std::string onGrey = backgroundSgr(7, ColourDepth::TrueColour);
    struct Case {
        std::uint8_t attribute;
        std::string sgr;
    };
    const Case cases[] = {
        {0x07, "0;" + grey + ";" + onBlack},
        {0x17, "0;" + grey + ";" + onBlack},  // the colour adapters' blue is not shown
        {0x01, "0;" + grey + ";" + onBlack + ";4"},
        {0x09, "0;" + white + ";" + onBlack + ";4"},
        {0x0F, "0;" + white + ";" + onBlack},
        {0x70, "0;" + black + ";" + onGrey},
        {0x00, "0;" + black + ";" + onBlack},
        {0x87, "0;" + grey + ";" + onBlack + ";5"},
    };
    for (const Case& c : cases) {
        Pc pc(*platform::pc::adapterModel("mda"), *platform::pc::chipset("none"));
        pc.write16(Pc::VIDEO_MONOCHROME, static_cast<std::uint16_t>('M' | (c.attribute << 8)));
        Renderer r(RenderOptions{});
        r.setTerminalSize(80, 25);
        const std::string out = r.frame(pc);
        EXPECT_NE(out.find("\x1b[" + c.sgr + "mM"), std::string::npos)
            << std::hex << int(c.attribute);
    }
}

}  // namespace
