#include "platform/host/memory_blocks.h"

#include <cstdlib>

namespace platform::host {

HostMemoryBlocks::~HostMemoryBlocks() {
    for (Block& b : blocks_)
        if (b.live) std::free(b.data);
}

BlockHandle HostMemoryBlocks::allocate(std::size_t bytes) {
    if (bytes > limit_ - held_) return NO_BLOCK;
    // A block of 0 bytes still has an address, so callers need no special case.
    auto* data = static_cast<std::uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (!data) return NO_BLOCK;
    held_ += bytes;
    for (BlockHandle h = 0; h < blocks_.size(); ++h) {
        if (!blocks_[h].live) {
            blocks_[h] = {data, bytes, true};
            return h;
        }
    }
    blocks_.push_back({data, bytes, true});
    return static_cast<BlockHandle>(blocks_.size() - 1);
}

bool HostMemoryBlocks::resize(BlockHandle block, std::size_t bytes) {
    if (!valid(block)) return false;
    Block& b = blocks_[block];
    if (bytes > b.size && bytes - b.size > limit_ - held_) return false;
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
