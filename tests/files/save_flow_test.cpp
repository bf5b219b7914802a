// The order of a save on disk: at every moment the file's name holds its whole old
// version or its whole new one; the backup is the old file itself or a whole copy of it;
// temporary files never outlive a save, nor redirect one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/editor_state.h"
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

// The range is worked out at the call from the current end of the text, so a test has to call this
// after edit(), not before it.
files::TextRange wholeText() { return {0, core::slot().textEnd}; }

// The result of stat is not looked at: for a name that can't be read the structure stays zeroed,
// with inode 0 and mode 0. It follows links, so a symbolic link gives the file it points to.
struct stat statOf(const std::string& name) {
    struct stat st{};
    ::stat(name.c_str(), &st);
    return st;
}

// Sorted because a directory is listed in no particular order, so that tests can compare with a
// fixed list. Names that begin with a dot are included, so a temporary file left behind shows up.
// A directory that doesn't exist throws.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A process id that no process holds any more.
pid_t endedProcess() {
    // The child leaves at once through _Exit, which runs no exit handlers and no test code. The
    // parent must wait for it: until then the ended child is still a zombie that holds its process
    // id.
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Builds the name by hand, as a second statement of the format the save uses: directory "/d", file
// "f.txt", pid 123 and serial 0 give "/d/.f.txt.vek-123-0".
std::string temporaryName(const std::string& dir, const std::string& file, long pid, int serial) {
    return dir + "/." + file + ".vek-" + std::to_string(pid) + "-" + std::to_string(serial);
}

// The cache directory of the test's own, for the copies kept while a file is rewritten.
class OwnCache {
public:
    // Has to be constructed before the save, which takes the cache's place from the environment.
    // The old value is copied first, since setenv may invalidate what getenv returned.
    OwnCache() {
        if (const char* old = std::getenv("XDG_CACHE_HOME")) saved_ = old;
        ::setenv("XDG_CACHE_HOME", dir_.path().c_str(), 1);
    }
    // Runs before dir_ is destroyed, so the environment stops naming the directory while it still
    // exists.
    ~OwnCache() {
        if (saved_.empty())
            ::unsetenv("XDG_CACHE_HOME");
        else
            ::setenv("XDG_CACHE_HOME", saved_.c_str(), 1);
    }
    // Where the tests expect the copies. Nothing in this class creates the directory; when it
    // exists, the save has made it.
    std::string keeping() const { return dir_ / "vek"; }

private:
    ScratchDir dir_;
    // Empty stands for a variable that was not set, so one set to nothing is removed at the end as
    // well.
    std::string saved_;
};

// The base supplies what the tests share: the directory dir, the switches for failures in faulty,
// and edit(), which sets the text to be saved.
class SaveFlow : public filetest::EditorOverFaultyFiles {};

TEST_F(SaveFlow, TheNameHoldsTheWholeOldVersionUntilTheWholeNewOneTakesIt) {
    // Longer than three write chunks, so that the file's name can be looked at partway through the
    // text and not just before its start.
    const std::string text = filetest::patterned(3 * files::WRITE_CHUNK + 11);
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "hard links" : "no hard links");
        edit(text);
        writeFile(dir / "f.txt", "previous");
        writeFile(dir / "f.BAK", "older");
        // The inode identifies the old file whatever name it goes by later, which tells a second
        // name from a copy.
        const ino_t oldFile = statOf(dir / "f.txt").st_ino;
        faulty.noLinks = !links;
        std::vector<std::string> seen;
        // Reads the target just before each write, the moments at which a save that wrote straight
        // into it would show a shortened or mixed file.
        faulty.beforeEachWrite = [&] { seen.push_back(readFile(dir / "f.txt")); };
        ASSERT_TRUE(files::saveRange(dir / "f.txt", wholeText()));
        // The hook refers to seen, which ends with this round while faulty lives on, so it must be
        // taken out here.
        faulty.beforeEachWrite = nullptr;
        // Without a single recorded write the loop below would check nothing and still pass.
        ASSERT_FALSE(seen.empty());
        for (const auto& s : seen) EXPECT_EQ(s, "previous") << "while the text was written";
        // Compared inside EXPECT_TRUE so that a failure doesn't print the whole text.
        EXPECT_TRUE(readFile(dir / "f.txt") == text);
        EXPECT_EQ(readFile(dir / "f.BAK"), "previous");
        // A second name of the old file, where the file system has them: nothing copied.
        EXPECT_EQ(statOf(dir / "f.BAK").st_ino == oldFile, links);
        // The exact list also proves that no temporary file is left; "f.BAK" sorts first because
        // capitals come before small letters.
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"f.BAK", "f.txt"}));
        std::filesystem::remove(dir / "f.BAK");
    }
}

