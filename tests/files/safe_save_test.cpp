// The text put on disk with its backup, and every way that can fail: the user's data
// survives each of them, on disk or in the editor.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/editor_state.h"
#include "core/line_counting.h"
#include "files/safe_save.h"
#include "tests/files/faulty_files_fixture.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::FaultyFiles;
using filetest::readFile;
using filetest::ScratchDir;
using filetest::writeFile;
using headless::Headless;

// Calls files::saveRange directly, with no prompt in between, over a file service that can be told
// to fail. A test fills the editor with edit, creates the old files, sets the failure in faulty,
// saves, and then compares file contents, modes and the names left in the directory. A range is a
// start offset and a length, and wholeText takes its length from the current slot, so it has to be
// called after edit. In the failing saves the target keeps its previous bytes.
files::TextRange wholeText() { return {0, core::slot().textEnd}; }

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. The
// struct starts zeroed, so a name that cannot be examined gives 0 and fails the comparison with
// the expected mode.
unsigned modeOf(const std::string& name) {
    struct stat st{};
    ::stat(name.c_str(), &st);
    return st.st_mode & 07777;
}

// Names in the directory other than the ones expected: a temporary file left behind.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order; sorting lets the tests compare with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// An editor holding `text`, with the file service given.
class SafeSave : public filetest::EditorOverFaultyFiles {};

TEST_F(SafeSave, WritesInChunksAndFlushes) {
    // Two full chunks and 7 bytes over: the last write must ask for just the remainder.
    edit(filetest::patterned(2 * files::WRITE_CHUNK + 7));
    ASSERT_TRUE(files::saveRange(dir / "f", wholeText()));
    EXPECT_EQ(faulty.writesAsked,
              (std::vector<std::size_t>{files::WRITE_CHUNK, files::WRITE_CHUNK, 7}));
    EXPECT_GE(faulty.flushes, 1);
}

// Even with no bytes to save the write is asked for once, with length 0, and the file must exist
// afterwards.
TEST_F(SafeSave, AnEmptyRangeIsOneWriteOfNothing) {
    edit("");
    ASSERT_TRUE(files::saveRange(dir / "empty", wholeText()));
    EXPECT_EQ(faulty.writesAsked, std::vector<std::size_t>{0});
    EXPECT_EQ(readFile(dir / "empty"), "");
}

TEST_F(SafeSave, ARangeWritesOnlyItsBytes) {
    edit("0123456789abcdefghijklmnopqrstuvwxyz");
    // Start 10 and length 20, not an end offset: the bytes at 10 to 29 are the letters a to t.
    ASSERT_TRUE(files::saveRange(dir / "part", {10, 20}));
    EXPECT_EQ(readFile(dir / "part"), "abcdefghijklmnopqrst");
}

TEST_F(SafeSave, BackupNamesInTheTargetsDirectory) {
    // The dot here belongs to the directory. A search for the extension across the whole path
    // would cut at "v1" and put the backup in the wrong place; a leading dot, as in .profile, does
    // not start an extension either.
    std::filesystem::create_directory(dir / "v1.2");
    const struct {
        std::string target, backup;
    } cases[] = {
        {"a.doc", "a.BAK"},
        {"README", "README.BAK"},
        {"v1.2/notes", "v1.2/notes.BAK"},
        {".profile", ".profile.BAK"},
    };
    edit("new");
    for (const auto& c : cases) {
        // The old bytes include the target's own name, so a backup taken from another file would
        // show.
        writeFile(dir / c.target, "old " + c.target);
        writeFile(dir / c.backup, "older");
        ASSERT_TRUE(files::saveRange(dir / c.target, wholeText())) << c.target;
        EXPECT_EQ(readFile(dir / c.target), "new") << c.target;
        EXPECT_EQ(readFile(dir / c.backup), "old " + c.target) << c.target;
    }
}

// Both names lose their extension and map to A.BAK, so only the latest save's previous version
// survives there.
TEST_F(SafeSave, TwoExtensionsShareOneBackup) {
    edit("new");
    writeFile(dir / "A.TXT", "text");
    writeFile(dir / "A.DOC", "doc");
    ASSERT_TRUE(files::saveRange(dir / "A.TXT", wholeText()));
    EXPECT_EQ(readFile(dir / "A.BAK"), "text");
    ASSERT_TRUE(files::saveRange(dir / "A.DOC", wholeText()));
    EXPECT_EQ(readFile(dir / "A.BAK"), "doc") << "the second save replaced the first's backup";
}

