// Which line break a text has is decided when its file is read: an LF and no CR make an LF
// text, everything else a CR text. The cases at the border, each with the keys a user
// pressed, the screen and the bytes after; and files saved unchanged, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/editor_state.h"
#include "files/loading.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using core::LineBreak;
using filetest::ScratchDir;
using headless::Headless;
using headless::padded;

// Drives the editor with queued keys over small files and compares the line break chosen, the
// screen and the bytes that result. Each BorderCase is one row of a table: the test writes its
// files, queues its keys, and lets start run the editor through them before it looks at the state.
// Nothing can be checked between the keys, so a row describes only the end. The plain tests after
// the table cover what it does not: loading several files into one slot, saving without an edit,
// and replacements that contain a line break.
struct BorderCase {
    std::string name;
    // A file named "m" is written but not opened at start-up, so a case can reach it only by
    // typing its path.
    std::vector<std::pair<std::string, std::string>> files;  // the first two are FILE, FILE2
    bool lf;                                                 // --lf
    std::vector<std::string> keys;  // by name; "=m" types the path of file m
    LineBreak lineBreak;            // the active text's afterwards
    // Only the rows given are compared, each padded to the full width; a trailing "" therefore
    // checks that the row after the text is blank.
    std::vector<std::string> rows;  // the window's first rows afterwards
    std::string text;               // the active text afterwards
    std::string position;           // the status line's numbers afterwards
    // Left empty, the other slot is not looked at.
    std::string otherText = "";     // the other slot's text afterwards
};

class Border : public testing::TestWithParam<BorderCase> {};

TEST_P(Border, KeysOnTheLoadedText) {
    const BorderCase& c = GetParam();
    ScratchDir dir;
    app::StartUpRequest request;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        filetest::writeFile(dir / c.files[i].first, c.files[i].second);
        // For files "f" and "m" the request names only f; for "f" and "g" it names both, and f is
        // the active one.
        if (i < 2 && c.files[i].first != "m") request.fileNames.push_back(dir / c.files[i].first);
    }
    // Without --lf the request keeps its own default for new texts.
    if (c.lf) request.newTexts = LineBreak::Lf;
    Headless h;
    for (const std::string& k : c.keys) {
        // The path is typed character by character, since the scratch directory's name is not
        // known when the table is built.
        if (k[0] == '=')
            h.type(dir / k.substr(1));
        else
            h.keys(k);
    }
    // All keys are queued by now; start works through them, and the checks below see the state it
    // leaves.
    h.start(request);
    const core::FileSlot& s = core::ed().active;
    EXPECT_EQ(s.lineBreak, c.lineBreak);
    // Row 0 is the status line, so the text's first line is on row 1.
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        EXPECT_EQ(h.row(static_cast<int>(r) + 1), padded(c.rows[r])) << "row " << r + 1;
    EXPECT_EQ(h.text(), c.text);
    // The position stands at the right end of the status line: "R     3 C     2" is 15 characters,
    // so the last 15 of the row are compared and the file name before them is ignored.
    EXPECT_EQ(h.row(0).substr(h.row(0).size() - c.position.size()), c.position);
    if (!c.otherText.empty()) {
        const core::FileSlot& o = core::ed().other;
        // The bytes are taken with textEnd as their length, so the copy does not depend on a
        // terminator.
        const auto* bytes = reinterpret_cast<const char*>(core::textBytesOf(o));
        EXPECT_EQ(std::string(bytes, o.textEnd), c.otherText);
    }
}

const LineBreak CR = LineBreak::Cr;
const LineBreak LF = LineBreak::Lf;