TEST_F(SaveFlow, TemporaryFilesOfEndedProcessesGoWithTheNextSaveOthersStay) {
    edit("new");
    writeFile(dir / "f.txt", "old");
    const std::string dead = temporaryName(dir.path(), "f.txt", endedProcess(), 0);
    // The parent process is certainly alive and is not this one, so it stands in for a second
    // editor.
    const std::string running = temporaryName(dir.path(), "f.txt", ::getppid(), 0);
    const std::string ours = temporaryName(dir.path(), "f.txt", ::getpid(), 7);
    const std::string otherFile = temporaryName(dir.path(), "g.txt", endedProcess(), 0);
    // Shares the prefix of a temporary name, but what follows is no process id and serial, so the
    // save must not take it for its own.
    const std::string notOurs = dir / ".f.txt.vek-notes";
    // The backup of f.txt is f.BAK, so a copy on its way to that name carries f.BAK in its
    // temporary name and belongs to the same save.
    const std::string backupCopy = temporaryName(dir.path(), "f.BAK", endedProcess(), 0);
    for (const auto& name : {dead, running, ours, otherFile, notOurs, backupCopy}) writeFile(name, "partial");
    ASSERT_TRUE(files::saveRange(dir / "f.txt", wholeText()));
    EXPECT_FALSE(filetest::exists(dead));
    EXPECT_FALSE(filetest::exists(backupCopy)) << "a copy that was to become the backup";
    EXPECT_TRUE(filetest::exists(running)) << "another running editor's";
    EXPECT_TRUE(filetest::exists(ours)) << "this editor's own, perhaps a save under way";
    EXPECT_TRUE(filetest::exists(otherFile)) << "another file's: its own next save removes it";
    EXPECT_TRUE(filetest::exists(notOurs));
}

TEST_F(SaveFlow, ALinkPlantedAtTheTemporaryNameRedirectsNothing) {
    edit("new");
    writeFile(dir / "f.txt", "old");
    writeFile(dir / "victim", "precious");
    // Takes the names with serials 0 to 2 of this very process in advance. The save must neither
    // open them through the links nor give up because they are taken.
    for (int serial = 0; serial < 3; ++serial)
        std::filesystem::create_symlink(dir / "victim",
                                        temporaryName(dir.path(), "f.txt", ::getpid(), serial));
    ASSERT_TRUE(files::saveRange(dir / "f.txt", wholeText()));
    EXPECT_EQ(readFile(dir / "victim"), "precious");
    EXPECT_EQ(readFile(dir / "f.txt"), "new");
    // Looks at the name itself, where readFile follows links and would see the right text through
    // one.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "f.txt"));
}

// A link planted at the target's name after the name was resolved, pointing where the
// user may write (a shared directory, a file of the user's yet to be made): the save never
// writes through it.
TEST_F(SaveFlow, ALinkPlantedAtANewFilesNameCreatesNothingWhereItPoints) {
    edit("new");
    for (const bool temporaries : {true, false}) {
        SCOPED_TRACE(temporaries ? "through a temporary file" : "no temporary file possible");
        faulty.noTemporaryFiles = !temporaries;
        // The link dangles, as victim doesn't exist yet. An open that creates files and follows
        // links would make victim, which is what the check after the save looks for.
        std::filesystem::create_symlink(dir / "victim", dir / "new.txt");
        const auto saved = files::saveRange(dir / "new.txt", wholeText());
        EXPECT_FALSE(filetest::exists(dir / "victim"));
        if (temporaries) {
            EXPECT_TRUE(saved);
            EXPECT_FALSE(std::filesystem::is_symlink(dir / "new.txt"));
            EXPECT_EQ(readFile(dir / "new.txt"), "new");
        } else {
            // With no temporary file to rename over the link, refusing is the one outcome that
            // leaves the place it points to alone.
            EXPECT_EQ(saved.error, files::CANT_WRITE);
        }
        // Removes the link itself and not its target, and doesn't mind if the name is already
        // gone.
        std::filesystem::remove(dir / "new.txt");
    }
}