// n.doc maps to n.BAK as well, although that backup came from n.txt. It goes even though there is
// no old n.doc to take its place.
TEST_F(SafeSave, ANewFileHasNoBackupButAnOldOneIsStillDeleted) {
    edit("new");
    writeFile(dir / "n.BAK", "backup of n.txt");
    ASSERT_TRUE(files::saveRange(dir / "n.doc", wholeText()));
    EXPECT_EQ(readFile(dir / "n.doc"), "new");
    EXPECT_FALSE(filetest::exists(dir / "n.BAK"));
}

// The backup name of x.BAK is x.BAK itself, so the usual removal of the old backup would destroy
// the target. With room for 1 of the 3 new bytes the save fails, and the old file must still be
// there.
TEST_F(SafeSave, AFileNamedLikeItsBackupIsReplacedWholeNotDeletedFirst) {
    edit("new");
    writeFile(dir / "x.BAK", "old");
    faulty.diskFullAfter = 1;
    EXPECT_FALSE(files::saveRange(dir / "x.BAK", wholeText()));
    EXPECT_EQ(readFile(dir / "x.BAK"), "old");
    faulty.diskFullAfter.reset();
    EXPECT_TRUE(files::saveRange(dir / "x.BAK", wholeText()));
    EXPECT_EQ(readFile(dir / "x.BAK"), "new");
}

TEST_F(SafeSave, PermissionBitsAreKept) {
    edit("#!/bin/sh\r\necho new\r\n");
    for (const unsigned mode : {0755u, 0640u, 0600u}) {
        writeFile(dir / "run.sh", "#!/bin/sh\necho old\n");
        ::chmod((dir / "run.sh").c_str(), mode);
        ASSERT_TRUE(files::saveRange(dir / "run.sh", wholeText()));
        EXPECT_EQ(modeOf(dir / "run.sh"), mode);
        EXPECT_EQ(modeOf(dir / "run.BAK"), mode);
        // And through the temporary file, when no backup can be made.
        faulty.undeletable.insert(dir / "run.BAK");
        ASSERT_TRUE(files::saveRange(dir / "run.sh", wholeText()));
        EXPECT_EQ(modeOf(dir / "run.sh"), mode);
        // The next round needs its backup replaceable again, since it checks the mode of a fresh
        // run.BAK.
        faulty.undeletable.clear();
    }
}

// --- failures -----------------------------------------------------------------------

TEST_F(SafeSave, AWriteFailingHalfwayPutsThePreviousVersionBack) {
    const std::string text = filetest::patterned(3 * files::WRITE_CHUNK);
    edit(text);
    writeFile(dir / "f.txt", "previous");
    writeFile(dir / "f.BAK", "older");
    // The first chunk fits and the second breaks off after 100 bytes, so the failure comes with
    // part of the text already written.
    faulty.diskFullAfter = files::WRITE_CHUNK + 100;
    EXPECT_FALSE(files::saveRange(dir / "f.txt", wholeText()));
    EXPECT_EQ(readFile(dir / "f.txt"), "previous");
    EXPECT_EQ(readFile(dir / "f.BAK"), "older") << "nothing was touched before the new text was whole";
    EXPECT_TRUE(h.text() == text) << "the text is still in the editor";
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"f.BAK", "f.txt"}));
}

TEST_F(SafeSave, AFailedNewFileLeavesNothingBehind) {
    edit("new text");
    faulty.diskFullAfter = 3;
    EXPECT_FALSE(files::saveRange(dir / "n.txt", wholeText()));
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// An old backup that cannot be removed blocks renaming the target to that name. The new text is
// then written beside the target and renamed over it, which is the single rename counted below.
TEST_F(SafeSave, AnUndeletableBackupGoesThroughATemporaryFile) {
    edit("new");
    writeFile(dir / "f.txt", "previous");
    writeFile(dir / "f.BAK", "read-only backup");
    faulty.undeletable.insert(dir / "f.BAK");
    ASSERT_TRUE(files::saveRange(dir / "f.txt", wholeText()));
    EXPECT_EQ(readFile(dir / "f.txt"), "new");
    EXPECT_EQ(readFile(dir / "f.BAK"), "read-only backup");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"f.BAK", "f.txt"}));
    ASSERT_EQ(faulty.renames.size(), 1u);
    // Position 0 makes this a prefix check: the recorded rename starts with the temporary name,
    // which holds the process id, and what follows the last dash is left open.
    EXPECT_EQ(faulty.renames[0].find(dir / ".f.txt.vek-" + std::to_string(::getpid()) + "-"), 0u)
        << faulty.renames[0];
}

