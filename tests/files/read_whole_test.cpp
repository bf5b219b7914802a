// A large file is read by a few threads, each its own stretch: the bytes must come out as
// one read after another gives them, from the file pointer on, and no more than the file
// holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/dos_files.h"
#include "tests/files/scratch_dir.h"

namespace {

constexpr std::size_t MB = std::size_t{1} << 20;
constexpr std::size_t CHUNK = 65532;

// Bytes that tell their own offset apart from any other within a few stretches.
std::uint8_t byteAt(std::size_t i) { return static_cast<std::uint8_t>((i * 2654435761u) >> 13); }

TEST(ReadWhole, TheThreadsLeaveTheBytesOfOneReadAfterAnother) {
    filetest::ScratchDir dir;
    const std::size_t size = 70 * MB + 12345;  // large enough for the threads, no whole stretch at the end
    const std::string name = dir / "big.bin";
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = byteAt(i);
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(size));
    }
    struct Case {
        const char* what;
        std::size_t skip;   // bytes read first: the file pointer starts there
        std::size_t asked;  // bytes asked for
        std::size_t got;    // bytes the read must give
    };
    const Case cases[] = {
        {"the whole file", 0, size, size},
        {"from a file pointer past the start", 1000, size - 1000, size - 1000},
        {"more than the file holds: its rest", 0, size + 5 * MB, size},
        {"less than the file holds", 7, 65 * MB, 65 * MB},
    };
    platform::host::HostDosFiles files;
    for (const Case& c : cases) {
        const auto opened = files.openForReading(name);
        ASSERT_TRUE(opened.ok());
        std::vector<std::uint8_t> skipped(c.skip ? c.skip : 1);
        if (c.skip) {
            ASSERT_EQ(files.read(opened.value, skipped.data(), c.skip).value, c.skip);
        }
        std::vector<std::uint8_t> into(c.asked);
        const auto got = files.readWhole(opened.value, into.data(), c.asked, CHUNK);
        ASSERT_TRUE(got.ok()) << c.what;
        EXPECT_EQ(got.value, c.got) << c.what;
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < got.value; ++i) wrong += into[i] != byteAt(c.skip + i);
        EXPECT_EQ(wrong, 0u) << c.what;
        // The file pointer stands after what was read.
        std::uint8_t next = 0;
        EXPECT_EQ(files.read(opened.value, &next, 1).value, c.skip + c.got < size ? 1u : 0u) << c.what;
        files.close(opened.value);
    }
}

}  // namespace
