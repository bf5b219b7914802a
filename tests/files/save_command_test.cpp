// F7 as the user meets it: the prompt, the backup beside the file, the block, the bell, the
// space check and its question, and the failures, after which the text is still there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/editor_state.h"
#include "tests/files/faulty_files_fixture.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::FaultyFiles;
using filetest::readFile;
using filetest::ScratchDir;
using filetest::writeFile;
using headless::Headless;
using headless::padded;


// Plays F7 through the whole editor, from the prompt to the files on disk. Keys and callbacks are
// queued and run in order inside start, so a callback sees the bottom row as it stands between two
// keys, while files and the slot are checked after start. Plain tests save to real files; the
// SpaceCheck fixture puts a service underneath whose free space, deletes and writes can be set to
// fail. The changed bit of the slot's redraw flags tells the outcomes apart: a save of the whole
// text clears it, while Esc, a failure or a block save leaves it set.
bool modified() { return core::slot().redrawFlags & core::redraw::MODIFIED; }

// Nothing is edited, yet F7 still writes the file and makes a backup, so both must equal the
// loaded bytes. This catches any conversion of line ends or of Ctrl-Z on the way in or out.
TEST(SaveCommand, EveryContentRoundTripsUnderItsOwnName) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"every byte value", filetest::everyByte()},
        {"Ctrl-Z at the end", "last line\r\n\x1A"},
        {"CR LF line ends", "a\r\nb\r\n"},
        {"lone CR line ends", "a\rb\r"},
        {"lone LF line ends", "a\nb\n"},
        {"empty", ""},
        {"exactly two read chunks", filetest::patterned(2 * 65532)},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        writeFile(dir / "f.txt", c.bytes);
        Headless h;
        h.keys("F7").then([&] { EXPECT_EQ(h.row(24), padded("Save as: " + (dir / "f.txt"))) << c.what; });
        h.keys("Enter");
        h.start(dir / "f.txt");
        EXPECT_TRUE(readFile(dir / "f.txt") == c.bytes) << c.what;
        EXPECT_TRUE(readFile(dir / "f.BAK") == c.bytes) << c.what << ": the previous version";
    }
}

TEST(SaveCommand, AnEditedFileIsSavedAndNoLongerModified) {
    ScratchDir dir;
    writeFile(dir / "notes.txt", "old\r\n");
    Headless h;
    h.type("new ").then([&] { EXPECT_TRUE(modified()); });
    h.keys("F7 Enter").then([&] {
        EXPECT_FALSE(modified());
        // The key help is back on the bottom row, so neither the prompt nor a message is still
        // open.
        EXPECT_EQ(h.row(24).substr(0, 7), "F1quit ");
    });
    h.start(dir / "notes.txt");
    EXPECT_EQ(readFile(dir / "notes.txt"), "new old\r\n");
    EXPECT_EQ(readFile(dir / "notes.BAK"), "old\r\n");
    EXPECT_EQ(core::slot().fileName, dir / "notes.txt");
}

TEST(SaveCommand, ANewNameRenamesTheTextAndLeavesTheOldFileAlone) {
    ScratchDir dir;
    writeFile(dir / "a.txt", "text");
    filetest::InDirectory here(dir.path());
    Headless h;
    // The prompt opens with the full name of a.txt; C-End clears it so that b.txt is all that is
    // entered. The relative name ends up in the slot as a full path.
    h.type("more ").keys("F7 C-End").type("b.txt").keys("Enter");
    // The piece compared includes the blank after the name, so a longer name with the same
    // beginning would not pass.
    h.then([&] { EXPECT_EQ(h.row(0).substr(0, 1 + (dir / "b.txt").size() + 1), " " + (dir / "b.txt") + " "); });
    h.start(dir / "a.txt");
    EXPECT_EQ(readFile(dir / "a.txt"), "text");
    EXPECT_EQ(readFile(dir / "b.txt"), "more text");
    EXPECT_FALSE(filetest::exists(dir / "b.BAK"));
    EXPECT_EQ(core::slot().fileName, dir / "b.txt");
    EXPECT_FALSE(modified());
}

TEST(SaveCommand, EscWritesNothing) {
    ScratchDir dir;
    writeFile(dir / "a.txt", "text");
    Headless h;
    h.type("x").keys("F7 Esc");
    h.start(dir / "a.txt");
    EXPECT_EQ(readFile(dir / "a.txt"), "text");
    EXPECT_FALSE(filetest::exists(dir / "a.BAK"));
    EXPECT_TRUE(modified());
}

