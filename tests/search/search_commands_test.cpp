// FIND, NEXT and REPLACE as typed: the prompts, Shift+Enter, Esc, and the question.
#include <gtest/gtest.h>

#include <string>

#include "core/editor_state.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// Types the search commands as key sequences into a simulated editor and checks the text, the
// cursor and the line number they leave. The table holds sequences that run to their end, while
// the screen tests stop half-way with `then` to look at a prompt or a question still open. Find
// text, replacement and letter case persist in the editor's search state between commands, and
// many sequences depend on that.
struct Case {
    const char* name;
    std::string before;  // '|' at the cursor
    std::string keys;
    std::string after;
    std::size_t lineNumber;
};

// Names the case in test output, where its bytes would otherwise be listed.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SearchCommands : public testing::TestWithParam<Case> {};

TEST_P(SearchCommands, LeaveTextAndCursor) {
    const Case& c = GetParam();
    Headless h;
    // Loads the text and plays all the keys, so prompts and questions get their answers from the
    // same sequence.
    h.startWith(c.before, c.keys);
    EXPECT_EQ(h.textWithCursor(), c.after);
    EXPECT_EQ(core::slot().lineNumber, c.lineNumber);
}

// In "ab AB Ab ab" S-Enter ignores case and lands on AB. Esc without Shift at the next prompt
// turns that off again, so NEXT passes over Ab and stops at the last ab. In "-a-b" the Esc at the
// replacement brings back the prompt with a in it; C-End clears that, so b alone is looked for.
INSTANTIATE_TEST_SUITE_P(
    Keys, SearchCommands,
    testing::Values(
        Case{"find", "|abc abc", "A-F10 a b c Enter", "abc |abc", 1},
        Case{"find_exact", "|x ABC abc", "A-F10 a b c Enter", "x ABC |abc", 1},
        Case{"shift_enter_ignores_case", "|x ABC abc", "A-F10 a b c S-Enter", "x |ABC abc", 1},
        Case{"next_repeats", "|a a a", "A-F10 a Enter C-F10", "a a |a", 1},
        Case{"next_without_a_find_text_asks", "|a a a", "C-F10 a Enter", "a |a a", 1},
        Case{"empty_find_text_does_nothing", "|a a a", "A-F10 Enter C-F10 Enter", "|a a a", 1},
        Case{"esc_at_find_keeps_the_old_text", "|ab x ab x ab",
             "A-F10 a b Enter A-F10 C-End x Esc C-F10", "ab x ab x |ab", 1},
        Case{"esc_without_shift_makes_next_exact", "|ab AB Ab ab",
             "A-F10 a b S-Enter A-F10 Esc C-F10", "ab AB Ab |ab", 1},
        Case{"shift_esc_makes_next_ignore_case", "|ab AB ab",
             "A-F10 a b Enter C-PgUp A-F10 S-Esc C-F10", "ab |AB ab", 1},
        Case{"find_on_a_later_line", "|one\r\ntwo\r\nthree", "A-F10 r e e Enter",
             "one\r\ntwo\r\nth|ree", 3},
        Case{"replace_all_after_the_cursor", "|aaaa", "S-F10 a Enter b Enter a", "abb|b", 1},
        Case{"shift_enter_replaces_all_without_asking", "|-a-a-a", "S-F10 a Enter b S-Enter",
             "-b-b-|b", 1},
        Case{"replace_yes_no", "|-a-a", "S-F10 a Enter b Enter y n", "-b-|a", 1},
        Case{"replace_esc_at_the_question", "|-a-a", "S-F10 a Enter b Enter Esc", "-|a-a", 1},
        Case{"empty_replacement_asks_again", "|-a-a", "S-F10 a Enter Enter b Enter y y", "-b-|b", 1},
        Case{"esc_at_replace_asks_for_the_find_text_again", "|-a-b",
             "S-F10 a Enter Esc C-End b Enter c S-Enter", "-a-|c", 1},
        Case{"esc_at_find_ends_replace", "|-a-a", "S-F10 a Enter Esc Esc", "|-a-a", 1},
        Case{"next_after_replace_finds_the_same_text", "|-a-a-a", "S-F10 a Enter b Enter y Esc C-F10",
             "-b-a-|a", 1},
        Case{"both_prompts_offer_the_last_texts", "|-a-a-a",
             "S-F10 a Enter b Enter y Esc C-PgUp S-F10 Enter S-Enter", "-b-b-|b", 1}));

TEST(SearchCommandsScreen, HitShownInTheMiddleOfTheWindow) {
    Headless h;
    h.start();
    std::string text;
    for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    h.setText("|" + text);
    h.keys("A-F10 l i n e Space 1 5 0 Enter");
    h.run();
    // Row 12 is the middle of text rows 1 to 23. The blank after the number makes sure it ends
    // there.
    EXPECT_EQ(h.row(12).substr(0, 9), "line 150 ");
    EXPECT_EQ(h.cursor().row, 12);
    EXPECT_EQ(h.cursor().column, 0);
    EXPECT_EQ(h.row(0).substr(65), "R   150 C     1");
}

TEST(SearchCommandsScreen, QuestionAtColumnZeroInTheHighlight) {
    Headless h;
    h.start();
    h.setText("|-a-a");
    h.keys("S-F10 a Enter b Enter");
    // The check runs while the question is waiting for its key; once Esc has answered it the row
    // could not be tested.
    h.then([&] {
        EXPECT_EQ(h.row(24), " replace? (Yes/No/All)" + std::string(58, ' '));
        EXPECT_EQ(h.attribute(24, 0), 0x70);
        // The hit is the a at column 1: the cursor marks what the question is about and does not
        // move down to the bottom row.
        EXPECT_EQ(h.cursor().row, 1);
        EXPECT_EQ(h.cursor().column, 1);  // on the hit
    });
    h.keys("Esc");
    h.run();
}

TEST(SearchCommandsScreen, EmptyReplacementBringsTheReplacePromptBack) {
    Headless h;
    h.start();
    h.setText("|-a-a");
    // The second Enter accepts a replacement with nothing typed.
    h.keys("S-F10 a Enter Enter");
    h.then([&] { EXPECT_EQ(h.row(24).substr(0, 15), " Replace with: "); });
    // Esc leads back one prompt at a time: from the replacement to the find text, which still
    // offers a, and from there out of the command.
    h.keys("Esc");
    h.then([&] { EXPECT_EQ(h.row(24).substr(0, 8), " Find: a"); });
    h.keys("Esc");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "|-a-a");
}

TEST(SearchCommandsTexts, SixtyThreeCharactersAndNoMore) {
    Headless h;
    h.start();
    const std::string a63(63, 'a');
    // The dash in front keeps the first run of a's from under the cursor, where it would be
    // skipped.
    h.setText("|-" + a63 + "-" + a63);
    h.keys("S-F10");
    // 64 characters are typed. If the last one were taken, the find text would be longer than
    // either run and nothing would be replaced.
    h.type(a63 + "a");
    h.keys("Enter");
    h.type(std::string(64, 'b'));
    h.keys("S-Enter");
    h.run();
    EXPECT_EQ(core::ed().search.findText, a63);
    EXPECT_EQ(core::ed().search.replaceText, std::string(63, 'b'));
    EXPECT_EQ(h.text(), "-" + std::string(63, 'b') + "-" + std::string(63, 'b'));
}

}  // namespace
