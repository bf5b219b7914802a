#pragma once
// The command line: vek [OPTION]... [--] [FILE [FILE2]]. The options are a table of rows,
// each storing what it reads into Options; parsing touches nothing else, so that a refusal
// or --help happens before the terminal is taken.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor_state.h"

namespace app {

struct Options {
    bool lf = false;                 // --lf: new and empty texts are LF texts
    // --utf8, --cp437: the characters of the files named (the last given counts); none:
    // decided from each file's bytes.
    std::optional<core::Charset> characters;
    std::string adapter;             // --adapter=NAME; empty: detected
    std::string chipset;             // --chipset=NAME; empty: detected
    bool window = false;             // --window: a window of its own instead of the terminal
    std::vector<std::string> files;  // FILE and FILE2 as the shell gave them; at most two
};

struct OptionRow {
    std::string_view name;       // as typed, "--lf"
    std::string_view valueName;  // "NAME" for --adapter=NAME; empty: the option takes no value
    std::string_view help;       // its text in --help, "\n" between lines; empty: not listed
    void (*store)(Options&, std::string_view value);
};

// The rows, in the order --help lists them (--help and --version come first and are
// handled by the parser itself).
std::span<const OptionRow> optionTable();

struct CommandLine {
    bool exit = false;    // true: end at once with exitStatus, printing out and error
    int exitStatus = 0;   // 0 after --help and --version, 2 after a refused option
    std::string out;      // for standard output (--help, --version)
    std::string error;    // one line for standard error, newline included
    Options options;      // what to run with, when exit is false
};

// args: the arguments after the program's name.
CommandLine parseCommandLine(std::span<const std::string_view> args);
CommandLine parseCommandLine(int argc, const char* const* argv);

// The texts of --help and --version.
std::string helpText();
std::string versionText();

}  // namespace app
