// QUIT: the questions it asks, in their order and colours, and the way out.
#include <gtest/gtest.h>

#include <string>

#include "core/editor_state.h"
#include "screen/windows.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;
using headless::padded;

constexpr int BOTTOM = 24;
const std::string LOSE = " Lose changes (Y/N)?";
const std::string QUIT = " Quit VEK (Y/N)?";
const std::string BAR_START = "F1quit F2undo";


// What stood on the screen while a question waited.
struct Asked {
    std::string question;
    std::uint8_t attribute = 0;
    std::string firstTextRow;
    std::string activeText;
    int splitRow = 0;
};

std::function<void()> record(Headless& h, Asked& a) {
    return [&h, &a] {
        a.question = h.row(BOTTOM);
        a.attribute = h.attribute(BOTTOM, 0);
        a.firstTextRow = h.row(1).substr(0, 10);
        a.activeText = h.text();
        a.splitRow = core::ed().splitRow;
    };
}

TEST(Quit, NothingModifiedAsksOnlyWhetherToQuit) {
    Headless h;
    Asked a;
    h.keys("F1").then(record(h, a)).keys("Y");
    EXPECT_TRUE(h.start());
    EXPECT_EQ(a.question, padded(QUIT));
    EXPECT_EQ(a.attribute, 0x70);
    // The exit: the bottom row blanked in the text colour, the cursor plain at the start
    // of the last text row.
    EXPECT_EQ(h.row(BOTTOM), padded(""));
    for (int c = 0; c < 80; ++c) EXPECT_EQ(h.attribute(BOTTOM, c), 0x17) << c;
    EXPECT_EQ(h.cursor().row, 23);
    EXPECT_EQ(h.cursor().column, 0);
    EXPECT_FALSE(h.cursor().tall());
    EXPECT_FALSE(h.cursor().hidden);
}

TEST(Quit, OnlyTheOtherFileModified) {
    for (const bool lose : {false, true}) {
        Headless h;
        Asked lost, quit;
        h.keys("C-F7 o C-F7 F1").then(record(h, lost));
        if (lose) {
            h.keys("Y").then(record(h, quit)).keys("Y");
        } else {
            h.keys("N");
        }
        EXPECT_EQ(h.start(), lose);
        // The other file is brought in and shown while it is asked about.
        EXPECT_EQ(lost.question, padded(LOSE));
        EXPECT_EQ(lost.attribute, 0x0C);
        EXPECT_EQ(lost.activeText, "o");
        EXPECT_EQ(lost.firstTextRow, padded("o").substr(0, 10));
        if (lose) {
            // The file that was active has no changes: no second question.
            EXPECT_EQ(quit.question, padded(QUIT));
        } else {
            // N leaves the modified file active, and the bar comes back.
            EXPECT_EQ(h.text(), "o");
            EXPECT_EQ(h.row(BOTTOM).substr(0, BAR_START.size()), BAR_START);
        }
    }
}

TEST(Quit, BothModifiedAsksAboutTheOtherFileFirst) {
    Headless h;
    Asked first, second, quit;
    h.keys("a C-F7 o C-F7 F1").then(record(h, first));
    h.keys("Y").then(record(h, second));
    h.keys("Y").then(record(h, quit)).keys("Y");
    EXPECT_TRUE(h.start());
    EXPECT_EQ(first.question, padded(LOSE));
    EXPECT_EQ(first.activeText, "o");
    EXPECT_EQ(first.firstTextRow.substr(0, 1), "o");
    EXPECT_EQ(second.question, padded(LOSE));
    EXPECT_EQ(second.attribute, 0x0C);
    EXPECT_EQ(second.activeText, "a");
    EXPECT_EQ(second.firstTextRow.substr(0, 1), "a");
    EXPECT_EQ(quit.question, padded(QUIT));
    EXPECT_EQ(quit.attribute, 0x70);
}

TEST(Quit, NoToTheSecondQuestionLeavesTheFirstFileActive) {
    Headless h;
    h.keys("a C-F7 o C-F7 F1 Y N");
    EXPECT_FALSE(h.start());
    EXPECT_EQ(h.text(), "a");
}

// At every question Esc is no answer and Ctrl-C counts as no.
struct Refusal {
    const char* name;
    const char* keys;       // up to the question
    std::string question;
    const char* textAfter;  // the active text after Ctrl-C
};

class QuitRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(QuitRefused, EscWaitsAndCtrlCSaysNo) {
    const Refusal& r = GetParam();
    Headless h;
    Asked afterEsc;
    h.keys(r.keys).keys("Esc Enter").then(record(h, afterEsc)).keys("C-c");
    EXPECT_FALSE(h.start());
    EXPECT_EQ(afterEsc.question, padded(r.question));
    EXPECT_EQ(h.text(), r.textAfter);
    EXPECT_EQ(h.row(BOTTOM).substr(0, BAR_START.size()), BAR_START);
    // Esc and Enter were eaten by the question, not typed into the text.
    EXPECT_EQ(h.text().find_first_of("\x1b\r"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, QuitRefused,
    ::testing::Values(Refusal{"QuitQuestion", "F1", QUIT, ""},
                      Refusal{"LoseOtherFile", "a C-F7 o C-F7 F1", LOSE, "o"},
                      Refusal{"LoseActiveFile", "a C-F7 C-F7 F1", LOSE, "a"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

TEST(Quit, TheQuestionsUseTheFullWindowAndTheSplitRowComesBack) {
    Headless h;
    h.start();
    core::ed().splitRow = 12;
    screen::relayoutWindows();  // both files laid out as in the split view
    Asked asked;
    h.keys("C-F7 o C-F7 F1").then(record(h, asked)).keys("N");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(asked.splitRow, 1);
    EXPECT_EQ(asked.question, padded(LOSE));
    EXPECT_EQ(asked.firstTextRow.substr(0, 1), "o");  // shown from the top, not below row 12
    EXPECT_EQ(core::ed().splitRow, 12);
    // The refused QUIT leaves the modified file filling the window until the next layout.
    EXPECT_EQ(core::slot().firstTextRow, 1);
    EXPECT_EQ(h.text(), "o");
}

}  // namespace
