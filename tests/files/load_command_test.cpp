// Alt-F7: a file loaded by name or chosen from the names a pattern matches; the prompt
// comes back after Esc in the list, a failure, a click or Ctrl-C.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/editor_state.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::ScratchDir;
using filetest::writeFile;
using headless::Headless;
using headless::padded;

// Plays the Load command through keys and clicks and reads the prompt, the list and the loaded
// text. The fixture fills a scratch directory before each test, and the test queues its input,
// with then placing a look at the screen between two keys. Nothing happens until start runs the
// queue, so what a step sees is copied into locals and compared afterwards. Text, file name and
// the MODIFIED flag, which modified() reads from the slot's redraw flags, tell whether a load took
// place.
bool modified() { return core::slot().redrawFlags & core::redraw::MODIFIED; }

// A directory of notes and a program, and a file loaded from it at start-up.
struct Loading : testing::Test {
    // Declared before the editor and so destroyed after it: the directory outlives the editor that
    // works in it.
    ScratchDir dir;
    Headless h;
    void SetUp() override {
        writeFile(dir / "first.txt", "first");
        writeFile(dir / "a.txt", "aaa");
        writeFile(dir / "main.c", "int main;");
        writeFile(dir / "readme.txt", "read me");
        writeFile(dir / "run.bat", "run");
        std::filesystem::create_directory(dir / "sub");
    }
    // The " Load: " prompt with a new text in its field.
    Headless& typeName(const std::string& name) {
        // The prompt opens with the present file name in its field; Ctrl-End takes that away, so
        // the typed name stands alone. Returning h lets the caller go on queueing keys.
        return h.keys("A-F7 C-End").type(name);
    }
    // The prompt, the questions and the error messages share this last row, so the moment of the
    // call decides which one is read. Call it from a then step.
    std::string promptRow() const { return h.row(24); }
};

TEST_F(Loading, ATypedNameIsLoadedAndBecomesTheFileName) {
    std::string offered;
    // Read before Ctrl-End, while the field still offers the name of the loaded file.
    h.keys("A-F7").then([&] { offered = promptRow(); });
    h.keys("C-End").type(dir / "readme.txt").keys("Enter");
    h.start(dir / "first.txt");
    EXPECT_EQ(offered, padded(" Load: " + (dir / "first.txt")));
    EXPECT_EQ(h.text(), "read me");
    EXPECT_EQ(core::slot().fileName, dir / "readme.txt");
    EXPECT_EQ(core::slot().cursor, 0u);
    EXPECT_FALSE(modified());
    EXPECT_EQ(h.row(0).substr(0, 1 + (dir / "readme.txt").size()), " " + (dir / "readme.txt"));
}

// The typed x is a change that a reload would lose and a reset would clear, so text, flag and name
// together show that nothing was touched.
TEST_F(Loading, EscAtThePromptChangesNothing) {
    h.type("x").keys("A-F7").type("zzz").keys("Esc");
    h.keys("A-F7 Esc");
    h.start(dir / "first.txt");
    EXPECT_EQ(h.text(), "xfirst");
    EXPECT_TRUE(modified());
    EXPECT_EQ(core::slot().fileName, dir / "first.txt");
}

TEST_F(Loading, AnswersToLoseChanges) {
    const struct {
        const char* answer;
        bool asked;  // the Load prompt follows
    } cases[] = {{"Y", true}, {"C-c", true}, {"N", false}};
    for (const auto& c : cases) {
        // Each answer gets an editor of its own, started once; the fixture's h is not started in
        // this test.
        Headless hh;
        std::string question, next;
        hh.type("x").keys("A-F7").then([&] { question = hh.row(24); });
        hh.keys(c.answer).then([&] { next = hh.row(24); });
        // Only an answer that leads on to the prompt needs an Esc to close it; after "N" the key
        // would go to the text.
        if (c.asked) hh.keys("Esc");
        hh.start(dir / "first.txt");
        EXPECT_EQ(question, padded("Lose changes?")) << c.answer;
        // Compares two truths: the row begins with the seven characters " Load: " exactly when the
        // prompt is expected.
        EXPECT_EQ(next.substr(0, 7) == " Load: ", c.asked) << c.answer;
        EXPECT_EQ(hh.text(), "xfirst") << c.answer;  // Esc at the prompt: nothing lost
    }
}

