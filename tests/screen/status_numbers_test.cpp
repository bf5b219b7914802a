// The line and column numbers of the status line follow the cursor even when its cell on
// the screen stays the same: a cut that takes lines from above a fixed cursor, hits of a
// search shown on the same row one after another, and a horizontal scroll that moves the
// text under it, either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/headless/headless.h"

namespace {

using headless::Headless;

std::string lines(int n, const char* line = "l") {
    std::string t;
    for (int i = 0; i < n; ++i) t += std::string(line) + "\r\n";
    return t;
}

std::string repeated(const char* key, int n) {
    std::string k;
    for (int i = 0; i < n; ++i) k += std::string(key) + " ";
    return k;
}

std::string numbers(int line, int column) {
    char s[16];
    std::snprintf(s, sizeof s, "R %5d C %5d", line, column);
    return s;
}

struct Case {
    const char* name;
    std::string before;
    std::string keys;  // the last key leaves the cursor on the cell it stood on
    int line, column;
};

const Case CASES[] = {
    {"CUT of a block marked downwards", lines(30) + "a|b\r\ncd\r\nef", "F4 Down Down F5", 31, 2},
    {"End scrolling the line to the left", "|" + std::string(87, 'x'),
     repeated("Right", 79) + "End", 1, 88},
    {"Ctrl-Right scrolling the line to the left", "|" + std::string(71, 'x') + " " +
     std::string(7, 'x') + " y", repeated("Right", 72) + "C-Right", 1, 81},
    {"Home bringing the hidden columns back", "|" + std::string(100, 'x'),
     repeated("Right", 80) + repeated("Left", 72) + "Home", 1, 1},
    // Each hit's line is shown in the middle of the window, on the row of the one before.
    {"NEXT from hit to hit on the window's middle row", "|" + lines(40, "ab"),
     "A-F10 a b Enter " + repeated("C-F10", 11), 13, 1},
    {"REPLACE All ending on the row the cursor stood on", "|" + lines(40, "ab"),
     "A-F10 a b Enter " + repeated("C-F10", 11) + "S-F10 Enter c d S-Enter", 40, 1},
    // From the hidden part of a line, where the cursor shows at screen column 0, back to
    // hScroll 0 with the cursor again at screen column 0.
    {"Ctrl-Left from the hidden part back to the line's start",
     "|" + std::string(100, 'a') + "\r\nabcd", "End Down C-Left", 2, 1},
    {"Left from the hidden part scrolling the line back",
     "|" + std::string(100, 'a') + "\r\nabcdefghi", "End Down Left", 2, 9},
    {"Backspace from the hidden part scrolling the line back",
     "|" + std::string(100, 'a') + "\r\nabcdefghi", "End Down Backspace", 2, 9},
};

class StatusNumbers : public ::testing::TestWithParam<Case> {};

TEST_P(StatusNumbers, AreDrawnAgainWhenOnlyTheyChanged) {
    const Case& c = GetParam();
    Headless h;
    h.startWith(c.before, c.keys);
    EXPECT_EQ(h.row(0).substr(65), numbers(c.line, c.column));
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusNumbers, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return headless::caseName(p.param.name); });

}  // namespace
