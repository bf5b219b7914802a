// Where the texts go when the editor is ended from outside: beside their files, else in
// the current directory, else at home; never over a file that is there already.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "files/emergency_save.h"
#include "tests/files/faulty_files.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

using filetest::readFile;
using filetest::ScratchDir;
using filetest::writeFile;
using headless::Headless;

// Points HOME at a directory for one scope. Declared after the ScratchDir it names, it is
// destroyed first, so HOME no longer names the directory when that is deleted.
class Home {
public:
    explicit Home(const std::string& dir) {
        // getenv gives null when HOME is not set, and a string must not be made from null. The
        // copy is taken before setenv, which may invalidate what the pointer refers to.
        if (const char* h = std::getenv("HOME")) saved_ = h;
        ::setenv("HOME", dir.c_str(), 1);
    }
    ~Home() { ::setenv("HOME", saved_.c_str(), 1); }

private:
    std::string saved_;
};

TEST(EmergencySave, EachTextGoesToTheFirstPlaceThatTakesIt) {
    const struct {
        const char* what;
        bool directoryGone, currentGone;
        const char* expected;  // "file", "current" or "home"
    } cases[] = {
        {"beside the file", false, false, "file"},
        {"its directory gone", true, false, "current"},
        {"the current directory gone too", true, true, "home"},
    };
    for (const auto& c : cases) {
        ScratchDir dir, current, home;
        std::filesystem::create_directory(dir / "sub");
        writeFile(dir / "sub/notes.txt", "text");
        Home atHome(home.path());
        // The current directory is one level below the scratch directory, so a case can delete it
        // while the scratch directory itself stays until its own clean-up.
        std::filesystem::create_directory(current / "here");
        filetest::InDirectory in(current / "here");
        std::vector<std::string> report;
        Headless h;
        // Keys and steps are only queued here; h.start below runs them. The directories therefore
        // vanish after the file was loaded and changed, just before the emergency save looks for
        // them.
        h.type("new ").then([&] {
            if (c.directoryGone) std::filesystem::remove_all(dir / "sub");
            if (c.currentGone) std::filesystem::remove_all(current / "here");
            report = files::writeEmergencyFiles();
        });
        h.start(dir / "sub/notes.txt");
        const std::string where = std::string(c.expected) == "file"      ? dir / "sub/notes.txt.SAV"
                                  : std::string(c.expected) == "current" ? current / "here/notes.txt.SAV"
                                                                         : home / "notes.txt.SAV";
        EXPECT_EQ(readFile(where), "new text") << c.what;
        ASSERT_EQ(report.size(), 1u) << c.what;
        EXPECT_EQ(report[0], "vek: unsaved changes to " + (dir / "sub/notes.txt") + " written to " + where)
            << c.what;
    }
}

// The first two names are taken, n.txt.SAV by a link and n.txt.1.SAV by a file, so the text must
// land in n.txt.2.SAV. A write through the link would show in the file it points to.
TEST(EmergencySave, ATakenNameGetsANumberAndALinkThereIsNotFollowed) {
    ScratchDir dir;
    writeFile(dir / "n.txt", "text");
    writeFile(dir / "victim", "precious");
    std::filesystem::create_symlink(dir / "victim", dir / "n.txt.SAV");
    writeFile(dir / "n.txt.1.SAV", "older");
    std::vector<std::string> report;
    Headless h;
    h.type("x").then([&] { report = files::writeEmergencyFiles(); });
    h.start(dir / "n.txt");
    EXPECT_EQ(readFile(dir / "n.txt.2.SAV"), "xtext");
    EXPECT_EQ(readFile(dir / "victim"), "precious");
    EXPECT_EQ(readFile(dir / "n.txt.1.SAV"), "older");
}

TEST(EmergencySave, UnchangedTextsAreNotWritten) {
    ScratchDir dir;
    writeFile(dir / "n.txt", "text");
    // The starting entry proves that the queued step ran: the report can only become empty by the
    // assignment from writeEmergencyFiles.
    std::vector<std::string> report{"not called"};
    Headless h;
    h.then([&] { report = files::writeEmergencyFiles(); });
    h.start(dir / "n.txt");
    EXPECT_TRUE(report.empty());
    EXPECT_FALSE(filetest::exists(dir / "n.txt.SAV"));
}

// After the editor has ended no one is left to answer the retry question: a medium that
// fails is a place that did not take the text, and the next place is tried.
TEST(EmergencySave, AFailingMediumAsksNothingAndTheNextPlaceTakesTheText) {
    ScratchDir dir, current, home;
    writeFile(dir / "n.txt", "text");
    Home atHome(home.path());
    filetest::InDirectory in(current.path());
    filetest::FaultyFiles faulty;
    Headless h(faulty);
    h.type("x");
    h.start(dir / "n.txt");
    // Set after h.start has returned, when the editor has ended. Calls are counted from the
    // construction of the faulty files, and the run saved nothing, so write 1 is the emergency one
    // beside the file and fails; write 2, in the current directory, goes through.
    faulty.deviceFault = {filetest::FaultyFiles::Call::Write, 1, 1};
    std::vector<std::string> report;
    ASSERT_NO_THROW(report = files::writeEmergencyFiles());
    // The place that failed is not mentioned: one text gives one line, naming where it ended up.
    EXPECT_EQ(report, std::vector<std::string>{"vek: unsaved changes to " + (dir / "n.txt") +
                                               " written to " + (current / "n.txt.SAV")});
    EXPECT_EQ(readFile(current / "n.txt.SAV"), "xtext");
    EXPECT_FALSE(filetest::exists(dir / "n.txt.SAV")) << "a part of the text is not left behind";
}

}  // namespace
