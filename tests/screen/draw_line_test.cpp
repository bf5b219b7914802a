// How a line of the text comes to the screen: tabs, the continuation mark, the horizontal
// scroll, the marked block.
#include <gtest/gtest.h>

#include "core/editor_state.h"
#include "screen/video.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The window's first rows after the text is shown.
std::vector<std::string> shown(Headless& h, const std::string& text, int rows,
                               std::size_t hScroll = 0) {
    h.start();
    h.setText(text);
    // Set directly in the slot, after the text is in and before run() draws, so no cursor key is
    // needed to scroll.
    core::slot().hScroll = hScroll;
    h.run();
    std::vector<std::string> out;
    // Row 0 is the status line, so the text begins at row 1.
    for (int r = 1; r <= rows; ++r) out.push_back(h.row(r));
    return out;
}

// At 81 columns the mark takes the last cell, so only 79 of the line's characters show; the mark
// alone is in the highlight, 70h.
TEST(DrawLine, ALineAsWideAsTheScreenHasNoMarkOneMoreHasIt) {
    Headless h;
    const auto rows = shown(h, std::string(80, 'a') + "\r\n" + std::string(81, 'b') + "\r\n" +
                                   std::string(80, 'c'), 3);
    EXPECT_EQ(rows[0], std::string(80, 'a'));
    EXPECT_EQ(rows[1], std::string(79, 'b') + "\x04");
    EXPECT_EQ(h.attribute(2, 79), 0x70);
    EXPECT_EQ(h.attribute(2, 78), 0x17);
    EXPECT_EQ(rows[2], std::string(80, 'c')) << "the last line, no CR after it";
}

// Tab stops lie every 8 columns: after "ab" the Tab fills columns 2 to 7, six blanks, and the c
// lands on column 8.
TEST(DrawLine, Tabs) {
    Headless h;
    const auto rows = shown(h, "\tx\r\nab\tc", 2);
    EXPECT_EQ(rows[0], blanks(8) + "x" + blanks(71));
    EXPECT_EQ(rows[1], "ab" + blanks(6) + "c" + blanks(71));
}

TEST(DrawLine, TheHiddenColumnsOfAScrolledWindow) {
    Headless h;
    // With 8 columns hidden, the Tab at column 4 ends exactly at column 8, so all its blanks are
    // hidden and the X comes to screen column 0.
    const auto rows = shown(h, "12345678\r\nabcd\tX\r\n123456789abc", 3, 8);
    EXPECT_EQ(rows[0], blanks(80)) << "a line of 8 columns is a blank row";
    EXPECT_EQ(rows[1], "X" + blanks(79)) << "a Tab at column 4 shows only what is visible";
    EXPECT_EQ(rows[2], "9abc" + blanks(76));
}

// The a's and the z fill columns 0 to 87. The Tab would reach column 96, but gets only column 88,
// since the mark needs column 89.
TEST(DrawLine, ATabAtTheRightEdgeOf90ColumnsAndTheMark) {
    Headless h(90, 25);
    const auto rows = shown(h, std::string(87, 'a') + "z\tmore\r\nnext", 2);
    EXPECT_EQ(rows[0], std::string(87, 'a') + "z \x04");
    EXPECT_EQ(rows[1], "next" + blanks(86)) << "nothing spills onto the next row";
}

TEST(DrawLine, LineBreaksAndControlBytes) {
    Headless h;
    // The length 7 is given because the text ends in a NUL, where a plain C string would stop.
    const auto rows = shown(h, std::string("a\rb\nc\x1a\x00", 7) + "\r\n", 3);
    EXPECT_EQ(rows[0], "a" + blanks(79)) << "a lone CR ends the line";
    const std::uint8_t glyphs[] = {'b', 0x0A, 'c', 0x1A, 0x00};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(h.character(2, c), glyphs[c]) << "a lone LF, Ctrl-Z and NUL as glyphs";
    EXPECT_EQ(rows[2], blanks(80)) << "a text ending in CR LF has a blank row after it";
}

TEST(DrawLine, TheMarkedBlockStopsAtTheEndOfItsLines) {
    Headless h;
    h.start();
    h.setText("abc|def\r\nghijkl");
    core::FileSlot& s = core::slot();
    s.marking = true;
    s.markAnchor = 3;  // from "d" …
    h.keys("Down");    // … to just before "j"
    h.run();
    EXPECT_EQ(s.blockStart, 3u);
    // In "abcdef" CR LF "ghijkl" the d is at offset 3 and the j at 11; the end is exclusive.
    // Offsets 6 and 7 are the CR and LF, which belong to the block but colour no cells.
    EXPECT_EQ(s.blockEnd, 11u);
    const std::vector<std::uint8_t> row1 = {0x17, 0x17, 0x17, 0x70, 0x70, 0x70, 0x17, 0x17};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(h.attribute(1, c), row1[c]) << c;
    const std::vector<std::uint8_t> row2 = {0x70, 0x70, 0x70, 0x17};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(h.attribute(2, c), row2[c]) << c;
}

}  // namespace
