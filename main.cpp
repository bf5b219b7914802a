// VEK: builds the PC, attaches a frontend to it (the terminal, or with --window a desktop
// window) and runs the editor.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "files/emergency_save.h"
#include "platform/host/child_programs.h"
#include "platform/host/dos_files.h"
#include "platform/host/memory_blocks.h"
#include "platform/host/spooler_printer.h"
#include "platform/pc/adapter_models.h"
#include "platform/pc/pc.h"
#include "platform/terminal/terminal.h"
#ifdef VEK_WINDOW
#include "platform/window/window_frontend.h"
#endif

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

struct RunEnd {
    bool fromOutside = false;  // a hang-up, a signal, the frontend gone: not QUIT
    int signal = 0;            // the signal that ended it, if one did
};

// The editor's run on the PC with a started frontend attached.
template <class Frontend>
RunEnd runEditor(platform::pc::Pc& pc, platform::Machine& machine, Frontend& frontend,
                 const app::StartUpRequest& request) {
    pc.attach(&frontend);
    RunEnd end;
    try {
        app::startUp(machine, request);
    } catch (const platform::pc::PowerOff&) {
        // The frontend went away or was told to go: nothing more can be asked or shown.
        end.fromOutside = true;
    }
    frontend.finish(pc);
    pc.attach(nullptr);
    end.signal = frontend.endingSignal();
    return end;
}

// After a run ended from outside: every modified text kept in its .SAV file, the names on
// standard error, then the end the signal asks for.
void keepTextsAndEnd(int signo) {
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
    if (signo) {
        // Ended by a signal: end as it says, as a program that did not catch it.
        std::signal(signo, SIG_DFL);
        std::raise(signo);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine commandLine = app::parseCommandLine(argc, argv);
    if (commandLine.exit) {
        std::fputs(commandLine.out.c_str(), stdout);
        std::fputs(commandLine.error.c_str(), stderr);
        return commandLine.exitStatus;
    }
    const app::Options& options = commandLine.options;
    Hardware hardware;
    if (!chooseHardware(options, hardware)) return 2;
#ifndef VEK_WINDOW
    if (options.window) {
        std::fputs("vek: this vek was built without the window frontend (SDL2)\n", stderr);
        return 1;
    }
#endif
    const bool onTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (!options.window && !onTerminal) {
        std::fputs("vek: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    platform::pc::Pc pc(hardware.adapter, *hardware.chipset);
    platform::host::HostMemoryBlocks blocks;
    platform::host::HostDosFiles files;
    // A shell started from the window runs in the terminal vek was started from, if any.
    platform::host::HostDosPrograms programs(isatty(STDIN_FILENO) ? STDIN_FILENO : -1);
    platform::host::SpoolerPrinter printer;
    platform::Machine machine = pc.machine(blocks, files, programs, printer);
    app::StartUpRequest request;
    request.fileNames = options.files;
    if (options.lf) {
        request.newTexts = core::LineBreak::Lf;
        request.newTextCharacters = core::Charset::Utf8;
    }
    request.namedFileCharacters = options.characters;
    std::string error;
    RunEnd end;
#ifdef VEK_WINDOW
    if (options.window) {
        const auto window = platform::window::loadWindowFrontend(error);
        if (!window || !window->start(pc, error)) {
            std::fprintf(stderr, "vek: %s\n", error.c_str());
            return 1;
        }
        end = runEditor(pc, machine, *window, request);
    } else
#endif
    {
        platform::terminal::Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
        programs.attach(&terminal);
        if (!terminal.start(pc, error)) {
            std::fprintf(stderr, "vek: %s\n", error.c_str());
            return 1;
        }
        end = runEditor(pc, machine, terminal, request);
        programs.attach(nullptr);
    }
    if (end.fromOutside) keepTextsAndEnd(end.signal);
    std::fputs(EXIT_BANNER, stdout);
    return 0;
}
