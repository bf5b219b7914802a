// The screen the editor starts on: status line, empty window, the function-key bar.
#include <gtest/gtest.h>

#include "tests/headless/headless.h"

namespace {

using headless::Headless;
using headless::padded;


TEST(StartScreen, EmptyUnnamedTextAt80x25) {
    Headless h;
    h.start();
    EXPECT_EQ(h.row(0), padded(" <no file name>", 65) + "R     1 C     1");
    for (int c = 0; c < 80; ++c) EXPECT_EQ(h.attribute(0, c), 0x70) << c;
    for (int r = 1; r <= 23; ++r) {
        EXPECT_EQ(h.row(r), std::string(80, ' ')) << r;
        for (int c = 0; c < 80; c += 13) EXPECT_EQ(h.attribute(r, c), 0x17);
    }
    EXPECT_EQ(h.row(24),
              "F1quit F2undo F3print F4mark F5cut F6paste F7save F8del eol F9del line F10udel l");
    // Key names in the text colour, labels in the highlight.
    EXPECT_EQ(h.attribute(24, 0), 0x17);
    EXPECT_EQ(h.attribute(24, 1), 0x17);
    EXPECT_EQ(h.attribute(24, 2), 0x70);
    EXPECT_EQ(h.attribute(24, 6), 0x17);
    EXPECT_EQ(h.cursor().row, 1);
    EXPECT_EQ(h.cursor().column, 0);
    EXPECT_TRUE(h.cursor().tall());  // the editor starts in insert mode
}

}  // namespace
