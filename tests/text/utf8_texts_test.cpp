// UTF-8 texts: which texts are UTF-8, and a character as one unit for every key that steps
// over one, with the bytes left exactly as they were. Tables of (bytes, keys) → result.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "core/characters.h"
#include "core/editor_state.h"
#include "files/file_reading.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using core::Charset;
using core::LineBreak;
using headless::Headless;

// --- which texts are UTF-8 -----------------------------------------------------------------

std::string accents(int n) {
    // One é is the two bytes C3 A9, so accents(40) gives 80 bytes: five whole blocks of sixteen
    // with nothing but two-byte characters in them.
    std::string s;
    for (int i = 0; i < n; ++i) s += "\xc3\xa9";
    return s;
}

// One file and the character set it must be given. An empty `option` leaves the decision to the
// bytes, a set one overrules them, also where the bytes are no valid UTF-8.
struct Decision {
    const char* name;
    std::string bytes;
    std::optional<Charset> option;  // --utf8 / --cp437
    Charset charset;
};

// Valid bytes beyond ASCII make a text UTF-8 whatever its line ends, and one invalid sequence
// makes it code page 437. Pure ASCII fits both, so its line ends decide: LF gives UTF-8, CR LF the
// code page. Lengths are chosen for the boundaries: accents(7) is 14 bytes, so the euro sign lies
// on bytes 14 to 16, across the edge of a block of sixteen; after fifteen letters the lead byte is
// the block's last. READ_CHUNK - 1 letters leave room for only the first byte of E2 82 AC in the
// first piece.
const Decision DECISIONS[] = {
    {"an accent in an LF text", "caf\xc3\xa9\n", {}, Charset::Utf8},
    {"an accent in a CR LF text", "caf\xc3\xa9\r\n", {}, Charset::Utf8},
    {"a 4-byte character", "\xf0\x9f\x98\x80 x\r\n", {}, Charset::Utf8},
    {"a BOM before ASCII in a CR LF text", "\xef\xbb\xbfhi\r\n", {}, Charset::Utf8},
    {"pure ASCII with LF ends", "plain\ntext\n", {}, Charset::Utf8},
    {"pure ASCII with CR LF ends", "plain\r\ntext\r\n", {}, Charset::Cp437},
    {"an invalid byte among valid characters", "caf\xc3\xa9 \x82t\xc3\xa9\n", {}, Charset::Cp437},
    {"a sequence cut at the end of the file", "caf\xc3", {}, Charset::Cp437},
    {"an overlong form", "\xc0\xaf\n", {}, Charset::Cp437},
    {"a surrogate", "\xed\xa0\x80\n", {}, Charset::Cp437},
    {"a code point beyond U+10FFFF", "\xf4\x90\x80\x80\n", {}, Charset::Cp437},
    {"--utf8 on an ASCII CR text", "plain\r\ntext\r\n", Charset::Utf8, Charset::Utf8},
    {"--utf8 on a CP437 file", "\x82t\x82\r\n", Charset::Utf8, Charset::Utf8},
    {"--cp437 on a UTF-8 file", "caf\xc3\xa9\n", Charset::Cp437, Charset::Cp437},
    // Long runs go sixteen bytes at a time: the faults inside them.
    {"many accents", accents(40) + "x" + accents(40) + "\n", {}, Charset::Utf8},
    {"many accents and a euro sign", accents(7) + "\xe2\x82\xac" + accents(40) + "\n", {},
     Charset::Utf8},
    {"a code page byte among many accents", accents(40) + "\x82" + accents(40) + "\n", {},
     Charset::Cp437},
    {"a lead byte without its second among many accents", accents(40) + "\xc3" + "x" + accents(40),
     {}, Charset::Cp437},
    {"a stray continuation byte among many accents", accents(40) + "\xa9" + accents(40), {},
     Charset::Cp437},
    {"an overlong form among many accents", accents(40) + "\xc1\xa9" + accents(40), {},
     Charset::Cp437},
    {"a lead byte at a block's end without its second", "abcdefghijklmno\xc3" "abcdefghijklmnopq",
     {}, Charset::Cp437},
    // A sequence across two pieces of the read.
    {"a character across the read's pieces",
     std::string(files::READ_CHUNK - 1, 'a') + "\xe2\x82\xac\n", {}, Charset::Utf8},
    {"a cut sequence across the read's pieces",
     std::string(files::READ_CHUNK - 1, 'a') + "\xe2\x82" + "a\n", {}, Charset::Cp437},
};

