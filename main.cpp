// VEK: builds the PC, attaches the terminal to it and runs the editor.
#include <cstdio>
#include <optional>
#include <string>

#include "core/main_loop.h"
#include "platform/host/dos_files.h"
#include "platform/host/memory_blocks.h"
#include "platform/pc/pc.h"

namespace {
constexpr const char* EXIT_BANNER =
    "\r\n\r\n VEK.EXE version 1.0\r\n"
    " Every byte as you left it.\r\n";
}  // namespace

int main(int argc, char** argv) {
    platform::pc::Pc pc;
    platform::host::HostMemoryBlocks blocks;
    platform::host::HostDosFiles files;
    platform::Machine machine = pc.machine(blocks, files);
    std::optional<std::string> firstArgument;
    if (argc > 1) firstArgument = argv[1];
    try {
        core::startUp(machine, firstArgument);
    } catch (const platform::pc::PowerOff&) {
        // The terminal went away: nothing more can be asked or shown.
    }
    std::fputs(EXIT_BANNER, stdout);
    return 0;
}