TEST_F(Loading, APatternShowsTheListUnderThePatternAndEnterLoads) {
    std::string row24, row2, row3, row4;
    int patternAttribute = 0;
    bool cursorOff = false;
    typeName(dir / "*.txt").keys("Enter").then([&] {
        row24 = promptRow();
        // Column 7 is the first character of the pattern, right after " Load: " in columns 0 to 6.
        patternAttribute = h.attribute(24, 7);
        cursorOff = h.cursor().hidden;
        row2 = h.row(2);
        row3 = h.row(3);
        row4 = h.row(4);
    });
    h.keys("Down Enter");
    h.start(dir / "first.txt");
    EXPECT_EQ(row24.substr(0, 7 + (dir / "*.txt").size()), " Load: " + (dir / "*.txt"));
    EXPECT_EQ(patternAttribute, 0x70);
    EXPECT_TRUE(cursorOff);
    // The frame is 16 columns wide from column 31: two border characters around 14 columns, which
    // hold a blank, the name padded to 12 and another blank. Names start on row 3, below the
    // border on row 2.
    EXPECT_EQ(row2.substr(31, 16), "\xC9" + std::string(14, '\xCD') + "\xBB");
    // The blank after \xBA also ends the hex escape; an "a" directly behind it would be read as
    // one more digit.
    EXPECT_EQ(row3.substr(31, 16), "\xBA a.txt        \xBA");
    EXPECT_EQ(row4.substr(31, 16), "\xBA first.txt    \xBA");
    EXPECT_EQ(h.text(), "first");
    EXPECT_EQ(core::slot().fileName, dir / "first.txt");
}

TEST_F(Loading, TheFileNamesHotLetterIsTheirFirstLetter) {
    // "readme.txt" and "run.bat" both begin with r; one press from the top of the list stops at
    // the first of them.
    typeName(dir / "*.*").keys("Enter r Enter");  // ., .., a.txt, first.txt, main.c, readme.txt
    h.start();
    EXPECT_EQ(h.text(), "read me");
}

// Esc gives back the pattern as typed, while Ctrl-C replaces it with the path of the highlighted
// name. One Down moves from a.txt to first.txt, hence the name offered in the second case.
TEST_F(Loading, WhereTheListLeadsBack) {
    const struct {
        const char* name;
        const char* listKeys;
        std::string offered;  // in the prompt's field afterwards, relative to the directory
    } cases[] = {
        {"Esc: the pattern", "Esc", "*.txt"},
        {"Ctrl-C: the path completed", "Down C-c", "first.txt"},
    };
    for (const auto& c : cases) {
        Headless hh;
        std::string row;
        hh.keys("A-F7 C-End").type(dir / "*.txt").keys("Enter").keys(c.listKeys);
        // The prompt is open again here, so another Esc is needed to leave it.
        hh.then([&] { row = hh.row(24); }).keys("Esc");
        hh.start();
        EXPECT_EQ(row, padded(" Load: " + (dir / c.offered))) << c.name;
        EXPECT_EQ(hh.text(), "") << c.name;
    }
}

TEST_F(Loading, AClickPutsTheHighlightedNameIntoThePrompt) {
    std::string row;
    typeName(dir / "*.txt").keys("Enter Down Down");
    // A press and a release make the click. Two Downs have moved the highlight from a.txt to
    // readme.txt, and the click takes that name without loading it.
    h.mouseButtons(1).mouseButtons(0).then([&] { row = promptRow(); }).keys("Enter");
    h.start();
    EXPECT_EQ(row, padded(" Load: " + (dir / "readme.txt")));
    EXPECT_EQ(h.text(), "read me");  // Enter at the prompt loads it
}

