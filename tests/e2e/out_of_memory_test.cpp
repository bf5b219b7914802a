// The editor under a limit on its address space, the one `ulimit -v` sets: COPY of a block
// larger than the memory left, and PASTE of a clipboard the text cannot grow by, each say
// " ERROR: not enough memory" and change nothing. The sanitizers reserve more address
// space than any such limit allows, so this runs in the plain build only.
#include "tests/e2e/editor_in_tmux.h"

#include <fstream>

namespace {

using e2e::EditorRun;

class OutOfMemoryInTmux : public e2e::EditorInTmux {};

constexpr std::size_t MB = 1 << 20;

// A field of the process's status, in its own unit (kB for the sizes); 0 when not there.
std::size_t statusField(int pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1));
    return 0;
}

// The address space the process holds once the threads that read and index a large file
// beside the editor have ended (their stacks would otherwise leave room when they go).
std::size_t settledAddressSpace(int pid) {
    e2e::eventually([&] { return statusField(pid, "Threads") == 1; });
    return statusField(pid, "VmSize") * 1024;
}

TEST_F(OutOfMemoryInTmux, CopyAndPasteThatFindNoMemorySaySoAndChangeNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer the editor cannot run within a limit on its address space";
#endif
    if (std::system("command -v prlimit > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "prlimit (util-linux) is not installed";
    EditorRun e;
    // An 8 MB first line, then 12 MB more.
    std::string text(8 * MB, 'b');
    text += "\r\n";
    while (text.size() < 20 * MB) text += std::string(98, 'a') + "\r\n";
    filetest::writeFile(e.path("big.txt"), text);
    e.start("big.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    ASSERT_TRUE(e.showsPosition(1, 1));
    // Room for 12 MB more than the editor holds with the file in.
    const int pid = e.tmux().pid();
    ASSERT_GT(pid, 0);
    const std::size_t limit = settledAddressSpace(pid) + 12 * MB;
    ASSERT_EQ(std::system(("prlimit --pid " + std::to_string(pid) + " --as=" +
                           std::to_string(limit)).c_str()), 0);

    // COPY of all 20 MB.
    e.keys("F4");
    e.keys("C-NPage");
    ASSERT_TRUE(e2e::eventually([&] { return e.row(1).rfind("aaaa", 0) == 0; })) << e.picture();
    e.keys("M-F4");
    ASSERT_TRUE(e.showsAtBottom(" ERROR: not enough memory"));
    e.keys("Space");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.keys("F4");  // MARK stayed on: off again

    // COPY of the 8 MB line fits; PASTE of it does not.
    e.keys("C-PPage");
    ASSERT_TRUE(e.showsPosition(1, 1));
    e.keys("F4");
    e.keys("End");
    e.keys("M-F4");
    e.keys("Home");
    ASSERT_TRUE(e.showsPosition(1, 1));
    EXPECT_EQ(e.bottomRow(), e2e::PLAIN_BAR) << "the COPY found room";
    e.keys("F6");
    ASSERT_TRUE(e.showsAtBottom(" ERROR: not enough memory"));
    e.keys("Space");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));

    // Nothing changed, and a small edit still finds room.
    e.keys("F7");
    e.keys("Enter");
    EXPECT_TRUE(e.fileHolds("big.txt", text));
    e.text("x");
    EXPECT_TRUE(e.shows(1, "x" + std::string(78, 'b') + "\xe2\x99\xa6"));  // the mark of a longer line
}

}  // namespace

namespace {

// A large file loaded where the address space has room for its text but for no thread's
// stack: the reading, the line count, the page faulting and the move of the text behind a
// key that run beside the editor on a roomier machine are done by the editor itself, and
// the file comes in whole and takes the key.
TEST_F(OutOfMemoryInTmux, ALargeFileLoadsWhereNoThreadCanBeStarted) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer the editor cannot run within a limit on its address space";
#endif
    if (std::system("command -v prlimit > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "prlimit (util-linux) is not installed";
    EditorRun e;
    std::string line(98, 'a');
    line += "\r\n";
    std::string text;
    text.reserve(66 * MB);
    while (text.size() < 64 * MB) text += line;
    text += "last";
    filetest::writeFile(e.path("big.txt"), text);
    e.start();
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    const int pid = e.tmux().pid();
    ASSERT_GT(pid, 0);
    // The text's block with the 2 MB a large block is aligned by, and 4 MB more: less than
    // one thread's stack.
    const std::size_t limit = settledAddressSpace(pid) + text.size() + 6 * MB;
    ASSERT_EQ(std::system(("prlimit --pid " + std::to_string(pid) + " --as=" +
                           std::to_string(limit)).c_str()), 0);
    e.keys("M-F7");
    ASSERT_TRUE(e.showsAtBottom(" Load:"));
    e.text("big.txt");
    e.keys("Enter");
    ASSERT_TRUE(e.shows(1, line.substr(0, 79) + "\xe2\x99\xa6")) << e.picture();  // a longer line
    e.keys("C-NPage");
    const std::size_t lines = (text.size() - 4) / line.size() + 1;
    EXPECT_TRUE(e.showsPosition(lines, 1)) << e.picture();
    EXPECT_NE(e.picture().find("\nlast"), std::string::npos) << e.picture();
    e.keys("C-PPage");
    e.text("Q");
    EXPECT_TRUE(e.shows(1, "Q" + line.substr(0, 78) + "\xe2\x99\xa6")) << e.picture();
    e.keys("F7");
    e.keys("Enter");
    EXPECT_TRUE(e.fileHolds("big.txt", "Q" + text));
}

}  // namespace
