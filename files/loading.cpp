#include "files/loading.h"

#include "core/editor_state.h"
#include "core/line_counting.h"
#include "core/line_rules.h"
#include "core/paging.h"
#include "files/file_names.h"
#include "files/file_reading.h"
#include "prompt/show_error.h"
#include "screen/function_key_bar.h"

namespace files {

bool loadFile(const std::string& name, std::optional<core::Charset> characters) {
    screen::showWorking();
    if (!fileExists(name)) return prompt::showError("file not found");
    const auto loaded = readFileIntoBlock(name, true);
    if (!loaded) return prompt::showError("can't read file");
    core::FileSlot& s = core::slot();
    s.lineIndex.settle();  // a count of the old text may still read it
    const platform::BlockHandle old = s.textBlock;
    s.textBlock = loaded->block;
    s.textEnd = loaded->size;
    s.capacity = loaded->size;
    s.front = loaded->room;
    s.lineBreak = loaded->lineBreaks.result(core::ed().newTextBreak);
    s.charset = characters.value_or(
        loaded->characters.result(s.lineBreak, core::ed().newTextCharset));
    s.onDisk = loaded->file;
    // Only now: a failed read above has left the old text whole.
    if (old != platform::NO_BLOCK) core::machine().blocks.release(old);
    core::indexNewText();
    s.redrawFlags |= core::redraw::FILE_NAME;
    return true;
}

void clearSlot() {
    core::FileSlot& s = core::slot();
    s.fileName.clear();
    s.onDisk.reset();
    s.textEnd = 0;
    s.lineBreak = core::ed().newTextBreak;
    s.charset = core::ed().newTextCharset;
    s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::MODIFIED);
    s.marking = false;
    s.bookmarkSet = false;
    s.lineNumber = 1;
    s.redrawFlags |= core::redraw::FILE_NAME;
    platform::MemoryBlocks& blocks = core::machine().blocks;
    s.front = 0;
    core::indexNewText();
    s.capacity = blocks.resize(s.textBlock, core::BLOCK_STEP) ? core::BLOCK_STEP
                                                               : blocks.size(s.textBlock);
    core::moveToTextStart();
}

void loadFirstArgument(const std::string& name, std::optional<core::Charset> characters) {
    core::FileSlot& s = core::slot();
    const auto full = qualifyFileName(name);
    if (!full) {
        // No directory of that name, or no file can be meant: as good as not found.
        prompt::showError("file not found");
        s.fileName.clear();
        return;
    }
    s.fileName = *full;
    if (loadFile(*full, characters)) return;
    s.fileName.clear();
    // The screen may have been laid out again while the message waited, and the name drawn.
    s.redrawFlags |= core::redraw::FILE_NAME;
}

}  // namespace files
