// The status line: the file name in the room before the line and column numbers, cut at
// the left with a mark when it is longer, and the numbers whole however many digits they
// have, a wide one taking its cells from the room of the name.
#include <gtest/gtest.h>

#include <string>

#include "core/editor_state.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

const std::string MARK = "\xAE";  // the mark of a name cut at the left

// A name of n characters whose end can be told: "/aaa…a/0123456789".
std::string pathOf(std::size_t n) {
    const std::string tail = "/0123456789";
    return "/" + std::string(n - 1 - tail.size(), 'a') + tail;
}

struct Case {
    const char* name;
    int columns;
    std::string fileName;
    std::size_t line;
    std::size_t hScroll;  // the column shown is hScroll + 1
    std::string expected;  // the whole row, blanks and all
};

std::string row(const std::string& left, const std::string& right, int columns) {
    return left + std::string(static_cast<std::size_t>(columns) - left.size() - right.size(), ' ') +
           right;
}

const Case CASES[] = {
    {"no name, line 1", 80, "", 1, 0, row(" <no file name>", "R     1 C     1", 80)},
    {"five digits as ever", 80, "/t", 99999, 99992, row(" /t", "R 99999 C 99993", 80)},
    {"six digits whole", 80, "/t", 123456, 0, row(" /t", "R 123456 C     1", 80)},
    {"eight and nine digits", 80, "/t", 10000001, 104857600,
     row(" /t", "R 10000001 C 104857601", 80)},
    {"a name that fills its room", 80, pathOf(64), 1, 0,
     " " + pathOf(64) + "R     1 C     1"},
    {"a name one longer is cut", 80, pathOf(65), 1, 0,
     " " + MARK + pathOf(65).substr(2) + "R     1 C     1"},
    {"a 200-character name", 80, pathOf(200), 1, 0,
     " " + MARK + pathOf(200).substr(200 - 63) + "R     1 C     1"},
    {"a 200-character name and a wide line number", 80, pathOf(200), 1234567, 0,
     " " + MARK + pathOf(200).substr(200 - 61) + "R 1234567 C     1"},
    {"40 columns", 40, pathOf(200), 7, 0,
     " " + MARK + pathOf(200).substr(200 - 23) + "R     7 C     1"},
};

class StatusLine : public testing::TestWithParam<Case> {};

TEST_P(StatusLine, ShowsTheNameInItsRoomAndTheNumbersWhole) {
    const Case& c = GetParam();
    Headless h(c.columns, 25);
    h.start();
    h.setText("x");
    core::FileSlot& s = core::slot();
    s.fileName = c.fileName;
    s.lineNumber = c.line;
    s.hScroll = c.hScroll;
    s.redrawFlags |= core::redraw::FILE_NAME;
    h.run();
    EXPECT_EQ(h.row(0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusLine, testing::ValuesIn(CASES),
                         [](const auto& p) { return headless::caseName(p.param.name); });

// Down from line 99 999 to 100 000 widens the line number by a cell, which the name gives
// up; Up gives it back.
TEST(StatusLineWidening, TheNameGivesACellToASixthDigitAndGetsItBack) {
    Headless h;
    h.start();
    std::string text;
    for (int i = 1; i < 99999; ++i) text += "l\r\n";
    h.setText(text + "|a\r\nb");
    core::FileSlot& s = core::slot();
    s.fileName = pathOf(64);
    s.redrawFlags |= core::redraw::FILE_NAME;
    std::string before, wide;
    h.then([&] { before = h.row(0); }).keys("Down").then([&] { wide = h.row(0); }).keys("Up");
    h.run();
    EXPECT_EQ(before, " " + pathOf(64) + "R 99999 C     1");
    EXPECT_EQ(wide, " " + MARK + pathOf(64).substr(2) + "R 100000 C     1");
    EXPECT_EQ(h.row(0), before);
}

}  // namespace
