// Ctrl-F6: the two-item list, the full and the split view, and the split kept through a
// change of the screen's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cursor_moves.h"
#include "core/editor_state.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;
using headless::padded;

// Every line ends in CR LF, the last one too, so the text closes with an empty line: lines("b", 2)
// is "b 1", "b 2" and nothing.
std::string lines(const char* name, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::string(name) + " " + std::to_string(i) + "\r\n";
    return s;
}

// File b in the other slot, file a active with its cursor at the start of line `line`,
// shown on screen row `row`.
struct TwoFiles : testing::Test {
    Headless h;
    // setText fills the active slot, so b goes in first and C-F7 moves it to the other slot before
    // a is set. The run between them is needed: keys wait in the queue until then, while setText
    // acts at once. The names are only set for the title rows; no file is read.
    void SetUp() override {
        h.start();
        h.setText(lines("b", 30));
        core::slot().fileName = "/b.txt";
        h.keys("C-F7");
        h.run();
        h.setText(lines("a", 40));
        core::slot().fileName = "/a.txt";
    }
    void cursorAt(int line, int row) {
        const std::string text = h.text();
        std::size_t offset = 0;
        for (int i = 1; i < line; ++i) offset = text.find('\n', offset) + 1;
        core::slot().lineNumber = static_cast<std::size_t>(line);
        core::setWindowForCursor(offset, row);
    }
    std::vector<std::string> screen() const {
        std::vector<std::string> rows;
        for (int r = 0; r < h.pc.rows(); ++r) rows.push_back(h.row(r));
        return rows;
    }
};

TEST_F(TwoFiles, TheListStandsAtRow10Column10WithTheCursorOff) {
    std::string row9, row10, row11;
    bool cursorOff = false;
    // The rows are read while the list is open, as Esc takes it away. Rows and columns count from
    // 0 here, so row 9 and column 9 are the 10 and 10 of the test's name.
    h.keys("C-F6").then([&] {
        row9 = h.row(9).substr(9, 16);
        row10 = h.row(10).substr(9, 16);
        row11 = h.row(11).substr(9, 16);
        cursorOff = h.cursor().hidden;
    });
    h.keys("Esc");
    h.run();
    EXPECT_EQ(row9, "\xC9" + std::string(14, '\xCD') + "\xBB");
    EXPECT_EQ(row10, "\xBA Full screen  \xBA");
    EXPECT_EQ(row11, "\xBA Split screen \xBA");
    EXPECT_TRUE(cursorOff);
}

TEST_F(TwoFiles, SplitScreenOn25Rows) {
    cursorAt(3, 3);
    h.keys("C-F6 Down Enter");
    h.run();
    // The last text row is 23, and (23 + 1) / 2 is 12. The upper window has its title on row 0 and
    // text on 1 to 10, the lower its title on row 11 and text on 12 to 23.
    EXPECT_EQ(core::ed().splitRow, 12);
    EXPECT_EQ(h.row(0).substr(0, 8), " /b.txt ");
    EXPECT_EQ(h.row(1), padded("b 1"));
    EXPECT_EQ(h.row(10), padded("b 10"));
    EXPECT_EQ(h.row(11).substr(0, 8), " /a.txt ");
    EXPECT_EQ(h.row(12), padded("a 1"));
    EXPECT_EQ(h.row(23), padded("a 12"));
    EXPECT_EQ(h.text().substr(0, 3), "a 1");  // the active file is the lower one
    EXPECT_EQ(core::slot().firstTextRow, 12);
    // Row 3 was two below the window's first text row, and 12 + 2 is 14.
    EXPECT_EQ(h.cursor().row, 14);  // the cursor keeps its place in the window
    EXPECT_EQ(h.row(24).substr(0, 6), "F1quit");
}

TEST_F(TwoFiles, SplitWithTheCursorOnRow20PutsItsLineOnTheLowerWindowsLastRow) {
    cursorAt(30, 20);
    h.keys("C-F6 Down Enter");
    h.run();
    EXPECT_EQ(h.cursor().row, 23);
    EXPECT_EQ(h.row(23), padded("a 30"));
    EXPECT_EQ(h.row(12), padded("a 19"));
    EXPECT_EQ(core::slot().lineNumber, 30u);
}

TEST_F(TwoFiles, FullScreenFromTheSplitView) {
    // The second list is closed by Enter alone: the highlight starts on the full screen even when
    // the view is split.
    h.keys("C-F6 Down Enter C-F6 Enter");
    h.run();
    EXPECT_EQ(core::ed().splitRow, 1);
    EXPECT_EQ(core::slot().firstTextRow, 1);
    // The hidden file's window goes back to row 1 as well, ready for the next swap.
    EXPECT_EQ(core::ed().other.firstTextRow, 1);
    EXPECT_EQ(h.row(0).substr(0, 8), " /a.txt ");
    EXPECT_EQ(h.row(1), padded("a 1"));
    EXPECT_EQ(h.row(23), padded("a 23"));
}

