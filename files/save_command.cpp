// F7: the text, or the marked block, to a file named at the prompt, the previous version
// kept as its backup.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "files/commands.h"
#include "core/editor_state.h"
#include "core/marked_block.h"
#include "files/file_names.h"
#include "files/file_reading.h"
#include "files/safe_save.h"
#include "prompt/show_error.h"
#include "prompt/prompt_line.h"
#include "screen/function_key_bar.h"

namespace files {
namespace {

constexpr std::string_view NO_SPACE = "Not enough disk space";
constexpr std::string_view NO_SPACE_QUESTION = "Not enough disk space: delete backup file (Y/N)?";

platform::DosFiles& host() { return core::machine().files; }

void soundBell() {
    platform::Registers r;
    r.ax = 0x0E07;  // teletype output of BEL
    core::machine().bios.video(r);
}

struct Target {
    std::string fullPath;  // what the slot is named after a whole-text save
    std::string file;      // what is written: the end of the links fullPath may be
};

// The typed name as a file that can be written, or nothing when it cannot name one: its
// directory is missing, it names a directory, a FIFO or a device.
std::optional<Target> resolveTarget(const std::string& typed) {
    if (host().attributes(typed).error == platform::FileError::PathNotFound) return std::nullopt;
    screen::showWorking();
    auto full = qualifyFileName(typed);
    if (!full) return std::nullopt;
    // Through a link the file it points to is saved, with its backup beside it; the
    // link stays a link.
    const auto file = host().resolveLinks(*full);
    if (!file.ok()) return std::nullopt;
    const auto there = host().attributes(file.value);
    if (there.ok() && there.value.kind != platform::FileKind::Regular) return std::nullopt;
    if (!there.ok() && there.error != platform::FileError::FileNotFound) return std::nullopt;
    return Target{*full, file.value};
}

// Room for the range, freeing the target's own space if the user agrees. False: back to
// the prompt. A file system that cannot tell its free space is left to the write.
bool roomFor(const Target& target, TextRange range) {
    for (;;) {
        const auto free = host().freeSpace(target.file);
        if (!free.ok() || free.value >= range.length) return true;
        if (!fileExists(target.file)) {
            prompt::showError(NO_SPACE);
            return false;
        }
        if (prompt::askYesNo(NO_SPACE_QUESTION, core::ed().messageAttr) != 'Y') return false;
        // With the old version gone nothing remains to become the backup.
        host().remove(target.file);
        screen::showWorking();
    }
}

bool blockMarked() {
    const core::FileSlot& s = core::slot();
    return s.marking && s.blockStart != s.blockEnd;
}

}  // namespace

Outcome saveCommand() {
    core::FileSlot& s = core::slot();
    TextRange range{0, s.textEnd};
    bool blockFinish = false;
    std::string name;
    for (;;) {
        name = s.fileName;
        std::optional<Target> target;
        while (!target) {
            std::string_view promptText = "Save as: ";
            if (blockMarked()) {
                // A block is never offered the text's own name.
                range = {std::min(s.blockStart, s.blockEnd),
                         std::max(s.blockStart, s.blockEnd) - std::min(s.blockStart, s.blockEnd)};
                promptText = "Save block as: ";
                blockFinish = true;
                name.clear();
            }
            if (prompt::askText(promptText, name, host().pathLimit()).key == prompt::Closing::Esc)
                return core::Outcome::CarryOn;
            target = resolveTarget(name);
            if (!target) soundBell();
        }
        name = target->fullPath;
        if (!roomFor(*target, range)) continue;
        if (!saveRange(target->file, range)) {
            // The text differs from the disk as much as before: it stays marked modified.
            prompt::showError("can't write file");
            return core::Outcome::CarryOn;
        }
        if (blockFinish) {
            if (s.marking) core::toggleMarking();
        } else {
            s.fileName = name;
            s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::MODIFIED);
            s.redrawFlags |= core::redraw::FILE_NAME;
        }
        return core::Outcome::CarryOn;
    }
}

}  // namespace files
