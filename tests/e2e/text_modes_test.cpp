// The text modes in a real terminal: the PC's mode at the top left of the terminal, the
// rest blank; a mode the terminal cannot take refused with the editor working on; the
// monochrome adapters in their own attributes.
#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class TextModesInTmux : public e2e::EditorInTmux {};

// Rows count from 0, so the row of the bar tells the mode: 42 with 43 rows, 24 with 25. The switch
// is made both ways, and each time the bar of the mode just left must be gone.
TEST_F(TextModesInTmux, EgaInA43RowTerminalSwitchesBetween25And43Rows) {
    EditorRun e;
    e.start("--adapter=ega", 80, 43);
    ASSERT_TRUE(e.shows(42, e2e::PLAIN_BAR)) << "the largest EGA mode that fits: 80 x 43";
    e.keys("M-F2");
    ASSERT_TRUE(e.shows(7, "      \xE2\x95\x91 12 rows \xE2\x95\x91"));
    EXPECT_TRUE(e.shows(10, "      \xE2\x95\x91 43 rows \xE2\x95\x91"));
    e.keys("Down Enter");
    ASSERT_TRUE(e.shows(24, e2e::PLAIN_BAR)) << "25 rows at the top left";
    // Rows 25 to 42 belonged to the larger screen, and row 42 held its bar, so anything left over
    // would show here.
    for (int r = 25; r < 43; ++r) EXPECT_EQ(e.row(r), "") << "the rest is blank: row " << r;
    e.keys("M-F2");
    ASSERT_TRUE(e.shows(10, "      \xE2\x95\x91 43 rows \xE2\x95\x91"));
    e.keys("End Enter");
    EXPECT_TRUE(e.shows(42, e2e::PLAIN_BAR));
    EXPECT_EQ(e.row(24), "");
}

TEST_F(TextModesInTmux, CgaFortyColumnsGiveATwoRowBar) {
    EditorRun e;
    e.start("--adapter=cga", 80, 25);
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.keys("M-F8");
    ASSERT_TRUE(e.shows(7, "      \xE2\x95\x91 40 columns \xE2\x95\x91"));
    e.keys("Up Enter");
    // The bar is cut at 40 characters without regard to words: F6paste breaks off after "F6pas"
    // and goes on with "te" on the last row. Rows 1 to 22 remain for the text.
    ASSERT_TRUE(e.shows(23, "F1quit F2undo F3print F4mark F5cut F6pas"));
    EXPECT_TRUE(e.shows(24, "te F7save F8del eol F9del line F10udel l"));
    for (int r = 1; r < 23; ++r) EXPECT_EQ(e.row(r).size(), 0u) << r;
    e.keys("M-F8");
    e.keys("Enter");
    EXPECT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
}

TEST_F(TextModesInTmux, MdaDrawsLightGreyOnBlackAndHasNoMenus) {
    EditorRun e;
    e.start("--adapter=mda", 80, 25);
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.text("mono");
    ASSERT_TRUE(e.shows(1, "mono"));
    const auto colours = e.tmux().colours();
    const auto& cell = colours.at(1).at(0);
    EXPECT_EQ(cell.bg, "0;0;0") << "black, not the colour adapters' blue";
    EXPECT_EQ(cell.fg, "170;170;170");
    // In the tests above these keys open the lists of rows and columns. Here they must do nothing,
    // so an ordinary character typed after them shows where the keyboard goes.
    e.keys("M-F2");
    e.keys("M-F8");
    e.text("!");
    EXPECT_TRUE(e.shows(1, "mono!")) << "no list took the key";
}

TEST_F(TextModesInTmux, AModeTheTerminalCannotTakeLeavesTwentyFiveRows) {
    // tmux ignores the window-size request: the VGA's 50 rows and the Hercules card's 43
    // (programmed through its ports, not the BIOS) are refused alike.
    struct Case {
        const char* arguments;
        const char* lastItem;
    };
    for (const Case c : {Case{"", " 50 rows "}, Case{"--adapter=hgc+", " 43 rows "}}) {
        SCOPED_TRACE(c.arguments);
        EditorRun e;
        e.start(c.arguments, 80, 25);
        ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
        e.keys("M-F2");
        // The list starts on row 7. With no arguments the first character is the terminating zero,
        // which selects 3 and so row 10; "--adapter=hgc+" selects 2 and so row 9, its list being
        // one item shorter.
        ASSERT_TRUE(e.shows(7 + (c.arguments[0] ? 2 : 3),
                            std::string("      \xE2\x95\x91") + c.lastItem + "\xE2\x95\x91"));
        e.keys("End Enter");
        ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
        e.text("still here");
        EXPECT_TRUE(e.shows(1, "still here"));
        // Ten characters typed from column 1 leave the cursor in column 11.
        EXPECT_TRUE(e.showsPosition(1, 11));
        EXPECT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR)) << "the bar on the terminal's last row";
    }
}

}  // namespace

namespace {

TEST(HardwareOptions, AnUnknownAdapterOrChipsetIsRefusedBeforeTheTerminalIsTouched) {
    for (const std::string option : {"--adapter=herc", "--chipset=s3"}) {
        // The order of the redirections matters: standard error takes over the pipe first, and
        // only then is standard output thrown away. With the line from echo, a refusal gives
        // exactly two lines.
        const std::string out = terminal_test::shellOutput(
            std::string(VEK_BINARY) + " " + option + " </dev/null 2>&1 >/dev/null; echo \"status $?\"");
        const auto lines = terminal_test::lines(out);
        ASSERT_EQ(lines.size(), 2u) << out;
        EXPECT_EQ(lines[0].rfind("vek: no such ", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], "status 2") << option;
    }
}

}  // namespace