TEST_F(SafeSave, AnUndeletableBackupAndAWriteFailingHalfwayLeaveTheTargetWhole) {
    edit(filetest::patterned(2 * files::WRITE_CHUNK));
    writeFile(dir / "f.txt", "previous");
    writeFile(dir / "f.BAK", "read-only backup");
    faulty.undeletable.insert(dir / "f.BAK");
    // The limit falls exactly on a chunk border: the first write succeeds in full and the second
    // gets no room.
    faulty.diskFullAfter = files::WRITE_CHUNK;
    EXPECT_FALSE(files::saveRange(dir / "f.txt", wholeText()));
    EXPECT_EQ(readFile(dir / "f.txt"), "previous");
    EXPECT_EQ(readFile(dir / "f.BAK"), "read-only backup");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"f.BAK", "f.txt"}));
}

// A file-size limit (ulimit -f) stops a write as a full disk does; the process that hits it
// must not be killed, or the text still unsaved goes with it.
TEST_F(SafeSave, AFileSizeLimitIsAFailedSaveAndTheEditorLivesOn) {
    edit(filetest::patterned(2 * files::WRITE_CHUNK));
    writeFile(dir / "f.txt", "previous");
    // This runs in the child process of the exit test, so the lowered limit does not reach the
    // test program. By default the system ends a process that exceeds the limit with SIGXFSZ.
    const auto saveUnderTheLimit = [&] {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = files::WRITE_CHUNK;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Exit code 0 stands for a save that reported failure. A save that claimed success gives
        // 1, and death by a signal is no exit code at all, so both fail the test.
        std::_Exit(files::saveRange(dir / "f.txt", wholeText()) ? 1 : 0);
    };
    EXPECT_EXIT(saveUnderTheLimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(readFile(dir / "f.txt") == "previous") << "the previous version is put back";
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"f.txt"});
}

TEST_F(SafeSave, ABackupNameTakenByADirectoryIsLeftAlone) {
    edit("new");
    writeFile(dir / "f.txt", "previous");
    std::filesystem::create_directory(dir / "f.BAK");
    writeFile(dir / "f.BAK/inside", "kept");
    ASSERT_TRUE(files::saveRange(dir / "f.txt", wholeText()));
    EXPECT_EQ(readFile(dir / "f.txt"), "new");
    EXPECT_EQ(readFile(dir / "f.BAK/inside"), "kept");
}

TEST_F(SafeSave, AFailedFlushIsAFailedSave) {
    edit("new");
    writeFile(dir / "f.txt", "previous");
    // All bytes are accepted here and just the flush fails; that alone must keep the new text from
    // replacing the old file.
    faulty.flushFails = true;
    EXPECT_FALSE(files::saveRange(dir / "f.txt", wholeText()));
    EXPECT_EQ(readFile(dir / "f.txt"), "previous");
}

TEST_F(SafeSave, WithNowhereForASecondFileTheTargetIsWrittenInPlace) {
    edit("new");
    writeFile(dir / "f.txt", "previous");
    // With the backup name blocked here and temporary files refused below, writing over the target
    // itself is the one way left.
    faulty.undeletable.insert(dir / "f.BAK");
    writeFile(dir / "f.BAK", "backup");
    faulty.noTemporaryFiles = true;
    ASSERT_TRUE(files::saveRange(dir / "f.txt", wholeText()));
    EXPECT_EQ(readFile(dir / "f.txt"), "new");
}

TEST_F(SafeSave, AReallyFullDiskPutsThePreviousVersionBack) {
    ScratchDir small;
    if (!small.mountSmallFileSystem(256 * 1024))
        GTEST_SKIP() << "no right to mount a small file system; the injected full disk covers it";
    // Old and new together need 300 KB on a 256 KB disk, while the new text alone is smaller than
    // the disk. The save therefore runs out of room while the old version is still kept.
    const std::string text = filetest::patterned(200 * 1024);
    edit(text);
    writeFile(small / "f.txt", std::string(100 * 1024, 'o'));
    EXPECT_FALSE(files::saveRange(small / "f.txt", wholeText()));
    EXPECT_EQ(readFile(small / "f.txt"), std::string(100 * 1024, 'o'));
    EXPECT_EQ(namesIn(small.path()), std::vector<std::string>{"f.txt"});
    EXPECT_TRUE(h.text() == text);
}

}  // namespace