// The fixture holds nothing and only names the suite. gtest puts the prefix "Files/" before the
// parameterised cases, so the plain tests below can use the same name.
class CharsetDecision : public ::testing::TestWithParam<Decision> {};

// The bytes go through a real file and the start-up load, since the decision belongs to the
// reading: setText would be told the character set instead.
TEST_P(CharsetDecision, IsMadeAsTheFileIsRead) {
    const Decision& d = GetParam();
    filetest::ScratchDir dir;
    filetest::writeFile(dir / "f", d.bytes);
    Headless h;
    app::StartUpRequest request;
    request.fileNames = {dir / "f"};
    request.namedFileCharacters = d.option;
    h.start(request);
    EXPECT_EQ(core::slot().charset, d.charset);
    // Compared byte for byte: the character set says how the text is read, and a wrong conversion
    // would show here even where the charset came out right.
    EXPECT_EQ(h.text(), d.bytes);  // nothing converted
}

// gtest takes only letters, digits and underscores in a test's name, and no two names alike in a
// suite, so the sentences in `name` go through caseName and each must stay distinct.
INSTANTIATE_TEST_SUITE_P(Files, CharsetDecision, ::testing::ValuesIn(DECISIONS),
                         [](const auto& p) { return headless::caseName(p.param.name); });

TEST(CharsetDecision, NewTextsAreCp437AndUtf8UnderLf) {
    for (const bool lf : {false, true}) {
        Headless h;
        app::StartUpRequest request;
        // Without LF the request keeps its defaults, which is what the Cp437 half of the test is
        // about.
        if (lf) {
            request.newTexts = LineBreak::Lf;
            request.newTextCharacters = Charset::Utf8;
        }
        h.start(request);
        const Charset expected = lf ? Charset::Utf8 : Charset::Cp437;
        EXPECT_EQ(core::slot().charset, expected) << lf;
        h.keys("C-F7");  // the other slot's first use: a new text too
        h.run();
        EXPECT_EQ(core::slot().charset, expected) << lf;
    }
}

// The character set belongs to the slot, not to the editor: it must go along when the slots change
// places, and be decided afresh when a file is loaded over another.
TEST(CharsetDecision, TravelsWithSwapAndLoadDecidesAgain) {
    filetest::ScratchDir dir;
    filetest::writeFile(dir / "utf8", "h\xc3\xa9llo\n");
    // 82h can only continue a UTF-8 sequence, never begin one, so this file is Cp437 by its bytes.
    filetest::writeFile(dir / "cp437", "h\x82llo\r\n");
    Headless h;
    app::StartUpRequest request;
    request.fileNames = {dir / "utf8", dir / "cp437"};
    h.start(request);
    EXPECT_EQ(core::slot().charset, Charset::Utf8);
    // Both named files are loaded at the start: the first is the active one, the second waits in
    // the other slot with its own character set.
    EXPECT_EQ(core::ed().other.charset, Charset::Cp437);
    h.keys("C-F7");
    h.run();
    EXPECT_EQ(core::slot().charset, Charset::Cp437);
    EXPECT_EQ(h.row(1).substr(0, 5), "h\x82llo");
    h.keys("C-F7 End");
    h.run();
    EXPECT_EQ(core::slot().charset, Charset::Utf8);
    EXPECT_EQ(h.row(1).substr(0, 5), "h\x82llo");  // é is 82h in the code page too
    // The line has six bytes but five characters: End counts the é once.
    EXPECT_EQ(core::slot().cursorCol, 5);
    // Load into the UTF-8 slot: the file decides.
    h.keys("A-F7 C-End").type(dir / "cp437");
    h.keys("Enter");
    h.run();
    // The slot held a UTF-8 text until now, so a charset that merely stayed would fail here.
    EXPECT_EQ(core::slot().charset, Charset::Cp437);
}

