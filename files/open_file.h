#pragma once
// A file handle and a memory block that are given back when the command that holds them
// leaves, by whatever way it leaves.
#include "platform/machine.h"

namespace files {

class OpenFile {
public:
    OpenFile(platform::DosFiles& files, platform::FileHandle handle) : files_(files), handle_(handle) {}
    ~OpenFile() { files_.close(handle_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    platform::FileHandle handle() const { return handle_; }

private:
    platform::DosFiles& files_;
    platform::FileHandle handle_;
};

class HeldBlock {
public:
    HeldBlock(platform::MemoryBlocks& blocks, platform::BlockHandle block) : blocks_(blocks), block_(block) {}
    ~HeldBlock() {
        if (block_ != platform::NO_BLOCK) blocks_.release(block_);
    }
    HeldBlock(const HeldBlock&) = delete;
    HeldBlock& operator=(const HeldBlock&) = delete;
    platform::BlockHandle get() const { return block_; }
    // The block is the caller's from now on.
    platform::BlockHandle keep() {
        const platform::BlockHandle b = block_;
        block_ = platform::NO_BLOCK;
        return b;
    }

private:
    platform::MemoryBlocks& blocks_;
    platform::BlockHandle block_;
};

}  // namespace files
