// The replacement run: its question, the three ways of replacing a hit, and All done in one
// pass against the same hits answered Y one by one.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/editor_state.h"
#include "core/invariants.h"
#include "core/cursor_moves.h"
#include "core/line_rules.h"
#include "search/replace_hits.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

struct Case {
    const char* name;
    std::string before;  // '|' at the cursor
    std::string find, replace;
    bool ignoreCase, all;
    std::string answers;  // keys for the questions
    std::string after;
    std::size_t lineNumber;
};

// Found by GoogleTest through its name and signature; a failing case is then shown by its name
// instead of a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The text goes in by setText, which takes the '|' out and puts the cursor there. The search
// fields are filled directly, so no prompt has to be answered first.
void prepare(Headless& h, const std::string& before, const std::string& find,
             const std::string& replace, bool ignoreCase) {
    h.start();
    h.setText(before);
    core::SearchState& st = core::ed().search;
    st.findText = find;
    st.replaceText = replace;
    st.ignoreCase = ignoreCase;
}

class ReplaceHits : public testing::TestWithParam<Case> {};

TEST_P(ReplaceHits, LeaveTextAndCursor) {
    const Case& c = GetParam();
    Headless h;
    prepare(h, c.before, c.find, c.replace, c.ignoreCase);
    // Queued beforehand, because replaceHits does not return until its questions are answered.
    h.keys(c.answers);
    search::replaceHits(c.all);
    EXPECT_EQ(h.textWithCursor(), c.after);
    EXPECT_EQ(core::slot().lineNumber, c.lineNumber);
    core::checkInvariants();
}

// The search begins behind the cursor, so in "|aaaa" only three of the four are hits. The cursor
// ends on the last hit, replaced or refused. Replaced text is not searched again: "xaxa" with a to
// aa gives "xaaxaa" and stops. A hit may not begin inside a CR LF pair, so in "x\r\ny\ny" the find
// text "\ny" matches only at the lone LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceHits,
    testing::Values(
        Case{"all_skips_the_character_under_the_cursor", "|aaaa", "a", "b", false, false, "a",
             "abb|b", 1},
        Case{"yes_to_every_hit", "|aaaa", "a", "b", false, false, "y Y y", "abb|b", 1},
        Case{"replacement_holding_the_find_text_ends_after_one_pass", "|xaxa", "a", "aa", false,
             true, "", "xaax|aa", 1},
        Case{"shorter_keeps_the_line", "|-ab cd\r\nab\r\n", "ab", "x", false, true, "",
             "-x cd\r\n|x\r\n", 2},
        Case{"longer_keeps_the_line", "|-x cd\r\nx\r\n", "x", "abc", false, true, "",
             "-abc cd\r\n|abc\r\n", 2},
        Case{"equal", "|-ab-ab", "ab", "xy", false, true, "", "-xy-|xy", 1},
        Case{"no_to_every_hit", "|-a-a", "a", "b", false, false, "n N", "-a-|a", 1},
        Case{"esc_stops_on_the_hit", "|-a-a", "a", "b", false, false, "Esc", "-|a-a", 1},
        Case{"yes_then_no", "|-a-a", "a", "b", false, false, "y n", "-b-|a", 1},
        Case{"other_keys_are_no_answer", "|-a-a", "a", "b", false, false, "Enter x F1 S-F10 y y",
             "-b-|b", 1},
        Case{"all_after_a_no", "|-a-a-a", "a", "bc", false, false, "n a", "-a-bc-|bc", 1},
        Case{"nothing_found", "|abc", "z", "y", false, false, "", "|abc", 1},
        Case{"ignoring_case", "|-Ab-aB-AB", "ab", "x", true, true, "", "-x-x-|x", 1},
        Case{"ignoring_case_one_by_one", "|-Ab-aB-AB", "ab", "xyz", true, false, "y y y",
             "-xyz-xyz-|xyz", 1},
        Case{"lines_counted_to_the_last_hit", "|a\r\nb\r\nab\r\nc", "b", "B", false, true, "",
             "a\r\nB\r\na|B\r\nc", 3},
        // An LF put in after a lone CR makes a line break; the cursor goes past it.
        Case{"lf_after_a_lone_cr", "|x\ra", "a", "\n", false, true, "", "x\r\n|", 2},
        Case{"find_text_beginning_with_lf", "|x\r\ny\ny", "\ny", "Z", false, true, "",
             "x\r\ny|Z", 2}));

// A paste is text: "a" or "y" pasted while the question waits is no answer.
TEST(ReplaceHitsPaste, APasteAnswersNoQuestion) {
    Headless h;
    prepare(h, "|-a-a-a", "a", "b", false);
    // If the paste counted, its first a would replace all three hits. Only the struck y, n, n
    // count: the first hit is replaced and the other two stay.
    h.paste("ay\ra").keys("y n n");
    search::replaceHits(false);
    EXPECT_EQ(h.textWithCursor(), "-b-a-|a");
}

