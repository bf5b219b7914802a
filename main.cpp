// VEK: builds the PC, attaches a frontend to it (the terminal, or with --window a desktop
// window) and runs the editor.
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <string_view>
#include <unistd.h>

#include "app/main_loop.h"
#include "platform/host/dos_files.h"
#include "platform/host/memory_blocks.h"
#include "platform/pc/adapter_models.h"
#include "platform/pc/pc.h"
#include "platform/terminal/terminal.h"
#ifdef VEK_WINDOW
#include "platform/window/window.h"
#endif

namespace {
constexpr const char* EXIT_BANNER =
    "\r\n\r\n VEK.EXE version 1.0\r\n"
    " Every byte as you left it.\r\n";

// The display hardware of the PC the editor runs on, from --adapter=NAME and
// --chipset=NAME; the other arguments are the editor's own.
struct Hardware {
    platform::pc::AdapterModel adapter = *platform::pc::adapterModel("vga");
    std::optional<platform::pc::Chipset> chipset;
    bool window = false;  // --window: the PC's monitor is a desktop window
    std::vector<std::string> arguments;
};

// False, with the reason on stderr, for a name no model has.
bool parseHardware(int argc, char** argv, Hardware& h) {
    std::optional<std::string_view> chipsetName;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--adapter=")) {
            const auto m = platform::pc::adapterModel(a.substr(10));
            if (!m) {
                std::fprintf(stderr, "vek: no such adapter: %s\n", argv[i] + 10);
                return false;
            }
            h.adapter = *m;
        } else if (a.starts_with("--chipset=")) {
            chipsetName = a.substr(10);
            if (!platform::pc::chipset(*chipsetName)) {
                std::fprintf(stderr, "vek: no such chipset: %s\n", argv[i] + 10);
                return false;
            }
        } else if (a == "--window") {
            h.window = true;
        } else {
            h.arguments.emplace_back(a);
        }
    }
    h.chipset = platform::pc::chipset(chipsetName.value_or(h.adapter.defaultChipset));
    return true;
}

// The editor's run on the PC with a started frontend attached. Returns the signal that
// ended it from outside, or 0 after QUIT.
template <class Frontend>
int runEditor(platform::pc::Pc& pc, platform::Machine& machine, Frontend& frontend,
              const std::vector<std::string>& arguments) {
    pc.attach(&frontend);
    std::optional<std::string> firstArgument;
    if (!arguments.empty()) firstArgument = arguments.front();
    try {
        app::startUp(machine, firstArgument);
    } catch (const platform::pc::PowerOff&) {
        // The frontend went away or was told to go: nothing more can be asked or shown.
    }
    frontend.finish(pc);
    pc.attach(nullptr);
    return frontend.endingSignal();
}
}  // namespace

int main(int argc, char** argv) {
    Hardware hardware;
    if (!parseHardware(argc, argv, hardware)) return 2;
#ifndef VEK_WINDOW
    if (hardware.window) {
        std::fputs("vek: this vek was built without the window frontend (SDL2)\n", stderr);
        return 1;
    }
#endif
    if (!hardware.window && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
        std::fputs("vek: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    platform::pc::Pc pc(hardware.adapter, *hardware.chipset);
    platform::host::HostMemoryBlocks blocks;
    platform::host::HostDosFiles files;
    platform::Machine machine = pc.machine(blocks, files);
    std::string error;
    int signo = 0;
#ifdef VEK_WINDOW
    if (hardware.window) {
        platform::window::Window window;
        if (!window.start(pc, error)) {
            std::fprintf(stderr, "vek: %s\n", error.c_str());
            return 1;
        }
        signo = runEditor(pc, machine, window, hardware.arguments);
    } else
#endif
    {
        platform::terminal::Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
        if (!terminal.start(pc, error)) {
            std::fprintf(stderr, "vek: %s\n", error.c_str());
            return 1;
        }
        signo = runEditor(pc, machine, terminal, hardware.arguments);
    }
    if (signo) {
        // Ended from outside: end as that signal says, as a program that did not catch it.
        std::signal(signo, SIG_DFL);
        std::raise(signo);
    }
    std::fputs(EXIT_BANNER, stdout);
    return 0;
}