TEST_F(TwoFiles, CtrlCAndAClickChooseTheHighlightedView) {
    for (const char* how : {"C-c", "click"}) {
        // A new editor for each way, so that the second one also starts from the full view.
        Headless hh;
        hh.start();
        hh.keys("C-F6 Down");
        // A press and its release, with no place given: the click takes the highlighted item.
        if (std::string(how) == "click") hh.mouseButtons(1).mouseButtons(0);
        else hh.keys(how);
        hh.run();
        EXPECT_EQ(core::ed().splitRow, 12) << how;
    }
}

TEST_F(TwoFiles, EscChangesNothing) {
    h.run();  // drawn as it stands
    const std::vector<std::string> before = screen();
    const auto otherBefore = core::ed().other.textBlock;
    h.keys("C-F6 Down Esc");
    h.run();
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(core::ed().splitRow, 1);
    EXPECT_EQ(core::ed().other.textBlock, otherBefore);
    EXPECT_EQ(h.text().substr(0, 3), "a 1");
}

// NO_BLOCK marks a slot never used. Choosing a view exchanges the slots twice, even when the view
// stays the same, and the first exchange gives the unused slot its empty file; Esc must return
// before that.
TEST(WindowCommand, EscDoesNotTouchAnOtherSlotNeverUsedAndFullScreenGivesItItsEmptyFile) {
    Headless h;
    h.start();
    h.keys("C-F6 Esc");
    h.run();
    EXPECT_EQ(core::ed().other.textBlock, platform::NO_BLOCK);
    h.keys("C-F6 Enter");  // the present view: both exchanges all the same
    h.run();
    EXPECT_NE(core::ed().other.textBlock, platform::NO_BLOCK);
    EXPECT_EQ(core::ed().splitRow, 1);
    EXPECT_EQ(h.row(0).substr(0, 16), " <no file name> ");
}

TEST(WindowCommand, SplittingWithAnOtherSlotNeverUsedShowsItsEmptyFileAbove) {
    Headless h;
    h.start();
    h.setText(lines("a", 5));
    core::slot().fileName = "/a.txt";
    h.keys("C-F6 Down Enter");
    h.run();
    EXPECT_EQ(h.row(0).substr(0, 16), " <no file name> ");
    EXPECT_EQ(h.row(1), padded(""));
    EXPECT_EQ(h.row(11).substr(0, 8), " /a.txt ");
    EXPECT_EQ(h.row(12), padded("a 1"));
}

TEST_F(TwoFiles, TheSplitFollowsTheScreenTo43Rows) {
    cursorAt(3, 3);
    // The size changes only after Enter has made the split, and the Right that follows is taken on
    // the new screen. With 41 as the last text row the split is at (41 + 1) / 2 = 21, so the lower
    // window shows 21 lines.
    h.keys("C-F6 Down Enter").then([&] { h.pc.setTextSize(80, 43); }).keys("Right");
    h.run();
    EXPECT_EQ(core::ed().splitRow, 21);
    EXPECT_EQ(h.row(0).substr(0, 8), " /b.txt ");
    EXPECT_EQ(h.row(19), padded("b 19"));
    EXPECT_EQ(h.row(20).substr(0, 8), " /a.txt ");
    EXPECT_EQ(h.row(21), padded("a 1"));
    EXPECT_EQ(h.row(41), padded("a 21"));
    EXPECT_EQ(core::slot().firstTextRow, 21);
    EXPECT_EQ(h.cursor().row, 23);  // row 3 of the window, one to the right
    EXPECT_EQ(h.cursor().column, 1);
}

TEST_F(TwoFiles, SwapInTheSplitViewBringsTheOtherFileBelow) {
    // The files change places but the windows do not: the active file is still the lower one, so b
    // must take over first text row 12 from a.
    h.keys("C-F6 Down Enter C-F7");
    h.run();
    EXPECT_EQ(h.row(0).substr(0, 8), " /a.txt ");
    EXPECT_EQ(h.row(10), padded("a 10"));
    EXPECT_EQ(h.row(11).substr(0, 8), " /b.txt ");
    EXPECT_EQ(h.row(12), padded("b 1"));
    EXPECT_EQ(h.text().substr(0, 3), "b 1");
    EXPECT_EQ(core::slot().firstTextRow, 12);
}

}  // namespace