// Deleting the z leaves one undo entry. Against the two characters of "ab", the replacement x is
// shorter and must clear it; xyz and xy must leave it in place.
TEST(ReplaceHitsUndo, ShorterEmptiesTheUndoBufferLongerAndEqualKeepIt) {
    for (const auto& [replace, kept] :
         {std::pair{std::string("x"), 0u}, {std::string("xyz"), 1u}, {std::string("xy"), 1u}}) {
        Headless h;
        prepare(h, "|zq-ab-ab", "ab", replace, false);
        h.keys("Del");
        h.run();
        // Checked first, since a count of 0 after the run proves nothing unless there was an entry
        // before it.
        ASSERT_EQ(core::ed().undoCount, 1u);
        search::replaceHits(true);
        EXPECT_EQ(core::ed().undoCount, kept) << replace;
        h.keys("F2");  // UNDO puts the z back only where something was kept
        h.run();
        EXPECT_EQ(h.text().find('z') != std::string::npos, kept != 0) << replace;
    }
}

// With the limit set to what is already held, no larger block can be had. Each hit is then skipped
// as if answered n: the cursor still moves on to the last one, the text is unchanged and the slot
// is not marked as modified.
TEST(ReplaceHitsMemory, ALongerReplacementThatCannotGrowTheTextIsPassedOver) {
    for (const bool all : {true, false}) {
        Headless h;
        prepare(h, "|-ab-ab", "ab", "abc", false);
        h.blocks.setLimit(h.blocks.bytesHeld());
        h.keys("y y");
        search::replaceHits(all);
        EXPECT_EQ(h.textWithCursor(), "-ab-|ab");
        EXPECT_FALSE(core::slot().redrawFlags & core::redraw::MODIFIED);
    }
}

TEST(ReplaceHitsMemory, AllStopsGrowingWhereTheMemoryEnds) {
    Headless h;
    prepare(h, "|-" + std::string(1020, 'a'), "a", "bb", false);
    // The 1021-byte text has a block of exactly that size: room for one growth step.
    h.blocks.setLimit(h.blocks.bytesHeld() + 1024);
    // Whether the memory lasts for every hit or not, the result must be whole replacements from
    // the front and then untouched text, never a half-written hit.
    search::replaceHits(true);
    const std::string t = h.text();
    EXPECT_LE(t.size(), 2048u);
    EXPECT_EQ(t.find("bb"), 1u);
    const std::size_t replaced = t.size() - 1021;  // each replacement adds one byte
    // For example, 10 replacements make 1031 bytes: the dash, 20 b's and the 1010 a's not reached.
    EXPECT_EQ(t, "-" + std::string(2 * replaced, 'b') + std::string(1020 - replaced, 'a'));
    core::checkInvariants();
}

// All that the two ways of replacing must agree on, down to the window position and the size of
// the text block; a difference in any field fails the comparison.
struct Outcome {
    std::string text;
    core::Offset cursor, topLine, bookmark, capacity;
    std::size_t lineNumber, undoCount, hScroll;
    int cursorRow, cursorCol;
    bool bookmarkSet, modified;
};

bool operator==(const Outcome& a, const Outcome& b) {
    // A cleared bookmark's offset means nothing.
    return a.text == b.text && a.cursor == b.cursor && a.topLine == b.topLine &&
           a.bookmarkSet == b.bookmarkSet && (!a.bookmarkSet || a.bookmark == b.bookmark) && a.capacity == b.capacity && a.lineNumber == b.lineNumber &&
           a.undoCount == b.undoCount && a.hScroll == b.hScroll && a.cursorRow == b.cursorRow &&
           a.cursorCol == b.cursorCol && a.bookmarkSet == b.bookmarkSet && a.modified == b.modified;
}

// Used by GoogleTest when the comparison fails. The text appears only by its size, as it can run
// to thousands of bytes.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "cursor " << o.cursor << " line " << o.lineNumber << " top " << o.topLine
              << " row " << o.cursorRow << " col " << o.cursorCol << " hScroll " << o.hScroll
              << " bookmark " << o.bookmarkSet << "@" << o.bookmark << " undo " << o.undoCount
              << " capacity " << o.capacity << " modified " << o.modified << " size "
              << o.text.size();
}

// A starting state in full, so that the same one can be set up twice in separate machines.
struct Start {
    std::string text;
    core::Offset cursor, bookmark;
    bool bookmarkSet;
    std::size_t undoCount;
    std::string find, replace;
    bool ignoreCase;
};

