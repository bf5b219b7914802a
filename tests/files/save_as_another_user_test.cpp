// Saves made by an ordinary user, where what the user may do decides: another's file in the
// user's own directory, the user's own read-only file, a group the user is not in, a
// directory the user cannot write. Run as root, the tests make that user with useradd and
// save in a child process that has become it; otherwise they are skipped.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/editor_state.h"
#include "files/safe_save.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::readFile;
using filetest::ScratchDir;
using filetest::writeFile;
using headless::Headless;

constexpr const char* USER = "vek-save-test";

struct stat statOf(const std::string& name) {
    struct stat st{};
    ::lstat(name.c_str(), &st);
    return st;
}

enum Result { SAVED = 0, CANT_WRITE = 1, NO_COPY = 2, OTHER = 3 };

class AsAnotherUser : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "not root: no second user can be made to save as";
        if (!::getpwnam(USER) &&
            std::system((std::string("useradd --no-create-home --shell /bin/false ") + USER +
                         " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "useradd could not make the user " << USER;
        const passwd* pw = ::getpwnam(USER);
        ASSERT_NE(pw, nullptr);
        uid = pw->pw_uid;
        gid = pw->pw_gid;
        ASSERT_NE(gid, 0u) << "the test user must not be in group root";
        ::chown(dir.path().c_str(), uid, gid);
        ::chown(cache.path().c_str(), uid, gid);
    }
    void edit(const std::string& text) {
        h.start();
        h.setBytes(text);
    }
    // The save in a child process that is the test user, with the cache of the test's own.
    Result saveAsUser(const std::string& target, const std::function<void()>& first = {}) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) std::_Exit(OTHER);
            if (first) first();
            const auto saved = files::saveRange(target, {0, core::slot().textEnd});
            if (saved) std::_Exit(SAVED);
            if (saved.error == files::CANT_WRITE) std::_Exit(CANT_WRITE);
            if (saved.error == files::NO_COPY_POSSIBLE) std::_Exit(NO_COPY);
            std::_Exit(OTHER);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? static_cast<Result>(WEXITSTATUS(status)) : OTHER;
    }
    void fileOf(const std::string& name, const std::string& bytes, uid_t owner, gid_t group, unsigned mode) {
        writeFile(name, bytes);
        ::chown(name.c_str(), owner, group);
        ::chmod(name.c_str(), mode);
    }

    uid_t uid = 0;
    gid_t gid = 0;
    Headless h;
    ScratchDir dir, cache;
    std::string cacheHome = cache.path();
};

TEST_F(AsAnotherUser, TheOwnerAndAGroupTheUserIsNotInStay) {
    edit("new");
    fileOf(dir / "f.txt", "old", uid, 0, 0664);
    ASSERT_EQ(saveAsUser(dir / "f.txt"), SAVED);
    EXPECT_EQ(readFile(dir / "f.txt"), "new");
    EXPECT_EQ(statOf(dir / "f.txt").st_uid, uid);
    EXPECT_EQ(statOf(dir / "f.txt").st_gid, 0u) << "the group root, not the user's own";
    EXPECT_EQ(statOf(dir / "f.txt").st_mode & 07777, 0664u);
    EXPECT_EQ(readFile(dir / "f.BAK"), "old");
}

TEST_F(AsAnotherUser, AFileTheUserMayNotWriteIsRefusedInTheUsersOwnDirectory) {
    const struct {
        const char* what;
        bool rootsFile;
        unsigned mode;
    } cases[] = {{"root's, mode 644", true, 0644}, {"the user's own, mode 444", false, 0444},
                 {"the user's own, mode 000", false, 0000}};
    edit("new");
    for (const auto& c : cases) {
        fileOf(dir / "f.txt", "old", c.rootsFile ? 0 : uid, c.rootsFile ? 0 : gid, c.mode);
        EXPECT_EQ(saveAsUser(dir / "f.txt"), CANT_WRITE) << c.what;
        EXPECT_EQ(readFile(dir / "f.txt"), "old") << c.what;
        EXPECT_EQ(statOf(dir / "f.txt").st_uid, c.rootsFile ? 0 : uid) << c.what;
        EXPECT_FALSE(filetest::exists(dir / "f.BAK")) << c.what;
        std::filesystem::remove(dir / "f.txt");
    }
}

// No backup and no temporary file can be made: the old version goes to the user's cache
// first, and comes back from there when the write fails (here: ulimit -f 40).
TEST_F(AsAnotherUser, InADirectoryTheUserCannotWriteTheOldVersionIsKeptInTheCache) {
    const std::string old = filetest::patterned(30 * 1024);
    const struct {
        const char* what;
        std::size_t newSize;
        bool limited;
        Result result;
    } cases[] = {{"a save that fits", 50 * 1024, false, SAVED},
                 {"a write cut short at 40 KB", 100 * 1024, true, CANT_WRITE}};
    for (const auto& c : cases) {
        const std::string text = filetest::patterned(c.newSize + 1).substr(1);
        edit(text);
        fileOf(dir / "m.txt", old, uid, gid, 0644);
        ::chmod(dir.path().c_str(), 0555);
        const Result r = saveAsUser(dir / "m.txt", [&] {
            if (!c.limited) return;
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 40 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_TRUE(readFile(dir / "m.txt") == (c.result == SAVED ? text : old)) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(cache / "vek")) << c.what << ": the copy is removed";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << c.what;
    }
}

TEST_F(AsAnotherUser, WhereNoCopyCanBeKeptTheOnlyCopyIsNotRisked) {
    edit("new text");
    fileOf(dir / "m.txt", "old text", uid, gid, 0644);
    ::chmod(dir.path().c_str(), 0555);
    ScratchDir rootsOwn;  // 0700, root's: the user can make nothing there
    cacheHome = rootsOwn.path();
    const Result r = saveAsUser(dir / "m.txt");
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(r, NO_COPY);
    EXPECT_EQ(readFile(dir / "m.txt"), "old text");
}

}  // namespace
