/*
 * Turns the program's arguments into a CommandLine and builds the texts of --help and --version.
 * OPTION_ROWS drives both sides: the parser looks a name up there and calls the row's store
 * function, and helpText prints the same rows. Words are read left to right, and the first refused
 * one ends parsing with a result made afresh by refused. Help and version are only noted in the
 * loop and answered after it.
 */
#include "app/command_line.h"

#include <array>

#include "app/key_help.h"

#ifndef VEK_VERSION
// Must be a string literal: versionText joins it to its neighbours at compile time.
#define VEK_VERSION "0"
#endif

namespace app {
namespace {

constexpr std::string_view HELP = "--help";
constexpr std::string_view VERSION = "--version";

// Every option is read and stored; its line in --help comes with the code that acts on it.
// A new option is one row here and the field of Options it stores into (app/README.md).
constexpr std::array OPTION_ROWS{
    OptionRow{"--lf", "", "new and empty texts end their lines with LF and are UTF-8",
              [](Options& o, std::string_view) { o.lf = true; }},
    OptionRow{"--utf8", "", "the files named are UTF-8 texts, whatever their bytes",
              [](Options& o, std::string_view) { o.characters = core::Charset::Utf8; }},
    OptionRow{"--cp437", "", "the files named are code page 437 texts, one character a byte",
              [](Options& o, std::string_view) { o.characters = core::Charset::Cp437; }},
    OptionRow{"--adapter", "NAME", "the PC's display adapter: cga, mda, hgc, hgc+, incolor, ega,\n"
              "ega-mono, mcga, vga (the default), vga-mono, vga+hgc+",
              [](Options& o, std::string_view v) { o.adapter = std::string(v); }},
    OptionRow{"--chipset", "NAME", "the VGA's chipset (vesa by default, none for a plain VGA)",
              [](Options& o, std::string_view v) { o.chipset = std::string(v); }},
    OptionRow{"--window", "", "the PC's screen in a window of its own (SDL2), no terminal",
              [](Options& o, std::string_view) { o.window = true; }},
};

// Matches the whole name, so an abbreviation such as "--adap" finds nothing. The pointer stays
// valid, as the table is static.
const OptionRow* findRow(std::string_view name) {
    for (const OptionRow& row : OPTION_ROWS)
        if (row.name == name) return &row;
    return nullptr;
}

// Starts from a new CommandLine, so options and files read before the refused word are dropped.
CommandLine refused(std::string message) {
    CommandLine c;
    c.exit = true;
    c.exitStatus = 2;
    c.error = "vek: " + message + " (vek --help lists the options)\n";
    return c;
}

std::string quoted(std::string_view s) {
    std::string q(1, '\'');
    q.append(s);
    q += '\'';
    return q;
}

}  // namespace

std::span<const OptionRow> optionTable() { return OPTION_ROWS; }

CommandLine parseCommandLine(std::span<const std::string_view> args) {
    CommandLine c;
    bool help = false, version = false, optionsEnded = false;
    for (const std::string_view arg : args) {
        // A lone "-" is a name, as are all words after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // A third name and those after it are passed over without an error.
            if (c.options.files.size() < 2) c.options.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only the first "=" splits: "--adapter=a=b" gives the name "--adapter" and the value
        // "a=b". Without one, substr(0, npos) is the whole word.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const bool hasValue = equals != std::string_view::npos;
        // The test is needed: npos + 1 wraps to 0, and the whole word would become the value.
        const std::string_view value = hasValue ? arg.substr(equals + 1) : std::string_view{};
        if (name == HELP || name == VERSION) {
            if (hasValue) return refused("option " + quoted(name) + " takes no value");
            (name == HELP ? help : version) = true;
            continue;
        }
        const OptionRow* row = findRow(name);
        if (!row) return refused("unknown option " + quoted(arg));
        // Looks at the "=" and not at the value, so "--lf=" is refused too.
        if (row->valueName.empty() && hasValue)
            return refused("option " + quoted(name) + " takes no value");
        // Catches both "--adapter" and "--adapter="; the next word is never taken as the value.
        if (!row->valueName.empty() && value.empty())
            return refused("option " + quoted(name) + " needs a value: " + std::string(name) + "=" +
                           std::string(row->valueName));
        row->store(c.options, value);
    }
    // Reached only when no word was refused, so "--help --bad" is an error. With both flags set,
    // help wins.
    if (help || version) {
        c.exit = true;
        c.out = help ? helpText() : versionText();
    }
    return c;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // Starts at 1 to skip the program's name; the views point into argv, and what is kept is
    // copied into strings.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

std::string versionText() { return "vek " VEK_VERSION "\n"; }

std::string helpText() {
    std::string s =
        "Usage: vek [OPTION]... [--] [FILE [FILE2]]\n"
        "A full-screen text editor. FILE is loaded at start; FILE2 into the second\n"
        "slot (Ctrl-F7 swaps). LF line ends and UTF-8 characters are kept as they are.\n"
        "\n";
    // A help text of several lines ("\n" between them) has each below the first.
    constexpr std::size_t HELP_COLUMN = 18;
    const auto option = [&s](std::string_view left, std::string_view help) {
        std::string line = "  " + std::string(left);
        // Would cut a left part of more than 16 characters; "--adapter=NAME" takes 2 + 14 = 16 and
        // leaves two spaces.
        line.resize(HELP_COLUMN, ' ');
        for (const char c : help) {
            line += c;
            if (c == '\n') line.append(HELP_COLUMN, ' ');
        }
        s += line + "\n";
    };
    option(HELP, "show this help and end");
    option(VERSION, "show the version and end");
    for (const OptionRow& row : OPTION_ROWS) {
        if (row.help.empty()) continue;
        std::string left(row.name);
        if (!row.valueName.empty()) left.append("=").append(row.valueName);
        option(left, row.help);
    }
    option("--", "end of the options: names after it may begin with -");
    return s + "\n" + keyHelp();
}

}  // namespace app
