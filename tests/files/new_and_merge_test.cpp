// Alt-F1 empties the text, after a question when it has changes; Shift-F7 puts a whole
// file in at the cursor, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "core/editor_state.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::ScratchDir;
using filetest::writeFile;
using headless::Headless;
using headless::padded;


// Runs a headless editor through scripted keys and checks what emptying the text and merging a
// file leave behind. Keys, typed text and callbacks are queued first and play in that order once
// start runs, so screen checks sit in the callbacks and checks on the text come after start. Both
// kinds of check read the global core::slot(), whose redraw flags carry the changed state as one
// bit. The merge cases write the cursor as '|', on the way in through setText and on the way out
// through textWithCursor.
bool modified() { return core::slot().redrawFlags & core::redraw::MODIFIED; }

// Either letter case works, and C-c counts as a yes to this question. A refusal must leave the
// text, the name and the changed state as they were.
TEST(NewFile, AnswersToLoseChanges) {
    const struct {
        const char* answer;
        bool emptied;
    } cases[] = {{"Y", true}, {"y", true}, {"C-c", true}, {"N", false}, {"n", false}};
    for (const auto& c : cases) {
        ScratchDir dir;
        writeFile(dir / "f.txt", "text");
        Headless h;
        h.type("more ").keys("A-F1").then([&] {
            EXPECT_EQ(h.row(24), padded("Lose changes?")) << c.answer;
            EXPECT_EQ(h.attribute(24, 0), 0x0C) << c.answer;
        });
        h.keys(c.answer);
        h.start(dir / "f.txt");
        const core::FileSlot& s = core::slot();
        if (c.emptied) {
            EXPECT_EQ(h.text(), "") << c.answer;
            EXPECT_EQ(s.fileName, "") << c.answer;
            // An emptied text still owns a block of one step, not a block of size zero.
            EXPECT_EQ(s.capacity, core::BLOCK_STEP) << c.answer;
            EXPECT_FALSE(modified()) << c.answer;
        } else {
            EXPECT_EQ(h.text(), "more text") << c.answer;
            EXPECT_EQ(s.fileName, dir / "f.txt") << c.answer;
            EXPECT_TRUE(modified()) << c.answer;
        }
    }
}

TEST(NewFile, AnUnchangedTextGoesWithoutAQuestion) {
    ScratchDir dir;
    writeFile(dir / "f.txt", "line\r\nline\r\n");
    Headless h;
    // Down moves the cursor off offset 0 first, so "x|" at the end also shows that emptying resets
    // it. The x follows A-F1 directly: a question would have swallowed it.
    h.keys("Down A-F1").type("x");
    h.start(dir / "f.txt");
    EXPECT_EQ(h.textWithCursor(), "x|");
    EXPECT_EQ(core::slot().fileName, "");
    EXPECT_EQ(h.row(0).substr(0, 15), " <no file name>");
}

struct Merge {
    const char* what;
    std::string before;  // with '|' at the cursor
    std::string file;
    std::string after;   // with '|' at the cursor
};

class MergeFile : public ::testing::TestWithParam<Merge> {};