TEST_F(SaveFlow, ALinkPlantedAtTheNameOfAFileRewrittenInPlaceIsNotWrittenThrough) {
    OwnCache cache;
    edit("new text");
    writeFile(dir / "m.txt", "old text");
    writeFile(dir / "victim", "precious");
    faulty.noTemporaryFiles = true;
    bool planted = false;
    faulty.beforeEachWrite = [&] {  // the first write is that of the copy in the cache
        // exchange returns the value from before: false at the first write, which goes on to plant
        // the link, and true at later ones, which return here. The swap thus falls between keeping
        // the copy and rewriting the file.
        if (std::exchange(planted, true)) return;
        std::filesystem::remove(dir / "m.txt");
        std::filesystem::create_symlink(dir / "victim", dir / "m.txt");
    };
    const auto saved = files::saveRange(dir / "m.txt", wholeText());
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(dir / "victim"), "precious");
    // The old file has lost its name, so the copy is all that is left of it, and the message has
    // to say where it lies.
    EXPECT_EQ(saved.error, std::string(files::CANT_WRITE) + "; old version in " + cache.keeping() + "/m.txt.old");
    EXPECT_EQ(readFile(cache.keeping() + "/m.txt.old"), "old text");
}

TEST_F(SaveFlow, EveryNameOfAFileWithSeveralSeesTheNewText) {
    edit("new text");
    writeFile(dir / "hard1.txt", "old");
    std::filesystem::create_hard_link(dir / "hard1.txt", dir / "hard2.txt");
    // The same inode after the save shows a rewrite in place. A new file renamed onto hard1.txt
    // would have left hard2.txt with the old text.
    const ino_t file = statOf(dir / "hard1.txt").st_ino;
    ASSERT_TRUE(files::saveRange(dir / "hard1.txt", wholeText()));
    EXPECT_EQ(readFile(dir / "hard1.txt"), "new text");
    EXPECT_EQ(readFile(dir / "hard2.txt"), "new text");
    EXPECT_EQ(statOf(dir / "hard1.txt").st_ino, file);
    EXPECT_EQ(readFile(dir / "hard1.BAK"), "old");
    EXPECT_NE(statOf(dir / "hard1.BAK").st_ino, file) << "a copy, not a third name";
}

TEST_F(SaveFlow, AFailedRewriteOfAFileWithSeveralNamesPutsTheOldBytesBack) {
    const std::string old = filetest::patterned(100000);
    edit(filetest::patterned(3 * files::WRITE_CHUNK));
    writeFile(dir / "hard1.txt", old);
    std::filesystem::create_hard_link(dir / "hard1.txt", dir / "hard2.txt");
    // The 100000 bytes of the backup and one chunk of the new text fit; the text is three chunks
    // long, so the failure comes when the shared file is already partly overwritten.
    faulty.diskFullAfter = old.size() + files::WRITE_CHUNK;  // the backup copy, then a part
    // Gives the space back once a write has failed, so that putting the old bytes back can
    // succeed.
    faulty.roomAgainAfterFailure = true;
    EXPECT_FALSE(files::saveRange(dir / "hard1.txt", wholeText()));
    // Read through the other name, which shows that the shared file itself was restored and not
    // just replaced under hard1.txt.
    EXPECT_TRUE(readFile(dir / "hard2.txt") == old);
    EXPECT_TRUE(readFile(dir / "hard1.BAK") == old);
}