// In a CR text a break is a CR with or without an LF after it, and a lone LF is a character in the
// line. So "one\ntwo\rthree\n" starts with the row "one\ntwo"; End and Enter put "\r\n" before the
// old CR, which still breaks by itself and gives the empty row 2. In an LF text Enter adds a
// single LF and a CR is the character: merging "x\r\n" shows the row "x\r". The last argument
// makes the test's name from the case's name.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, Border,
    testing::Values(
        BorderCase{"a lone LF file is an LF text", {{"f", "one\ntwo\nthree\n"}}, false,
                   {"Down End Enter x"}, LF, {"one", "two", "x", "three", ""},
                   "one\ntwo\nx\nthree\n", "R     3 C     2"},
        BorderCase{"an LF file with one CR is a CR text", {{"f", "one\ntwo\rthree\n"}}, false,
                   {"End Enter"}, CR, {"one\ntwo", "", "three\n", ""},
                   "one\ntwo\r\n\rthree\n", "R     2 C     1"},
        BorderCase{"a CR LF file with one lone LF is a CR text",
                   {{"f", "one\r\ntwo\nthree\r\n"}}, false, {"Down End Enter"}, CR,
                   {"one", "two\nthree", "", ""}, "one\r\ntwo\nthree\r\n\r\n", "R     3 C     1"},
        BorderCase{"an empty file is a CR text", {{"f", ""}}, false, {"Enter x"}, CR, {"", "x"},
                   "\r\nx", "R     2 C     2"},
        BorderCase{"an empty file under --lf is an LF text", {{"f", ""}}, true, {"Enter x"}, LF,
                   {"", "x"}, "\nx", "R     2 C     2"},
        BorderCase{"--lf with a new text", {}, true, {"a Enter b"}, LF, {"a", "b"}, "a\nb",
                   "R     2 C     2"},
        BorderCase{"--lf leaves a CR LF file a CR text", {{"f", "a\r\n"}}, true, {"End Enter"},
                   CR, {"a", "", ""}, "a\r\n\r\n", "R     2 C     1"},
        BorderCase{"New under --lf makes an LF text", {{"f", "a\r\n"}}, true, {"A-F1 a Enter b"},
                   LF, {"a", "b"}, "a\nb", "R     2 C     2"},
        BorderCase{"New after an LF text makes a CR text", {{"f", "a\n"}}, false,
                   {"A-F1 a Enter b"}, CR, {"a", "b"}, "a\r\nb", "R     2 C     2"},
        BorderCase{"Ctrl-J in a CR text types a lone LF", {{"f", "ab\r\n"}}, false,
                   {"Right C-Enter"}, CR, {"a\nb", ""}, "a\nb\r\n", "R     1 C     3"},
        BorderCase{"Ctrl-J in an LF text breaks the line", {{"f", "ab\n"}}, false,
                   {"Right C-Enter"}, LF, {"a", "b", ""}, "a\nb\n", "R     2 C     1"},
        BorderCase{"SWAP between an LF and a CR text: each keeps its own",
                   {{"f", "a\n"}, {"g", "c\r\n"}}, false, {"C-F7 End Enter C-F7 End Enter"}, LF,
                   {"a", "", ""}, "a\n\n", "R     2 C     1", "c\r\n\r\n"},
        BorderCase{"Merge of a CR LF file into an LF text: its CRs are characters",
                   {{"f", "a\nb\n"}, {"m", "x\r\ny\r\n"}}, false, {"Down S-F7", "=m", "Enter"},
                   LF, {"a", "x\r", "y\r", "b", ""}, "a\nx\r\ny\r\nb\n", "R     2 C     1"},
        BorderCase{"Merge of an LF file into a CR text: its LFs are characters",
                   {{"f", "a\r\nb\r\n"}, {"m", "x\ny\n"}}, false, {"Down S-F7", "=m", "Enter"},
                   CR, {"a", "x\ny\nb", ""}, "a\r\nx\ny\nb\r\n", "R     2 C     1"},
        BorderCase{"Del at an LF text's line end joins the lines", {{"f", "ab\ncd\n"}}, false,
                   {"End Del"}, LF, {"abcd", ""}, "abcd\n", "R     1 C     3"},
        BorderCase{"DEL LINE takes the line with its LF", {{"f", "ab\ncd\nef"}}, false,
                   {"Down F9 F10 F10"}, LF, {"ab", "cd", "cd", "ef"}, "ab\ncd\ncd\nef",
                   "R     2 C     1"}),
    [](const auto& p) { return headless::caseName(p.param.name); });