// --- a character as one unit -----------------------------------------------------------

struct Edit {
    const char* name;
    const char* before;  // a UTF-8 LF text, the cursor at '|'
    const char* keys;
    // Kept apart from `keys`, which holds key names. These go in after the keys, so an "Ins" there
    // sets the mode they are typed in.
    const char* typed;   // typed after the keys, as UTF-8 characters
    const char* after;
    // Counts characters, not bytes, and includes what is scrolled off to the left.
    int column;          // the column number shown, 1-based
};

// Columns show whether characters or bytes were counted: "héllo wörld" is 13 bytes but 11
// characters, so End stands in column 12. The overwrite case swaps characters of unequal length,
// one byte for the two of é and then three for the t, and the é behind must stay whole. Literals
// are split, as before "ber", where the next letters are hex digits and would be read as part of
// the escape.
const Edit EDITS[] = {
    {"Right crosses a character in one step", "|h\xc3\xa9llo", "Right Right", "",
     "h\xc3\xa9|llo", 3},
    {"Left crosses it back", "h\xc3\xa9|llo", "Left", "", "h|\xc3\xa9llo", 2},
    {"End counts characters", "|h\xc3\xa9llo w\xc3\xb6rld", "End", "",
     "h\xc3\xa9llo w\xc3\xb6rld|", 12},
    {"Backspace removes a character whole", "w\xc3\xb6|rld", "Backspace", "", "w|rld", 2},
    {"Del removes a character whole", "w|\xc3\xb6rld", "Del", "", "w|rld", 2},
    {"UNDO gives the characters back whole", "|\xe2\x82\xac\xc3\xa9x", "Del Del F2", "",
     "|\xe2\x82\xac\xc3\xa9x", 1},
    {"a 4-byte character is one unit", "a|\xf0\x9f\x98\x80z", "Right Del", "", "a\xf0\x9f\x98\x80|",
     3},
    {"an invalid byte is one unit of its own", "a|\x82\xc3\xa9z", "Right Right", "",
     "a\x82\xc3\xa9|z", 4},
    {"a stray continuation byte is one unit", "|\xa9\xa9x", "Right", "", "\xa9|\xa9x", 2},
    {"a BOM is one character", "|\xef\xbb\xbfhi", "Right", "", "\xef\xbb\xbf|hi", 2},
    {"a Tab after a character still goes to column 9", "\xc3\xa9\t|x", "", "", "\xc3\xa9\t|x", 9},
    {"Up keeps the column in characters", "\xc3\xa9\xc3\xa9\xc3\xa9x\nab|cd", "Up", "",
     "\xc3\xa9\xc3\xa9|\xc3\xa9x\nabcd", 3},
    {"word right passes accented letters", "|caf\xc3\xa9 bar", "C-Right", "",
     "caf\xc3\xa9 |bar", 6},
    {"word left passes them back", "caf\xc3\xa9 \xc3\xbc|ber", "C-Left C-Left", "",
     "|caf\xc3\xa9 \xc3\xbc" "ber", 1},
    {"UCASE changes ASCII letters only", "|\xc3\xa9t\xc3\xa9", "A-F6 A-F6 A-F6", "",
     "\xc3\xa9T\xc3\xa9|", 4},
    {"a typed character goes in as its UTF-8 bytes", "stra|e", "", "\xc3\x9f", "stra\xc3\x9f|e",
     6},
    {"a typed character the code page lacks goes in too", "|", "", "\xe2\x82\xac \xe4\xb8\xad",
     "\xe2\x82\xac \xe4\xb8\xad|", 4},
    {"overwrite puts one character in place of another", "|\xc3\xa9t\xc3\xa9", "Ins", "e\xe2\x82\xac",
     "e\xe2\x82\xac|\xc3\xa9", 3},
    // Its code page 437 byte is 08h, Backspace's character: typed, it is still itself.
    {"a typed character whose byte is Backspace's goes in", "ab|", "", "\xe2\x97\x98x",
     "ab\xe2\x97\x98x|", 5},
};

