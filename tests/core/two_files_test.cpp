// The two files of the workspace: SWAP, what travels with a file and what stays shared,
// the split view's lower window, and the Ctrl-F8 label.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/editor_state.h"
#include "screen/windows.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;
using headless::padded;

std::string lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line" + std::to_string(i) + "\r\n";
    return s;
}


// Everything a file carries, except the redraw requests that every exchange sets.
auto carried(const core::FileSlot& s) {
    return std::make_tuple(s.fileName, s.textBlock, s.textEnd, s.capacity, s.cursor, s.topLine,
                           s.hScroll, s.lineNumber, s.bookmark, s.bookmarkSet, s.wantedColumn,
                           s.cursorCol, s.cursorRow, s.marking, s.markAnchor,
                           s.redrawFlags & core::redraw::MODIFIED, s.firstTextRow);
}

TEST(Swap, TheFirstSwapShowsAnEmptyUnnamedFileAndTheSecondBringsTheFirstBack) {
    Headless h;
    h.start();
    h.setText("one\r\ntw|o");
    core::slot().fileName = "/tmp/one.txt";
    std::string status, firstRow, text;
    h.keys("C-F7").then([&] {
        status = h.row(0);
        firstRow = h.row(1);
        text = h.text();
    });
    h.keys("C-F7");
    h.run();
    EXPECT_EQ(status.substr(0, 16), " <no file name> ");
    EXPECT_EQ(firstRow, padded(""));
    EXPECT_EQ(text, "");
    EXPECT_EQ(h.textWithCursor(), "one\r\ntw|o");
    EXPECT_EQ(h.row(0).substr(0, 14), " /tmp/one.txt ");
    EXPECT_EQ(h.row(2), padded("two"));
    EXPECT_EQ(h.cursor().row, 2);
    EXPECT_EQ(h.cursor().column, 2);
}

TEST(Swap, TwoSwapsBringBackTheFirstFileExactly) {
    for (const int splitRow : {1, 12}) {
        Headless h;
        h.start();
        if (splitRow != 1) {
            core::ed().splitRow = splitRow;
            screen::relayoutWindows();
        }
        // A long line scrolled sideways, a mark, a bookmark, a change.
        h.setText(lines(40) + std::string(100, 'w') + "|" + std::string(20, 'v') + "\r\n" +
                  lines(5));
        core::FileSlot& s = core::slot();
        s.fileName = "/tmp/first.txt";
        s.bookmark = 12;
        s.bookmarkSet = true;
        s.marking = true;
        s.markAnchor = 30;
        h.keys("x Left");
        decltype(carried(s)) before;
        std::string screenBefore[24];
        h.then([&] {
            before = carried(core::slot());
            for (int r = 0; r < 24; ++r) screenBefore[r] = h.row(r);
        });
        h.keys("C-F7").then([&] { EXPECT_EQ(h.text(), "") << splitRow; });
        h.keys("C-F7");
        h.run();
        EXPECT_EQ(carried(core::slot()), before) << splitRow;
        EXPECT_GT(core::slot().hScroll, 0u);
        // The lower window (the whole window in the full view) shows it as it was.
        for (int r = splitRow - 1; r < 24; ++r) EXPECT_EQ(h.row(r), screenBefore[r]) << r;
    }
}

TEST(Swap, DeletedCharactersAreSharedByBothFiles) {
    Headless h;
    h.start();
    h.setText("ab|cd");
    h.keys("Del C-F7").then([&] { h.setText("xy|z"); });
    h.keys("Del C-F7");
    h.run();
    // Both files fed the one store, in order, and neither exchange emptied it.
    const core::EditorState& e = core::ed();
    ASSERT_EQ(e.undoCount, 2u);
    EXPECT_EQ(e.undoChars[0], 'c');
    EXPECT_EQ(e.undoChars[1], 'z');
    EXPECT_EQ(h.textWithCursor(), "ab|d");
}

TEST(Swap, InASplitViewTheFileGoesToTheLowerWindowAndTheOtherStaysAbove) {
    Headless h;
    h.start();
    core::ed().splitRow = 12;
    screen::relayoutWindows();
    h.setText("|" + lines(30));
    core::slot().fileName = "/tmp/upper.txt";
    h.keys("C-F7");
    h.run();
    // The file that was active, drawn from the top: its status line and first lines.
    EXPECT_EQ(h.row(0).substr(0, 16), " /tmp/upper.txt ");
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(h.row(r), padded("line" + std::to_string(r))) << r;
    // The other file below it, with its own status line.
    EXPECT_EQ(h.row(11).substr(0, 16), " <no file name> ");
    EXPECT_EQ(h.row(12), padded(""));
    EXPECT_EQ(core::slot().firstTextRow, 12);
    EXPECT_EQ(core::slot().cursorRow, 12);
    EXPECT_EQ(h.cursor().row, 12);
}

TEST(Swap, ACursorLowInTheFullWindowComesIntoTheLowerWindowOnItsLastRow) {
    Headless h;
    h.start();
    h.setText(lines(19) + "|" + lines(30).substr(lines(19).size()));
    ASSERT_EQ(core::slot().cursorRow, 20);
    // As a refused QUIT leaves a split view: this file still fills the whole window.
    core::ed().splitRow = 12;
    h.keys("C-F7 C-F7");
    h.run();
    const core::FileSlot& s = core::slot();
    EXPECT_EQ(s.firstTextRow, 12);
    EXPECT_EQ(s.cursorRow, 23);
    EXPECT_EQ(s.lineNumber, 20u);
    EXPECT_EQ(h.row(23), padded("line20"));
    EXPECT_EQ(h.row(12), padded("line9"));
}

TEST(FilesLabel, CtrlF8TogglesTheDigitAndNothingElse) {
    Headless h;
    h.start();
    const platform::BlockHandle first = core::slot().textBlock;
    std::string once, twice;
    h.press("Ctrl");
    h.keys("C-F8").then([&] { once = h.row(24); });
    h.keys("C-F8").then([&] { twice = h.row(24); });
    h.keys("C-F8 C-F7");
    h.release("Ctrl");
    h.run();
    EXPECT_NE(once.find("F84 files"), std::string::npos) << once;
    EXPECT_NE(twice.find("F82 files"), std::string::npos) << twice;
    EXPECT_EQ(core::ed().filesLabelDigit, '4');
    // SWAP exchanged the files whatever the label said.
    EXPECT_EQ(core::ed().other.textBlock, first);
}

}  // namespace
