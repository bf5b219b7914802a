// The window's picture under SDL's offscreen driver, read back from its renderer: glyphs
// from the adapter's font memory in the mode's cell, the cursor on the CRTC's scan lines,
// both blinks, the palette registers, and the window following a mode change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/adapter_models.h"
#include "platform/pc/pc.h"
#include "platform/pc/rom_fonts.h"
#include "platform/window/window.h"
#include "tests/headless/headless.h"
#include "tests/window_frontend/picture.h"

namespace {

using platform::Linear;
using platform::Registers;
using platform::pc::Pc;
using platform::window::BlinkPhase;
using platform::window::Window;
using window_test::cellDots;
using window_test::glyphDots;
using window_test::placement;
using window_test::readBack;

// Alpha is FF in all three because Picture::at() forces it to FF, so pixels read back can be
// compared with them for equality.
constexpr std::uint32_t BLACK = 0xFF000000, GREY = 0xFFAAAAAA, BLUE = 0xFF0000AA;
// The first member is the cursor's phase, the second that of attribute bit 7.
constexpr BlinkPhase ON{true, true}, OFF{false, false};

void biosVideo(Pc& pc, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
               std::uint16_t dx = 0, std::uint16_t es = 0) {
    Registers r;
    r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx, r.es = es;
    pc.video(r);
}

// Writes straight to video memory, two bytes a cell, character first. The offset follows the
// current mode's columns: row 3, column 5 of 80 gives (3 * 80 + 5) * 2 = 490. base has to suit the
// card in use, VIDEO_COLOUR or VIDEO_MONOCHROME.
void putCell(Pc& pc, Linear base, int row, int column, std::uint8_t ch, std::uint8_t attr) {
    const Linear a = base + static_cast<Linear>((row * pc.columns() + column) * 2);
    pc.write8(a, ch);
    pc.write8(a + 1, attr);
}

// The glyph's bytes as the video BIOS ROM holds them: the 8 x 16 set at C000:3000h.
std::vector<std::uint8_t> romGlyph16(const Pc& pc, int code) {
    std::vector<std::uint8_t> lines;
    for (int i = 0; i < 16; ++i) lines.push_back(pc.read8(0xC3000 + static_cast<Linear>(code * 16 + i)));
    return lines;
}

class WindowFrame : public testing::Test {
protected:
    // Has to stay void: ASSERT_TRUE returns without a value when it fails, which leaves open() but
    // not the test that called it.
    void open(Pc& pc) {
        std::string error;
        ASSERT_TRUE(window.start(pc, error)) << error;
    }
    // The dots of one cell of the picture shown now.
    std::string dots(const Pc& pc, int row, int column, int cellWidth, int cellHeight,
                     std::uint32_t fg, std::uint32_t bg) {
        const auto picture = readBack(window);
        const auto at = placement(picture.width, picture.height, pc.columns() * cellWidth,
                                  pc.rows() * cellHeight);
        return cellDots(picture, at, 0, 0, cellWidth, cellHeight, row, column, fg, bg);
    }
    Window window;
};

TEST_F(WindowFrame, VgaCellsAreNineDotsWideWithTheNinthRepeatingTheEighthOnlyForLineGraphics) {
    Pc pc;
    open(pc);
    biosVideo(pc, 0x0100, 0, 0x2000);  // no cursor
    putCell(pc, Pc::VIDEO_COLOUR, 3, 5, 0x41, 0x07);
    putCell(pc, Pc::VIDEO_COLOUR, 3, 6, 0xC4, 0x07);
    putCell(pc, Pc::VIDEO_COLOUR, 3, 7, 0xB3, 0x07);  // a line glyph outside C0h-DFh
    window.present(pc, ON);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 540) << "720 x 400 dots at the monitor's 4:3";
    EXPECT_EQ(dots(pc, 3, 5, 9, 16, GREY, BLACK), glyphDots(romGlyph16(pc, 0x41), 9, 16, false));
    EXPECT_EQ(dots(pc, 3, 6, 9, 16, GREY, BLACK), glyphDots(romGlyph16(pc, 0xC4), 9, 16, true));
    // Each scan line ends in a newline, so nine '#' together can only be one full line of the
    // cell.
    EXPECT_NE(dots(pc, 3, 6, 9, 16, GREY, BLACK).find("#########"), std::string::npos)
        << "the ninth column of C4h is set";
    EXPECT_EQ(dots(pc, 3, 7, 9, 16, GREY, BLACK), glyphDots(romGlyph16(pc, 0xB3), 9, 16, false));
}

