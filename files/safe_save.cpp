#include "files/safe_save.h"

#include <algorithm>

#include "files/file_names.h"
#include "files/open_file.h"

namespace files {
namespace {

platform::DosFiles& host() { return core::machine().files; }

// In WRITE_CHUNK pieces; an empty range is one write of nothing. A short count is a full
// medium: the rest would not fit either.
bool writeAll(platform::FileHandle file, TextRange range) {
    const std::uint8_t* from = core::textBytes() + range.start;
    core::Offset left = range.length;
    do {
        const std::size_t chunk = std::min(left, WRITE_CHUNK);
        const auto written = host().write(file, from, chunk);
        if (!written.ok() || written.value != chunk) return false;
        from += chunk;
        left -= chunk;
    } while (left > 0);
    return true;
}

bool fillAndFlush(platform::FileHandle file, TextRange range, const platform::FileInfo* like) {
    if (like && host().setPermissions(file, *like) != platform::FileError::None) return false;
    return writeAll(file, range) && host().flush(file) == platform::FileError::None;
}

// The target keeps its old version until the new one is complete beside it.
bool replaceThroughTemporary(const std::string& target, TextRange range,
                             const platform::FileInfo* like) {
    const auto temporary = host().createTemporaryBeside(target);
    if (!temporary.ok()) {
        // Nowhere to put a second file: the target itself is all there is. Should this
        // fail, the text is still in the editor.
        return writeTextToFile(target, range, nullptr);
    }
    bool done;
    {
        OpenFile file(host(), temporary.value.handle);
        done = fillAndFlush(file.handle(), range, like);
    }
    done = done && host().rename(temporary.value.name, target) == platform::FileError::None;
    if (!done) {
        host().remove(temporary.value.name);
        return false;
    }
    host().flushDirectoryOf(target);
    return true;
}

}  // namespace

Backup makeBackup(const std::string& target) {
    const bool exists = host().attributes(target).ok();
    const Backup without = exists ? Backup::NotMade : Backup::NoOldVersion;
    const auto backup = backupName(target);
    // A file named like its own backup would be deleted as "the old backup".
    if (!backup || *backup == target) return without;
    if (host().remove(*backup) == platform::FileError::AccessDenied) return without;
    if (!exists) return Backup::NoOldVersion;
    return host().rename(target, *backup) == platform::FileError::None ? Backup::Made
                                                                      : Backup::NotMade;
}

bool writeTextToFile(const std::string& path, TextRange range, const platform::FileInfo* like) {
    const auto created = host().create(path);
    if (!created.ok()) return false;
    bool done;
    {
        OpenFile file(host(), created.value);
        done = fillAndFlush(file.handle(), range, like);
    }
    if (done) host().flushDirectoryOf(path);  // not every file system can; the data is safe
    return done;
}

bool saveRange(const std::string& target, TextRange range) {
    const auto old = host().attributes(target);
    const platform::FileInfo* like = old.ok() ? &old.value : nullptr;
    switch (makeBackup(target)) {
    case Backup::Made:
        if (writeTextToFile(target, range, like)) return true;
        // Put the previous version back where it was.
        host().remove(target);
        host().rename(*backupName(target), target);
        host().flushDirectoryOf(target);
        return false;
    case Backup::NoOldVersion:
        if (writeTextToFile(target, range, nullptr)) return true;
        host().remove(target);  // a part of a file is no use to anyone
        return false;
    case Backup::NotMade:
        return replaceThroughTemporary(target, range, like);
    }
    return false;
}

}  // namespace files
