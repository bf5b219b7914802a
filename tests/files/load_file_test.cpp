// Files loaded at start-up: byte for byte into a block of exactly their size, and the
// failures, which leave an empty unnamed text after " ERROR: " and a key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/editor_state.h"
#include "core/text_buffer.h"
#include "files/file_reading.h"
#include "files/loading.h"
#include "tests/files/faulty_files.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::FaultyFiles;
using filetest::ScratchDir;
using headless::Headless;
using headless::padded;


// Loads files at start-up and through loadFile, and checks the text together with the memory block
// that holds it. Real files in a scratch directory serve the ordinary cases, while FaultyFiles
// stands between the editor and the disk where a size must be wrong or a read must fail. The block
// has room in front of the text, so its size is compared as front plus text. Steps queued with
// then run inside start, in order with the keys, and are the only way to see a message before a
// key removes it.
struct Content {
    const char* what;
    std::string bytes;
};

TEST(LoadFile, EveryContentArrivesByteForByte) {
    // Two full chunks end exactly where a read ends, and one byte more needs a third read for that
    // byte alone; a slip at the border would lose or repeat bytes there. The short texts would
    // show any change to line ends or to a final Ctrl-Z.
    const Content cases[] = {
        {"every byte value", filetest::everyByte()},
        {"Ctrl-Z at the end", "text\r\n\x1A"},
        {"CR LF line ends", "one\r\ntwo\r\n"},
        {"lone CR line ends", "one\rtwo\r"},
        {"lone LF line ends", "one\ntwo\n"},
        {"no line end at all", "x"},
        {"exactly two read chunks", filetest::patterned(2 * files::READ_CHUNK)},
        {"one byte past two chunks", filetest::patterned(2 * files::READ_CHUNK + 1)},
    };
    for (const Content& c : cases) {
        ScratchDir dir;
        filetest::writeFile(dir / "f", c.bytes);
        Headless h;
        h.start(dir / "f");
        const core::FileSlot& s = core::slot();
        // Compared inside EXPECT_TRUE, so a failure names the case instead of printing both texts,
        // which can be several chunks long.
        EXPECT_TRUE(h.text() == c.bytes) << c.what;
        EXPECT_EQ(s.textEnd, c.bytes.size()) << c.what;
        EXPECT_EQ(s.capacity, c.bytes.size()) << c.what << ": no spare room";
        EXPECT_EQ(s.front, core::roomInFrontFor(c.bytes.size())) << c.what;
        EXPECT_EQ(h.blocks.size(s.textBlock), s.front + c.bytes.size()) << c.what;
        // The total of all blocks equals this one block, so no other is still held.
        EXPECT_EQ(h.blocks.bytesHeld(), s.front + c.bytes.size()) << c.what << ": the start-up block is gone";
        EXPECT_EQ(s.fileName, dir / "f") << c.what;
        EXPECT_EQ(s.cursor, 0u) << c.what;
        EXPECT_FALSE(s.redrawFlags & core::redraw::MODIFIED) << c.what;
    }
}

TEST(LoadFile, ReadsInChunksAndNoFurtherThanTheBlock) {
    ScratchDir dir;
    filetest::writeFile(dir / "f", filetest::patterned(2 * files::READ_CHUNK + 5));
    // Declared before the editor that uses it, so it is destroyed after it.
    FaultyFiles faulty;
    Headless h(faulty);
    h.start(dir / "f");
    // The last request is for the 5 bytes still expected, not for a whole chunk, and no further
    // read looks for the end of the file.
    EXPECT_EQ(faulty.readsAsked,
              (std::vector<std::size_t>{files::READ_CHUNK, files::READ_CHUNK, 5}));
}

