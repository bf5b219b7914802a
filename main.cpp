// VEK: builds the PC, attaches the terminal to it and runs the editor.
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/main_loop.h"
#include "platform/host/dos_files.h"
#include "platform/host/memory_blocks.h"
#include "platform/pc/pc.h"
#include "platform/terminal/terminal.h"

namespace {
constexpr const char* EXIT_BANNER =
    "\r\n\r\n VEK.EXE version 1.0\r\n"
    " Every byte as you left it.\r\n";
}  // namespace

int main(int argc, char** argv) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("vek: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    platform::pc::Pc pc;
    platform::host::HostMemoryBlocks blocks;
    platform::host::HostDosFiles files;
    platform::Machine machine = pc.machine(blocks, files);
    platform::terminal::Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
    std::string error;
    if (!terminal.start(pc, error)) {
        std::fprintf(stderr, "vek: %s\n", error.c_str());
        return 1;
    }
    pc.attach(&terminal);
    std::optional<std::string> firstArgument;
    if (argc > 1) firstArgument = argv[1];
    try {
        app::startUp(machine, firstArgument);
    } catch (const platform::pc::PowerOff&) {
        // The terminal went away or was told to go: nothing more can be asked or shown.
    }
    terminal.finish(pc);
    pc.attach(nullptr);
    if (const int signo = terminal.endingSignal()) {
        // Ended from outside: end as that signal says, as a program that did not catch it.
        std::signal(signo, SIG_DFL);
        std::raise(signo);
    }
    std::fputs(EXIT_BANNER, stdout);
    return 0;
}
