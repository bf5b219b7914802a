#include "platform/host/memory_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform::host {
namespace {

// Blocks this large hold the text of a big file. Backed by 2 MB pages they are faulted in
// 512 times fewer steps than with 4 KB pages, and each fresh page is still in the cache
// when the read that faulted it fills it: loading a large file takes half the time. Only
// new blocks are advised: advising a block again each time it grows made a REPLACE that
// lengthens a 100 MB text four times slower.
constexpr std::size_t LARGE_BLOCK = std::size_t{8} << 20;

void preferHugePages(std::uint8_t* data, std::size_t bytes) {
    if (bytes < LARGE_BLOCK) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    // Advice only: where the kernel has no huge pages to give, the block stays as it is.
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// A large block starts on a huge-page boundary, so that every 2 MB of it can be one huge
// page: from malloc's own address (16 bytes into a mapping of its own) the read of a 1 GB
// file into the block took twice as long.
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

std::uint8_t* newBlockMemory(std::size_t bytes) {
    if (bytes < LARGE_BLOCK) return static_cast<std::uint8_t*>(std::malloc(bytes ? bytes : 1));
    const std::size_t rounded = (bytes + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    if (rounded < bytes) return nullptr;
    return static_cast<std::uint8_t*>(std::aligned_alloc(HUGE_PAGE, rounded));
}

// A new block this large is about to be filled (a file read into it, a block copied in).
// The kernel clears every fresh page before it is written, and on a large block that costs
// more than the filling itself; a second thread faults the pages in from the block's end
// while the owner fills it from the start, so the two halves of the work run side by side
// and meet somewhere in the block.
constexpr std::size_t PREFAULTED_BLOCK = std::size_t{64} << 20;
constexpr std::size_t PREFAULT_STEP = std::size_t{16} << 20;

std::jthread prefaultFromTheEnd(std::uint8_t* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (bytes < PREFAULTED_BLOCK || std::thread::hardware_concurrency() < 2) return {};
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    return std::jthread([from, to](std::stop_token stop) {
        for (std::uintptr_t end = to; end > from && !stop.stop_requested();) {
            const std::uintptr_t start = end - from > PREFAULT_STEP ? end - PREFAULT_STEP : from;
            // Pages the owner has written already are passed over at once. A kernel
            // without the call, or without the memory, leaves the faults to the owner.
            if (::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) != 0) return;
            end = start;
        }
    });
#else
    (void)data;
    (void)bytes;
    return {};
#endif
}

}  // namespace

HostMemoryBlocks::~HostMemoryBlocks() {
    for (Block& b : blocks_) {
        b.prefault = {};
        if (b.live) std::free(b.data);
    }
}

BlockHandle HostMemoryBlocks::allocate(std::size_t bytes) {
    if (bytes > limit_ - held_) return NO_BLOCK;
    // A block of 0 bytes still has an address, so callers need no special case.
    std::uint8_t* data = newBlockMemory(bytes);
    if (!data) return NO_BLOCK;
    preferHugePages(data, bytes);
    held_ += bytes;
    for (BlockHandle h = 0; h < blocks_.size(); ++h) {
        if (!blocks_[h].live) {
            blocks_[h] = {data, bytes, true, prefaultFromTheEnd(data, bytes)};
            return h;
        }
    }
    blocks_.push_back({data, bytes, true, prefaultFromTheEnd(data, bytes)});
    return static_cast<BlockHandle>(blocks_.size() - 1);
}

bool HostMemoryBlocks::resize(BlockHandle block, std::size_t bytes) {
    if (!valid(block)) return false;
    Block& b = blocks_[block];
    if (bytes > b.size && bytes - b.size > limit_ - held_) return false;
    b.prefault = {};  // the block may move or shrink under it
    auto* data = static_cast<std::uint8_t*>(std::realloc(b.data, bytes ? bytes : 1));
    if (!data) return false;
    held_ = held_ - b.size + bytes;
    b.data = data;
    b.size = bytes;
    return true;
}

void HostMemoryBlocks::release(BlockHandle block) {
    if (!valid(block)) return;
    Block& b = blocks_[block];
    b.prefault = {};
    std::free(b.data);
    held_ -= b.size;
    b = {};
}

std::uint8_t* HostMemoryBlocks::address(BlockHandle block) {
    return valid(block) ? blocks_[block].data : nullptr;
}

std::size_t HostMemoryBlocks::size(BlockHandle block) const {
    return valid(block) ? blocks_[block].size : 0;
}

}  // namespace platform::host
