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
constexpr std::string_view FILE_EXISTS_QUESTION = " File exists: overwrite (Y/N)?";
constexpr std::string_view CHANGED_QUESTION = " File changed on disk: overwrite (Y/N)?";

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

// Room for the range. The old version is offered for deletion only when that makes the
// text fit (a file with other names frees nothing); false: back to the prompt. A file
// system that cannot tell its free space is left to the write.
bool roomFor(const Target& target, TextRange range) {
    for (;;) {
        const auto free = host().freeSpace(target.file);
        if (!free.ok() || free.value >= range.length) return true;
        const auto old = host().attributes(target.file);
        const std::uint64_t freed = old.ok() && old.value.links == 1 ? old.value.size : 0;
        if (!old.ok() || free.value + freed < range.length) {
            prompt::showError(NO_SPACE);
            return false;
        }
        if (prompt::askYesNo(NO_SPACE_QUESTION, core::ed().messageAttr) != 'Y') return false;
        // With the old version gone nothing remains to become the backup.
        if (host().remove(target.file) != platform::FileError::None) {
            prompt::showError("can't delete file");
            return false;
        }
        screen::showWorking();
    }
}

// The file the slot holds, however it is named now: the one it read or wrote last, or
// the one its name stands for.
bool holdsFile(const core::FileSlot& s, const platform::FileInfo& file) {
    if (s.onDisk && platform::sameFile(*s.onDisk, file)) return true;
    if (s.fileName.empty()) return false;
    const auto own = host().attributes(s.fileName);
    return own.ok() && platform::sameFile(own.value, file);
}

bool changedSince(const std::optional<platform::FileInfo>& seen, const platform::FileInfo& now) {
    return !seen || !platform::sameFile(*seen, now) || seen->size != now.size ||
           seen->modifiedNs != now.modifiedNs;
}

// Another user's text, or the slot's own file as someone else left it, is overwritten
// only when the user says so. False: back to the prompt.
bool overwriteAgreed(const Target& target) {
    const auto there = host().attributes(target.file);
    if (!there.ok()) return true;
    const core::FileSlot& s = core::slot();
    std::string_view question;
    if (!holdsFile(s, there.value))
        question = FILE_EXISTS_QUESTION;
    else if (changedSince(s.onDisk, there.value))
        question = CHANGED_QUESTION;
    else
        return true;
    return prompt::askYesNo(question, core::ed().messageAttr) == 'Y';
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
        if (!mayReplace(target->file)) {
            prompt::showError(CANT_WRITE);
            return core::Outcome::CarryOn;
        }
        if (!overwriteAgreed(*target) || !roomFor(*target, range)) continue;
        const auto before = host().attributes(target->file);
        const bool ownFile = before.ok() && holdsFile(s, before.value);
        if (const SaveOutcome saved = saveRange(target->file, range); !saved) {
            // The text differs from the disk as much as before: it stays marked modified.
            prompt::showError(saved.error);
            return core::Outcome::CarryOn;
        }
        const auto written = host().attributes(target->file);
        if (blockFinish) {
            if (s.marking) core::toggleMarking();
            if (ownFile) {
                // The slot's file now holds the block alone: the text no longer matches it.
                s.redrawFlags |= core::redraw::MODIFIED;
                if (written.ok()) s.onDisk = written.value;
            }
        } else {
            s.fileName = name;
            if (written.ok()) s.onDisk = written.value;
            s.redrawFlags &= static_cast<std::uint8_t>(~core::redraw::MODIFIED);
            s.redrawFlags |= core::redraw::FILE_NAME;
        }
        return core::Outcome::CarryOn;
    }
}

}  // namespace files
