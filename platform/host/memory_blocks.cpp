#include "platform/host/memory_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/threads_beside.h"

namespace platform::host {
namespace {

// Blocks this large hold the text of a big file. They are mappings of their own, aligned
// to and advised for 2 MB pages as a whole: faulted in 512 times fewer steps than with
// 4 KB pages, each fresh page still in the cache when the read that faulted it fills it,
// and grown by mremap, which moves page tables instead of bytes. (From the heap, 16 bytes
// into a mapping that the advice split in two, the read of a 1 GB file took twice as long,
// and the first growth copied the whole block into a second one.)
constexpr std::size_t LARGE_BLOCK = std::size_t{8} << 20;
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

std::size_t mappedLength(std::size_t bytes) {
    const std::size_t rounded = (bytes + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    return rounded < bytes ? 0 : rounded;
}

// A mapping of `length` bytes (a multiple of HUGE_PAGE) on a HUGE_PAGE boundary, advised
// for huge pages; nullptr when the host has no memory for it.
std::uint8_t* mapLarge(std::size_t length) {
    if (length == 0 || length + HUGE_PAGE < length) return nullptr;
    void* got = ::mmap(nullptr, length + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (got == MAP_FAILED) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(got);
    const std::uintptr_t start = (base + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    if (start > base) ::munmap(got, start - base);
    const std::uintptr_t tail = start + length;
    if (base + length + HUGE_PAGE > tail) ::munmap(reinterpret_cast<void*>(tail), base + length + HUGE_PAGE - tail);
    // Advice only: where the kernel has no huge pages to give, the block stays as it is.
    ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<std::uint8_t*>(start);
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
    std::jthread prefault;
    platform::startBeside(prefault, [from, to](std::stop_token stop) {
        for (std::uintptr_t end = to; end > from && !stop.stop_requested();) {
            const std::uintptr_t start = end - from > PREFAULT_STEP ? end - PREFAULT_STEP : from;
            // Pages the owner has written already are passed over at once. A kernel
            // without the call, or without the memory, leaves the faults to the owner.
            if (::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) != 0) return;
            end = start;
        }
    });
    return prefault;  // with no thread to be had, the owner faults the pages in as it fills them
#else
    (void)data;
    (void)bytes;
    return {};
#endif
}

}  // namespace

void HostMemoryBlocks::freeData(Block& b) {
    if (b.mapped)
        ::munmap(b.data, b.mapped);
    else
        std::free(b.data);
}

HostMemoryBlocks::~HostMemoryBlocks() {
    for (Block& b : blocks_) {
        b.prefault = {};
        if (b.live) freeData(b);
    }
}

BlockHandle HostMemoryBlocks::allocate(std::size_t bytes) {
    if (bytes > limit_ - held_) return NO_BLOCK;
    const std::size_t mapped = bytes >= LARGE_BLOCK ? mappedLength(bytes) : 0;
    // A block of 0 bytes still has an address, so callers need no case of their own.
    std::uint8_t* data = mapped ? mapLarge(mapped) : static_cast<std::uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (!data) return NO_BLOCK;
    held_ += bytes;
    for (BlockHandle h = 0; h < blocks_.size(); ++h) {
        if (!blocks_[h].live) {
            blocks_[h] = {data, bytes, mapped, true, prefaultFromTheEnd(data, bytes)};
            return h;
        }
    }
    blocks_.push_back({data, bytes, mapped, true, prefaultFromTheEnd(data, bytes)});
    return static_cast<BlockHandle>(blocks_.size() - 1);
}

bool HostMemoryBlocks::resize(BlockHandle block, std::size_t bytes) {
    if (!valid(block)) return false;
    Block& b = blocks_[block];
    if (bytes > b.size && bytes - b.size > limit_ - held_) return false;
    b.prefault = {};  // the block may move or shrink under it
    if (b.mapped && bytes < LARGE_BLOCK) {
        // Small again: back to the heap, so that an emptied text holds no huge page.
        auto* data = static_cast<std::uint8_t*>(std::malloc(bytes ? bytes : 1));
        if (!data) return false;
        if (bytes) std::memcpy(data, b.data, bytes);
        ::munmap(b.data, b.mapped);
        b.data = data;
        b.mapped = 0;
    } else if (b.mapped) {
        const std::size_t length = mappedLength(bytes);
        if (length == 0) return false;
        if (length != b.mapped) {
            void* moved = ::mremap(b.data, b.mapped, length, MREMAP_MAYMOVE);
            if (moved == MAP_FAILED) return false;
            b.data = static_cast<std::uint8_t*>(moved);
            b.mapped = length;
        }
    } else if (bytes >= LARGE_BLOCK) {
        // Large now: a mapping of its own, as a block allocated this large gets (the heap
        // would keep a freed stretch of it for the next large block and never give it back).
        const std::size_t length = mappedLength(bytes);
        std::uint8_t* data = mapLarge(length);
        if (!data) return false;
        std::memcpy(data, b.data, b.size);
        std::free(b.data);
        b.data = data;
        b.mapped = length;
    } else {
        auto* data = static_cast<std::uint8_t*>(std::realloc(b.data, bytes ? bytes : 1));
        if (!data) return false;
        b.data = data;
    }
    held_ = held_ - b.size + bytes;
    b.size = bytes;
    return true;
}

void HostMemoryBlocks::release(BlockHandle block) {
    if (!valid(block)) return;
    Block& b = blocks_[block];
    b.prefault = {};
    freeData(b);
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
