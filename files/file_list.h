#pragma once
// The list of matching names that Load offers for a pattern, and the choice from it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "prompt/pop_up_list.h"

namespace files {

// Slots as short names give the fixed 8.3 list; longer names widen every slot.
inline constexpr std::size_t FILE_NAME_WIDTH = 12;

struct FileList {
    std::vector<char> slots;  // count slots of width bytes, each a name NUL-padded
    std::size_t count = 0;
    std::size_t width = FILE_NAME_WIDTH;
};

// The names in the path's directory that its last component matches, sorted by byte
// value; nothing when none matches or the directory cannot be searched.
std::optional<FileList> buildFileList(const std::string& pattern);

// The list for the pattern in path, anchored where Load shows it. On every close but
// Esc the path's last component is replaced by the chosen name. Nothing, with " ERROR:
// no matching files" shown, when nothing matches.
std::optional<prompt::CloseKind> chooseFileName(std::string& path);

}  // namespace files