// The cursor stays in front of the inserted bytes, so its line number must not move even when the
// file brings line breaks.
TEST_P(MergeFile, PutsTheFileInAtTheCursor) {
    const Merge& c = GetParam();
    ScratchDir dir;
    writeFile(dir / "m", c.file);
    Headless h;
    std::size_t lineBefore = 0;
    h.then([&] {
        h.setText(c.before);
        lineBefore = core::slot().lineNumber;
    });
    h.keys("S-F7").then([&] { EXPECT_EQ(h.row(24), padded("Merge: ")); });
    h.type(dir / "m").keys("Enter");
    h.start();
    EXPECT_EQ(h.textWithCursor(), c.after);
    EXPECT_TRUE(modified());
    EXPECT_EQ(core::slot().lineNumber, lineBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeFile,
    ::testing::Values(
        Merge{"in the middle", "ab|cd", "xy", "ab|xycd"},
        Merge{"at the start", "|abc", "xy\r\n", "|xy\r\nabc"},
        Merge{"at the end", "abc|", "\r\nxy", "abc|\r\nxy"},
        Merge{"an empty file inserts nothing", "ab|c", "", "ab|c"},
        Merge{"no line end is added", "one\r\n|two\r\n", "mid", "one\r\n|midtwo\r\n"},
        Merge{"every byte value", "<|>", filetest::everyByte(), "<|" + filetest::everyByte() + ">"},
        // The file's LF joins the lone CR before the cursor into one line break.
        Merge{"an LF after a lone CR", "a\r|b", "\nc", "a\r\n|cb"}),
    [](const auto& param) { return headless::caseName(param.param.what); });

// 1000 bytes of text and 100 from the file make 1100, and the next multiple of 1024 is 2048.
TEST(MergeFileGrowth, GrowsToTheNextMultipleOf1024) {
    ScratchDir dir;
    writeFile(dir / "m", std::string(100, 'm'));
    Headless h;
    h.then([&] { h.setText(std::string(1000, 't') + "|"); });
    h.keys("S-F7").type(dir / "m").keys("Enter");
    h.start();
    EXPECT_EQ(core::slot().textEnd, 1100u);
    EXPECT_EQ(core::slot().capacity, 2048u);
}

TEST(MergeFileGrowth, NoRoomLeavesTheTextAndReleasesTheFile) {
    ScratchDir dir;
    writeFile(dir / "m", std::string(3000, 'm'));
    Headless h;
    std::size_t held = 0;
    h.then([&] {
        h.setText("ab|c");
        held = h.blocks.bytesHeld();
        h.blocks.setLimit(held + 3000 + 1000);  // the file's block fits, the growth does not
    });
    std::string message;
    h.keys("S-F7").type(dir / "m").keys("Enter").then([&] { message = h.row(24); });
    h.start();
    EXPECT_EQ(h.textWithCursor(), "ab|c");
    // Equal to the count taken before the merge: the block that held the file's 3000 bytes is
    // given back on the failing path too.
    EXPECT_EQ(h.blocks.bytesHeld(), held);
    EXPECT_EQ(message, headless::padded(" ERROR: not enough memory"));
}

TEST(MergeFileFailures, EveryFailureSaysCantReadFile) {
    ScratchDir dir;
    // This file matches both a* and a?, so a merge that expanded patterns would insert its x
    // instead of failing.
    writeFile(dir / "a1", "x");
    std::filesystem::create_directory(dir / "sub");
    const struct {
        const char* what;
        std::string typed;
    } cases[] = {
        {"a name that does not exist", dir / "missing"},
        {"a pattern is not expanded", dir / "a*"},
        {"a question mark neither", dir / "a?"},
        {"a directory", dir / "sub"},
        {"an empty name", ""},
    };
    for (const auto& c : cases) {
        Headless h;
        h.then([&] { h.setText("ab|c"); });
        h.keys("S-F7").type(c.typed).keys("Enter");
        h.then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: can't read file")) << c.what; });
        h.keys("Esc");
        h.start();
        EXPECT_EQ(h.textWithCursor(), "ab|c") << c.what;
        EXPECT_FALSE(modified()) << c.what;
    }
}

TEST(MergeFileFailures, EscChangesNothing) {
    // "whatever" names nothing that was created here; Esc must drop the prompt before the name is
    // tried, so no error and no change follow.
    Headless h;
    h.then([&] { h.setText("ab|c"); });
    h.keys("S-F7").type("whatever").keys("Esc");
    h.start();
    EXPECT_EQ(h.textWithCursor(), "ab|c");
    EXPECT_FALSE(modified());
}

TEST(MergeFileNames, ARelativeNameIsTakenInTheCurrentDirectory) {
    ScratchDir dir;
    writeFile(dir / "rel", "R");
    filetest::InDirectory here(dir.path());
    Headless h;
    h.keys("S-F7").type("rel").keys("Enter");
    h.start();
    EXPECT_EQ(h.textWithCursor(), "|R");
}

}  // namespace
