// The command line as a table of what was typed and what it gives: the files and options
// to run with, or the exit with its status and the one line on standard error.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/key_help.h"
#include "app/key_dispatch.h"
#include "tests/headless/headless.h"

namespace {

// One accepted command line. The rows fill the fields by position, so their order here matters;
// the defaults are what a line without options must give, and a row states only as much as differs
// from them.
struct RunCase {
    std::string name;
    std::vector<std::string_view> args;
    std::vector<std::string> files;
    bool lf = false;
    std::string adapter = "";
    std::string chipset = "";
    bool window = false;
};

class RunsWith : public testing::TestWithParam<RunCase> {};

TEST_P(RunsWith, TheFilesAndOptions) {
    const RunCase& c = GetParam();
    const app::CommandLine line = app::parseCommandLine(c.args);
    // Stops the case here, since the options of a refused line say nothing; the parser's own
    // message is shown with the failure.
    ASSERT_FALSE(line.exit) << line.error;
    EXPECT_EQ(line.options.files, c.files);
    EXPECT_EQ(line.options.lf, c.lf);
    EXPECT_EQ(line.options.adapter, c.adapter);
    EXPECT_EQ(line.options.chipset, c.chipset);
    EXPECT_EQ(line.options.window, c.window);
    EXPECT_EQ(line.out, "");
    EXPECT_EQ(line.error, "");
}

// To reach a later field a row must fill those before it: the row with --lf and --window passes
// true, two empty strings for adapter and chipset, then true. The rows around -- fix that only the
// first one is taken out: of "--", "--" the second stays as a file name.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, RunsWith,
    testing::Values(
        RunCase{"nothing", {}, {}},
        RunCase{"one file", {"notes.txt"}, {"notes.txt"}},
        RunCase{"a name with blanks stays whole", {"my letter.txt"}, {"my letter.txt"}},
        RunCase{"two files", {"a", "b"}, {"a", "b"}},
        RunCase{"further names are ignored", {"a", "b", "c"}, {"a", "b"}},
        RunCase{"options before and between the names", {"--lf", "a", "--window", "b"},
                {"a", "b"}, true, "", "", true},
        RunCase{"option values", {"--adapter=ega", "--chipset=et4000"}, {}, false, "ega",
                "et4000"},
        RunCase{"a value may hold an equals sign", {"--adapter=a=b"}, {}, false, "a=b"},
        RunCase{"the last of a repeated option holds", {"--adapter=cga", "--adapter=mda"}, {},
                false, "mda"},
        RunCase{"-- ends the options", {"--", "--lf", "-x"}, {"--lf", "-x"}},
        RunCase{"a second -- is a name", {"--", "--"}, {"--"}},
        RunCase{"a lone dash is a name", {"-"}, {"-"}},
        RunCase{"an empty name keeps its place", {"", "b"}, {"", "b"}}),
    [](const auto& p) { return headless::caseName(p.param.name); });

// The error holds just the middle of the message; the test puts the program name before it and the
// pointer to --help behind it.
struct RefusedCase {
    std::string name;
    std::vector<std::string_view> args;
    std::string error;
};

class Refuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refuses, WithOneLineAndStatus2) {
    const RefusedCase& c = GetParam();
    const app::CommandLine line = app::parseCommandLine(c.args);
    EXPECT_TRUE(line.exit);
    EXPECT_EQ(line.exitStatus, 2);
    EXPECT_EQ(line.out, "");
    // For -h the whole line reads "vek: unknown option '-h' (vek --help lists the options)" and a
    // newline. Comparing it whole also proves that nothing else is reported.
    EXPECT_EQ(line.error, "vek: " + c.error + " (vek --help lists the options)\n");
}

// The row with --help before --bogus fixes that --help does not end the parsing: a bad option
// after it still gives status 2. An empty value after the equals sign is refused in the same words
// as a missing one.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Refuses,
    testing::Values(
        RefusedCase{"unknown long option", {"--frobnicate"}, "unknown option '--frobnicate'"},
        RefusedCase{"unknown with a value", {"--size=3"}, "unknown option '--size=3'"},
        RefusedCase{"a single-dash option", {"-h"}, "unknown option '-h'"},
        RefusedCase{"a name with a dash, no --", {"a", "-notes"}, "unknown option '-notes'"},
        RefusedCase{"refused even after --help", {"--help", "--bogus"},
                    "unknown option '--bogus'"},
        RefusedCase{"a missing value", {"--adapter"},
                    "option '--adapter' needs a value: --adapter=NAME"},
        RefusedCase{"an empty value", {"--chipset="},
                    "option '--chipset' needs a value: --chipset=NAME"},
        RefusedCase{"a value for a switch", {"--lf=yes"}, "option '--lf' takes no value"},
        RefusedCase{"a value for --help", {"--help=all"}, "option '--help' takes no value"},
        RefusedCase{"a prefix is not an abbreviation", {"--ver"}, "unknown option '--ver'"}),
    [](const auto& p) { return headless::caseName(p.param.name); });