// A file system that refuses fchmod keeps its own bits: good enough when they open nothing
// more than the old file's, else the file is rewritten in place, which keeps its bits.
TEST_F(SaveFlow, RefusedPermissionsFailNoSaveThatOpensNothingMore) {
    const struct {
        unsigned mode;
        bool replaced;  // a new file took the name, rather than the old one rewritten
    } cases[] = {{0644, true}, {0600, true}, {0200, false}};
    // Mode 0200 doesn't let even the owner read, so a new file the owner can read would open more
    // than the old one did; hence the rewrite in place for that case alone.
    edit("new");
    faulty.permissionsRefused = true;
    for (const auto& c : cases) {
        writeFile(dir / "f.txt", "old");
        ::chmod((dir / "f.txt").c_str(), c.mode);
        const ino_t before = statOf(dir / "f.txt").st_ino;
        ASSERT_TRUE(files::saveRange(dir / "f.txt", wholeText())) << std::oct << c.mode;
        ::chmod((dir / "f.txt").c_str(), 0600);
        // Readable only because of the chmod just above, which must come after the save: the save
        // has to meet the file with the mode under test.
        EXPECT_EQ(readFile(dir / "f.txt"), "new") << std::oct << c.mode;
        EXPECT_EQ(statOf(dir / "f.txt").st_ino != before, c.replaced) << std::oct << c.mode;
        std::filesystem::remove(dir / "f.txt");
    }
}

TEST_F(SaveFlow, AFileWithoutAWriteBitIsNotReplacedEvenBySomeoneWhoCould) {
    edit("new");
    // None of the three has a write bit for anyone. The directory stays writable, so a rename
    // could replace the file all the same, and the save has to refuse by looking at the mode.
    for (const unsigned mode : {0444u, 0000u, 0555u}) {
        writeFile(dir / "ro.txt", "old");
        ::chmod((dir / "ro.txt").c_str(), mode);
        const auto saved = files::saveRange(dir / "ro.txt", wholeText());
        EXPECT_FALSE(saved) << std::oct << mode;
        EXPECT_EQ(saved.error, files::CANT_WRITE);
        ::chmod((dir / "ro.txt").c_str(), 0600);
        EXPECT_EQ(readFile(dir / "ro.txt"), "old") << std::oct << mode;
        // The refusal comes without traces: neither a backup nor a temporary file is left beside
        // the file.
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"ro.txt"}) << std::oct << mode;
        std::filesystem::remove(dir / "ro.txt");
    }
}

TEST_F(SaveFlow, ANewFileGetsTheModeEveryNewFileGets) {
    edit("new");
    // The mask belongs to the whole process, so the old one is kept and put back at the end. With
    // 027 a file asked for with 0666 gets 0666 & ~027 = 0640.
    const mode_t saved = ::umask(027);
    for (const bool temporaries : {true, false}) {
        faulty.noTemporaryFiles = !temporaries;
        // A name of its own for each round, so that the file is new both times.
        const std::string name = dir / (temporaries ? "a.txt" : "b.txt");
        ASSERT_TRUE(files::saveRange(name, wholeText()));
        EXPECT_EQ(statOf(name).st_mode & 07777, 0640u) << name;
        EXPECT_EQ(readFile(name), "new");
    }
    ::umask(saved);
}

// --- where no second file can stand beside the target ------------------------------

TEST_F(SaveFlow, WrittenInPlaceTheOldVersionIsKeptInTheCacheUntilTheSaveSucceeds) {
    OwnCache cache;
    edit("new text");
    writeFile(dir / "m.txt", "old text");
    faulty.noTemporaryFiles = true;
    std::vector<std::string> kept;
    faulty.beforeEachWrite = [&] {
        // At the copy's own write there may be nothing to read yet.
        if (std::filesystem::exists(cache.keeping() + "/m.txt.old"))
            kept.push_back(readFile(cache.keeping() + "/m.txt.old"));
    };
    ASSERT_TRUE(files::saveRange(dir / "m.txt", wholeText()));
    EXPECT_EQ(readFile(dir / "m.txt"), "new text");
    // The first write is the copy's own.
    ASSERT_GE(kept.size(), 2u);
    // Starts at 1 because the first entry may have been taken while the copy was still being
    // written. From then on it must be whole before each write to the target.
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], "old text");
    EXPECT_TRUE(namesIn(cache.keeping()).empty()) << "removed after the save";
    // The copy holds the user's text, so its directory is open to the owner alone.
    EXPECT_EQ(statOf(cache.keeping()).st_mode & 0777, 0700u);
}

