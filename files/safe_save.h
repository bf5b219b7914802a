#pragma once
// Putting a stretch of the text on disk so that, whatever fails, the user's data survives:
// the previous version as the backup or untouched, the new one complete and flushed or
// still in the editor.
#include <cstddef>
#include <string>

#include "core/editor_state.h"
#include "platform/dos_files.h"

namespace files {

inline constexpr std::size_t WRITE_CHUNK = 65520;

struct TextRange {
    core::Offset start;   // offset in the active text
    core::Offset length;  // bytes
};

enum class Backup {
    Made,          // the target is now the backup; the target's name is free
    NoOldVersion,  // there was no target to keep
    NotMade,       // the target is still there and has no backup
};

// Deletes the old backup, then renames the target to the backup name. A backup that
// cannot be deleted (access denied) stops it: the target stays where it is.
Backup makeBackup(const std::string& target);

// Creates (or empties) the file and writes the range, flushed to the disk. With `like`,
// the file gets its permission bits first.
bool writeTextToFile(const std::string& path, TextRange range, const platform::FileInfo* like);

// The backup and the write for a target whose links are resolved (a regular file, or a
// name not there yet). When the write fails, the disk is left as it was before, but for
// the old backup that was deleted; when no backup could be made, the new text goes to a
// file beside the target that replaces it only once complete. The new file keeps the
// old one's permission bits.
bool saveRange(const std::string& target, TextRange range);

}  // namespace files