// Each of these is refused at the prompt, before any write: one bell, then the same prompt with
// the typed name still in it to be corrected. The text stays unnamed and modified.
TEST(SaveCommand, ANameThatCannotBeAFileRingsTheBellAndIsOfferedAgain) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "sub");
    // Opening a FIFO for writing normally waits until a reader comes, so a save that simply opened
    // it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        const char* what;
        std::string typed;
    } cases[] = {
        {"a missing directory", dir / "nowhere/x"},
        {"a directory", dir / "sub"},
        {"a trailing slash", dir / "sub/"},
        {"a FIFO", dir / "fifo"},
        {"dot dot", dir / "sub/.."},
    };
    for (const auto& c : cases) {
        Headless h;
        std::uint64_t bells = 0;
        h.type("text").keys("F7").type(c.typed).keys("Enter");
        h.then([&] {
            // Counted while the prompt is open again, so the number belongs to the refused name
            // and not to the Esc that follows.
            bells = h.pc.bellsRung();
            EXPECT_EQ(h.row(24), padded("Save as: " + c.typed)) << c.what;
        });
        h.keys("Esc");
        h.start();
        EXPECT_EQ(bells, 1u) << c.what;
        EXPECT_EQ(core::slot().fileName, "") << c.what;
        EXPECT_TRUE(modified()) << c.what;
    }
}

TEST(SaveCommand, ABlockIsSavedAloneAndTheTextKeepsItsName) {
    for (const bool cursorAtEnd : {true, false}) {
        ScratchDir dir;
        writeFile(dir / "all.txt", "");
        Headless h;
        h.then([&] {
            // The cursor starts at offset 10 and moves right to 30, or starts at 30 and moves left
            // to 10. Both runs must save the same 20 bytes, whichever end the mark is on.
            h.setText(cursorAtEnd ? "0123456789|abcdefghijklmnopqrstuvwxyz"
                                  : "0123456789abcdefghijklmnopqrst|uvwxyz");
            core::FileSlot& s = core::slot();
            // start gets no file in this test, so name and changed state are set by hand. They are
            // what a block save must leave alone: the whole text is still unsaved afterwards.
            s.fileName = dir / "all.txt";
            s.redrawFlags |= core::redraw::MODIFIED;
        });
        // MARK at one end of offsets 10..29, the cursor moved to the other.
        h.keys("F4");
        for (int i = 0; i < 20; ++i) h.keys(cursorAtEnd ? "Right" : "Left");
        h.keys("F7").then([&] { EXPECT_EQ(h.row(24), padded("Save block as: ")); });
        h.type(dir / "block.txt").keys("Enter");
        h.start();
        EXPECT_EQ(readFile(dir / "block.txt"), "abcdefghijklmnopqrst");
        EXPECT_EQ(readFile(dir / "all.txt"), "") << "the text's own file is not touched";
        EXPECT_EQ(core::slot().fileName, dir / "all.txt");
        EXPECT_TRUE(modified());
        EXPECT_FALSE(core::slot().marking) << "a block save ends the marking";
    }
}

// A block whose start equals its end counts as no block: the prompt is the one for the whole text,
// with its own name. Marking goes on, whereas saving a real block ends it.
TEST(SaveCommand, AnEmptyBlockSavesTheWholeTextAndKeepsMarking) {
    ScratchDir dir;
    writeFile(dir / "f.txt", "whole text");
    Headless h;
    h.then([&] {
        core::FileSlot& s = core::slot();
        s.marking = true;
        s.markAnchor = s.blockStart = s.blockEnd = s.cursor;
    });
    h.keys("F7").then([&] { EXPECT_EQ(h.row(24), padded("Save as: " + (dir / "f.txt"))); });
    h.keys("Enter");
    h.start(dir / "f.txt");
    EXPECT_EQ(readFile(dir / "f.txt"), "whole text");
    EXPECT_EQ(readFile(dir / "f.BAK"), "whole text");
    EXPECT_TRUE(core::slot().marking);
}

