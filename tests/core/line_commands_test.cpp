// The block, line, undo, case and bookmark commands as a user meets them: a text with the
// cursor at '|', the keys pressed, and the text, cursor, line number and buffers after.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/editor_state.h"
#include "core/marked_block.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// What a test compares, read once the keys have run out. The strings are copies, so an After still
// holds the old state when the test presses more keys, and a second look needs a new call of
// afterKeys.
struct After {
    std::string text;  // with '|' at the cursor
    std::size_t lineNumber;
    bool marking;
    std::string clipboard;
    std::string lineBuffer;
};

// An editor that never had a clipboard and one whose clipboard was emptied both give "" here. A
// test that must tell them apart has to look at the editor state itself.
std::string clipboardOf(Headless& h) {
    const core::EditorState& e = core::ed();
    if (e.clipboard == platform::NO_BLOCK) return "";
    return {reinterpret_cast<const char*>(h.blocks.address(e.clipboard)), e.clipboardLength};
}

// Reads the active file's text, line number and mark, and the buffers both files share. The line
// buffer is cut at lineUndoLength, as its length is kept beside the bytes and not marked in them.
After afterKeys(Headless& h) {
    const core::EditorState& e = core::ed();
    return {h.textWithCursor(), e.active.lineNumber, e.active.marking, clipboardOf(h),
            std::string(reinterpret_cast<const char*>(e.lineUndoText.data()), e.lineUndoLength)};
}

After run(Headless& h, const std::string& before, const std::string& keys) {
    h.startWith(before, keys);
    return afterKeys(h);
}

// One row of the tables below. The defaults are expectations too: a row that names no clipboard,
// line buffer or mark still demands that the first two are empty and the mark is off.
struct Case {
    const char* name;
    std::string before;
    std::string keys;
    std::string text;
    std::size_t lineNumber;
    std::string clipboard = "";
    std::string lineBuffer = "";
    // Last in the row, so a case that expects the mark on must write out the clipboard and line
    // buffer in front of it, even when both are "".
    bool marking = false;
};

// GoogleTest finds this by the type of its argument. The suites below get no name generator, so
// their cases are only numbered, and this is what puts the case's name into a failure report.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LineCommands : public testing::TestWithParam<Case> {};

// EXPECT and not ASSERT, so that one run of a failing case shows which of the five results are
// wrong together.
TEST_P(LineCommands, LeaveTextCursorAndBuffers) {
    const Case& c = GetParam();
    Headless h;
    const After a = run(h, c.before, c.keys);
    EXPECT_EQ(a.text, c.text);
    EXPECT_EQ(a.lineNumber, c.lineNumber);
    EXPECT_EQ(a.clipboard, c.clipboard);
    EXPECT_EQ(a.lineBuffer, c.lineBuffer);
    EXPECT_EQ(a.marking, c.marking);
}

const std::string THREE = "one\r\ntwo\r\nthree";

// A block runs from the anchor to the cursor, whichever comes first. In "downward_block" MARK is
// at offset 1 and Down goes to offset 6, so bytes 1 to 5, "ne\r\nt", are cut; upwards the same two
// offsets give the same bytes. Cut and copy end the mark, and a paste leaves the cursor in front
// of what it put in.
INSTANTIATE_TEST_SUITE_P(
    Block, LineCommands,
    testing::Values(
        Case{"mark_twice_marks_nothing", "ab|c", "F4 F4", "ab|c", 1},
        Case{"mark_stays_on_across_moves", "ab|c", "F4 Left", "a|bc", 1, "", "", true},
        Case{"cut_three_then_paste_back", "x|abcdef", "F4 Right Right Right F5", "x|def", 1, "abc"},
        Case{"paste_puts_it_back_in_front", "x|abcdef", "F4 Right Right Right F5 F6", "x|abcdef", 1,
             "abc"},
        Case{"paste_repeats", "x|abcdef", "F4 Right Right Right F5 F6 F6", "x|abcabcdef", 1, "abc"},
        Case{"downward_block", "o|ne\r\ntwo\r\nthree", "F4 Down F5", "o|wo\r\nthree", 1, "ne\r\nt"},
        Case{"upward_block_cuts_the_same", "one\r\nt|wo\r\nthree", "F4 Up F5", "o|wo\r\nthree", 1,
             "ne\r\nt"},
        Case{"downward_over_two_lines", "|" + THREE, "F4 Down Down Right F5", "|hree", 1,
             "one\r\ntwo\r\nt"},
        Case{"cut_without_a_move_empties_the_clipboard", "ab|c", "F4 Right Left F5", "ab|c", 1},
        Case{"copy_leaves_the_text", "a|bcd", "F4 Right Right A-F4", "abc|d", 1, "bc"},
        Case{"copy_then_paste_elsewhere", "a|bcd", "F4 Right Right A-F4 End F6", "abcd|bc", 1, "bc"},
        Case{"cut_and_copy_need_a_mark", "a|bcd", "F5 A-F4 F6", "a|bcd", 1},
        Case{"second_copy_replaces_the_first", "a|bcd", "F4 Right A-F4 F4 Right Right A-F4",
             "abcd|", 1, "cd"},
        // A lone CR before the block and a lone LF after it become one line break.
        Case{"cut_that_joins_a_cr_and_an_lf", "x\r|ab\ncd", "F4 Right Right F5", "x\r\n|cd", 2, "ab"},
        // A pasted lone LF right after a lone CR: the cursor steps over the new break.
        Case{"paste_of_an_lf_after_a_lone_cr", "|\nax\ry", "F4 Right A-F4 Down Home F6",
             "\nax\r\n|y", 2, "\n"}));

