// VEK: builds the PC, attaches the terminal to it and runs the editor.
#include <cstdio>
#include <optional>
#include <string>

#include "core/main_loop.h"
#include "platform/host/memory_blocks.h"
#include "platform/pc/pc.h"

int main(int argc, char** argv) {
    platform::pc::Pc pc;
    platform::host::HostMemoryBlocks blocks;
    platform::Machine machine = pc.machine(blocks);
    std::optional<std::string> firstArgument;
    if (argc > 1) firstArgument = argv[1];
    try {
        core::startUp(machine, firstArgument);
    } catch (const platform::pc::PowerOff&) {
    }
    std::fputs("\r\n\r\n VEK.EXE version 1.0\r\n", stdout);
    return 0;
}
