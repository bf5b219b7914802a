#include "files/file_reading.h"

#include <algorithm>
#include <limits>

#include "core/editor_state.h"
#include "core/text_buffer.h"
#include "files/open_file.h"

namespace files {

std::optional<FileBlock> readFileIntoBlock(const std::string& name, bool roomInFront) {
    platform::DosFiles& f = core::machine().files;
    platform::MemoryBlocks& blocks = core::machine().blocks;
    const auto opened = f.openForReading(name);
    if (!opened.ok()) return std::nullopt;
    OpenFile file(f, opened.value);
    const auto size = f.fileSize(file.handle());
    if (!size.ok() || size.value > std::numeric_limits<std::size_t>::max()) return std::nullopt;
    const auto bytes = static_cast<std::size_t>(size.value);
    const std::size_t room = roomInFront ? core::roomInFrontFor(bytes) : 0;
    if (bytes > std::numeric_limits<std::size_t>::max() - room) return std::nullopt;
    HeldBlock block(blocks, blocks.allocate(room + bytes));
    if (block.get() == platform::NO_BLOCK) return std::nullopt;

    // Never asks for more than the block holds, whatever the file does meanwhile.
    std::uint8_t* into = blocks.address(block.get()) + room;
    const auto got = f.readWhole(file.handle(), into, bytes, READ_CHUNK);
    if (!got.ok()) return std::nullopt;
    const std::size_t offset = got.value;
    // The first CR decides a CR text at once; only an LF text is read to its end for one.
    core::LineBreakScan lineBreaks;
    lineBreaks.add(into, offset);
    // The characters are decided over the bytes just read, sixteen at a time; a file that
    // is no UTF-8 is known at its first fault.
    core::CharsetScan characters;
    characters.add(into, offset);
    if (offset < bytes && !blocks.resize(block.get(), room + offset)) return std::nullopt;
    const auto read = f.attributesOf(file.handle());
    return FileBlock{block.keep(), room, offset, lineBreaks, characters,
                     read.ok() ? read.value : platform::FileInfo{}};
}

// Also false for a file that exists but cannot be opened.
bool fileExists(const std::string& name) {
    platform::DosFiles& f = core::machine().files;
    const auto opened = f.openForReading(name);
    if (!opened.ok()) return false;
    f.close(opened.value);
    return true;
}

}  // namespace files
