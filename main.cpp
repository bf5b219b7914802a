// VEK: builds the PC, attaches the terminal to it and runs the editor.
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "files/emergency_save.h"
#include "platform/host/dos_files.h"
#include "platform/host/memory_blocks.h"
#include "platform/pc/adapter_models.h"
#include "platform/pc/pc.h"
#include "platform/terminal/terminal.h"

namespace {
constexpr const char* EXIT_BANNER =
    "\r\n\r\n VEK.EXE version 1.0\r\n"
    " Every byte as you left it.\r\n";

// The display hardware of the PC the editor runs on, from --adapter=NAME and
// --chipset=NAME; VGA with its own chipset when neither is given.
struct Hardware {
    platform::pc::AdapterModel adapter = *platform::pc::adapterModel("vga");
    std::optional<platform::pc::Chipset> chipset;
};

// False, with the reason on stderr, for a name no model has.
bool chooseHardware(const app::Options& options, Hardware& h) {
    if (!options.adapter.empty()) {
        const auto m = platform::pc::adapterModel(options.adapter);
        if (!m) {
            std::fprintf(stderr, "vek: no such adapter: %s\n", options.adapter.c_str());
            return false;
        }
        h.adapter = *m;
    }
    const std::string_view chipsetName =
        options.chipset.empty() ? h.adapter.defaultChipset : std::string_view(options.chipset);
    h.chipset = platform::pc::chipset(chipsetName);
    if (!h.chipset) {
        std::fprintf(stderr, "vek: no such chipset: %s\n", options.chipset.c_str());
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine commandLine = app::parseCommandLine(argc, argv);
    if (commandLine.exit) {
        std::fputs(commandLine.out.c_str(), stdout);
        std::fputs(commandLine.error.c_str(), stderr);
        return commandLine.exitStatus;
    }
    Hardware hardware;
    if (!chooseHardware(commandLine.options, hardware)) return 2;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("vek: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    platform::pc::Pc pc(hardware.adapter, *hardware.chipset);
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
    app::StartUpRequest request;
    request.fileNames = commandLine.options.files;
    if (commandLine.options.lf) {
        request.newTexts = core::LineBreak::Lf;
        request.newTextCharacters = core::Charset::Utf8;
    }
    request.namedFileCharacters = commandLine.options.characters;
    bool endedFromOutside = false;
    try {
        app::startUp(machine, request);
    } catch (const platform::pc::PowerOff&) {
        // The terminal went away or was told to go: nothing more can be asked or shown.
        endedFromOutside = true;
    }
    terminal.finish(pc);
    pc.attach(nullptr);
    if (endedFromOutside) {
        // The texts are kept here, not in a signal handler: the handler only wrote the
        // signal's number to a pipe, the editor's next wait for a key read it and unwound
        // whatever command was running to this point, where any call is safe. A second
        // hang-up or SIGTERM (a closing terminal sends them in bursts) must not cut the
        // writing short: they wait until the files are written and named.
        sigset_t ending, old;
        sigemptyset(&ending);
        for (const int s : {SIGHUP, SIGTERM, SIGINT}) sigaddset(&ending, s);
        sigprocmask(SIG_BLOCK, &ending, &old);
        const auto report = files::writeEmergencyFiles();
        // Below the editor's last picture, which the terminal keeps, not into its last row.
        if (!report.empty()) std::fputs("\n", stderr);
        for (const auto& line : report) std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        if (const int signo = terminal.endingSignal()) {
            // Ended by a signal: end as it says, as a program that did not catch it.
            std::signal(signo, SIG_DFL);
            std::raise(signo);
        }
        sigprocmask(SIG_SETMASK, &old, nullptr);
    }
    std::fputs(EXIT_BANNER, stdout);
    return 0;
}