TEST_F(Loading, NoMatchShowsTheErrorAndReturnsToThePattern) {
    std::string error, after;
    typeName(dir / "*.xyz").keys("Enter").then([&] { error = promptRow(); });
    // The message waits for a key, and Space is used up by it; only then does the prompt return
    // with the pattern.
    h.keys("Space").then([&] { after = promptRow(); }).keys("Esc");
    h.start(dir / "first.txt");
    EXPECT_EQ(error, padded(" ERROR: no matching files"));
    EXPECT_EQ(after, padded(" Load: " + (dir / "*.xyz")));
    EXPECT_EQ(h.text(), "first");
}

TEST_F(Loading, AChosenDirectoryFailsToLoadAndThePromptOffersItsPath) {
    std::string error, after;
    // The first Enter opens the list, where sub is the only match, and the second chooses it.
    // Directories are listed like files, so the failure comes only with the load.
    typeName(dir / "s*").keys("Enter Enter").then([&] { error = promptRow(); });
    h.keys("Space").then([&] { after = promptRow(); }).keys("Esc");
    h.start(dir / "first.txt");
    EXPECT_EQ(error, padded(" ERROR: file not found"));
    EXPECT_EQ(after, padded(" Load: " + (dir / "sub")));
    // The slot was emptied for the load, keeps its old name, and has no changes.
    EXPECT_EQ(h.text(), "");
    EXPECT_EQ(core::slot().fileName, dir / "first.txt");
    EXPECT_FALSE(modified());
}

TEST_F(Loading, ANameThatCannotBeResolvedSaysFileNotFound) {
    std::string error;
    typeName(dir / "missing/x.txt").keys("Enter").then([&] { error = promptRow(); });
    // Space answers the message and Esc closes the prompt that comes back.
    h.keys("Space Esc");
    h.start(dir / "first.txt");
    EXPECT_EQ(error, padded(" ERROR: file not found"));
    EXPECT_EQ(h.text(), "first");  // nothing was loaded, nothing emptied
}

TEST_F(Loading, ANameWiderThanTheScreenIsShownCutAndChosenWhole) {
    const std::string name = std::string(90, 'w') + ".txt";
    writeFile(dir / name, "wide");
    std::string row3;
    typeName(dir / "w*").keys("Enter").then([&] { row3 = h.row(3); }).keys("Enter");
    h.start();
    // Of the name's 94 characters 76 fit: 80 columns less two borders and two blanks.
    EXPECT_EQ(row3, "\xBA " + std::string(76, 'w') + " \xBA");
    EXPECT_EQ(h.text(), "wide");
    EXPECT_EQ(core::slot().fileName, dir / name);
}

// The names have a directory of their own, so the fixture's files do not shift the count. Twenty
// on from n00 is n20, which stands on row 23, the last one inside the frame; the lower border
// covers part of the prompt's row.
TEST_F(Loading, ThirtyNamesScrollAndPgDnMovesByTwenty) {
    ScratchDir many;
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "n%02d.txt", i);
        // Each file contains its own name, so the loaded text tells which one was chosen.
        writeFile(many / name, name);
    }
    std::string row23, row24;
    h.keys("A-F7 C-End").type(many / "*.txt").keys("Enter PgDn").then([&] {
        row23 = h.row(23);
        row24 = h.row(24);
    });
    h.keys("Enter");
    h.start();
    EXPECT_EQ(row23.substr(31, 16), "\xBA n20.txt      \xBA");
    EXPECT_EQ(row24.substr(31, 16), "\xC8" + std::string(14, '\xCD') + "\xBC");
    EXPECT_EQ(h.text(), "n20.txt");
}

}  // namespace
