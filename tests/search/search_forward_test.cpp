// The search step that FIND, NEXT and REPLACE share, run on the editor's state.
#include <gtest/gtest.h>

#include <string>

#include "core/editor_state.h"
#include "core/invariants.h"
#include "core/line_rules.h"
#include "search/search_forward.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// Calls the shared search step directly, with the find text and the case setting written into the
// search state, and checks its answer, the cursor and the line number. The table deals with where
// a hit may lie. The window tests deal with what becomes of the view: a hit moves it, a miss
// leaves it alone. The last test takes away the memory that the case-ignoring search needs.
struct Case {
    const char* name;
    std::string before;  // '|' at the cursor
    std::string find;
    bool ignoreCase;
    bool found;
    std::string after;
    std::size_t lineNumber;
};

// Shows the name of a failing case and not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SearchForward : public testing::TestWithParam<Case> {};

TEST_P(SearchForward, MovesTheCursorToTheNextHit) {
    const Case& c = GetParam();
    Headless h;
    h.start();
    h.setText(c.before);
    // The step takes its find text from the editor's state and has no parameters, so both settings
    // must be in place before the call.
    core::ed().search.findText = c.find;
    core::ed().search.ignoreCase = c.ignoreCase;
    EXPECT_EQ(search::searchForward(), c.found);
    EXPECT_EQ(h.textWithCursor(), c.after);
    EXPECT_EQ(core::slot().lineNumber, c.lineNumber);
    core::checkInvariants();
}

// The search starts one past the cursor, so "ab|c" does not find its c. In "x\r\nab\ncd" the LF at
// offset 2 belongs to the CR before it and is passed over; the hit is the lone LF at 5. That LF
// ends no line, so the line number is 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchForward,
    testing::Values(
        Case{"hit_under_the_cursor_is_skipped", "|abc abc", "abc", false, true, "abc |abc", 1},
        Case{"hit_ending_at_the_last_character", "|xxab", "ab", false, true, "xx|ab", 1},
        Case{"cursor_on_the_last_character", "ab|c", "c", false, false, "ab|c", 1},
        Case{"cursor_at_the_end", "abc|", "c", false, false, "abc|", 1},
        Case{"longer_than_the_rest", "a|bcd", "bcde", false, false, "a|bcd", 1},
        Case{"on_a_later_line", "|one\r\ntwo\r\nthree", "ree", false, true, "one\r\ntwo\r\nth|ree", 3},
        Case{"exact_misses_other_case", "|x ABC", "abc", false, false, "|x ABC", 1},
        Case{"ignoring_case", "|x ABC aBc", "abc", true, true, "x |ABC aBc", 1},
        Case{"ignoring_case_again", "x |ABC aBc", "abc", true, true, "x ABC |aBc", 1},
        Case{"high_bytes_only_themselves", "|\xe4\xc4", "\xc4", true, true, "\xe4|\xc4", 1},
        // A find text beginning with LF never lands between a CR and its LF.
        Case{"lf_of_a_line_break_passed_over", "|x\r\nab\ncd", "\n", false, true, "x\r\nab|\ncd", 2},
        Case{"only_a_line_break_lf", "x|\r\nab", "\na", false, false, "x|\r\nab", 1},
        Case{"cursor_on_the_cr", "x|\r\n\nab", "\n", false, true, "x\r\n|\nab", 2},
        Case{"break_lf_not_found_ignoring_case", "|x\r\ny\r\nz", "\ny", true, false, "|x\r\ny\r\nz", 1}));

// Each line ends in CR LF, the last one too, so an empty line follows line n.
std::string numberedLines(int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += "line " + std::to_string(i) + "\r\n";
    return t;
}

TEST(SearchForwardWindow, HitShownInTheMiddleRowWithItsLineNumber) {
    Headless h;
    h.start();
    h.setText("|" + numberedLines(200));
    // The CR ties the find text to the end of its line.
    core::ed().search.findText = "line 150\r";
    ASSERT_TRUE(search::searchForward());
    const core::FileSlot& s = core::slot();
    EXPECT_EQ(s.cursorRow, 12);  // rows 1 to 23: the middle one, rounded up the screen
    EXPECT_EQ(s.lineNumber, 150u);
    const core::TextView t = core::activeText();
    // The hit is at the start of its line, so the line ends before it, counted afresh from the
    // top, must come to 149.
    EXPECT_EQ(s.lineNumber, 1 + core::countLineEnds(t, 0, s.cursor));
    EXPECT_TRUE(s.redrawFlags & core::redraw::WINDOW);
    core::checkInvariants();
}

TEST(SearchForwardWindow, HitNearTheStartStaysAsHighAsTheTextAllows) {
    Headless h;
    h.start();
    h.setText("|" + numberedLines(200));
    core::ed().search.findText = "line 3\r";
    ASSERT_TRUE(search::searchForward());
    // Only two lines stand above the hit. Row 12 would need eleven, so the text's first line stays
    // at the top and the hit is on row 3.
    EXPECT_EQ(core::slot().cursorRow, 3);
    EXPECT_EQ(core::slot().topLine, 0u);
}

TEST(SearchForwardWindow, NothingFoundLeavesCursorAndWindowAlone) {
    Headless h;
    h.start();
    h.setText(numberedLines(100) + "|" + numberedLines(100));
    // A copy and not a reference, since the search works on the slot itself and both sides would
    // then be the same object.
    const core::FileSlot before = core::slot();
    core::ed().search.findText = "nowhere";
    EXPECT_FALSE(search::searchForward());
    const core::FileSlot& s = core::slot();
    EXPECT_EQ(s.cursor, before.cursor);
    EXPECT_EQ(s.topLine, before.topLine);
    EXPECT_EQ(s.cursorRow, before.cursorRow);
    EXPECT_EQ(s.lineNumber, before.lineNumber);
    // Compared with its earlier state and not with zero, as loading the text may already have
    // asked for a redraw.
    EXPECT_EQ(s.redrawFlags & core::redraw::WINDOW, before.redrawFlags & core::redraw::WINDOW);
}

TEST(SearchForwardWindow, CaseIgnoringSearchWithoutScratchMemoryFindsNothing) {
    Headless h;
    h.start();
    h.setText("|ab ab");
    core::ed().search.findText = "ab";
    core::ed().search.ignoreCase = true;
    // No further block can be had, so the case-ignoring search has no room to fold into. It
    // reports a miss although "ab" stands at offset 3, and the cursor stays.
    h.blocks.setLimit(h.blocks.bytesHeld());
    EXPECT_FALSE(search::searchForward());
    EXPECT_EQ(h.textWithCursor(), "|ab ab");
    // With the limit lifted the same search succeeds, which shows that memory alone was the cause.
    h.blocks.setLimit(~std::size_t{0});
    EXPECT_TRUE(search::searchForward());
}

}  // namespace