// F9 takes the line with its break, F8 the rest of the line without it, and each replaces what the
// line buffer held, even by nothing. F10 puts a whole line in at the start of the cursor's line
// but a piece at the cursor. UNDO gives back a run of Dels at once; a cursor move between two Dels
// starts a new run, while a typed z does not lose the run before it.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineCommands,
    testing::Values(
        Case{"del_line_middle", "one\r\nt|wo\r\nthree", "F9", "one\r\n|three", 2, "", "two\r\n"},
        Case{"del_line_last_without_break", "a\r\nb|c", "F9", "a\r\n|", 2, "", "bc"},
        Case{"del_line_last_with_break", "a\r\nb|c\r\n", "F9", "a\r\n|", 2, "", "bc\r\n"},
        Case{"del_line_on_empty_last_line_empties_the_buffer", "a|b\r\n", "F8 Down F9", "a\r\n|",
             2},
        Case{"del_line_with_lone_cr", "a\r|b\rc", "F9", "a\r|c", 2, "", "b\r"},
        // The undeleted line begins with a lone LF and goes in after a lone CR.
        Case{"udel_l_of_a_line_starting_with_lf_after_a_lone_cr", "|\nab\r\nx\ry", "F9 Down F10",
             "x\r\n|ab\r\ny", 2, "", "\nab\r\n"},
        Case{"del_line_then_udel_twice", "one\r\nt|wo\r\nthree", "F9 F10 F10",
             "one\r\n|two\r\ntwo\r\nthree", 2, "", "two\r\n"},
        Case{"udel_of_a_whole_line_goes_above_the_cursor_line", "one\r\nt|wo\r\nthree",
             "F9 Right Right F10", "one\r\n|two\r\nthree", 2, "", "two\r\n"},
        Case{"del_eol_keeps_the_break", "on|e\r\ntwo", "F8", "on|\r\ntwo", 1, "", "e"},
        Case{"del_eol_then_udel_at_the_cursor", "on|e\r\ntwo", "F8 Home F10", "|eon\r\ntwo", 1, "",
             "e"},
        Case{"ctrl_end_is_del_eol", "on|e\r\ntwo", "C-End", "on|\r\ntwo", 1, "", "e"},
        Case{"del_eol_at_the_break_empties_the_buffer", "a|b\r\ncd", "F8 F8", "a|\r\ncd", 1},
        Case{"udel_with_nothing_kept", "a|b", "F10", "a|b", 1},
        Case{"five_del_then_undo", "x|abcdefg", "Del Del Del Del Del F2", "x|abcdefg", 1},
        Case{"del_right_del_undo_gives_the_second", "|abcd", "Del Right Del F2", "b|cd", 1},
        Case{"undo_after_typing_in_between", "|abc", "Del Del z F2", "z|abc", 1},
        Case{"backspace_then_undo_gives_the_last", "abc|", "Backspace Backspace F2", "a|b", 1},
        Case{"undo_of_a_joined_line", "a|\r\nb", "Del F2", "a|\r\nb", 1},
        Case{"undo_twice_puts_back_once", "|ab", "Del F2 F2", "|ab", 1}));

