#pragma once
// Putting a stretch of the text on disk so that, whatever happens meanwhile (a failure, a
// full disk, the process killed), the file's name holds its whole old version or its whole
// new one, and the previous version survives as the backup.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/editor_state.h"
#include "platform/dos_files.h"

namespace files {

inline constexpr std::size_t WRITE_CHUNK = 65520;
inline constexpr std::string_view CANT_WRITE = "can't write file";
inline constexpr std::string_view NO_COPY_POSSIBLE =
    "can't keep a copy of the old version: not saved";

struct TextRange {
    core::Offset start;   // offset in the active text
    core::Offset length;  // bytes
};

// The end of a save: saved, or the message that says why not.
struct SaveOutcome {
    std::string error;  // empty: saved
    explicit operator bool() const { return error.empty(); }
};

// False when the name holds a file this process may not write itself: such a file is not
// replaced by one of the user's, whatever the directory allows.
bool mayReplace(const std::string& target);

// The save of a range to a target whose links are resolved (a regular file, or a name not
// there yet), with the previous version kept as the backup (".BAK", the old backup deleted
// first). The new text goes to a temporary file beside the target, flushed, and is
// renamed onto it once the backup is a second name of the old file or a flushed copy of
// it. A file with several names, or one whose owner a new file could not take over, is
// rewritten in place after a flushed copy as its backup. Where no second file can stand
// beside it, the old version is copied to the user's keeping directory first, or the save
// is refused. A failed write leaves the old version under its name.
SaveOutcome saveRange(const std::string& target, TextRange range);

}  // namespace files