class Utf8Edit : public ::testing::TestWithParam<Edit> {};

// A cursor left inside a character would put the '|' between its bytes, so the comparison of the
// text checks the cursor's place as well.
TEST_P(Utf8Edit, TreatsACharacterAsOneUnit) {
    const Edit& e = GetParam();
    Headless h;
    h.start();
    h.setText(e.before, LineBreak::Lf, Charset::Utf8);
    h.keys(e.keys).typeCharacters(e.typed);
    h.run();
    EXPECT_EQ(h.textWithCursor(), e.after);
    const core::FileSlot& s = core::slot();
    // cursorCol counts from the window's left edge and hScroll is what lies to the left of it;
    // both start at 0, the shown number at 1.
    EXPECT_EQ(static_cast<int>(s.cursorCol + s.hScroll) + 1, e.column);
}

INSTANTIATE_TEST_SUITE_P(Edits, Utf8Edit, ::testing::ValuesIn(EDITS),
                         [](const auto& p) { return headless::caseName(p.param.name); });

TEST(Utf8Edit, AnAltNumpadByteGoesInAsItsCharacter) {
    Headless h;
    h.start();
    h.setText("|", LineBreak::Lf, Charset::Utf8);
    // 130 is 82h, the code page's byte for é. In a UTF-8 text it must be stored as C3 A9, since a
    // bare 82h would be an invalid byte.
    h.keystroke(0x0082);  // é typed as Alt-130
    h.run();
    EXPECT_EQ(h.text(), "\xc3\xa9");
}

TEST(Utf8Edit, ACp437TextTakesTypedCharactersAsTheirByteOrNotAtAll) {
    Headless h;
    h.start();
    h.setText("|", LineBreak::Cr, Charset::Cp437);
    h.typeCharacters("\xc3\xa9\xe2\x82\xac\xc3\x9f");  // é € ß
    h.run();
    // Three characters typed, two bytes kept: é is 82h and ß is E1h, while € has no byte in the
    // code page and leaves nothing behind, not even a substitute.
    EXPECT_EQ(h.text(), "\x82\xe1");
}

// --- what the screen shows ---------------------------------------------------------------

TEST(Utf8Screen, VideoMemoryHoldsTheCodePageByteAndTheExtensionTheCharacter) {
    Headless h;
    h.start();
    // é (82h), € (none: FEh), 中 (wide: FEh), an invalid 82h (é's glyph, no character).
    h.setText("|\xc3\xa9\xe2\x82\xac\xe4\xb8\xad\x82x\tz", LineBreak::Lf, Charset::Utf8);
    h.run();
    // 0 means the cell has no character beyond its byte, as for the invalid 82h and the plain x.
    // That is how the two cells showing 82h are told apart: only the first is an é.
    const char32_t expected[] = {U'\u00E9', U'\u20AC', U'\u4E2D', 0, 0};
    const std::uint8_t bytes[] = {0x82, 0xFE, 0xFE, 0x82, 'x'};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(h.character(1, c), bytes[c]) << c;
        EXPECT_EQ(h.pc.cellCharacter(1, c), expected[c]) << c;
    }
    // The four units and the x fill cells 0 to 4 and the Tab 5 to 7, which leaves cell 8 for the
    // z.
    EXPECT_EQ(h.character(1, 8), 'z');  // the Tab still reaches column 9
    // The next picture of the row in a code page 437 text forgets the characters.
    core::slot().charset = Charset::Cp437;
    // The charset is changed behind the editor's back and no text with it, so the window has to be
    // marked for redrawing by hand.
    core::slot().redrawFlags |= core::redraw::WINDOW;
    h.keys("End");
    h.run();
    EXPECT_EQ(h.pc.cellCharacter(1, 0), 0u);
    // Read as code page bytes, the é is two cells again, and the first shows its lead byte C3.
    EXPECT_EQ(h.character(1, 0), 0xC3);
}

