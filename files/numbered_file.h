#pragma once
// A new file under a name nothing stands at yet: the name asked for, else the same with a
// number before its ending.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace files {

struct NumberedFile {
    platform::FileHandle handle;
    std::string name;
};

// stem + ending, else stem + ".1" + ending, stem + ".2" + ending, …: the first that can be
// made new. Nothing when the directory refuses a new file, or when a thousand are taken.
std::optional<NumberedFile> createNumbered(const std::string& stem, std::string_view ending);

}  // namespace files