TEST(LoadFile, AFileThatGrowsWhileReadStopsAtTheSizeFound) {
    ScratchDir dir;
    const std::string bytes = filetest::patterned(files::READ_CHUNK + 100);
    filetest::writeFile(dir / "f", bytes);
    FaultyFiles faulty;
    // The size reported is ten less than the file's, so the block is made for READ_CHUNK + 90
    // bytes and the last ten are not taken in.
    faulty.sizeError = -10;  // ten bytes arrive after the size was taken
    Headless h(faulty);
    h.start(dir / "f");
    EXPECT_TRUE(h.text() == bytes.substr(0, bytes.size() - 10));
    EXPECT_EQ(core::slot().capacity, bytes.size() - 10);
}

TEST(LoadFile, AFileThatShrinksWhileReadKeepsOnlyWhatWasRead) {
    ScratchDir dir;
    const std::string bytes = filetest::patterned(1000);
    filetest::writeFile(dir / "f", bytes);
    FaultyFiles faulty;
    // The size reported is 1024 for a file of 1000 bytes, so the reads end early.
    faulty.sizeError = +24;  // the last 24 bytes went away before they could be read
    Headless h(faulty);
    h.start(dir / "f");
    EXPECT_TRUE(h.text() == bytes);
    // Capacity and block must both come down to the 1000 bytes that arrived, or the slot would
    // count 24 bytes that were not read as room.
    EXPECT_EQ(core::slot().capacity, bytes.size());
    EXPECT_EQ(h.blocks.size(core::slot().textBlock), core::slot().front + bytes.size());
}

TEST(LoadFile, AnEmptyFileHasNoRoomUntilTheFirstKey) {
    ScratchDir dir;
    filetest::writeFile(dir / "empty", "");
    Headless h;
    // Runs before the x is typed: an empty file is given a capacity of 0, and the first key makes
    // the block grow by a whole BLOCK_STEP.
    h.then([&] {
        EXPECT_EQ(core::slot().textEnd, 0u);
        EXPECT_EQ(core::slot().capacity, 0u);
    });
    h.type("x");
    h.start(dir / "empty");
    EXPECT_EQ(h.text(), "x");
    EXPECT_EQ(core::slot().capacity, core::BLOCK_STEP);
}

TEST(LoadFile, TheNameAndTheTextAreShown) {
    ScratchDir dir;
    filetest::writeFile(dir / "notes.txt", "first line\r\nsecond");
    Headless h;
    h.then([&] {
        // A blank and the path are padded to 65 columns, and the 15 characters of the position
        // complete the 80. This holds only while the scratch path fits into that space.
        EXPECT_EQ(h.row(0), padded(" " + (dir / "notes.txt"), 65) + "R     1 C     1");
        EXPECT_EQ(h.row(1), padded("first line"));
        EXPECT_EQ(h.row(2), padded("second"));
    });
    h.start(dir / "notes.txt");
}

TEST(LoadFile, ARelativeNameBecomesAFullPath) {
    ScratchDir dir;
    filetest::writeFile(dir / "r.txt", "r");
    // Must stay in scope until start has run, because "./r.txt" is resolved against the current
    // directory.
    filetest::InDirectory here(dir.path());
    Headless h;
    h.start("./r.txt");
    EXPECT_EQ(core::slot().fileName, dir / "r.txt");
    EXPECT_EQ(h.text(), "r");
}

struct Failure {
    const char* what;
    std::string name;          // below the scratch directory
    // Without the " ERROR: " in front, which the test adds.
    const char* message;
};

