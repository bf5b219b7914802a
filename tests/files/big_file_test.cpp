// A file past 4 GB round trips byte for byte: sizes and offsets are 64-bit all the way.
// It needs the file's size in memory and on disk; where the machine has less, it is
// skipped with a message. The source is a sparse file, so only the copy takes disk space,
// and the scratch directory goes with everything in it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "files/safe_save.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace {

constexpr std::uint64_t GB = 1ull << 30;
constexpr std::uint64_t SIZE = 4 * GB + 3 * 65532 + 17;  // across 4 GB, no whole chunk at the end
// Where the file holds something other than zeros: its ends and both sides of 4 GB.
constexpr std::uint64_t MARKS[] = {0, 4 * GB - 3, 4 * GB + 65532, SIZE - 6};
constexpr char MARK[] = "\r\nVEK\x1A";  // six bytes, none of them 0

std::uint64_t availableMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t kb = 0;
    while (in >> key >> kb) {
        if (key == "MemAvailable:") return kb * 1024;
        in.ignore(256, '\n');
    }
    return 0;
}

std::uint64_t freeDisk(const std::string& dir) {
    struct statvfs fs{};
    if (::statvfs(dir.c_str(), &fs) != 0) return 0;
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

// What the file holds in [offset, offset + size).
void expected(std::uint64_t offset, std::vector<char>& into) {
    std::memset(into.data(), 0, into.size());
    for (std::uint64_t m : MARKS)
        for (std::uint64_t i = 0; i < 6; ++i)
            if (m + i >= offset && m + i < offset + into.size()) into[m + i - offset] = MARK[i];
}

// Offset of the first chunk of 8 MB where the file differs from what it should hold;
// SIZE when none does.
std::uint64_t firstDifference(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    std::vector<char> got(8u << 20), want(8u << 20);
    std::uint64_t offset = 0;
    for (;;) {
        const ssize_t n = ::read(fd, got.data(), got.size());
        if (n <= 0) break;
        want.resize(static_cast<std::size_t>(n));
        expected(offset, want);
        if (std::memcmp(got.data(), want.data(), want.size()) != 0) break;
        offset += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    return offset;
}

TEST(BigFile, PastFourGigabytesRoundTrips) {
    if (std::getenv("VEK_SKIP_BIG_FILES")) GTEST_SKIP() << "VEK_SKIP_BIG_FILES is set";
    filetest::ScratchDir dir;
    const std::uint64_t memory = availableMemory();
    if (memory < SIZE + 2 * GB)
        GTEST_SKIP() << "a file of " << SIZE << " bytes needs that much memory and 2 GB to spare; "
                     << memory << " bytes are available";
    if (freeDisk(dir.path()) < SIZE + GB)
        GTEST_SKIP() << "the copy of " << SIZE << " bytes needs that much disk space and 1 GB to "
                     << "spare in " << dir.path();

    const std::string source = dir / "big";
    {
        const int fd = ::open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(SIZE)), 0);
        for (std::uint64_t m : MARKS)
            ASSERT_EQ(::pwrite(fd, MARK, 6, static_cast<off_t>(m)), 6);
        ::close(fd);
    }
    headless::Headless h;
    h.start(source);
    const core::FileSlot& s = core::slot();
    ASSERT_EQ(s.textEnd, SIZE);
    ASSERT_EQ(s.capacity, SIZE);
    const std::uint8_t* text = core::textBytes();
    for (std::uint64_t m : MARKS) EXPECT_EQ(std::memcmp(text + m, MARK, 6), 0) << "at " << m;

    ASSERT_TRUE(files::saveRange(dir / "copy", {0, s.textEnd}));
    EXPECT_EQ(firstDifference(dir / "copy"), SIZE);
}

}  // namespace
