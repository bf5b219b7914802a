#include "files/file_reading.h"

#include <algorithm>
#include <limits>

#include "core/editor_state.h"
#include "files/open_file.h"

namespace files {

std::optional<FileBlock> readFileIntoBlock(const std::string& name) {
    platform::DosFiles& f = core::machine().files;
    platform::MemoryBlocks& blocks = core::machine().blocks;
    const auto opened = f.openForReading(name);
    if (!opened.ok()) return std::nullopt;
    OpenFile file(f, opened.value);
    const auto size = f.fileSize(file.handle());
    if (!size.ok() || size.value > std::numeric_limits<std::size_t>::max()) return std::nullopt;
    const auto bytes = static_cast<std::size_t>(size.value);
    HeldBlock block(blocks, blocks.allocate(bytes));
    if (block.get() == platform::NO_BLOCK) return std::nullopt;

    std::uint8_t* into = blocks.address(block.get());
    std::size_t offset = 0;
    core::LineBreakScan lineBreaks;
    core::CharsetScan characters;
    // Never asks for more than the block has left, whatever the file does meanwhile.
    while (offset < bytes) {
        const auto got = f.read(file.handle(), into + offset, std::min(READ_CHUNK, bytes - offset));
        if (!got.ok()) return std::nullopt;
        if (got.value == 0) break;
        lineBreaks.add(into + offset, got.value);
        characters.add(into + offset, got.value);
        offset += got.value;
    }
    if (offset < bytes && !blocks.resize(block.get(), offset)) return std::nullopt;
    const auto read = f.attributesOf(file.handle());
    return FileBlock{block.keep(), offset, lineBreaks, characters,
                     read.ok() ? read.value : platform::FileInfo{}};
}

bool fileExists(const std::string& name) {
    platform::DosFiles& f = core::machine().files;
    const auto opened = f.openForReading(name);
    if (!opened.ok()) return false;
    f.close(opened.value);
    return true;
}

}  // namespace files
