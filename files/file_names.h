#pragma once
// Names as the file commands use them: the full path a typed name stands for, and the
// name of a file's backup.
#include <optional>
#include <string>

namespace files {

// The full path of a typed name: its directory made absolute against the current
// directory (which is left as it was), the file part as typed. Fails for a directory
// that does not exist, a file part of "." or "..", a NUL inside the name and a result
// beyond the host's path limit. A name ending in '/' gives a path ending in '/'.
std::optional<std::string> qualifyFileName(const std::string& name);

// The full path with the extension of its file part replaced by ".BAK" (appended when it
// has none); nothing when that would pass the path limit.
std::optional<std::string> backupName(const std::string& fullPath);

}  // namespace files