// --- two kinds of text together ----------------------------------------------------------

TEST(Utf8Texts, MergingACp437FileKeepsItsBytesAsUnitsOfTheirOwn) {
    // Merging does not decide the character set again: the text stays UTF-8, and the 82h bytes,
    // invalid in it, are kept as they are.
    filetest::ScratchDir dir;
    filetest::writeFile(dir / "dos", "\x82t\x82");
    Headless h;
    h.start();
    h.setText("a|\xc3\xa9\n", LineBreak::Lf, Charset::Utf8);
    h.keys("S-F7").type(dir / "dos");
    h.keys("Enter End Backspace");
    h.run();
    EXPECT_EQ(core::slot().charset, Charset::Utf8);
    EXPECT_EQ(h.text(), "a\x82t\x82\n");  // the é went whole, the merged bytes one by one
    EXPECT_EQ(h.row(1).substr(0, 4), "a\x82t\x82");
}

TEST(Utf8Texts, StrayBytesJoinedIntoACharacterLeaveNoCursorInsideIt) {
    Headless h;
    h.start();
    // The cursor is at offset 1, behind a lone C3. With the x gone the bytes are C3 A9 7A and
    // offset 1 lies inside the é, so the cursor has to go back to 0.
    h.setText("\xc3|x\xa9z", LineBreak::Lf, Charset::Utf8);
    h.keys("Del");  // C3 A9 is é now; the cursor stood on its second byte
    h.run();
    EXPECT_EQ(h.textWithCursor(), "|\xc3\xa9z");
}

// ASCII with LF ends is taken as UTF-8 when loaded, so the é needs no change of character set: it
// is saved as C3 A9.
TEST(Utf8Texts, AnAsciiLfFileTakesItsFirstAccentAsUtf8) {
    filetest::ScratchDir dir;
    filetest::writeFile(dir / "readme", "cafe\n");
    Headless h;
    app::StartUpRequest request;
    request.fileNames = {dir / "readme"};
    h.start(request);
    h.keys("End Backspace").typeCharacters("\xc3\xa9");
    h.keys("F7 Enter");
    h.run();
    EXPECT_EQ(filetest::readFile(dir / "readme"), "caf\xc3\xa9\n");
}

TEST(Utf8Texts, FindFoldsAsciiOnlyAndStopsOnCharacters) {
    Headless h;
    h.start();
    h.setText("|\xc3\x89t\xc3\xa9 ETE \xc3\xa9t\xc3\xa9", LineBreak::Lf, Charset::Utf8);
    // With Shift held at the prompt's close: case folded. "été" typed finds only itself.
    h.keys("A-F10").typeCharacters("\xc3\xa9t\xc3\xa9");
    h.keys("S-Enter");
    h.run();
    // É is C3 89 and é is C3 A9: folding leaves both alone, so the first word does not match, nor
    // does ETE without accents.
    EXPECT_EQ(h.textWithCursor(), "\xc3\x89t\xc3\xa9 ETE |\xc3\xa9t\xc3\xa9");
    // Ten bytes lie before the match, but only eight characters.
    EXPECT_EQ(core::slot().cursorCol, 8);
}

}  // namespace
