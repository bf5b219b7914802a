/*
 * Paths are split at the last '/'. For a full path the host makes the directory part absolute and
 * the file part is joined on again without checking that such a file exists. The backup name comes
 * from string work alone, and both functions report failure as an empty optional.
 */
#include "files/file_names.h"

#include "core/editor_state.h"

namespace files {

std::optional<std::string> qualifyFileName(const std::string& name) {
    platform::DosFiles& f = core::machine().files;
    if (name.find('\0') != std::string::npos) return std::nullopt;
    const auto slash = name.find_last_of('/');
    const std::string directoryPart = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string filePart = slash == std::string::npos ? name : name.substr(slash + 1);
    if (filePart == "." || filePart == "..") return std::nullopt;

    platform::FileResult<std::string> directory;
    if (directoryPart.empty())
        directory = f.currentDirectory();
    else if (directoryPart == "/")
        directory = f.resolveDirectory("/");
    else
        directory = f.resolveDirectory(directoryPart.substr(0, directoryPart.size() - 1));
    if (!directory.ok()) return std::nullopt;

    std::string result = directory.value;
    // The root already ends in '/', so another would double it.
    if (result.empty() || result.back() != '/') result += '/';
    result += filePart;
    if (result.size() > f.pathLimit()) return std::nullopt;
    return result;
}

std::optional<std::string> backupName(const std::string& fullPath) {
    const auto slash = fullPath.find_last_of('/');
    const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    // A leading dot makes a dot file, not an extension: ".profile" keeps its name.
    const auto dot = fullPath.find_last_of('.');
    // In "/a.d/notes" the last dot is at 2 and the file part starts at 5, so the dot belongs to
    // the directory and ".BAK" is appended.
    const bool hasExtension = dot != std::string::npos && dot > fileStart;
    std::string result = hasExtension ? fullPath.substr(0, dot) : fullPath;
    result += ".BAK";
    if (result.size() > core::machine().files.pathLimit()) return std::nullopt;
    return result;
}

}  // namespace files
