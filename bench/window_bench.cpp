// The window frontend: one full frame of the PC's screen (the glyphs drawn into pixels,
// and the same shown through SDL's offscreen renderer) at 80 x 25 and 132 x 60, and the
// CPU the built editor takes in a window under Xvfb over 10 s of doing nothing while its
// cursor blinks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/pc/pc.h"
#include "platform/window/frame.h"
#include "platform/window/window.h"

namespace {

using platform::pc::Pc;

// A screen full of text in the editor's colours.
void fill(Pc& pc, int columns, int rows) {
    pc.setTextSize(columns, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // A cell takes two bytes, the character and then its attribute: at 80 columns row 1,
            // column 0 begins at offset 160.
            const auto a = Pc::VIDEO_COLOUR + static_cast<platform::Linear>((r * columns + c) * 2);
            // Characters run from '!' to 'z'. The 7 per row shifts each row against the one above,
            // so row 1 starts with '('.
            pc.write8(a, static_cast<std::uint8_t>('!' + (r * 7 + c) % 90));
            pc.write8(a + 1, r == 0 || r == rows - 1 ? 0x70 : 0x17);
        }
}

void windowFrame(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    Pc pc;
    fill(pc, columns, rows);
    platform::window::Frame frame;
    for (auto _ : state) {
        platform::window::drawFrame(pc, {true, true}, frame);
        // Keeps the compiler from treating the drawn pixels as unused and dropping work.
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.counters["cells"] = columns * rows;
    state.SetLabel(std::to_string(frame.width) + "x" + std::to_string(frame.height) + " dots");
}

void windowFrameShown(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    // Must come before the window starts, since SDL picks its video driver when it initialises.
    // The setting stays in this process's environment and passes to its children.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Pc pc;
    platform::window::Window window;
    std::string error;
    if (!window.start(pc, error)) return state.SkipWithError(error.c_str());
    fill(pc, columns, rows);
    for (auto _ : state) window.present(pc, {true, true});
    state.counters["cells"] = columns * rows;
    state.SetLabel("offscreen renderer, 4:3");
}

// Standard output of a command, empty when it printed nothing or could not be started; the exit
// status is dropped. Reading goes on until every holder of the pipe closes it, so a command left
// in the background must redirect its own output or this call waits for it.
std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// utime + stime of a process, in clock ticks.
long cpuTicks(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string s;
    std::getline(in, s);
    // The command name stands in parentheses and may itself hold spaces or ')', so fields are
    // counted from the last ')'.
    const auto close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(s.substr(close + 2));
    std::string f;
    long utime = 0, stime = 0;
    // The first word after the name is field 3 of the line; utime is field 14 and stime field 15.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::atol(f.c_str());
        if (i == 15) stime = std::atol(f.c_str());
    }
    return utime + stime;
}

void windowIdleCpu(benchmark::State& state) {
    if (shell("command -v Xvfb").empty()) return state.SkipWithError("Xvfb is not installed");
    const std::string dir = "/tmp/vek-window-bench-" + std::to_string(getpid());
    // Xvfb chooses a free display and writes its number to descriptor 5, here a file; its process
    // id is kept for the kill at the end.
    shell("mkdir -p " + dir + " && (Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>" + dir +
          "/display >/dev/null 2>&1 & echo $! > " + dir + "/xvfb.pid)");
    std::string display;
    // Waits up to 100 × 50 ms, about 5 s, for the display number.
    for (int i = 0; i < 100 && display.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        display = shell("cat " + dir + "/display 2>/dev/null");
    }
    while (!display.empty() && display.back() == '\n') display.pop_back();
    // The variable is removed because windowFrameShown may have set it to offscreen in this
    // process, and the editor would inherit it.
    const std::string pid = shell("(cd " + dir + " && env -u SDL_VIDEODRIVER DISPLAY=:" + display + " " +
                                  VEK_BINARY + " --window >/dev/null 2>&1 & echo $!)");
    const std::string vek = pid.substr(0, pid.find('\n'));
    std::this_thread::sleep_for(std::chrono::seconds(1));  // started, the first frame shown
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (auto _ : state) {
        const long before = cpuTicks(vek);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const long after = cpuTicks(vek);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(wall);
        if (before < 0 || after < 0) {
            state.SkipWithError("the editor did not run");
            break;
        }
        // Share of one CPU: 5 ticks at 100 per second over 10 s give 0.5 percent.
        state.counters["cpu_percent"] = 100.0 * (after - before) / tick / wall;
    }
    // Reached after a failed measurement too, since the loop breaks instead of returning;
    // otherwise Xvfb and the directory would be left behind.
    shell("kill " + vek + " $(cat " + dir + "/xvfb.pid) 2>/dev/null; rm -rf " + dir);
    state.SetLabel("vek --window under Xvfb, cursor blinking");
}

}  // namespace

BENCHMARK(windowFrame)->Args({80, 25})->Args({132, 60})->Unit(benchmark::kMicrosecond);
BENCHMARK(windowFrameShown)->Args({80, 25})->Args({132, 60})->Unit(benchmark::kMicrosecond);
// Manual time makes the reported figure the wall time handed to SetIterationTime; one iteration
// already lasts ten seconds.
BENCHMARK(windowIdleCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
