// Loading a 100 MB and a 1 GB file to the first screen, and F7 Enter on it, beside the
// plain read and write+fsync of the same bytes. The load also beside its limit: the file
// read into fresh memory advised for huge pages, by the host's own reading threads; and
// the time until the line index of the loaded text is counted too. Each reports the peak memory the step
// added (the high-water mark of the resident set, reset before the step) against the
// file's size. The files live in a scratch directory that goes at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/host/dos_files.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

constexpr std::size_t MB = 1u << 20;

// The directory is made on the first call and lasts until the program exits, so a text file
// written for one benchmark is still there for the next.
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

// The key includes its colon, as in "VmRSS:". The value is in kB; a key that is not found gives 0.
std::size_t statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string k;
    std::size_t kb = 0;
    while (in >> k) {
        if (k == key) {
            in >> kb;
            return kb;
        }
        // Skips the rest of the line, so that the next word read is a key and not a value.
        in.ignore(4096, '\n');
    }
    return 0;
}

// The peak of the resident set from now on, less what is resident now.
class PeakMemory {
public:
    PeakMemory() {
        // The stream is a temporary, closed at the end of this statement, so the reset is done
        // before the base is read.
        std::ofstream("/proc/self/clear_refs") << "5";  // resets the high-water mark
        base_ = statusKb("VmRSS:");
    }
    std::size_t addedBytes() const {
        const std::size_t peak = statusKb("VmHWM:");
        // The sizes are unsigned: a peak below the base would wrap to a huge number, so it counts
        // as 0. A base of 50 000 kB and a peak of 150 000 kB give 102 400 000 bytes.
        return peak > base_ ? (peak - base_) * 1024 : 0;
    }

private:
    std::size_t base_;
};

void report(benchmark::State& state, std::size_t fileBytes, std::size_t peakBytes) {
    state.counters["file_MB"] = static_cast<double>(fileBytes) / MB;
    state.counters["peak_MB"] = static_cast<double>(peakBytes) / MB;
    // 1.0 means the step took as much memory as the file is long; 150 MB for a 100 MB file shows
    // as 1.5.
    state.counters["peak_per_file"] = static_cast<double>(peakBytes) / static_cast<double>(fileBytes);
}

// The limit of a load: the file read into fresh memory advised for huge pages, by the
// host's own reading threads. Seconds; its freeing is not timed. Timed by the benchmark
// when `timing` is given.
std::optional<double> timedReadIntoHugePages(const std::string& name, std::size_t bytes,
                                             std::optional<std::reference_wrapper<benchmark::State>> timing = {}) {
    platform::host::HostDosFiles files;
    const auto began = std::chrono::steady_clock::now();
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return std::nullopt;
    ::madvise(memory, bytes, MADV_HUGEPAGE);
    const auto opened = files.openForReading(name);
    const auto got = files.readWhole(opened.value, static_cast<std::uint8_t*>(memory), bytes, 65532);
    files.close(opened.value);
    benchmark::DoNotOptimize(memory);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (timing) timing->get().PauseTiming();
    ::munmap(memory, bytes);
    if (timing) timing->get().ResumeTiming();
    if (!got.ok() || got.value != bytes) return std::nullopt;
    return took;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each load is followed by its limit (untimed), so that both meet the same machine: their
// medians' ratio is reported as per_limit.
void loadToFirstScreenOf(benchmark::State& state, bool lf) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MB;
    const std::string& name = textFile(bytes, lf);
    std::size_t peak = 0;
    std::vector<double> loads, limits;
    for (auto _ : state) {
        PeakMemory memory;
        const auto began = std::chrono::steady_clock::now();
        auto h = std::make_unique<headless::Headless>();
        h->start(name);  // start-up, the load and the first screen; then the keys run out
        loads.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        peak = std::max(peak, memory.addedBytes());
        if (core::slot().textEnd != bytes) state.SkipWithError("the file did not load");
        if ((core::slot().lineBreak == core::LineBreak::Lf) != lf)
            state.SkipWithError("the file's line break was not seen");
        state.PauseTiming();  // the editor's end (the line count beside it, the text's memory)
        h.reset();
        if (const auto limit = timedReadIntoHugePages(name, bytes)) limits.push_back(*limit);
        state.ResumeTiming();
    }
    report(state, bytes, peak);
    state.counters["limit_ms"] = median(limits) * 1000;
    if (!limits.empty()) state.counters["per_limit"] = median(loads) / median(limits);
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
        auto owned = std::make_unique<std::vector<char>>(bytes);
        std::vector<char>& buffer = *owned;
        const int fd = ::open(name.c_str(), O_RDONLY);
        std::size_t got = 0;
        for (ssize_t n; got < bytes && (n = ::read(fd, buffer.data() + got, bytes - got)) > 0;)
            got += static_cast<std::size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
        peak = std::max(peak, memory.addedBytes());
        state.PauseTiming();
        owned.reset();
        state.ResumeTiming();
    }
    report(state, bytes, peak);
}

void readIntoHugePages(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MB;
    const std::string& name = textFile(bytes);
    for (auto _ : state) {
        if (!timedReadIntoHugePages(name, bytes, state)) return state.SkipWithError("the read failed");
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / MB;
}

void loadUntilIndexed(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MB;
    const std::string& name = textFile(bytes);
    for (auto _ : state) {
        auto h = std::make_unique<headless::Headless>();
        h->start(name);
        core::slot().lineIndex.settle();
        if (core::slot().textEnd != bytes) state.SkipWithError("the file did not load");
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / MB;
}

void saveWithF7(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * MB;
    // The save works on a copy, as the other benchmarks share the file from textFile().
    const std::string copy = scratch() / "saved.txt";
    {
        // The inner scope closes both streams, so the copy is written out before the editor loads
        // it.
        std::ifstream in(textFile(bytes), std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    headless::Headless h;
    h.start(copy);
    std::size_t peak = 0;
    for (auto _ : state) {
        // The text is already loaded here, so the figure holds only what the save itself adds.
        PeakMemory memory;
        h.keys("F7 Enter");
        h.run();
        peak = std::max(peak, memory.addedBytes());
    }
    std::filesystem::remove(copy);
    // Removing a file that is not there only returns false, so this needs no check.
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
    // Filled before the timed loop, so that making the bytes is not part of the write's cost.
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

BENCHMARK(loadToFirstScreen)->Arg(100)->Arg(1024)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(loadLfToFirstScreen)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(plainRead)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(readIntoHugePages)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(loadUntilIndexed)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(saveWithF7)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(saveWithF7SeveralNames)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(plainWriteAndFsync)->Arg(100)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);
