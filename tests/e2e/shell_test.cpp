// Alt-F5 in a real terminal: the interpreter gets the terminal in its normal state, the
// editor's environment and no arguments; the keys meant for it stay with it; the editor's
// screen comes back whole afterwards, at the terminal's new size if it changed meanwhile.
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "tests/e2e/editor_in_tmux.h"

namespace {

using e2e::EditorRun;

class ShellInTmux : public e2e::EditorInTmux {};

// A stand-in interpreter that writes down how it was started, then ends.
std::string recordingScript(const std::string& record) {
    return "#!/bin/sh\n"
           "{ echo \"ARGUMENTS $#\"; echo \"DIRECTORY $(pwd -P)\"; env; } > " + record + ".part\n"
           "mv " + record + ".part " + record + "\n";
}

void makeExecutable(const std::string& path, const std::string& text) {
    filetest::writeFile(path, text);
    ::chmod(path.c_str(), 0755);
}

// The record's lines as name → value ("ARGUMENTS 0", "NAME=value").
std::map<std::string, std::string> readRecord(const std::string& path) {
    std::map<std::string, std::string> out;
    std::istringstream in(filetest::readFile(path));
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find_first_of(" =");
        if (at == std::string::npos) continue;
        out.emplace(line.substr(0, at), line.substr(at + 1));
    }
    return out;
}

// Rows 0 … rows − 1 as the pane shows them.
std::vector<std::string> rowsOf(const EditorRun& e, int rows) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) out.push_back(e.row(r));
    return out;
}

TEST_F(ShellInTmux, AScriptAsShellGetsNoArgumentsTheEnvironmentAndTheDirectoryAndTheScreenComesBackWhole) {
    EditorRun e;
    filetest::writeFile(e.path("t.txt"), e2e::numberedLines(40, {}));
    filetest::writeFile(e.path("u.txt"), e2e::numberedLines(40, {{1, "other 1"}}));
    const std::string script = e.path("recorder.sh");
    const std::string record = e.path("record");
    makeExecutable(script, recordingScript(record));
    e.start("t.txt u.txt", 80, 25, "-u COMSPEC SHELL=" + script + " VEK_TEST_MARK=kept");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    // Both files in view, the lower one edited: the whole picture is compared, both
    // status lines with it.
    e.keys("C-F6");
    ASSERT_TRUE(terminal_test::eventually([&] { return e.row(11).find("Split screen") != std::string::npos; }))
        << e.picture();
    e.keys("Down Enter");
    ASSERT_TRUE(e.shows(12, "line 1"));
    e.keys("C-F7");  // u.txt below, t.txt above
    e.text("x");
    ASSERT_TRUE(e.shows(12, "xother 1"));
    ASSERT_EQ(e.row(0).rfind(" " + e.path("t.txt") + " ", 0), 0u) << e.picture();
    ASSERT_EQ(e.row(11).rfind(" " + e.path("u.txt") + " ", 0), 0u) << e.picture();
    const std::vector<std::string> before = rowsOf(e, 25);

    e.keys("M-F5");
    ASSERT_TRUE(terminal_test::eventually([&] { return filetest::exists(record); }))
        << "the script never ran; the screen:\n" << e.picture();
    EXPECT_TRUE(terminal_test::eventually([&] { return rowsOf(e, 25) == before; }))
        << "the screen did not come back whole:\n" << e.picture();

    const auto seen = readRecord(record);
    EXPECT_EQ(seen.at("ARGUMENTS"), "0");
    EXPECT_EQ(seen.at("DIRECTORY"), e.dir().path());
    EXPECT_EQ(seen.at("VEK_SHELL"), "1");
    EXPECT_EQ(seen.at("VEK_TEST_MARK"), "kept") << "the editor's own environment goes on";
    EXPECT_EQ(seen.at("SHELL"), script);

    // The text is still the edited one: leaving asks about the changes.
    e.keys("F1");
    EXPECT_TRUE(e.showsAtBottom(" Lose changes (Y/N)?"));
}

TEST_F(ShellInTmux, KeysStruckForAnInteractiveShellStayWithItAndExitBringsTheEditorBack) {
    EditorRun e;
    filetest::writeFile(e.path("t.txt"), "hello\r\n");
    e.start("t.txt", 80, 25, "-u COMSPEC -u SHELL PS1=sh-prompt:");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.keys("M-F5");
    ASSERT_TRUE(e.showsAtBottom("sh-prompt:"));
    // The prompt row was blanked and the shell starts on it: the text stands above.
    EXPECT_EQ(e.row(1), "hello");
    // Typed keys echo: the terminal is in its normal, cooked state.
    e.text("sleep 30");
    e.keys("Enter");
    ASSERT_TRUE(e.showsAtBottom(""));
    e.keys("C-c");
    ASSERT_TRUE(e.showsAtBottom("sh-prompt:"));
    e.keys("C-c C-z C-\\\\");
    e.text("echo inside=$VEK_SHELL");
    e.keys("Enter");
    ASSERT_TRUE(e.shows(23, "inside=1")) << "Ctrl-C, Ctrl-Z and Ctrl-\\ ended the shell";
    e.text("exit");
    e.keys("Enter");
    EXPECT_TRUE(e.shows(1, "hello"));
    EXPECT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    // The editor took none of those keys and is there to take the next.
    e.text("z");
    EXPECT_TRUE(e.shows(1, "zhello"));
}

TEST_F(ShellInTmux, AResizeWhileTheShellRunsGivesTheNewLayoutAfterIt) {
    EditorRun e;
    filetest::writeFile(e.path("t.txt"), e2e::numberedLines(40, {}));
    e.start("t.txt", 80, 25, "-u COMSPEC -u SHELL PS1=sh-prompt:");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.keys("M-F5");
    ASSERT_TRUE(e.showsAtBottom("sh-prompt:"));
    e.resize(100, 30);
    e.text("exit");
    e.keys("Enter");
    EXPECT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_TRUE(e.shows(28, "line 28")) << "the window fills the taller screen";
    EXPECT_TRUE(e.showsPosition(1, 1));
    EXPECT_EQ(e.row(0).size(), 100u) << "the status line spans the wider screen";
}

TEST_F(ShellInTmux, AnInterpreterThatCannotBeStartedReturnsAtOnceWithoutAWord) {
    EditorRun e;
    filetest::writeFile(e.path("t.txt"), "hello\r\n");
    e.start("t.txt", 80, 25, "COMSPEC=" + e.path("no-such-shell"));
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    e.keys("M-F5");
    e.text("y");
    EXPECT_TRUE(e.shows(1, "yhello"));
    EXPECT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
}

}  // namespace
