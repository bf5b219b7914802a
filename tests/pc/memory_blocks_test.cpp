// The host's memory blocks: a large block (a mapping of its own) keeps its bytes when it
// grows, when it shrinks, and when it becomes small enough for the heap again; the limit on
// the bytes held still holds for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/host/memory_blocks.h"

namespace {

using platform::host::HostMemoryBlocks;

constexpr std::size_t MB = std::size_t{1} << 20;

// A byte for every offset that no shift of the bytes would keep.
std::uint8_t pattern(std::size_t i) { return static_cast<std::uint8_t>((i * 7) ^ (i >> 13)); }

bool holdsPattern(HostMemoryBlocks& blocks, platform::BlockHandle b, std::size_t n) {
    const std::uint8_t* data = blocks.address(b);
    for (std::size_t i = 0; i < n; ++i)
        if (data[i] != pattern(i)) return false;
    return true;
}

TEST(HostMemoryBlocks, ALargeBlockKeepsItsBytesThroughEveryResize) {
    HostMemoryBlocks blocks;
    const std::size_t first = 16 * MB + 5;
    const platform::BlockHandle b = blocks.allocate(first);
    ASSERT_NE(b, platform::NO_BLOCK);
    std::uint8_t* data = blocks.address(b);
    for (std::size_t i = 0; i < first; ++i) data[i] = pattern(i);
    const std::size_t sizes[] = {first + 1, 40 * MB, 40 * MB + 3, 20 * MB, 9 * MB, 1024, 30 * MB};
    std::size_t kept = first;
    for (const std::size_t size : sizes) {
        ASSERT_TRUE(blocks.resize(b, size)) << size;
        EXPECT_EQ(blocks.size(b), size);
        kept = std::min(kept, size);
        ASSERT_TRUE(holdsPattern(blocks, b, kept)) << "after a resize to " << size;
        data = blocks.address(b);
        for (std::size_t i = kept; i < size; ++i) data[i] = pattern(i);
        kept = size;
    }
    EXPECT_EQ(blocks.bytesHeld(), 30 * MB);
    blocks.release(b);
    EXPECT_EQ(blocks.bytesHeld(), 0u);
}

TEST(HostMemoryBlocks, ALargeBlockStaysWithinTheLimit) {
    HostMemoryBlocks blocks;
    blocks.setLimit(32 * MB);
    EXPECT_EQ(blocks.allocate(33 * MB), platform::NO_BLOCK);
    const platform::BlockHandle b = blocks.allocate(24 * MB);
    ASSERT_NE(b, platform::NO_BLOCK);
    EXPECT_FALSE(blocks.resize(b, 33 * MB));
    EXPECT_EQ(blocks.size(b), 24 * MB);
    EXPECT_TRUE(blocks.resize(b, 32 * MB));
}

}  // namespace