TEST_F(WindowFrame, HerculesPlusInTwentyNineRowsShowsTheTwelveLineGlyphOfItsCharacterRam) {
    headless::Headless h("hgc+");
    h.keys("A-F2 Down Enter");  // ROWS, "29 rows"
    h.start();
    ASSERT_EQ(h.pc.rows(), 29);
    open(h.pc);
    putCell(h.pc, Pc::VIDEO_MONOCHROME, 5, 5, 0x41, 0x07);
    // The cursor is not switched off in this test, so the OFF phase keeps it out of the picture.
    // Attribute 07h has bit 7 clear, so the character stays.
    window.present(h.pc, OFF);
    int w = 0, hgt = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &hgt);
    EXPECT_EQ(w, 720) << "9-dot cells: register 14h leaves bit 1 clear";
    EXPECT_EQ(hgt, 540);
    // One byte a scan line. The 29 rows of 12 lines make 348, stretched to the same 540 pixels.
    const std::vector<std::uint8_t> packed{0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6,
                                           0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00};
    EXPECT_EQ(dots(h.pc, 5, 5, 9, 12, GREY, BLACK), glyphDots(packed, 9, 12, false));
}

TEST_F(WindowFrame, TheCursorTakesTheScanLinesOfItsShapeAndBlinks) {
    Pc pc;
    open(pc);
    biosVideo(pc, 0x0200, 0, 0, 0x0A14);  // row 10, column 20, a blank cell
    struct Shape {
        std::uint8_t start, end;
    };
    for (const Shape s : {Shape{6, 7}, Shape{0, 7}, Shape{14, 15}, Shape{2, 13}}) {
        biosVideo(pc, 0x0100, 0, static_cast<std::uint16_t>(s.start << 8 | s.end));
        window.present(pc, ON);
        std::string expected;
        for (int line = 0; line < 16; ++line)
            expected += std::string(9, line >= s.start && line <= s.end ? '#' : '.') + "\n";
        EXPECT_EQ(dots(pc, 10, 20, 9, 16, GREY, BLACK), expected) << int(s.start) << "-" << int(s.end);
        window.present(pc, OFF);
        // glyphDots() takes a scan line without a byte as zero, so an empty glyph stands for a
        // blank cell.
        EXPECT_EQ(dots(pc, 10, 20, 9, 16, GREY, BLACK), glyphDots({}, 9, 16, false)) << "blinked off";
    }
    biosVideo(pc, 0x0100, 0, 0x2607);  // bit 5: no cursor
    window.present(pc, ON);
    EXPECT_EQ(dots(pc, 10, 20, 9, 16, GREY, BLACK), glyphDots({}, 9, 16, false)) << "hidden";
}

TEST_F(WindowFrame, AttributeBitSevenBlinksTheCharacterAwayAndBack) {
    Pc pc;
    open(pc);
    biosVideo(pc, 0x0100, 0, 0x2000);
    putCell(pc, Pc::VIDEO_COLOUR, 2, 2, 0x41, 0x97);  // blinking grey on blue
    window.present(pc, ON);
    EXPECT_EQ(dots(pc, 2, 2, 9, 16, GREY, BLUE), glyphDots(romGlyph16(pc, 0x41), 9, 16, false));
    window.present(pc, BlinkPhase{true, false});
    EXPECT_EQ(dots(pc, 2, 2, 9, 16, GREY, BLUE), glyphDots({}, 9, 16, false))
        << "only the background in the off phase";
}

TEST(WindowBlink, RedrawingOnlyTheBlinkingCellsGivesTheFrameOfTheNewPhase) {
    Pc pc;
    // The cell under the cursor has bit 7 clear (17h), the other two have it set (9Eh, F1h). No
    // cell blinks for both reasons, so the counts below simply add up.
    biosVideo(pc, 0x0200, 0, 0, 0x0304);  // the cursor at row 3, column 4, on a glyph
    putCell(pc, Pc::VIDEO_COLOUR, 3, 4, 0x41, 0x17);
    putCell(pc, Pc::VIDEO_COLOUR, 7, 9, 0x42, 0x9E);
    putCell(pc, Pc::VIDEO_COLOUR, 24, 79, 0xDB, 0xF1);
    // The four steps change the cursor, both, the cursor, both, so 1, 3, 1 and 3 cells are
    // expected.
    const BlinkPhase phases[] = {{true, true}, {false, true}, {true, false}, {false, false}, {true, true}};
    platform::window::Frame frame, whole;
    platform::window::drawFrame(pc, phases[0], frame);
    for (std::size_t i = 1; i < std::size(phases); ++i) {
        // frame is carried from step to step and must hold the picture of phases[i - 1] here;
        // whole is drawn in full each time as the measure.
        const auto cells = platform::window::redrawBlinks(pc, phases[i - 1], phases[i], frame);
        platform::window::drawFrame(pc, phases[i], whole);
        EXPECT_EQ(frame.pixels, whole.pixels) << "phase " << i;
        const bool cursor = phases[i].cursorOn != phases[i - 1].cursorOn;
        const bool attribute = phases[i].attributeOn != phases[i - 1].attributeOn;
        EXPECT_EQ(cells.size(), (cursor ? 1u : 0u) + (attribute ? 2u : 0u)) << "phase " << i;
    }
}

