// Asking on the bottom row: the prompt with its field, and the yes/no question.
#include "prompt/prompt_line.h"

#include <gtest/gtest.h>

#include <string>

#include "core/editor_state.h"
#include "tests/headless/headless.h"
#include "tests/prompt/asking.h"

namespace {

using headless::Headless;
using prompt::Closing;
using testing_prompt::whileAsking;

const std::string FULL = [] {
    std::string s;
    for (int i = 0; i < 63; ++i) s.push_back("0123456789abcdefghijklmnopqrstuvwxyz"[i % 36]);
    return s;
}();

TEST(AskText, PromptAndFieldOnTheBottomRowInTheHighlight) {
    Headless h;
    std::string buffer = "old";
    prompt::Entry entry{};
    std::string rowShown;
    bool closed = whileAsking(h, [&] {
        h.then([&] { rowShown = h.row(24); });
        h.type("new ").keys("Enter");
        entry = prompt::askText(" Find: ", buffer);
    });
    ASSERT_TRUE(closed);
    EXPECT_EQ(rowShown, " Find: old" + std::string(70, ' '));
    EXPECT_EQ(h.row(24), " Find: new old" + std::string(66, ' '));
    for (int c = 0; c < 80; ++c) EXPECT_EQ(h.attribute(24, c), 0x70) << c;
    EXPECT_EQ(entry.key, Closing::Enter);
    EXPECT_EQ(entry.length, 7u);
    EXPECT_EQ(buffer, "new old");
    EXPECT_EQ(core::ed().shiftState, 0xFF);  // the bar is drawn again at the next poll
    EXPECT_TRUE(h.cursor().hidden);
}

TEST(AskText, TheCursorStartsRightAfterThePrompt) {
    Headless h;
    std::string buffer = "prefilled";
    int column = -1;
    whileAsking(h, [&] {
        h.then([&] { column = h.cursor().column; }).keys("Enter");
        prompt::askText("Merge: ", buffer);
    });
    EXPECT_EQ(column, 7);
}

TEST(AskText, ReplaceFieldOf40ColumnsScrollsA63CharacterText) {
    Headless h(40, 25);
    std::string buffer = FULL;
    std::string atStart, atEnd;
    int endColumn = -1;
    const int row = 23;  // a 40-column screen gives the bar two rows
    whileAsking(h, [&] {
        h.then([&] { atStart = h.row(row); });
        h.keys("End").then([&] {
            atEnd = h.row(row);
            endColumn = h.cursor().column;
        });
        h.keys("Enter");
        prompt::askText(" Replace with: ", buffer);
    });
    // The field is the 25 columns after the prompt.
    EXPECT_EQ(atStart, " Replace with: " + FULL.substr(0, 25));
    EXPECT_EQ(atEnd, " Replace with: " + FULL.substr(38, 25));
    EXPECT_EQ(endColumn, 39);
    EXPECT_EQ(buffer, FULL);
}

TEST(AskText, TheFieldEndsAtColumn132OnWiderScreens) {
    Headless h(160, 25);
    std::string buffer(200, 'x');
    std::string shown;
    int endColumn = -1;
    whileAsking(h, [&] {
        h.keys("End").then([&] {
            shown = h.row(24);
            endColumn = h.cursor().column;
        });
        h.keys("Enter");
        prompt::askText(" Load: ", buffer, 255);
    });
    EXPECT_EQ(shown, " Load: " + std::string(124, 'x') + " " + std::string(28, ' '));
    EXPECT_EQ(endColumn, prompt::MAX_FIELD_EDGE - 1);
}

struct Answer {
    const char* keys;
    char expected;
};

class AskYesNo : public ::testing::TestWithParam<Answer> {};

TEST_P(AskYesNo, OnlyYNAndCtrlCAnswer) {
    Headless h;
    char answer = 0;
    std::string question;
    bool plainCursor = false;
    int column = -1;
    const bool closed = whileAsking(h, [&] {
        core::ed().shiftState = 0x20;
        h.then([&] {
            question = h.row(24);
            plainCursor = !h.cursor().tall();
            column = h.cursor().column;
        });
        h.keys(GetParam().keys);
        answer = prompt::askYesNo(" Quit VEK (Y/N)?", 0x0C);
    });
    ASSERT_TRUE(closed);
    EXPECT_EQ(answer, GetParam().expected);
    EXPECT_EQ(question, " Quit VEK (Y/N)?" + std::string(64, ' '));
    EXPECT_EQ(h.attribute(24, 0), 0x0C);
    EXPECT_EQ(h.attribute(24, 79), 0x0C);
    EXPECT_TRUE(plainCursor);  // insert mode is on, yet the question shows the plain shape
    EXPECT_EQ(column, 16);
    EXPECT_EQ(core::ed().shiftState, 0x20);  // the caller decides about the bar
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AskYesNo,
    ::testing::Values(Answer{"Y", 'Y'}, Answer{"y", 'Y'}, Answer{"N", 'N'}, Answer{"n", 'N'},
                      Answer{"C-c", prompt::CTRL_C},
                      // Esc, Enter and other characters wait on.
                      Answer{"Esc Enter Space x Backspace Tab n", 'N'},
                      // Extended keys too, though Shift-F6 and Alt-F7 carry the scan codes
                      // of 'Y' and 'n'.
                      Answer{"S-F6 A-F7 Ins Del F1 N", 'N'}, Answer{"A-F7 Y", 'Y'},
                      Answer{"A-y A-n C-y Y", 'Y'}));

TEST(AskYesNoWaiting, IgnoredKeysLeaveTheQuestionWaiting) {
    Headless h;
    const bool closed = whileAsking(h, [&] {
        h.keys("Esc Enter S-F6");
        prompt::askYesNo(" Lose changes (Y/N)?", 0x0C);
    });
    EXPECT_FALSE(closed);  // the script ran out with the question still asked
}

}  // namespace