TEST(CommandLine, HelpAndVersionEndWithStatus0AndWinOverTheRest) {
    // The help text must come out whether --help stands alone, between file names or after
    // --version, so its place in the line does not matter.
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--help"}, {"a", "--help", "b"}, {"--version", "--help"}}) {
        const app::CommandLine line = app::parseCommandLine(args);
        EXPECT_TRUE(line.exit);
        EXPECT_EQ(line.exitStatus, 0);
        EXPECT_EQ(line.out, app::helpText());
        EXPECT_EQ(line.error, "");
    }
    const app::CommandLine version = app::parseCommandLine(std::vector<std::string_view>{"--version"});
    EXPECT_TRUE(version.exit);
    EXPECT_EQ(version.exitStatus, 0);
    // The macro has to expand to a string literal, as it is joined to the literals on both sides
    // of it.
    EXPECT_EQ(version.out, "vek " VEK_VERSION_FOR_TESTS "\n");
}

TEST(CommandLine, HelpListsEveryOptionWithAHelpLineAndFitsOneScreen) {
    const std::string help = app::helpText();
    // Searching backwards from position 0 can match only at the very start, so this asks that the
    // help begins with the usage line.
    EXPECT_EQ(help.rfind("Usage: vek [OPTION]... [--] [FILE [FILE2]]\n", 0), 0u);
    // The two blanks after the last entry keep it from matching the start of --help or another
    // long option; it stands for the row of the bare --.
    for (const std::string_view shown : {"--help", "--version", "--lf", "--  "})
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    // Checked both ways: an option with a help line must appear, and one without must not. The
    // name is looked for in the whole text, so mentioning such an option in another row's help
    // fails too.
    for (const app::OptionRow& row : app::optionTable())
        EXPECT_EQ(help.find(row.name) != std::string::npos, !row.help.empty()) << row.name;
    std::size_t lines = 0, widest = 0, start = 0;
    // Each newline closes a line, and the next starts one past it: "ab\nc\n" gives ends 2 and 4,
    // so two lines with widths 2 and 1.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        ++lines;
        widest = std::max(widest, end - start);
    }
    // Whole in a terminal of 25 rows, the shell's prompt below it.
    EXPECT_LE(lines, 24u) << help;
    // Widths are counted in bytes, which equal columns as long as the help is plain ASCII. At 79
    // the last column of an 80-column terminal stays free.
    EXPECT_LE(widest, 79u) << help;
}

TEST(KeyHelp, EveryBoundKeyIsNamedAndListed) {
    const std::string help = app::keyHelp();
    for (const app::KeyBinding& b : app::KeyDispatchTable) {
        const std::string name = app::keyName(b.scanCode);
        // The scan code goes out through int so that a failure shows a hex number and not a
        // character.
        EXPECT_FALSE(name.empty()) << std::hex << int{b.scanCode};
        // A binding without a label must be found in the help under its key name. One with a label
        // is not looked up here; the row compared below samples the grid.
        if (b.label.empty()) {
            EXPECT_NE(help.find(name), std::string::npos) << name;
        }
    }
    // The grid reads as the bar: F7's row holds SAVE, MERGE under Shift, SWAP under Ctrl,
    // beside F2's.
    EXPECT_NE(help.find("\nF2  UNDO                       ROWS     F7  SAVE     MERGE    SWAP     LOAD\n"),
              std::string::npos)
        << help;
    // The scan code alone carries the modifier: the PC keyboard gives F7 as 41h but Shift-F7 as
    // 5Ah, so the name needs no separate shift state.
    EXPECT_EQ(app::keyName(0x76), "Ctrl-PgDn");
    EXPECT_EQ(app::keyName(0x5A), "Shift-F7");
}

}  // namespace
