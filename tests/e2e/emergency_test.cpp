// The editor ended from outside with unsaved text: every modified text is kept, byte for
// byte, in a .SAV file beside its file, and the names are told once the terminal is back.
#include <csignal>
#include <algorithm>
#include <filesystem>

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

}  // namespace