TEST_F(WindowFrame, APaletteSetThroughTheBiosChangesTheColourOnScreen) {
    Pc pc;
    open(pc);
    biosVideo(pc, 0x0100, 0, 0x2000);
    // A space shows its background alone, so pixel (4, 4) of this cell is the colour of palette
    // register 1.
    putCell(pc, Pc::VIDEO_COLOUR, 0, 0, ' ', 0x17);
    window.present(pc, ON);
    EXPECT_EQ(readBack(window).at(4, 4), BLUE);
    // All 16 registers and the overscan one from 5000:0000; register 1 becomes 26h
    // (rgbRGB = 100110: red at full, green at two thirds).
    const std::uint8_t table[17] = {0x00, 0x26, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                                    0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};
    for (int i = 0; i < 17; ++i) pc.write8(0x50000 + static_cast<Linear>(i), table[i]);
    biosVideo(pc, 0x1002, 0, 0, 0x0000, 0x5000);
    window.present(pc, ON);
    // The lower-case bits add a third and the upper-case ones two thirds: red 55h + AAh = FFh,
    // green AAh, blue 0. The cell's bytes are the same as in the first picture.
    EXPECT_EQ(readBack(window).at(4, 4), 0xFFFFAA00u);
}

TEST_F(WindowFrame, AMonochromeCardShowsUnderlineIntenseAndReverseRatherThanColours) {
    const auto mda = *platform::pc::adapterModel("mda");
    Pc pc(mda, *platform::pc::chipset(mda.defaultChipset));
    open(pc);
    biosVideo(pc, 0x0100, 0, 0x2000);
    putCell(pc, Pc::VIDEO_MONOCHROME, 1, 1, 0x41, 0x01);  // underlined
    putCell(pc, Pc::VIDEO_MONOCHROME, 1, 2, 0x41, 0x0F);  // intense
    putCell(pc, Pc::VIDEO_MONOCHROME, 1, 3, 0x41, 0x70);  // reverse
    window.present(pc, ON);
    // The card's character generator: the 8 x 14 set (an MDA has no video BIOS to read it from).
    const auto rom14 = platform::pc::romFont8x14();
    const std::vector<std::uint8_t> glyph(rom14.begin() + 0x41 * 14, rom14.begin() + 0x42 * 14);
    std::vector<std::uint8_t> underlined = glyph;
    underlined[13] = 0xFF;
    std::string expected = glyphDots(underlined, 9, 14, false);
    // The text is 14 lines of nine dots and a newline, 140 characters, so index 138 is the last
    // dot of the last line. Passing true to glyphDots() would have acted on the letter's other
    // lines too.
    expected.replace(expected.size() - 2, 1, "#");  // the underline runs through the ninth dot
    EXPECT_EQ(dots(pc, 1, 1, 9, 14, GREY, BLACK), expected);
    EXPECT_EQ(dots(pc, 1, 2, 9, 14, 0xFFFFFFFF, BLACK), glyphDots(glyph, 9, 14, false));
    EXPECT_EQ(dots(pc, 1, 3, 9, 14, BLACK, GREY), glyphDots(glyph, 9, 14, false));
}

TEST_F(WindowFrame, AModeChangeResizesTheWindowToTheNewModesShape) {
    Pc pc;
    open(pc);
    ASSERT_TRUE(pc.setTextSize(132, 60));
    window.present(pc, ON);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    EXPECT_EQ(w, 132 * 8) << "8-dot cells beyond 80 columns";
    // The height comes from the width alone, 1056 * 3 / 4 = 792; the 60 rows do not enter into it.
    EXPECT_EQ(h, 132 * 8 * 3 / 4);
    ASSERT_TRUE(pc.setTextSize(40, 25));
    window.present(pc, ON);
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    EXPECT_EQ(w, 720) << "40 columns of 9 dots, each dot twice as wide";
    EXPECT_EQ(h, 540);
}

}  // namespace