// Without a mark the character at the cursor is changed and the cursor steps on, over a line break
// too. With one the whole block changes, the cursor stays and the mark ends. The byte \x81 and the
// digit must come through unchanged. In the last case UNDO puts the x in at the cursor, which has
// moved since the Del.
INSTANTIATE_TEST_SUITE_P(
    Case_, LineCommands,
    testing::Values(
        Case{"ucase_on_b", "a|bc", "A-F6", "aB|c", 1},
        Case{"ucase_on_a_digit_only_moves", "a|1c", "A-F6", "a1|c", 1},
        Case{"ucase_along_a_word", "|abc d", "A-F6 A-F6 A-F6", "ABC| d", 1},
        Case{"ucase_at_the_end_of_a_line", "ab|\r\ncd", "A-F6", "ab\r\n|cd", 2},
        Case{"ucase_at_the_text_end", "ab|", "A-F6", "ab|", 1},
        Case{"lcase_on_B", "a|Bc", "A-F9", "ab|c", 1},
        Case{"ucase_of_a_block", "x|ab1\x81z\r\nq", "F4 Right Right Right Right Down A-F6",
             "xAB1\x81Z\r\nQ|", 2},
        Case{"lcase_of_an_upward_block", "XA\r\nB|CD", "F4 Up A-F9", "X|a\r\nbCD", 1},
        Case{"ucase_keeps_what_del_removed", "|xabc", "Del A-F6 F2", "A|xbc", 1}));

// The bookmark is an offset that follows the edits in front of it: pushed at 7, it is at 17 after
// ten typed characters, and one at 12 is at 7 once the five bytes of "one\r\n" are cut. A pop does
// not use it up, and without a bookmark the cursor stays.
INSTANTIATE_TEST_SUITE_P(
    Bookmark, LineCommands,
    testing::Values(
        Case{"push_insert_ten_before_pop", "one\r\ntw|o\r\nthree", "C-F4 C-PgUp 0 1 2 3 4 5 6 7 8 9 C-PgDn C-F5",
             "0123456789one\r\ntw|o\r\nthree", 2},
        Case{"pop_without_push", "a|bc", "C-F5", "a|bc", 1},
        Case{"pop_twice", "one\r\ntwo\r\nth|ree", "C-F4 C-PgUp C-F5 C-PgUp C-F5",
             "one\r\ntwo\r\nth|ree", 3},
        Case{"bookmark_moves_back_with_a_cut_line", "one\r\ntwo\r\nth|ree", "C-F4 C-PgUp F9 C-F5",
             "two\r\nth|ree", 2, "", "one\r\n"},
        Case{"bookmark_cleared_when_its_line_is_cut", "one\r\nt|wo", "C-F4 Home F9 C-PgUp C-F5", "|one\r\n",
             1, "", "two"}));

// The anchor stays where MARK was pressed; lines behind it deleted, it must not leave the
// block reaching past the text.
INSTANTIATE_TEST_SUITE_P(
    AnchorPastTheEnd, LineCommands,
    testing::Values(
        Case{"cut_after_deleting_the_lines_behind_the_anchor", "x\r\na\r\nb\r\nc|",
             "F4 Up F9 F9 Up F5", "x\r\n|", 2, "a\r\n", "c"},
        Case{"copy_after_deleting_the_lines_behind_the_anchor", "x\r\na\r\nb\r\nc|",
             "F4 Up F9 F9 Up A-F4", "x\r\n|a\r\n", 2, "a\r\n", "c"},
        Case{"ucase_after_deleting_the_lines_behind_the_anchor", "x\r\na\r\nb\r\nc|",
             "F4 Up F9 F9 Up A-F6", "x\r\n|A\r\n", 2, "", "c"},
        Case{"anchor_at_the_end_of_an_emptied_text", "a\r\nb|", "F4 F9 Up F9 F5", "|", 1, "", "a\r\n"}));

// The limit is reached before the line's end, so the break stays in the text with the other 44
// characters and the buffer holds none.
TEST(LineCommands, DelLineTakesAtMost256BytesOfALongLine) {
    Headless h;
    const std::string line(300, 'a');
    const After a = run(h, "|" + line + "\r\nb", "F9");
    EXPECT_EQ(a.text, "|" + std::string(44, 'a') + "\r\nb");
    EXPECT_EQ(a.lineBuffer, std::string(256, 'a'));
}

// The line is 257 bytes with its CR LF, one more than the buffer takes, so the cut falls between
// CR and LF.
TEST(LineCommands, DelLineOfA255CharacterLineLeavesItsLf) {
    Headless h;
    const std::string line(255, 'a');
    const After a = run(h, "|" + line + "\r\nb", "F9 F10");
    EXPECT_EQ(a.text, "|" + line + "\r\nb");  // UDEL L puts the CR back in front of its LF
    EXPECT_EQ(a.lineBuffer, line + "\r");
}

// The clipboard belongs to both files, the text and cursor to each: swapping back finds the first
// file as the cut left it.
TEST(LineCommands, CutInOneFileSwapPasteInTheOther) {
    Headless h;
    const After a = run(h, "ab|cd", "F4 Right F5 C-F7 F6");
    EXPECT_EQ(a.text, "|c");
    EXPECT_EQ(a.clipboard, "c");
    h.keys("C-F7");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "ab|d");
}

