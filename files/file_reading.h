#pragma once
// Reading a whole file into memory.
#include <cstddef>
#include <optional>
#include <string>

#include "core/characters.h"
#include "core/line_rules.h"
#include "platform/machine.h"

namespace files {

inline constexpr std::size_t READ_CHUNK = 65532;

struct FileBlock {
    platform::BlockHandle block;     // the caller's to keep or release
    std::size_t room;                // bytes of the block in front of the file's
    std::size_t size;                // bytes of the file, the rest of the block
    core::LineBreakScan lineBreaks;  // the bytes as the line break's decision sees them
    core::CharsetScan characters;    // and as the characters' decision sees them
    platform::FileInfo file;         // the file as it stood when its last byte was read
};

// The whole file in a new block of exactly its size, with the room a text has in front
// of it when it is to be edited (roomInFront). Bytes
// the file gains while it is read are not taken; when it shrinks meanwhile the block
// shrinks with it, so it never holds bytes that were not read. Fails, with no block left over, when the file cannot be
// opened, sized, held in memory or read. The line break and the characters are decided
// from the bytes read.
std::optional<FileBlock> readFileIntoBlock(const std::string& name, bool roomInFront = false);

// True when the file can be opened for reading.
bool fileExists(const std::string& name);

}  // namespace files
