// The function-key bar: its four groups, the letter case, narrow and wide screens, and
// that it follows the shift keys while no key is read.
#include <gtest/gtest.h>

#include "core/editor_state.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// Holds and releases shift keys in a simulated editor and compares the bottom of the screen with
// four 80-character bars, one for each shift state. Presses, releases and `then` checks are queued
// first and carried out in that order once `start` or `run` plays them. Other tests vary the
// screen size, the digit in the files label and keys that have no command.
const std::string PLAIN =
    "F1quit F2undo F3print F4mark F5cut F6paste F7save F8del eol F9del line F10udel l";
const std::string SHIFTED =
    "F1      F2      F3      F4      F5      F6     F7merge F8     F9      F10replace";
// Here \x32 is the digit 2, written as an escape to set it apart from the key name F8; the blank
// after it ends the escape.
const std::string CTRL =
    "F1      F2     F3      F4push F5pop  F6window F7swap F8\x32 files F9      F10\x1a next";
const std::string ALT =
    "F1 new  F2rows F3ffeed F4copy F5 dos  F6ucase F7load F8columns F9lcase F10\x1a find";

std::string upper(std::string s) {
    // Only a to z move, so the digits and the 0x1A glyph stay as they are.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 0x20);
    return s;
}

TEST(FunctionKeyBar, FollowsTheShiftKeysWithoutAKey) {
    Headless h;
    auto bar = [&] { return h.row(24); };
    h.press("Shift").then([&] { EXPECT_EQ(bar(), SHIFTED); });
    h.release("Shift").press("Ctrl").then([&] { EXPECT_EQ(bar(), CTRL); });
    h.press("Alt").then([&] { EXPECT_EQ(bar(), ALT) << "Ctrl and Alt together: Alt"; });
    h.release("Ctrl").release("Alt").then([&] { EXPECT_EQ(bar(), PLAIN); });
    h.toggleCapsLock().then([&] { EXPECT_EQ(bar(), upper(PLAIN)); });
    h.press("RShift").then([&] { EXPECT_EQ(bar(), upper(SHIFTED)); });
    // Everything queued above happens in here, checks included.
    h.start();
    EXPECT_EQ(core::slot().textEnd, 0u) << "no key was read";
}

TEST(FunctionKeyBar, CapsLockKeepsTheKeyNames) {
    Headless h;
    h.toggleCapsLock();
    h.start();
    EXPECT_EQ(h.row(24).substr(0, 8), "F1QUIT F");
}

TEST(FunctionKeyBar, TheFilesLabelShowsItsDigit) {
    Headless h;
    h.start();
    // Changed after the first drawing; pressing Ctrl then brings up the bar that contains the
    // label, where key name and digit read together as F84.
    core::ed().filesLabelDigit = '4';
    h.press("Ctrl");
    h.run();
    EXPECT_NE(h.row(24).find("F84 files F9"), std::string::npos) << h.row(24);
}

TEST(FunctionKeyBar, TakesTwoRowsAt40Columns) {
    Headless h(40, 25);
    h.start();
    // Rows 23 and 24 hold the 80 characters of the bar in two halves of 40, which leaves row 22 as
    // the last for text.
    EXPECT_EQ(core::ed().lastTextRow, 22);
    EXPECT_EQ(h.row(23) + h.row(24), PLAIN);
    EXPECT_EQ(h.row(22), std::string(40, ' ')) << "the last text row";
}

TEST(FunctionKeyBar, IsFollowedByBlanksOnAWideScreen) {
    Headless h(132, 43);
    h.start();
    EXPECT_EQ(h.row(42), PLAIN + std::string(52, ' '));
    EXPECT_EQ(h.attribute(42, 131), 0x17);
    // The position takes the last 15 columns: 132 - 15 = 117, as 80 - 15 = 65 on the usual screen.
    EXPECT_EQ(h.row(0).substr(117), "R     1 C     1");
}

TEST(FunctionKeyBar, LabelsComeFromTheDispatchTable) {
    // A key outside the table shows blanks and does nothing.
    Headless h;
    h.start();
    // With the cursor in mid-text, a stray insertion, deletion or move would each change the
    // result.
    h.setText("ab|c");
    h.keys("S-F1 A-x C-F9 S-F2");
    h.keystroke(0x0000);  // Ctrl-Break
    h.run();
    EXPECT_EQ(h.textWithCursor(), "ab|c");
}

}  // namespace
