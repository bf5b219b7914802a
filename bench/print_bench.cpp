// A print job through the spooler's pipe, watched while it is fed, beside a plain blocking
// write of the same bytes into the same pipe; the spooler is cat, its output thrown away,
// so that the figures are the feeding alone. Jobs of 1 byte (the cost of starting the
// spooler) and 64 MB (the cost per byte).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "platform/host/spooler_printer.h"

extern char** environ;

namespace {

constexpr std::size_t MB = 1u << 20;

const std::vector<std::uint8_t>& job(std::size_t bytes) {
    static std::vector<std::uint8_t> bytesOf;
    bytesOf.assign(bytes, 'x');
    return bytesOf;
}

std::size_t jobSize(const benchmark::State& state) {
    return state.range(0) == 0 ? 1 : static_cast<std::size_t>(state.range(0)) * MB;
}

void printJob(benchmark::State& state) {
    const auto& bytes = job(jobSize(state));
    platform::host::SpoolerPrinter printer({"cat"});
    for (auto _ : state)
        if (printer.print(bytes.data(), bytes.size()) != platform::FileError::None)
            state.SkipWithError("the job failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void plainPipeToCat(benchmark::State& state) {
    const auto& bytes = job(jobSize(state));
    for (auto _ : state) {
        int ends[2];
        if (::pipe(ends) != 0) return state.SkipWithError("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char cat[] = "cat";
        char* argv[] = {cat, nullptr};
        pid_t pid = 0;
        posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[0]);
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t w = ::write(ends[1], bytes.data() + sent, bytes.size() - sent);
            if (w <= 0) break;
            sent += static_cast<std::size_t>(w);
        }
        ::close(ends[1]);
        ::waitpid(pid, nullptr, 0);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(printJob)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(plainPipeToCat)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond);