Outcome replaceWith(const Start& u, const std::string& answers) {
    Headless h;
    h.start();
    h.setText(u.text);
    core::FileSlot& s = core::slot();
    const core::TextView t = core::activeText();
    // The cursor is placed without any key being pressed, so its line number has to be counted
    // here: the line ends before the start of its line, plus one.
    s.lineNumber = 1 + core::countLineEnds(t, 0, core::lineStartOf(t, u.cursor));
    core::setWindowForCursor(u.cursor, 12);
    s.bookmark = u.bookmark;
    s.bookmarkSet = u.bookmarkSet;
    // Cleared after the setup, so that MODIFIED in the outcome can only come from the replacement
    // run.
    s.redrawFlags = 0;
    // Only the count is set, without real entries behind it; the runs are compared by what they do
    // to the count, and nothing is undone here.
    core::ed().undoCount = u.undoCount;
    core::SearchState& st = core::ed().search;
    st.findText = u.find;
    st.replaceText = u.replace;
    st.ignoreCase = u.ignoreCase;
    h.keys(answers);
    // The run always starts by asking. The answer "a" at the first question is what switches it to
    // doing the rest at once.
    search::replaceHits(false);
    core::checkInvariants();
    // Filled by position, so the order must follow the fields of Outcome; many are plain numbers,
    // and two swapped ones would still compile.
    return {h.text(),         s.cursor,         s.topLine,       s.bookmark,     s.capacity,
            s.lineNumber,     core::ed().undoCount, s.hScroll,   s.cursorRow,    s.cursorCol,
            s.bookmarkSet, (s.redrawFlags & core::redraw::MODIFIED) != 0};
}

// A character repeated in the alphabet is drawn more often: in "aaaaaaab\t-" seven of ten are a.
// None of the alphabets used holds a '|', which setText would take for the cursor.
std::string randomText(std::mt19937& random, const std::string& alphabet, std::size_t size) {
    std::string t(size, ' ');
    for (char& c : t) c = alphabet[random() % alphabet.size()];
    return t;
}

// Gives one answer more than asked for. The caller passes the size of the text, and as each hit
// covers at least one byte, the answers cannot run out.
std::string yesToAll(std::size_t hits) {
    std::string keys;
    for (std::size_t i = 0; i <= hits; ++i) keys += "y ";
    return keys;
}

// Yes at every question replaces hit by hit; All at the first does the rest in one pass.
TEST(ReplaceAll, LeavesWhatYesToEveryHitLeaves) {
    // The fixed seed gives the same 400 rounds on every run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        Start u;
        // Short texts of short lines; long ones; and lines wider than the screen, whose hits
        // scroll the window to the right.
        const bool wide = round % 7 == 0;
        // Wide texts have 100 to 399 characters, every tenth of the other rounds 300 to 3299, and
        // the rest 0 to 59, the empty text included.
        const std::size_t size =
            wide ? 100 + random() % 300 : round % 10 == 0 ? 300 + random() % 3000 : random() % 60;
        u.text = randomText(random, wide ? "aaaaaaab\t-" : round % 3 ? "aAb-\r\n" : "aaaaaaaaab\t\r\n", size);
        // The wide alphabet has no line breaks, so a CR in the middle splits the longer ones into
        // two lines.
        if (wide && size > 200) u.text[size / 2] = '\r';
        // Shorter replacements often, so that bookmarks near a hit are lost or moved.
        const bool shorter = round % 4 == 0;
        // In shorter rounds three characters become one. Otherwise find has 1 to 3 and replace 1
        // to 4, so equal and longer replacements come up too; neither is ever empty.
        u.find = randomText(random, "aAb\n", shorter ? 3 : 1 + random() % 3);
        u.replace = randomText(random, "xa\nA\t", shorter ? 1 : 1 + random() % 4);
        u.ignoreCase = random() % 2;
        u.cursor = u.text.empty() ? 0 : random() % u.text.size();
        // The cursor must not stand between a CR and its LF, so it steps past the pair; if the LF
        // ends the text, that is the end of the text.
        if (u.cursor > 0 && u.text[u.cursor] == '\n' && u.text[u.cursor - 1] == '\r') ++u.cursor;
        // Near an occurrence of the find text's first byte more often than not.
        const std::size_t near = u.text.find(u.find[0], u.cursor + 1 + random() % 8);
        // Two times in three the bookmark lies 0 to 4 bytes behind that occurrence, cut off at the
        // end of the text. Otherwise, or when there is no occurrence, it is anywhere from 0 to the
        // end inclusive.
        u.bookmark = near != std::string::npos && random() % 3 ? std::min(near + random() % 5, u.text.size())
                     : u.text.empty() ? 0 : random() % (u.text.size() + 1);
        u.bookmarkSet = random() % 4 != 0;
        // 0 to 128, so empty, partly filled and high counts all occur.
        u.undoCount = random() % 129;
        const Outcome byHand = replaceWith(u, yesToAll(size));
        const Outcome all = replaceWith(u, "a");
        ASSERT_EQ(all, byHand) << "round " << round << " find [" << u.find << "] replace ["
                               << u.replace << "] ignoreCase " << u.ignoreCase;
    }
}

}  // namespace
