// Loading a 100 MB and a 1 GB file to the first screen, and F7 Enter on it, beside the
// plain read and write+fsync of the same bytes. Each reports the peak memory the step
// added (the high-water mark of the resident set, reset before the step) against the
// file's size. The files live in a scratch directory that goes at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

constexpr std::size_t MB = 1u << 20;

filetest::ScratchDir& scratch() {
    static filetest::ScratchDir dir;
    return dir;
}

// CR LF lines of 20 to 90 columns (lone LFs for an LF text), written once per size.
const std::string& textFile(std::size_t bytes, bool lf = false) {
    static std::map<std::pair<std::size_t, bool>, std::string> made;
    auto [it, fresh] = made.try_emplace(
        std::pair(bytes, lf), scratch() / ("text-" + std::to_string(bytes / MB) + (lf ? "MB-lf.txt" : "MB.txt")));
    if (fresh) {
        std::ofstream out(it->second, std::ios::binary);
        const char* words[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta "};
        std::string chunk;
        std::size_t written = 0, w = 0, inLine = 0, line = 0;
        while (written < bytes) {
            chunk.clear();
            while (chunk.size() < MB) {
                chunk += words[w++ % 6];
                if (++inLine >= 4 + (line * 7) % 9) {
                    chunk += lf ? "\n" : "\r\n";
                    inLine = 0;
                    ++line;
                }
            }
            chunk.resize(std::min(chunk.size(), bytes - written));
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            written += chunk.size();
        }
    }
    return it->second;
}

std::size_t statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string k;
    std::size_t kb = 0;
    while (in >> k) {
        if (k == key) {
            in >> kb;
            return kb;
        }
        in.ignore(4096, '\n');
    }
    return 0;
}

// The peak of the resident set from now on, less what is resident now.
class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";  // resets the high-water mark
        base_ = statusKb("VmRSS:");
    }
    std::size_t addedBytes() const {
        const std::size_t peak = statusKb("VmHWM:");
        return peak > base_ ? (peak - base_) * 1024 : 0;
    }

private:
    std::size_t base_;
};

void report(benchmark::State& state, std::size_t fileBytes, std::size_t peakBytes) {
    state.counters["file_MB"] = static_cast<double>(fileBytes) / MB;
    state.counters["peak_MB"] = static_cast<double>(peakBytes) / MB;
    state.counters["peak_per_file"] = static_cast<double>(peakBytes) / static_cast<double>(fileBytes);
}

void loadToFirstScreenOf(benchmark::State& state, bool lf) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MB;
    const std::string& name = textFile(bytes, lf);
    std::size_t peak = 0;
    for (auto _ : state) {
        PeakMemory memory;
        headless::Headless h;
        h.start(name);  // start-up, the load and the first screen; then the keys run out
        peak = std::max(peak, memory.addedBytes());
        if (core::slot().textEnd != bytes) state.SkipWithError("the file did not load");
        if ((core::slot().lineBreak == core::LineBreak::Lf) != lf)
            state.SkipWithError("the file's line break was not seen");
    }
    report(state, bytes, peak);
}

void loadToFirstScreen(benchmark::State& state) { loadToFirstScreenOf(state, false); }
// A file of LF lines: the load also looks through it for a CR.
void loadLfToFirstScreen(benchmark::State& state) { loadToFirstScreenOf(state, true); }

void plainRead(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MB;
    const std::string& name = textFile(bytes);
    std::size_t peak = 0;
    for (auto _ : state) {
        PeakMemory memory;
        std::vector<char> buffer(bytes);
        const int fd = ::open(name.c_str(), O_RDONLY);
        std::size_t got = 0;
        for (ssize_t n; got < bytes && (n = ::read(fd, buffer.data() + got, bytes - got)) > 0;)
            got += static_cast<std::size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
        peak = std::max(peak, memory.addedBytes());
    }
    report(state, bytes, peak);
}

void saveWithF7(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MB;
    const std::string copy = scratch() / "saved.txt";
    {
        std::ifstream in(textFile(bytes), std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    headless::Headless h;
    h.start(copy);
    std::size_t peak = 0;
    for (auto _ : state) {
        PeakMemory memory;
        h.keys("F7 Enter");
        h.run();
        peak = std::max(peak, memory.addedBytes());
    }
    std::filesystem::remove(copy);
    std::filesystem::remove(scratch() / "saved.BAK");
    report(state, bytes, peak);
}

// A file with a second name is rewritten in place after a flushed copy as its backup:
// twice the bytes of a plain save go to the disk.
void saveWithF7SeveralNames(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MB;
    const std::string copy = scratch() / "linked.txt";
    {
        std::ifstream in(textFile(bytes), std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    std::filesystem::create_hard_link(copy, scratch() / "linked2.txt");
    headless::Headless h;
    h.start(copy);
    std::size_t peak = 0;
    for (auto _ : state) {
        PeakMemory memory;
        h.keys("F7 Enter");
        h.run();
        peak = std::max(peak, memory.addedBytes());
    }
    std::filesystem::remove(copy);
    std::filesystem::remove(scratch() / "linked2.txt");
    std::filesystem::remove(scratch() / "linked.BAK");
    report(state, bytes, peak);
}

void plainWriteAndFsync(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MB;
    const std::string name = scratch() / "plain.out";
    std::vector<char> buffer(bytes, 'x');
    for (auto _ : state) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (std::size_t done = 0; done < bytes;) {
            const ssize_t n = ::write(fd, buffer.data() + done, bytes - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
    }
    std::filesystem::remove(name);
    state.counters["file_MB"] = static_cast<double>(bytes) / MB;
}

}  // namespace

BENCHMARK(loadToFirstScreen)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(loadLfToFirstScreen)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(plainRead)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(saveWithF7)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(saveWithF7SeveralNames)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(plainWriteAndFsync)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
