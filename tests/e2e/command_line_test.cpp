// The built editor's command line: what ends before any terminal is needed (run here with
// no terminal at all, so that touching one would show as the terminal refusal), and the
// names it loads, in a real terminal.
#include <sys/wait.h>

#include "app/command_line.h"
#include "tests/e2e/editor_in_tmux.h"
#include "tests/headless/headless.h"

namespace {

using e2e::EditorRun;

struct Ended {
    int status;
    std::string out, err;
};

// The editor run with its standard input from /dev/null and its output into files.
Ended runWithoutTerminal(const std::string& arguments) {
    filetest::ScratchDir dir;
    const std::string command = "cd '" + dir.path() + "' && " VEK_BINARY " " + arguments +
                                " </dev/null >out 2>err";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, filetest::readFile(dir / "out"),
            filetest::readFile(dir / "err")};
}

struct ExitCase {
    std::string name;
    std::string arguments;
    int status;
    std::string out;
    std::string err;
};

class EndsAtOnce : public testing::TestWithParam<ExitCase> {};

TEST_P(EndsAtOnce, WithItsStatusAndOutput) {
    const ExitCase& c = GetParam();
    const Ended e = runWithoutTerminal(c.arguments);
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.out, c.out);
    EXPECT_EQ(e.err, c.err);
}

const std::string TRY = " (vek --help lists the options)\n";

INSTANTIATE_TEST_SUITE_P(
    CommandLine, EndsAtOnce,
    testing::Values(
        ExitCase{"help", "--help", 0, app::helpText(), ""},
        ExitCase{"version", "--version", 0, "vek " VEK_VERSION_FOR_TESTS "\n", ""},
        ExitCase{"help with a file", "notes.txt --help", 0, app::helpText(), ""},
        ExitCase{"unknown option", "--frobnicate notes.txt", 2, "",
                 "vek: unknown option '--frobnicate'" + TRY},
        ExitCase{"a name with a dash, no --", "-notes.txt", 2, "",
                 "vek: unknown option '-notes.txt'" + TRY},
        ExitCase{"missing value", "--adapter", 2, "",
                 "vek: option '--adapter' needs a value: --adapter=NAME" + TRY},
        // Only past the options is a terminal asked for.
        ExitCase{"no terminal", "--lf -- -notes.txt", 1, "",
                 "vek: standard input and output must be a terminal\n"}),
    [](const auto& p) { return headless::caseName(p.param.name); });

class CommandLineInTmux : public e2e::EditorInTmux {};

TEST_F(CommandLineInTmux, AfterDoubleDashADashedNameIsAFileAndASecondNameWaitsBehindSwap) {
    EditorRun e;
    filetest::writeFile(e.path("-notes.txt"), "first file\r\n");
    filetest::writeFile(e.path("other.txt"), "second file\r\nits line 2\r\n");
    e.start("-- -notes.txt other.txt");
    ASSERT_TRUE(e.showsAtBottom(e2e::PLAIN_BAR));
    EXPECT_EQ(e.row(0).rfind(" " + e.path("-notes.txt") + " ", 0), 0u) << e.row(0);
    EXPECT_EQ(e.row(1), "first file");
    e.keys("C-F7");
    ASSERT_TRUE(e.shows(1, "second file"));
    EXPECT_EQ(e.row(0).rfind(" " + e.path("other.txt") + " ", 0), 0u) << e.row(0);
    EXPECT_EQ(e.row(2), "its line 2");
    e.keys("C-F7");
    EXPECT_TRUE(e.shows(1, "first file"));
}

}  // namespace