TEST(LoadFile, FailuresAtStartUpLeaveAnEmptyUnnamedText) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "sub");
    // Opening a FIFO for reading normally waits for a writer. There is none here, so an editor
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const Failure cases[] = {
        {"missing file", "missing", "file not found"},
        {"missing directory", "nowhere/x", "file not found"},
        {"a directory with a trailing slash", "sub/", "file not found"},
        {"a directory", "sub", "file not found"},
        {"a FIFO is refused, not waited on", "fifo", "file not found"},
        {"a dot dot", "sub/..", "file not found"},
    };
    for (const Failure& c : cases) {
        Headless h;
        // Set by the step that sees the message. If that step did not run, its checks could not
        // fail, and this flag would show it.
        bool shown = false;
        h.then([&] {
            EXPECT_EQ(h.row(24), padded(std::string(" ERROR: ") + c.message)) << c.what;
            EXPECT_EQ(h.attribute(24, 1), 0x0C) << c.what;
            // Column 79 lies far behind the words, so the colour must cover the row to its end.
            EXPECT_EQ(h.attribute(24, 79), 0x0C) << c.what;
            shown = true;
        });
        h.keys("Esc");  // the key the message waits for
        h.then([&] {
            EXPECT_EQ(h.row(24).substr(0, 7), "F1quit ") << c.what << ": the bar is back";
            EXPECT_EQ(h.row(0).substr(0, 15), " <no file name>") << c.what;
        });
        // Typed after the Esc, to show that the message took one key and the text takes the next.
        h.type("a");
        h.start(dir / c.name);
        EXPECT_TRUE(shown) << c.what;
        EXPECT_EQ(h.text(), "a") << c.what << ": Esc went to the message, not the text";
        EXPECT_EQ(core::slot().fileName, "") << c.what;
    }
}

TEST(LoadFile, AReadErrorSaysCantReadAndKeepsTheOldText) {
    ScratchDir dir;
    filetest::writeFile(dir / "f", "new text");
    FaultyFiles faulty;
    Headless h(faulty);
    h.then([&] {
        h.setText("old |text");
        // Set only now, with the editor already running; the switch still takes effect, as the
        // editor works on this same object.
        faulty.readsFail = true;
        // Measured after the old text is in place, so a block left over from the failed load would
        // be the only difference.
        const std::size_t held = h.blocks.bytesHeld();
        EXPECT_FALSE(files::loadFile(dir / "f"));
        EXPECT_EQ(h.textWithCursor(), "old |text");
        EXPECT_EQ(h.blocks.bytesHeld(), held) << "the block of the failed read is released";
    });
    // A separate step, since loadFile returns before the message is looked at; the Esc below then
    // answers it.
    h.then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: can't read file")); });
    h.keys("Esc");
    h.start();
}

TEST(LoadFile, NoMemoryForTheFileSaysCantRead) {
    ScratchDir dir;
    filetest::writeFile(dir / "f", std::string(5000, 'x'));
    Headless h;
    // Enough for the block the editor starts with but not for 5000 bytes. The load fails for lack
    // of memory, and the start-up text with its BLOCK_STEP of room stays.
    h.blocks.setLimit(4000);
    h.then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: can't read file")); });
    h.keys("Esc");
    h.start(dir / "f");
    EXPECT_EQ(core::slot().fileName, "");
    EXPECT_EQ(core::slot().capacity, core::BLOCK_STEP);
}

TEST(ClearSlot, EmptiesEverythingIntoA1024ByteBlock) {
    Headless h;
    h.then([&] {
        h.setText("line one\r\nline |two");
        core::FileSlot& s = core::slot();
        s.fileName = "/t/x";
        s.marking = true;
        s.bookmarkSet = true;
        s.hScroll = 8;
        s.redrawFlags |= core::redraw::MODIFIED;
        files::clearSlot();
        EXPECT_EQ(s.fileName, "");
        EXPECT_EQ(s.textEnd, 0u);
        EXPECT_EQ(s.capacity, core::BLOCK_STEP);
        EXPECT_EQ(h.blocks.size(s.textBlock), core::BLOCK_STEP);
        EXPECT_FALSE(s.marking);
        EXPECT_FALSE(s.bookmarkSet);
        EXPECT_EQ(s.cursor, 0u);
        EXPECT_EQ(s.topLine, 0u);
        EXPECT_EQ(s.hScroll, 0u);
        EXPECT_EQ(s.lineNumber, 1u);
        EXPECT_EQ(s.redrawFlags & core::redraw::MODIFIED, 0);
        // The name has changed to none, so the status line must be asked to draw it again, even
        // though MODIFIED in the same flags is cleared.
        EXPECT_TRUE(s.redrawFlags & core::redraw::FILE_NAME);
    });
    // The step above runs only inside start; without this call nothing would be checked.
    h.start();
}

}  // namespace
