// The one-line editor: each row is a text, the keys typed into it and the insert state,
// and what the user then sees: the text with the cursor at '|' and the field's cells.
#include "prompt/line_edit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/editor_state.h"
#include "core/keyboard.h"
#include "tests/headless/headless.h"
#include "tests/prompt/asking.h"

namespace {

using headless::Headless;
using prompt::Closing;
using prompt::LineEditState;
using testing_prompt::whileAsking;

// Rows and columns count from 0, so this is the bottom row of a 25-row screen.
constexpr int ROW = 24;
constexpr int FIELD_COLUMN = 60;  // a 20-column field on an 80-column screen
constexpr int FIELD_WIDTH = 20;

// 63 distinct-looking characters: "0123456789abcdef…" repeated.
const std::string FULL = [] {
    // The table has 36 characters and wraps: indexes 0 to 35 run from '0' to 'z', index 36 is '0'
    // again and index 62 is 'q'. The "full" cases need this length to equal
    // prompt::MAX_ENTRY_LENGTH, because they treat the text as having no room left.
    std::string s;
    for (int i = 0; i < 63; ++i) s.push_back("0123456789abcdefghijklmnopqrstuvwxyz"[i % 36]);
    return s;
}();

// Start values are chosen so that a run that never got going fails the checks: Esc where Enter is
// expected, and column -1, which no field position can match.
struct Result {
    Closing key = Closing::Esc;
    std::string textWithCursor;
    std::size_t firstShown = 0;
    std::string field;       // the field's cells as last drawn
    int cursorColumn = -1;   // the hardware cursor before the closing key
    bool tallCursor = false;
    bool cursorHiddenAfter = false;
};

// Edits `initial` with the keys, then closes with `closing` and reports what was seen.
Result edit(std::string initial, std::string_view keyNames, bool insert,
            std::size_t capacity = prompt::MAX_ENTRY_LENGTH, std::string_view typed = {},
            std::string_view closing = "Enter") {
    // Each call builds its own headless PC, so neither insert state nor leftover keys pass from
    // one case to the next.
    Headless h;
    Result r;
    std::string text = std::move(initial);
    // The state works on the caller's string in place: after the prompt closes, the edited result
    // is read from `text`, not from a return value.
    LineEditState s{.text = text,
                    .capacity = capacity,
                    .fieldRow = ROW,
                    .fieldColumn = FIELD_COLUMN,
                    .attribute = 0x70,
                    .rightEdge = 80};
    // Insert state and script are set up inside the callback because whileAsking starts the editor
    // first; the keys must be left for the prompt, not for start-up.
    const bool closed = whileAsking(h, [&] {
        core::setInsertState(insert);
        // The script runs in this order: named keys, literal characters, the probe, the closing
        // key. The probe has to come before the closing key, since closing hides the cursor and
        // its column and shape could no longer be checked.
        h.keys(keyNames).type(typed).then([&] {
            r.cursorColumn = h.cursor().column;
            r.tallCursor = h.cursor().tall();
        });
        // Queued before editLine is called, because editLine does not return until a closing key
        // arrives; without one the script runs out and whileAsking returns false.
        h.keys(closing);
        r.key = prompt::editLine(s).key;
    });
    EXPECT_TRUE(closed);
    r.textWithCursor = text;
    // s.cursor may equal the text's length, which puts '|' at the end: "hello" with the cursor at
    // 5 gives "hello|". A cursor beyond that would make insert throw.
    r.textWithCursor.insert(s.cursor, 1, '|');
    r.firstShown = s.firstShown;
    // Read after the prompt has closed, so it also relies on the field's cells staying on screen.
    // From column 60 of 80 columns this gives exactly 20 cells.
    r.field = h.row(ROW).substr(FIELD_COLUMN);
    r.cursorHiddenAfter = h.cursor().hidden;
    // Wherever it scrolled, the hardware cursor stands on the cursor's character.
    EXPECT_EQ(r.cursorColumn, FIELD_COLUMN + static_cast<int>(s.cursor - s.firstShown));
    return r;
}

// Pads an expected text with blanks to 20 cells, so a case also proves that cells freed by a
// deletion were wiped: "helo" becomes "helo" and 16 blanks.
std::string field(std::string shown) {
    shown.resize(FIELD_WIDTH, ' ');
    return shown;
}

// One row of the table. `insert` is the state before the first key, and `keys` leaves out the
// closing Enter, which edit() adds.
struct Case {
    const char* name;
    std::string initial;
    std::string keys;
    bool insert;
    std::string textWithCursor;
    std::string shown;  // the field's cells, without the blanks that fill it up
};

// Scrolling sums: End on the 30-character text puts the cursor at 30 and the first shown character
// at 30 - 19 = 11, 'l', leaving a blank cell for the cursor. In a full text End stops at 62, so
// the field starts at 62 - 19 = 43 and has no blank. Rows built from FULL need it defined above
// them in this file, as such objects are initialised in order of definition.
const Case CASES[] = {
    {"empty field: no key has anything to act on", "",
     "Backspace Del Left Right Home End C-Left C-Right C-End", true, "|", ""},
    {"prefilled: the cursor starts on the first character", "hello", "", true, "|hello", "hello"},
    {"End goes after the last character", "hello", "End", true, "hello|", "hello"},
    {"Backspace removes the character before", "hello", "End Left Backspace", true, "hel|o",
     "helo"},
    {"Del removes the character under the cursor", "hello", "Right Right Del", true, "he|lo",
     "helo"},
    {"Del at the end does nothing", "hello", "End Del", true, "hello|", "hello"},
    {"Backspace at 0 does nothing", "hello", "Backspace", true, "|hello", "hello"},
    {"Left at 0 does nothing", "hello", "Left", true, "|hello", "hello"},
    {"Right stops at the end of the text", "hi", "Right Right Right", true, "hi|", "hi"},
    {"Home", "hello", "End Home", true, "|hello", "hello"},
    {"Ctrl-End cuts the text at the cursor", "hello", "Right C-End", true, "h|", "h"},
    {"Ctrl-End at 0 empties the text", "hello", "C-End", true, "|", ""},
    {"insert pushes the rest right", "hello", "Right X", true, "hX|ello", "hXello"},
    {"overwrite replaces in the middle", "hello", "Right X", false, "hX|llo", "hXllo"},
    {"overwrite appends at the end", "hi", "End X Y", false, "hiXY|", "hiXY"},
    {"Tab and Ctrl-J are characters of the text", "", "Tab C-j", true, "\t\n|", "\t\n"},
    {"Ctrl-C is a character here, not an answer", "", "C-c", true, "\x03|", "\x03"},
    {"other extended keys are ignored", "hello",
     "Right Up Down PgUp PgDn F1 F10 A-F7 C-Home C-PgUp", true, "h|ello", "hello"},
    {"keypad keys edit like the grey ones", "hello", "KP-End KP-Left KP-Del", true, "hell|",
     "hell"},

    // Words are separated by spaces only.
    {"word left from inside a word: its start", "abc   def", "End Left Left C-Left", true,
     "abc   |def", "abc   def"},
    {"word left from a word's start: the word before", "abc   def",
     "End Left Left C-Left C-Left", true, "|abc   def", "abc   def"},
    {"word left at 0 does nothing", "abc   def", "End Left Left C-Left C-Left C-Left", true,
     "|abc   def", "abc   def"},
    {"word left over only spaces stays", "   abc", "Right Right C-Left", true, "  | abc",
     "   abc"},
    {"word right to the next word", "abc   def", "C-Right", true, "abc   |def", "abc   def"},
    {"word right with no further word: the last character", "abc   def", "C-Right C-Right",
     true, "abc   de|f", "abc   def"},
    {"word right on the last character does nothing", "abc   def",
     "C-Right C-Right C-Right", true, "abc   de|f", "abc   def"},
    {"word right from the end comes back onto the last character", "abc   def", "End C-Right",
     true, "abc   de|f", "abc   def"},
    {"word right from a space", "abc   def", "Right Right Right Right C-Right", true,
     "abc   |def", "abc   def"},
    {"punctuation and Tabs do not end a word", "a,b\tc d", "C-Right", true, "a,b\tc |d",
     "a,b\tc d"},

    // The field scrolls only as far as the cursor needs.
    {"Right past the field's edge scrolls by one", "abcdefghijklmnopqrstuvwxyz0123",
     "Right Right Right Right Right Right Right Right Right Right Right Right Right Right "
     "Right Right Right Right Right Right",
     true, "abcdefghijklmnopqrst|uvwxyz0123", "bcdefghijklmnopqrstu"},
    {"End jumps: the cursor in the field's last column", "abcdefghijklmnopqrstuvwxyz0123",
     "End", true, "abcdefghijklmnopqrstuvwxyz0123|", "lmnopqrstuvwxyz0123"},
    {"Left past the field's left edge scrolls by one", "abcdefghijklmnopqrstuvwxyz0123",
     "End Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left "
     "Left Left Left Left",
     true, "abcdefghij|klmnopqrstuvwxyz0123", "klmnopqrstuvwxyz0123"},
    {"Home jumps back to the start", "abcdefghijklmnopqrstuvwxyz0123", "End Home", true,
     "|abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrst"},
    {"Ctrl-End behind a scrolled field keeps the field still",
     "abcdefghijklmnopqrstuvwxyz0123", "End Left Left Left C-End", true,
     "abcdefghijklmnopqrstuvwxyz0|", "lmnopqrstuvwxyz0"},

    // A full text: the cursor never goes past its last character.
    {"full: End stops on the last character", FULL, "End", true,
     FULL.substr(0, 62) + "|" + FULL.substr(62), FULL.substr(43)},
    {"full: Right from the last character does nothing", FULL, "End Right", true,
     FULL.substr(0, 62) + "|" + FULL.substr(62), FULL.substr(43)},
    {"full: inserting on the last character replaces it", FULL, "End X", true,
     FULL.substr(0, 62) + "|X", FULL.substr(43, 19) + "X"},
    {"full: overwriting on the last character replaces it", FULL, "End X", false,
     FULL.substr(0, 62) + "|X", FULL.substr(43, 19) + "X"},
    {"full: inserting in front pushes the last character out", FULL, "X", true,
     "X|" + FULL.substr(0, 62), "X" + FULL.substr(0, 19)},
    {"full: Backspace shortens it, and End reaches 62 again", FULL, "End Backspace End", true,
     FULL.substr(0, 61) + FULL.substr(62) + "|", FULL.substr(43, 18) + FULL.substr(62)},
    {"full: Del shortens it, the cursor stays at 62", FULL, "End Del", true,
     FULL.substr(0, 62) + "|", FULL.substr(43, 19)},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LineEditKeys : public ::testing::TestWithParam<Case> {};

TEST_P(LineEditKeys, TextCursorAndField) {
    const Case& c = GetParam();
    const Result r = edit(c.initial, c.keys, c.insert);
    EXPECT_EQ(r.key, Closing::Enter);
    EXPECT_EQ(r.textWithCursor, c.textWithCursor);
    EXPECT_EQ(r.field, field(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Table, LineEditKeys, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique, so two cases may not differ in punctuation
                             // alone. "Ctrl-End at 0 empties the text" becomes
                             // "Ctrl_End_at_0_empties_the_text".
                             std::string name;
                             for (const char ch : std::string(param.param.name))
                                 name.push_back(std::isalnum(static_cast<unsigned char>(ch))
                                                    ? ch
                                                    : '_');
                             return name;
                         });

TEST(LineEdit, TypingIntoAFullTextReplacesTheLastCharacterOnly) {
    // 66 characters typed into an empty field: the 63rd place takes each one after it.
    const std::string typed = FULL + "XYZ";
    // Both modes must agree: once 'q' fills place 62 the cursor stays there, and X, Y and Z each
    // replace the one before.
    for (const bool insert : {true, false}) {
        const Result r = edit("", "", insert, prompt::MAX_ENTRY_LENGTH, typed);
        EXPECT_EQ(r.textWithCursor, FULL.substr(0, 62) + "|Z") << insert;
        EXPECT_EQ(r.field, FULL.substr(43, 19) + "Z") << insert;
    }
}

TEST(LineEdit, InsertStateIsReadForEveryKeyAndShownByTheCursor) {
    Headless h;
    std::string text = "ab";
    LineEditState s{.text = text, .capacity = 63, .fieldRow = ROW, .fieldColumn = 0,
                    .attribute = 0x70, .rightEdge = 80};
    // Both flags start as the opposite of what is expected, so a probe that never ran fails the
    // test.
    bool tallBefore = false, tallAfterIns = true;
    whileAsking(h, [&] {
        core::setInsertState(true);
        // Runs before the first key is read, so it sees the cursor as the prompt first shows it.
        h.then([&] { tallBefore = h.cursor().tall(); });
        // Steps through "ab", "Xab" after the insert, "XYb" after the overwrite and "XYZb" after
        // the second Ins. The probe sits after the first Ins, when the cursor must already have
        // changed shape.
        h.keys("X Ins").then([&] { tallAfterIns = h.cursor().tall(); });
        h.keys("Y Ins Z Enter");
        prompt::editLine(s);
    });
    EXPECT_EQ(text, "XYZb");  // X inserted, Y overwrote a, Z inserted again
    EXPECT_TRUE(tallBefore);
    EXPECT_FALSE(tallAfterIns);
    // Two Ins strokes bring the state back to on, as it was set at the start.
    EXPECT_EQ(core::ed().insertMode, 0x80);  // the editor's own state, not a copy
}

TEST(LineEdit, EnterAndEscClose) {
    {
        const Result r = edit("hello", "", true);
        EXPECT_EQ(r.key, Closing::Enter);
        EXPECT_EQ(r.textWithCursor, "|hello");
        EXPECT_TRUE(r.cursorHiddenAfter);
    }
    {
        // The capacity and the empty typed text are spelled out only to reach the closing-key
        // argument.
        const Result r = edit("hello", "", true, 63, {}, "Esc");
        EXPECT_EQ(r.key, Closing::Esc);
        EXPECT_EQ(r.textWithCursor, "|hello");
        EXPECT_TRUE(r.cursorHiddenAfter);
    }
    {
        // Esc cancels, and the buffer still holds what was typed.
        const Result r = edit("hello", "X", true, 63, {}, "Esc");
        EXPECT_EQ(r.key, Closing::Esc);
        // Since the string is edited in place, a caller that wants the old text after Esc has to
        // keep its own copy or ignore this one.
        EXPECT_EQ(r.textWithCursor, "X|hello");
    }
}

TEST(LineEdit, AnInitialTextIsCutToTheCapacity) {
    // 67 characters go in and the last four are dropped, after which End behaves as in any full
    // text and stops at 62. The cut shows in the caller's string itself.
    const Result r = edit(FULL + "tail", "End", true);
    EXPECT_EQ(r.textWithCursor, FULL.substr(0, 62) + "|" + FULL.substr(62));
}

TEST(LineEdit, ALongCapacityKeepsEveryCharacterAndScrolls) {
    // A file name as long as a host path may be: far beyond 63 and the field.
    std::string longName;
    // Each round adds 8 characters, 240 in all. The changing digit makes a field scrolled to the
    // wrong place easier to notice.
    for (int i = 0; i < 30; ++i) longName += "/dir" + std::to_string(i % 10) + "/aa";
    ASSERT_GT(longName.size(), 200u);
    // With room to spare the cursor may stand after the last character, at 240, so the field
    // starts at 221: 19 characters and one blank.
    const Result typedIn = edit("", "", true, 4096, longName);
    EXPECT_EQ(typedIn.textWithCursor, longName + "|");
    EXPECT_EQ(typedIn.field, longName.substr(longName.size() - 19) + " ");
    // End comes first so that the field is scrolled and Home has to bring it back.
    const Result homed = edit(longName, "End Home", true, 4096);
    EXPECT_EQ(homed.field, longName.substr(0, FIELD_WIDTH));
}

}  // namespace

namespace {

// A paste at a prompt is text for the field: its control characters go in as they are, and
// its first line break ends the paste, never the entry; the rest of that paste is dropped.
// Keys struck afterwards, and a later paste, work as ever.
struct PasteCase {
    const char* name;
    const char* firstPaste;
    const char* struckBetween;
    // An empty string means there is no second paste.
    const char* secondPaste;
    const char* expected;  // with the cursor at '|'
};

class PasteAtAPrompt : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteAtAPrompt, EndsAtItsFirstLineBreak) {
    const PasteCase& c = GetParam();
    Headless h;
    std::string text;
    LineEditState s{.text = text, .capacity = prompt::MAX_ENTRY_LENGTH, .fieldRow = ROW,
                    .fieldColumn = FIELD_COLUMN, .attribute = 0x70, .rightEdge = 80};
    // Starts as Esc so that the Enter checked below can only have come from editLine.
    Closing key = Closing::Esc;
    const bool closed = whileAsking(h, [&] {
        // Insert must be on for the case that strikes keys after a paste: "ab", Left, then x gives
        // "ax|b"; overwriting would give "ax|".
        core::setInsertState(true);
        h.paste(c.firstPaste).keys(c.struckBetween);
        if (*c.secondPaste) h.paste(c.secondPaste);
        // The entry needs a struck Enter to close, as a line break inside a paste only ends that
        // paste.
        h.keys("Enter");
        key = prompt::editLine(s).key;
    });
    // Stops here if the script ran out, since the text would then be that of an unfinished entry.
    ASSERT_TRUE(closed);
    EXPECT_EQ(key, Closing::Enter);
    text.insert(s.cursor, 1, '|');
    EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteAtAPrompt,
    ::testing::Values(PasteCase{"one line", "abc", "", "", "abc|"},
                      PasteCase{"two lines keep the first", "abc\rdef", "", "", "abc|"},
                      PasteCase{"a line break first keeps nothing", "\rdef\rghi", "", "", "|"},
                      PasteCase{"Esc and Tab are characters", "a\x1b" "b\tc", "", "", "a\x1b" "b\tc|"},
                      PasteCase{"keys struck after the drop count", "ab\rcd", "Left x", "", "ax|b"},
                      PasteCase{"a second paste is not dropped", "ab\rcd", "", "ef\rgh", "abef|"}),
    [](const auto& param) { return headless::caseName(param.param.name); });

}  // namespace