namespace {

// What a question ends with when keys stood in the queue before it was asked (typedAhead,
// as a script or a fast typist leaves them, or a paste already taken in) and then these
// keys came: pasted (a paste arriving while it waits) or struck.
struct LateAnswer {
    const char* name;
    const char* typedAhead;
    bool typedAheadIsPaste;
    const char* pastedAfter;
    const char* struckAfter;
    char expected;
};

class AskYesNoTakesOnlyAKeyStruckAfterIt : public ::testing::TestWithParam<LateAnswer> {};

TEST_P(AskYesNoTakesOnlyAKeyStruckAfterIt, AtTheQuestion) {
    const LateAnswer& c = GetParam();
    Headless h;
    char answer = 0;
    const bool closed = whileAsking(h, [&] {
        for (const char* k = c.typedAhead; *k; ++k) {
            const auto word = headless::keyByName(std::string(1, *k))->first;
            if (c.typedAheadIsPaste) {
                h.pc.pushPastedKey(word, 7);
            } else {
                h.pc.pushKey(word);
            }
        }
        if (*c.pastedAfter) h.paste(c.pastedAfter);
        h.keys(c.struckAfter);
        answer = prompt::askYesNo(" Lose changes (Y/N)?", 0x0C);
    });
    ASSERT_TRUE(closed) << "the question was never answered";
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(h.pc.keysWaiting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AskYesNoTakesOnlyAKeyStruckAfterIt,
    ::testing::Values(LateAnswer{"typed ahead y is no answer", "yy", false, "", "n", 'N'},
                      LateAnswer{"typed ahead n is no answer", "n", false, "", "Y", 'Y'},
                      LateAnswer{"a paste taken in before is no answer", "yy", true, "", "n", 'N'},
                      LateAnswer{"a paste while it waits is no answer", "", false, "yyy\rY", "n", 'N'},
                      LateAnswer{"a struck key after all that answers", "nn", false, "n", "C-c",
                                 prompt::CTRL_C}),
    [](const auto& param) { return headless::caseName(param.param.name); });

}  // namespace