TEST_F(SaveFlow, AFileSizeLimitInPlacePutsTheOldVersionBack) {
    OwnCache cache;
    // The old 30 KB fit under the 40 KB limit set below and the new 100 KB don't: the rewrite
    // fails partway, yet there is room to put the old version back.
    const std::string old = filetest::patterned(30 * 1024);
    edit(filetest::patterned(100 * 1024));
    writeFile(dir / "m.txt", old);
    faulty.noTemporaryFiles = true;
    // Runs in the child process of EXPECT_EXIT, because a lowered hard limit can't be raised again
    // without privilege and would hamper the tests that follow. The exit code carries the result
    // to the parent.
    const auto saveUnderTheLimit = [&] {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 40 * 1024;  // ulimit -f 40
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. The child
        // would then die by a signal instead of exiting with 0, so this also checks that the save
        // survives it.
        const auto saved = files::saveRange(dir / "m.txt", wholeText());
        std::_Exit(!saved && saved.error == files::CANT_WRITE ? 0 : 1);
    };
    EXPECT_EXIT(saveUnderTheLimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(readFile(dir / "m.txt") == old);
    // With the old version back in place the copy has no more use and is removed, unlike when
    // putting back fails.
    EXPECT_TRUE(namesIn(cache.keeping()).empty());
}

TEST_F(SaveFlow, WhenEvenPuttingBackFailsTheMessageSaysWhereTheOldVersionIs) {
    OwnCache cache;
    const std::string old = filetest::patterned(1000);
    edit(filetest::patterned(5000));
    writeFile(dir / "m.txt", old);
    faulty.noTemporaryFiles = true;
    // The copy takes 1000 of the 1500 bytes, which leaves 500 for a text of 5000. Room is not
    // given back after the failure, so restoring the old text fails too.
    faulty.diskFullAfter = old.size() + 500;  // the copy, then a part of the new text
    const auto saved = files::saveRange(dir / "m.txt", wholeText());
    EXPECT_EQ(saved.error, std::string(files::CANT_WRITE) + "; old version in " + cache.keeping() + "/m.txt.old");
    EXPECT_TRUE(readFile(cache.keeping() + "/m.txt.old") == old);
}

TEST_F(SaveFlow, WhereNoCopyCanBeKeptTheSaveIsRefused) {
    ScratchDir elsewhere;
    writeFile(elsewhere / "cache", "a file where the cache directory would be");
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied into a string before setenv, which may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CACHE_HOME", (elsewhere / "cache").c_str(), 1);
    edit("new text");
    writeFile(dir / "m.txt", "old text");
    faulty.noTemporaryFiles = true;
    const auto outcome = files::saveRange(dir / "m.txt", wholeText());
    if (saved.empty()) ::unsetenv("XDG_CACHE_HOME"); else ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    EXPECT_EQ(outcome.error, files::NO_COPY_POSSIBLE);
    // Refused before the first byte is written: without a copy, a failed rewrite in place would
    // lose the old text.
    EXPECT_EQ(readFile(dir / "m.txt"), "old text");
}

TEST(FreeSpace, AFileSystemWithNoSizeAtAllCannotSay) {
    platform::host::HostDosFiles host;
    // Files under /proc lie on a file system that reports no blocks at all. That has to come out
    // as "unknown" and not as a full disk.
    EXPECT_FALSE(host.freeSpace("/proc/cpuinfo").ok());
    // The argument is the name of a file, and the file need not exist: what counts is the file
    // system of its directory.
    EXPECT_TRUE(host.freeSpace(std::filesystem::temp_directory_path().string() + "/x").ok());
}

}  // namespace
