#pragma once
// Memory blocks with handles over the host heap; large ones are mappings of their own on
// huge pages, which grow without copying. A large new block has its pages faulted in by a
// second thread, so that the kernel's clearing of fresh memory runs beside the filling of
// it. A limit on the bytes held lets tests reach the paths where memory runs out.
#include <cstddef>
#include <limits>
#include <thread>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/machine.h"

namespace platform::host {

class HostMemoryBlocks final : public MemoryBlocks {
public:
    HostMemoryBlocks() = default;
    ~HostMemoryBlocks() override;
    HostMemoryBlocks(const HostMemoryBlocks&) = delete;
    HostMemoryBlocks& operator=(const HostMemoryBlocks&) = delete;

    BlockHandle allocate(std::size_t bytes) override;
    bool resize(BlockHandle block, std::size_t bytes) override;
    void release(BlockHandle block) override;
    std::uint8_t* address(BlockHandle block) override;
    std::size_t size(BlockHandle block) const override;

    // Most bytes all blocks together may hold; allocations and growth beyond fail.
    void setLimit(std::size_t bytes) { limit_ = bytes; }
    std::size_t bytesHeld() const { return held_; }

private:
    struct Block {
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        std::size_t mapped = 0;  // the length of its own mapping; 0: from the heap
        bool live = false;
        // Faults a large new block's pages in from its end while its owner fills it from
        // the start; stopped and joined before the block is resized or released.
        std::jthread prefault;
    };
    bool valid(BlockHandle block) const { return block < blocks_.size() && blocks_[block].live; }
    static void freeData(Block& b);

    std::vector<Block> blocks_;
    std::size_t held_ = 0;
    std::size_t limit_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace platform::host
