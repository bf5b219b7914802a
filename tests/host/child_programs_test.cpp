// Child programs as the host runs them: the environment they get, how a bare name is
// found, and the state they start in (signals as the system's defaults, a process group of
// their own), whatever the editor itself had set.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/child_programs.h"
#include "tests/files/scratch_dir.h"

namespace {

using platform::host::childEnvironment;
using platform::host::findProgram;
using platform::host::HostDosPrograms;

void makeExecutable(const std::string& path, const std::string& text) {
    filetest::writeFile(path, text);
    ::chmod(path.c_str(), 0755);
}

TEST(ChildPrograms, TheEnvironmentIsTheEditorsWithTheAddedEntriesInPlaceOfTheirNames) {
    const struct {
        std::vector<const char*> current;
        std::vector<std::string> added;
        std::vector<std::string> expected;
    } cases[] = {
        {{"A=1", "B=2"}, {"VEK_SHELL=1"}, {"A=1", "B=2", "VEK_SHELL=1"}},
        {{"VEK_SHELL=0", "A=1"}, {"VEK_SHELL=1"}, {"A=1", "VEK_SHELL=1"}},
        // A name that only begins like an added one stays.
        {{"VEK_SHELLS=x", "VEK_SHELL="}, {"VEK_SHELL=1"}, {"VEK_SHELLS=x", "VEK_SHELL=1"}},
        {{"A=x=y"}, {}, {"A=x=y"}},
        {{}, {"VEK_SHELL=1"}, {"VEK_SHELL=1"}},
    };
    for (const auto& c : cases) {
        std::vector<const char*> current = c.current;
        current.push_back(nullptr);
        EXPECT_EQ(childEnvironment(current.data(), c.added), c.expected);
    }
}

TEST(ChildPrograms, ABareNameIsLookedForAlongThePathAndANameWithASlashIsTakenAsItStands) {
    filetest::ScratchDir dir;
    ::mkdir((dir / "bin").c_str(), 0755);
    ::mkdir((dir / "other").c_str(), 0755);
    makeExecutable(dir / "bin/tool", "#!/bin/sh\n");
    makeExecutable(dir / "other/tool", "#!/bin/sh\n");
    filetest::writeFile(dir / "bin/plain", "not executable");
    ::mkdir((dir / "bin/folder").c_str(), 0755);
    const std::string path = (dir / "bin") + ":" + (dir / "other");
    const struct {
        std::string name;
        std::optional<std::string> found;
    } cases[] = {
        {"tool", dir / "bin/tool"},        // the first directory that has it
        {"plain", std::nullopt},            // not executable
        {"folder", std::nullopt},           // a directory is no program
        {"missing", std::nullopt},
        {"", std::nullopt},
        {dir / "other/tool", dir / "other/tool"},
        {dir / "bin/missing", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(findProgram(c.name, path.c_str()), c.found) << c.name;
}

TEST(ChildPrograms, AChildStartsWithDefaultSignalsInAGroupOfItsOwnAndIsWaitedFor) {
    filetest::ScratchDir dir;
    const std::string report = dir / "report";
    // Its group, then the signals blocked and ignored as the program it becomes finds them
    // (a shell's own mask while it waits for a command would tell nothing).
    makeExecutable(dir / "child.sh",
                   "#!/bin/sh\n"
                   "ps -o pgid= -p $$ | tr -d ' ' > " + report + ".group\n"
                   "exec grep -E '^Sig(Blk|Ign)' /proc/self/status > " + report + "\n");
    // The editor ignores these; a child must not inherit that.
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    const auto oldSize = std::signal(SIGXFSZ, SIG_IGN);
    HostDosPrograms programs;
    EXPECT_TRUE(programs.execute(dir / "child.sh", {"VEK_SHELL=1"}));
    std::signal(SIGPIPE, oldPipe);
    std::signal(SIGXFSZ, oldSize);

    ASSERT_TRUE(filetest::exists(report)) << "execute returned before the child had ended";
    std::istringstream in(filetest::readFile(report));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "SigBlk:\t0000000000000000");
    std::getline(in, line);
    // The shell itself may ignore a few signals of its own, never these two.
    const unsigned long ignored = std::stoul(line.substr(line.find('\t') + 1), nullptr, 16);
    EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0ul) << line;
    EXPECT_EQ(ignored & (1ul << (SIGXFSZ - 1)), 0ul) << line;
    EXPECT_NE(filetest::readFile(report + ".group"), std::to_string(::getpgrp()) + "\n")
        << "the child shares the editor's process group";
}

TEST(ChildPrograms, AChildStoppedAsByCtrlZGoesOnAndIsWaitedForToItsEnd) {
    filetest::ScratchDir dir;
    makeExecutable(dir / "child.sh", "#!/bin/sh\nkill -TSTP $$\necho went on > " + (dir / "after") + "\n");
    HostDosPrograms programs;
    EXPECT_TRUE(programs.execute(dir / "child.sh", {}));
    EXPECT_EQ(filetest::readFile(dir / "after"), "went on\n");
}

TEST(ChildPrograms, AProgramThatIsNotThereIsNotStarted) {
    HostDosPrograms programs;
    EXPECT_FALSE(programs.execute("/nonexistent/interpreter", {}));
}

}  // namespace