// Unlike the prompt for the whole text, which repeats the refused name, the block prompt comes
// back empty. The second name can therefore be typed without clearing anything first.
TEST(SaveCommand, ABadNameForABlockIsOfferedAgainEmpty) {
    ScratchDir dir;
    Headless h;
    h.then([&] {
        h.setText("0123456789|abc");
        core::FileSlot& s = core::slot();
        // The marking is set directly instead of through F4 and cursor keys; start 0 and end 10
        // cover the ten digits before the cursor.
        s.marking = true;
        s.markAnchor = s.blockStart = 0;
        s.blockEnd = 10;
    });
    h.keys("F7").type(dir / "nowhere/x").keys("Enter");
    h.then([&] { EXPECT_EQ(h.row(24), padded("Save block as: ")); });
    h.type(dir / "b").keys("Enter");
    h.start();
    EXPECT_EQ(readFile(dir / "b"), "0123456789");
}

TEST(SaveCommand, LinksAreSavedThroughWithTheBackupBesideTheFile) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "real");
    writeFile(dir / "real/f.txt", "old");
    ::chmod((dir / "real/f.txt").c_str(), 0751);
    // A relative link is resolved from the directory the link is in. Opening link2 goes through
    // link to real/f.txt, and the backup has to land in real, named after that last file and not
    // after a link.
    std::filesystem::create_symlink("real/f.txt", dir / "link");
    std::filesystem::create_symlink(dir / "link", dir / "link2");  // a chain, absolute
    Headless h;
    h.type("new ").keys("F7 Enter");
    h.start(dir / "link2");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(readFile(dir / "real/f.txt"), "new old");
    EXPECT_EQ(readFile(dir / "real/f.BAK"), "old");
    EXPECT_FALSE(filetest::exists(dir / "link2.BAK"));
    struct stat st{};
    ::stat((dir / "real/f.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    // The slot keeps the name the user opened, not the resolved one, so the next save goes through
    // the links again.
    EXPECT_EQ(core::slot().fileName, dir / "link2");
}

// The target does not exist yet, so the link has to be read rather than replaced: the text goes to
// later.txt beside it and the link stays a link.
TEST(SaveCommand, ALinkToNothingYetCreatesTheFileItNames) {
    ScratchDir dir;
    std::filesystem::create_symlink("later.txt", dir / "link");
    Headless h;
    h.type("text").keys("F7").type(dir / "link").keys("Enter");
    h.start();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(readFile(dir / "later.txt"), "text");
}

// --- the space check ----------------------------------------------------------------

class SpaceCheck : public filetest::EditorOverFaultyFiles {};

// 10 bytes free for 10 bytes of text: the comparison must let equality through.
TEST_F(SpaceCheck, ExactlyEnoughIsEnough) {
    faulty.freeBytes = 10;
    h.type("0123456789").keys("F7").type(dir / "f").keys("Enter");
    h.start();
    EXPECT_EQ(readFile(dir / "f"), "0123456789");
}

TEST_F(SpaceCheck, MoreThanFourGigabytesFreeIsNotMistakenForLittle) {
    // Cut to 32 bits this would be 5, less than the 10 bytes of text, and the save would be
    // refused.
    faulty.freeBytes = (4ull << 30) + 5;  // 5 in 32 bits
    h.type("0123456789").keys("F7").type(dir / "f").keys("Enter");
    h.start();
    EXPECT_EQ(readFile(dir / "f"), "0123456789");
}

TEST_F(SpaceCheck, TooLittleForANewFileSaysSoAndAsksAgain) {
    // One byte short, and f does not exist, so there is no old version to offer for deletion and
    // the plain error appears.
    faulty.freeBytes = 9;
    h.type("0123456789").keys("F7").type(dir / "f").keys("Enter");
    h.then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: Not enough disk space")); });
    // After this error the prompt returns to the text's own name, empty here, and not to the name
    // just typed, as it does after a bad name.
    h.keys("Esc").then([&] { EXPECT_EQ(h.row(24), padded("Save as: ")) << "offers the text's own name"; });
    h.keys("Esc");
    h.start();
    EXPECT_FALSE(filetest::exists(dir / "f"));
    EXPECT_TRUE(modified());
}

TEST_F(SpaceCheck, TooLittleOverAnOldFileAsksAndNKeepsIt) {
    writeFile(dir / "f", "old");
    // Here C-c counts as no, the answer that keeps the old file. Each round opens f again, so the
    // text is once more 10 typed bytes and 3 loaded ones.
    for (const char* answer : {"N", "C-c"}) {
        faulty.freeBytes = 10;  // the text is 13 bytes: the old file's 3 would make room
        h.type("0123456789").keys("F7 Enter");
        h.then([&] {
            EXPECT_EQ(h.row(24), padded("Not enough disk space: delete backup file (Y/N)?"));
            EXPECT_EQ(h.attribute(24, 0), 0x0C);
        });
        h.keys(answer).then([&] { EXPECT_EQ(h.row(24), padded("Save as: " + (dir / "f"))); });
        h.keys("Esc");
        h.start(dir / "f");
        EXPECT_EQ(readFile(dir / "f"), "old") << answer;
        EXPECT_FALSE(filetest::exists(dir / "f.BAK")) << answer;
    }
}

// The old version is offered for deletion only when that makes the text fit: otherwise
// the user would lose it and the save would fail all the same.
TEST_F(SpaceCheck, TheOldVersionIsOfferedOnlyWhenDeletingItMakesRoom) {
    writeFile(dir / "f", "old text");
    faulty.freeBytes = 5;  // the text is 18 bytes; with the old 8 freed it still is too much
    h.type("0123456789").keys("F7 Enter");
    h.then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: Not enough disk space")); });
    // The first Esc dismisses the message and the second leaves the prompt that comes back after
    // it.
    h.keys("Esc Esc");
    h.start(dir / "f");
    EXPECT_EQ(readFile(dir / "f"), "old text") << "nothing was deleted";
    EXPECT_TRUE(modified());

    ScratchDir other;
    writeFile(other / "g", std::string(20, 'o'));
    faulty.freeBytes = 5;  // 5 + 20 is room enough for 21
    // A second editor over the same faulty service, so the free space set above applies to it as
    // well.
    Headless again(faulty);
    again.type("x").keys("F7 Enter").then([&] {
        EXPECT_EQ(again.row(24), padded("Not enough disk space: delete backup file (Y/N)?"));
    });
    // Yes deletes the old version before the new text is written. From then until the write ends
    // the text exists only in the editor.
    again.keys("Y");
    again.start(other / "g");
    EXPECT_EQ(readFile(other / "g"), "x" + std::string(20, 'o'));
    EXPECT_FALSE(filetest::exists(other / "g.BAK")) << "nothing was left to be the backup";
}

// A second name of the file keeps its space: deleting this one frees nothing.
TEST_F(SpaceCheck, AFileWithOtherNamesIsNeverOfferedForDeletion) {
    writeFile(dir / "f", std::string(20, 'o'));
    std::filesystem::create_hard_link(dir / "f", dir / "f2");
    // By size alone 5 + 20 would be enough for the 21 bytes of text, so only the second link can
    // be what rules the question out.
    faulty.freeBytes = 5;
    h.type("x").keys("F7 Enter");
    h.then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: Not enough disk space")); });
    h.keys("Esc Esc");
    h.start(dir / "f");
    EXPECT_EQ(readFile(dir / "f"), std::string(20, 'o'));
}

// The numbers allow the offer, 5 + 20 for 21 bytes, but the delete after Y fails. The save must
// stop there with its own message and come back to the prompt, the old file untouched.
TEST_F(SpaceCheck, ADeleteThatFailsEndsTheQuestionWithAMessage) {
    writeFile(dir / "f", std::string(20, 'o'));
    faulty.freeBytes = 5;
    faulty.undeletable.insert(dir / "f");
    h.type("x").keys("F7 Enter Y");
    h.then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: can't delete file")); });
    h.keys("Esc").then([&] { EXPECT_EQ(h.row(24), padded("Save as: " + (dir / "f"))); });
    h.keys("Esc");
    h.start(dir / "f");
    EXPECT_EQ(readFile(dir / "f"), std::string(20, 'o'));
}

TEST(SpaceCheckOnARealDisk, AFullFileSystemAsksAndYMakesRoom) {
    ScratchDir small;
    if (!small.mountSmallFileSystem(256 * 1024))
        GTEST_SKIP() << "no right to mount a small file system; the injected free space covers it";
    // At most 106 KB are left beside the old file, too little for 200 KB of text. Once the old 150
    // KB are gone the text fits the 256 KB disk, so the question is asked.
    writeFile(small / "f", std::string(150 * 1024, 'o'));
    Headless h;
    // The callback runs after the file has been opened, so the text is replaced while the slot
    // keeps the name that the prompt then offers.
    h.then([&] { h.setText(std::string(200 * 1024, 'n')); });
    h.keys("F7").then([&] { EXPECT_EQ(h.row(24), padded("Save as: " + (small / "f"))); });
    h.keys("Enter").then([&] {
        EXPECT_EQ(h.row(24), padded("Not enough disk space: delete backup file (Y/N)?"));
    });
    h.keys("Y");
    h.start(small / "f");
    EXPECT_EQ(readFile(small / "f"), std::string(200 * 1024, 'n'));
}

// A 64 KB file system: deleting the old 10 KB cannot make room for 100 KB, so it is kept.
TEST(SpaceCheckOnARealDisk, WhereDeletingCannotMakeRoomTheOldFileStays) {
    ScratchDir small;
    if (!small.mountSmallFileSystem(64 * 1024))
        GTEST_SKIP() << "no right to mount a small file system; the injected free space covers it";
    writeFile(small / "f.txt", std::string(10 * 1024, 'o'));
    Headless h;
    h.then([&] { h.setText(std::string(100 * 1024, 'n')); });
    h.keys("F7 Enter").then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: Not enough disk space")); });
    h.keys("Esc Esc");
    h.start(small / "f.txt");
    EXPECT_EQ(readFile(small / "f.txt"), std::string(10 * 1024, 'o'));
}

// --- failures of the write ----------------------------------------------------------

TEST_F(SpaceCheck, AWriteFailingHalfwaySaysSoAndTheTextStaysModified) {
    writeFile(dir / "f.txt", "previous");
    // The write breaks off after 70000 of the 200000 bytes, when part of the text is already on
    // disk.
    faulty.diskFullAfter = 70000;
    h.then([&] {
        h.setText(std::string(200000, 'n'));
        core::slot().fileName = dir / "f.txt";
        // With no file given to start, the slot gets the name and the attributes that belong to
        // f.txt by hand, so that F7 finds a text with an existing file behind it.
        core::slot().onDisk = faulty.attributes(dir / "f.txt").value;
        core::slot().redrawFlags |= core::redraw::MODIFIED;
    });
    h.keys("F7 Enter").then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: can't write file")); });
    // A failed write ends the command: Esc leads back to the editor and its key help, whereas
    // after the space error it leads back to the prompt.
    h.keys("Esc").then([&] { EXPECT_EQ(h.row(24).substr(0, 7), "F1quit "); });
    h.start();
    EXPECT_EQ(readFile(dir / "f.txt"), "previous");
    EXPECT_FALSE(filetest::exists(dir / "f.BAK"));
    EXPECT_TRUE(modified());
    EXPECT_EQ(h.text().size(), 200000u);
}

// Where the file system cannot say how much room it has, nothing is asked and nothing
// deleted: the write's own failure is what the user hears of.
TEST_F(SpaceCheck, NoAnswerAboutTheSpaceLeavesItToTheWrite) {
    writeFile(dir / "f.txt", "previous");
    faulty.freeSpaceUnknown = true;
    // The disk still fills up during the write. Since the check has no figure to compare, neither
    // the question nor the space error may appear, only the write error.
    faulty.diskFullAfter = 70000;
    h.then([&] {
        h.setText(std::string(200000, 'n'));
        core::slot().redrawFlags |= core::redraw::MODIFIED;
    });
    h.keys("F7 Enter").then([&] { EXPECT_EQ(h.row(24), padded(" ERROR: can't write file")); });
    h.keys("Esc");
    h.start(dir / "f.txt");
    EXPECT_EQ(readFile(dir / "f.txt"), "previous");
    EXPECT_TRUE(modified());

    ScratchDir other;
    writeFile(other / "g.txt", "old");
    // The free space stays unknown while the write now has room: not knowing must not block a save
    // that works, and the backup is made as usual.
    faulty.diskFullAfter.reset();
    Headless fits(faulty);
    fits.type("new ").keys("F7 Enter");
    fits.start(other / "g.txt");
    EXPECT_EQ(readFile(other / "g.txt"), "new old");
    EXPECT_EQ(readFile(other / "g.BAK"), "old");
}

// The user notices nothing of the detour: no question, no error, and the text counts as saved. The
// old backup stays, so the version just replaced, "previous", is kept nowhere.
TEST_F(SpaceCheck, AReadOnlyBackupStillGivesACompleteSave) {
    writeFile(dir / "f.txt", "previous");
    writeFile(dir / "f.BAK", "kept backup");
    faulty.undeletable.insert(dir / "f.BAK");
    h.type("new ").keys("F7 Enter");
    h.start(dir / "f.txt");
    EXPECT_EQ(readFile(dir / "f.txt"), "new previous");
    EXPECT_EQ(readFile(dir / "f.BAK"), "kept backup");
    EXPECT_FALSE(modified());
}

}  // namespace
