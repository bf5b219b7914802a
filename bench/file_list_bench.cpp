// Alt-F7 on a pattern that matches every one of 100 000 names: from the key to the list
// open on the screen and closed again, beside a plain readdir of the same directory.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/editor_state.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

const filetest::ScratchDir& directoryOf(int count) {
    static filetest::ScratchDir dir;
    static int made = 0;
    for (; made < count; ++made) {
        char name[32];
        std::snprintf(name, sizeof name, "/file%06d.txt", made);
        ::close(::open((dir.path() + name).c_str(), O_CREAT | O_WRONLY, 0600));
    }
    return dir;
}

void openFileList(benchmark::State& state) {
    const filetest::ScratchDir& dir = directoryOf(static_cast<int>(state.range(0)));
    headless::Headless h;
    h.start();
    std::size_t shown = 0;
    for (auto _ : state) {
        // The list opens on its first name, then Esc closes it and Esc the prompt.
        h.keys("A-F7").type(dir / "*.txt").keys("Enter").then([&] { shown = h.row(3).find("file000000.txt"); });
        h.keys("Esc Esc");
        h.run();
    }
    if (shown == std::string::npos) state.SkipWithError("the list did not show the first name");
    state.counters["names"] = static_cast<double>(state.range(0));
}

void plainReaddir(benchmark::State& state) {
    const filetest::ScratchDir& dir = directoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DIR* d = ::opendir(dir.path().c_str());
        std::size_t n = 0;
        while (::readdir(d)) ++n;
        ::closedir(d);
        benchmark::DoNotOptimize(n);
    }
}

}  // namespace

BENCHMARK(openFileList)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(plainReaddir)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