TEST(LineBreaks, LoadDecidesAgain) {
    ScratchDir dir;
    filetest::writeFile(dir / "lf", "a\nb\n");
    filetest::writeFile(dir / "cr", "a\r\nb\r\n");
    filetest::writeFile(dir / "empty", "");
    Headless h;
    std::vector<LineBreak> seen;
    h.then([&] {
        // Each load must decide by its own file: "cr" follows the LF text loaded at start-up, and
        // "empty" follows "lf" yet gives a CR text, so nothing is inherited. A failed ASSERT
        // leaves only this lambda; the comparison of seen then fails too, as entries are missing.
        for (const char* name : {"cr", "lf", "empty", "lf"}) {
            ASSERT_TRUE(files::loadFile(dir / name)) << name;
            seen.push_back(core::slot().lineBreak);
        }
    });
    h.start(dir / "lf");
    EXPECT_EQ(seen, (std::vector<LineBreak>{CR, LF, CR, LF}));
}

TEST(LineBreaks, AFileSavedUnchangedIsByteIdentical) {
    for (const std::string bytes :
         {"one\ntwo\n", "one\r\ntwo\r\n", "one\ntwo\rthree", "lone\rCR\r", "mixed\r\nand\nlone\n",
          "no break at all", "\n\n\n"}) {
        // A new directory for each text, so the f.BAK checked below cannot be left from the round
        // before.
        ScratchDir dir;
        filetest::writeFile(dir / "f", bytes);
        Headless h;
        // The cursor travels through the text before F7 and Enter save it, so moving about must
        // not alter a byte either.
        h.keys("C-PgDn Down PgUp F7 Enter");
        h.start(dir / "f");
        EXPECT_EQ(filetest::readFile(dir / "f"), bytes);
        // Without this check the test would also pass if nothing had been saved, because f already
        // holds these bytes. The .BAK file shows that a save took place.
        EXPECT_EQ(filetest::readFile(dir / "f.BAK"), bytes) << "saved, the old version kept";
    }
}

}  // namespace

namespace {

// In an LF text a typed Ctrl-J in the replacement is a line break: the line numbers and
// the screen follow it, hit by hit and in one pass.
TEST(LineBreaks, AReplacementWithAnLfBreaksAnLfTextsLines) {
    const struct {
        const char* answers;
        const char* text;
        const char* position;
        std::vector<std::string> rows;
    } cases[] = {
        {"y y", "_x\ny b x\ny\nc\n", "R     2 C     5", {"_x", "y b x", "y", "c", ""}},
        {"y n", "_x\ny b a\nc\n", "R     2 C     5", {"_x", "y b a", "c", ""}},
        {"n y", "_a b x\ny\nc\n", "R     1 C     6", {"_a b x", "y", "c", ""}},
        {"a", "_x\ny b x\ny\nc\n", "R     2 C     5", {"_x", "y b x", "y", "c", ""}},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        filetest::writeFile(dir / "f", "_a b a\nc\n");
        Headless h;
        h.keys("S-F10 a Enter x C-Enter y Enter").keys(c.answers);
        h.start(dir / "f");
        EXPECT_EQ(h.text(), c.text) << c.answers;
        // The numbers take the last 15 characters of the status line.
        EXPECT_EQ(h.row(0).substr(h.row(0).size() - 15), c.position) << c.answers;
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(h.row(static_cast<int>(r) + 1), padded(c.rows[r])) << c.answers << " row " << r + 1;
    }
}

}  // namespace
