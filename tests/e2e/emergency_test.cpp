// The editor ended from outside with unsaved text: every modified text is kept, byte for
// byte, in a .SAV file beside its file, and the names are told once the terminal is back.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class EmergencyInTmux : public e2e::EditorInTmux {};

// Whether the pane, its rows that one long line wrapped over joined again, holds the line.
bool told(const EditorRun& e, const std::string& line) {
    const auto rows = terminal_test::lines(e.tmux().tmux("capture-pane -p -J -S -"));
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return e2e::trimmed(r) == line; });
}

TEST_F(EmergencyInTmux, AHangUpOrTerminateKeepsEveryModifiedTextByteForByte) {
    const struct {
        int signo;
        const char* exit;
    } cases[] = {{SIGHUP, "EXIT 129"}, {SIGTERM, "EXIT 143"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        EditorRun e;
        const std::string original = filetest::everyByte();
        filetest::writeFile(e.path("notes.txt"), original);
        filetest::writeFile(e.path("notes.txt.SAV"), "an older emergency file");
        e.start("notes.txt");
        ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
        e.text("x");
        ASSERT_TRUE(e.tookKeys(1));
        // The second text, never named, has changes too.
        e.keys("C-F7");
        ASSERT_TRUE(e.tookKeys(2));
        e.text("second");
        ASSERT_TRUE(e.shows(1, "second"));
        ::kill(e.tmux().pid(), c.signo);
        const auto lines = e.linesUpToExit();
        ASSERT_FALSE(lines.empty()) << e.picture();
        EXPECT_EQ(lines.back(), c.exit);
        EXPECT_TRUE(filetest::readFile(e.path("notes.txt.1.SAV")) == "x" + original);
        EXPECT_EQ(filetest::readFile(e.path("notes.txt.SAV")), "an older emergency file");
        EXPECT_TRUE(filetest::readFile(e.path("notes.txt")) == original) << "the file itself untouched";
        EXPECT_EQ(filetest::readFile(e.path("unnamed.SAV")), "second");
        EXPECT_TRUE(told(e, "vek: unsaved changes to " + e.path("notes.txt") + " written to " +
                                    e.path("notes.txt.1.SAV")))
            << e.picture();
        EXPECT_TRUE(told(e, "vek: unsaved changes to the unnamed text written to " +
                                    e.path("unnamed.SAV")))
            << e.picture();
    }
}

TEST_F(EmergencyInTmux, NothingIsWrittenForTextsWithoutChanges) {
    EditorRun e;
    filetest::writeFile(e.path("a.txt"), "kept\r\n");
    e.start("a.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.text("x");
    ASSERT_TRUE(e.tookKeys(1));
    e.keys("F7");
    ASSERT_TRUE(e.showsAtBottom("Save as: " + e.path("a.txt")));
    e.keys("Enter");
    ASSERT_TRUE(e.fileHolds("a.txt", "xkept\r\n"));
    ::kill(e.tmux().pid(), SIGTERM);
    ASSERT_FALSE(e.linesUpToExit().empty()) << e.picture();
    for (const auto& entry : std::filesystem::directory_iterator(e.dir().path()))
        EXPECT_NE(entry.path().extension(), ".SAV") << entry.path();
}

// A terminal that goes away without a hang-up: the editor's terminal is not its
// controlling one, so closing it only ends the input.
TEST(EmergencyOnAPty, AVanishedTerminalKeepsTheTextToo) {
    filetest::ScratchDir dir;
    filetest::writeFile(dir / "notes.txt", "old\r\n");
    int master = -1, slave = -1;
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();  // a session of its own, with no controlling terminal
        const int err = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(err, 2);
        ::close(master);
        if (::chdir(dir.path().c_str()) != 0) std::_Exit(126);
        ::execl(VEK_BINARY, VEK_BINARY, "notes.txt", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(slave);
    // Reads what the editor draws until `seen` is in it, answering its question for the
    // device attributes as an xterm would.
    std::string screen;
    const auto until = [&](const std::string& seen) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (screen.find(seen) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            const std::string got(buffer, static_cast<std::size_t>(n));
            if (got.find("\x1b[c") != std::string::npos) (void)!::write(master, "\x1b[?62;22c", 9);
            screen += got;
        }
        return screen.find(seen) != std::string::npos;
    };
    ASSERT_TRUE(until("save"));
    (void)!::write(master, "new ", 4);
    ASSERT_TRUE(until("new"));
    ::close(master);
    int status = 0;
    for (int i = 0; i < 2000 && ::waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(WIFEXITED(status) || WIFSIGNALED(status));
    EXPECT_EQ(filetest::readFile(dir / "notes.txt.SAV"), "new old\r\n");
    EXPECT_EQ(filetest::readFile(dir / "notes.txt"), "old\r\n");
    EXPECT_NE(filetest::readFile(dir / "stderr").find("vek: unsaved changes to " + (dir / "notes.txt") +
                                                      " written to " + (dir / "notes.txt.SAV")),
              std::string::npos)
        << filetest::readFile(dir / "stderr");
}

}  // namespace
