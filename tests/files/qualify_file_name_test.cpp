// Typed names made full paths: relative, absolute, up and down the tree, and the names
// refused; the current directory is the same afterwards in every case.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/editor_state.h"
#include "files/file_names.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::ScratchDir;

// One row of the table; `what` is printed when the row fails, so that it can be told from the
// others.
struct Case {
    const char* what;
    std::string typed;
    std::optional<std::string> expected;  // nothing: refused
};

// The editor is never started here: attaching the machine is all the setup the name functions get.
// The link points at `sub`, so a name through it shows whether the path is resolved physically.
class QualifyFileName : public ::testing::Test {
protected:
    void SetUp() override {
        core::attachMachine(h.machine);
        std::filesystem::create_directory(dir / "sub");
        std::filesystem::create_directory_symlink(dir / "sub", dir / "link");
    }
    headless::Headless h;
    ScratchDir dir;
};

TEST_F(QualifyFileName, Table) {
    const std::string d = dir.path();
    const std::string parent = std::filesystem::path(d).parent_path().string();
    // A full path is the directory, one slash and the name, which is where the lengths come from.
    // With a limit of 100 and a directory of 20, 79 letters give exactly 100 and 80 give 101.
    const std::size_t limit = h.hostFiles.pathLimit();
    const std::string atLimit(limit - d.size() - 1, 'n');
    const std::string overLimit(limit - d.size(), 'n');
    const Case cases[] = {
        {"bare name", "a.txt", d + "/a.txt"},
        {"letter case kept", "ReadMe.TXT", d + "/ReadMe.TXT"},
        {"into a subdirectory", "sub/b", d + "/sub/b"},
        {"up one", "../x", parent + "/x"},
        {"down and up", "sub/../c", d + "/c"},
        {"absolute", d + "/sub/c", d + "/sub/c"},
        {"in the root", "/x", "/x"},
        {"doubled slashes", "sub//d", d + "/sub/d"},
        {"a linked directory, physically", "link/e", d + "/sub/e"},
        {"trailing slash", "sub/", d + "/sub/"},
        {"a dot file", ".profile", d + "/.profile"},
        {"dots inside", "..x.", d + "/..x."},
        {"a file named like a directory", "sub", d + "/sub"},
        {"missing directory", "nowhere/x", std::nullopt},
        {"a file as directory", "a.txt/x", std::nullopt},
        {"dot", ".", std::nullopt},
        {"dot dot", "..", std::nullopt},
        {"dot at the end", "sub/.", std::nullopt},
        {"dot dot at the end", "sub/..", std::nullopt},
        {"a NUL inside", std::string("a\0b", 3), std::nullopt},
        {"at the path limit", atLimit, d + "/" + atLimit},
        {"one over the path limit", overLimit, std::nullopt},
    };
    // This has to exist before the loop, so that "a.txt/x" meets a plain file where a directory is
    // needed.
    filetest::writeFile(dir / "a.txt", "");
    filetest::InDirectory here(d);
    for (const Case& c : cases) {
        // Taken anew for each row, so a change of directory is blamed on the name that caused it.
        const auto before = std::filesystem::current_path();
        EXPECT_EQ(files::qualifyFileName(c.typed), c.expected) << c.what;
        EXPECT_EQ(std::filesystem::current_path(), before) << c.what;
    }
}

// Only a dot in the last component counts: the one in "v1.2" stays, and a leading dot as in
// ".profile" starts a name, not an extension.
TEST_F(QualifyFileName, BackupNames) {
    struct Backup {
        std::string path, expected;
    };
    const Backup cases[] = {
        {"/t/a.doc", "/t/a.BAK"},
        {"/t/README", "/t/README.BAK"},
        {"/t/v1.2/notes", "/t/v1.2/notes.BAK"},
        {"/t/A.TXT", "/t/A.BAK"},
        {"/t/a.tar.gz", "/t/a.tar.BAK"},  // the last extension is the one replaced
        {"/t/.profile", "/t/.profile.BAK"},
        {"/t/x.", "/t/x.BAK"},
        {"/t/x.BAK", "/t/x.BAK"},
    };
    for (const Backup& c : cases) EXPECT_EQ(files::backupName(c.path), c.expected) << c.path;
    // Replacing the first letter by the slash keeps the length at limit - 4, and ".BAK" fills it
    // exactly. Putting the slash in front gives limit - 3, so the backup name would be one over.
    const std::string longest(h.hostFiles.pathLimit() - 4, 'n');
    EXPECT_EQ(files::backupName("/" + longest.substr(1)), "/" + longest.substr(1) + ".BAK");
    EXPECT_EQ(files::backupName("/" + longest), std::nullopt) << "past the path limit";
}

}  // namespace