TEST(LineCommands, LineBufferAndUndoAreSharedByTheTwoFiles) {
    Headless h;
    const After a = run(h, "a|b\r\ncd", "F9 C-F7 F10 C-F7 C-F7 F2");
    EXPECT_EQ(a.text, "|ab\r\n");  // the b of the line came back at once; nothing for UNDO
    h.setText("x|yz");
    h.keys("Del C-F7 F2");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "|ycd");  // the y Del took in the other file
}

// Taking the mark away changes no text, so the window must be painted again for that reason alone.
// Row 1 is the first text row, and column 2 holds the marked c.
TEST(LineCommands, MarkTwiceRepaintsTheWindow) {
    Headless h;
    run(h, "ab|c", "F4 Right");
    EXPECT_EQ(h.attribute(1, 2), core::ed().highlightAttr);
    h.keys("F4");
    h.run();
    EXPECT_EQ(h.attribute(1, 2), core::ed().textAttr);
    EXPECT_EQ(core::ed().active.blockStart, core::NOT_MARKED);
    EXPECT_EQ(core::ed().active.markAnchor, core::NOT_MARKED);
}

TEST(LineCommands, ClipboardThatCannotGrowKeepsItsTextAndTheMark) {
    Headless h;
    run(h, "|abcdef", "F4 Right A-F4 F4 Right Right Right");
    // From here on no block can grow. The limit comes after the first copy, which needed memory
    // for its one byte; the three marked bytes no longer fit.
    h.blocks.setLimit(h.blocks.bytesHeld());
    h.keys("F5");
    h.run();
    const After a = afterKeys(h);
    EXPECT_EQ(a.text, "abcd|ef");
    EXPECT_EQ(a.clipboard, "a");
    EXPECT_TRUE(a.marking);
    h.keys("A-F4");
    h.run();
    EXPECT_EQ(afterKeys(h).clipboard, "a");
    EXPECT_TRUE(core::ed().active.marking);
}

// Here the very first clipboard block is refused, so the cut must find that out before it takes
// anything from the text.
TEST(LineCommands, FirstClipboardThatCannotBeHadCutsNothing) {
    Headless h;
    run(h, "|abc", "F4 Right");
    h.blocks.setLimit(h.blocks.bytesHeld());
    h.keys("F5");
    h.run();
    const After a = afterKeys(h);
    EXPECT_EQ(a.text, "a|bc");
    EXPECT_TRUE(a.marking);
    // Checked directly, since clipboardOf gives "" without a block, whatever the length says.
    EXPECT_EQ(core::ed().clipboardLength, 0u);
}

TEST(LineCommands, TextThatCannotGrowDropsPasteUdelAndUndo) {
    Headless h;
    run(h, "|abc", "F4 Right A-F4 F8 Del");  // clipboard a, line buffer bc
    // setText leaves the block exactly as large as the text.
    h.setText("x|y");
    h.blocks.setLimit(h.blocks.bytesHeld());
    h.keys("F6 F10 F2");
    h.run();
    const After a = afterKeys(h);
    EXPECT_EQ(a.text, "x|y");
    EXPECT_EQ(a.clipboard, "a");
    EXPECT_EQ(a.lineBuffer, "bc");
    EXPECT_EQ(core::ed().undoCount, 0u);  // UNDO's characters are gone
    // With room again the same paste works, which shows that the refused one cost the clipboard
    // nothing.
    h.blocks.setLimit(~std::size_t{0});
    h.keys("F6");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "x|ay");
}

TEST(LineCommands, CutKeepsTheCursorOnItsRow) {
    Headless h;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line\r\n";
    run(h, text + "|end", "F4 Up Up Up F5");
    const core::FileSlot& s = core::ed().active;
    EXPECT_EQ(s.cursorRow, 20);
    EXPECT_EQ(s.lineNumber, 38u);
}

TEST(LineCommands, PopPutsTheBookmarkHalfWayDownTheWindow) {
    Headless h;
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line\r\n";
    run(h, "|" + text, "Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
                       "Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
                       "C-F4 C-PgUp C-F5");
    const core::FileSlot& s = core::ed().active;
    EXPECT_EQ(s.lineNumber, 31u);
    EXPECT_EQ(s.cursorRow, 11);
    EXPECT_EQ(h.row(0).substr(65), "R    31 C     1");
}

// The shape is looked at before another key is pressed, so Ins itself must change it. The x then
// replaces the a, and the second Ins brings the tall cursor back.
TEST(LineCommands, InsShowsTheOverwriteShapeAtOnce) {
    Headless h;
    run(h, "|ab", "Ins");
    EXPECT_FALSE(h.cursor().tall());
    h.keys("x Ins");
    h.run();
    EXPECT_EQ(h.textWithCursor(), "x|b");
    EXPECT_TRUE(h.cursor().tall());
}

}  // namespace
