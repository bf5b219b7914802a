#include "files/safe_save.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "files/file_names.h"
#include "files/file_reading.h"
#include "files/numbered_file.h"
#include "files/open_file.h"

namespace files {
namespace {

using platform::FileError;
using platform::FileHandle;
using platform::FileInfo;

platform::DosFiles& host() { return core::machine().files; }

// In WRITE_CHUNK pieces; an empty range is one write of nothing. A short count is a full
// medium: the rest would not fit either.
bool writeAll(FileHandle file, TextRange range) {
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

bool writeAndFlush(FileHandle file, TextRange range) {
    return writeAll(file, range) && host().flush(file) == FileError::None;
}

// Every byte of one file into another, each from where it stands, flushed.
bool copyBytes(FileHandle from, FileHandle to) {
    std::vector<std::uint8_t> buffer(READ_CHUNK);
    for (;;) {
        const auto got = host().read(from, buffer.data(), buffer.size());
        if (!got.ok()) return false;
        if (got.value == 0) return host().flush(to) == FileError::None;
        const auto written = host().write(to, buffer.data(), got.value);
        if (!written.ok() || written.value != got.value) return false;
    }
}

// A temporary file that is removed unless it took a name: a save that fails, or that an
// exception abandons, leaves none behind.
class Temporary {
public:
    explicit Temporary(platform::TemporaryFile made) : file_(std::move(made)) {}
    ~Temporary() {
        // Unwinding, a failing call must not end the program: what it would say is lost.
        try {
            discard();
        } catch (...) {
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    FileHandle handle() const { return file_.handle; }
    void close() {
        if (file_.handle == platform::NO_FILE) return;
        host().close(std::exchange(file_.handle, platform::NO_FILE));
    }
    void discard() {
        close();
        if (!file_.name.empty()) host().remove(std::exchange(file_.name, {}));
    }
    // From now on the file is that name's.
    bool renameOnto(const std::string& name) {
        close();
        if (host().rename(file_.name, name) != FileError::None) return false;
        file_.name.clear();
        return true;
    }

private:
    platform::TemporaryFile file_;
};

// A new file may stand in for the old one only with its owner and group and with
// permissions no more open. A file system that refuses fchmod (FAT, some shares) keeps
// its fixed bits, which do when they open nothing more than the old file's.
bool takesOver(FileHandle file, const FileInfo& old) {
    host().setPermissions(file, old);
    const auto now = host().attributesOf(file);
    return now.ok() && now.value.owner == old.owner && now.value.group == old.group &&
           (now.value.mode & ~old.mode & 07777u) == 0;
}

// A whole flushed copy of `from` under the name `to`, which holds nothing or a whole
// copy at every moment.
bool copyFile(const std::string& from, const std::string& to) {
    const auto source = host().openForReading(from);
    if (!source.ok()) return false;
    OpenFile in(host(), source.value);
    const auto info = host().attributesOf(in.handle());
    auto made = host().createTemporaryBeside(to);
    if (!made.ok() || !info.ok()) return false;
    Temporary copy(made.value);
    host().setPermissions(copy.handle(), info.value);
    if (!copyBytes(in.handle(), copy.handle()) || !copy.renameOnto(to)) return false;
    host().flushDirectoryOf(to);
    return true;
}

enum class OldBackup { Gone, Kept };

// The old backup goes first; one that cannot be deleted (access denied) stays, and the
// save goes on without a backup. A file named like its own backup has none.
OldBackup clearBackupName(const std::string& target, const std::optional<std::string>& backup) {
    if (!backup || *backup == target) return OldBackup::Kept;
    return host().remove(*backup) == FileError::AccessDenied ? OldBackup::Kept : OldBackup::Gone;
}

// The old version as the backup while its name still holds it: a second name of the same
// file where the file system has them, else a flushed copy.
bool makeBackup(const std::string& target, bool asSecondName) {
    const auto backup = backupName(target);
    if (clearBackupName(target, backup) == OldBackup::Kept) return false;
    if (asSecondName && host().link(target, *backup) == FileError::None) return true;
    return copyFile(target, *backup);
}

// The target emptied and written; should that fail or be abandoned by an exception, the
// old bytes are copied back from `copy`, so that every name of the file sees them again.
class RewriteInPlace {
public:
    RewriteInPlace(const std::string& target, std::string copy, bool copyIsOurs)
        : target_(target), copy_(std::move(copy)), copyIsOurs_(copyIsOurs) {}
    ~RewriteInPlace() {
        if (settled_) return;
        try {
            putBack();
        } catch (...) {
        }
    }
    RewriteInPlace(const RewriteInPlace&) = delete;
    RewriteInPlace& operator=(const RewriteInPlace&) = delete;

    SaveOutcome run(TextRange range) {
        if (write(range)) {
            settle();
            return {};
        }
        const bool back = putBack();
        settled_ = true;
        if (back) return {std::string(CANT_WRITE)};
        return {std::string(CANT_WRITE) + "; old version in " + copy_};
    }

private:
    bool write(TextRange range) {
        const auto created = host().create(target_);
        if (!created.ok()) return false;
        OpenFile file(host(), created.value);
        return writeAndFlush(file.handle(), range);
    }
    bool putBack() {
        const auto source = host().openForReading(copy_);
        if (!source.ok()) return false;
        OpenFile in(host(), source.value);
        const auto created = host().create(target_);
        if (!created.ok()) return false;
        bool back;
        {
            OpenFile out(host(), created.value);
            back = copyBytes(in.handle(), out.handle());
        }
        if (back) settle();
        return back;
    }
    void settle() {
        settled_ = true;
        if (copyIsOurs_) host().remove(copy_);
    }

    const std::string& target_;
    std::string copy_;
    bool copyIsOurs_;
    bool settled_ = false;
};

// Where no second file can stand beside the target, the old version is kept in the
// user's own directory while the target is rewritten, and removed again afterwards.
SaveOutcome rewriteKeepingACopy(const std::string& target, TextRange range) {
    const auto directory = host().keepingDirectory();
    if (!directory.ok()) return {std::string(NO_COPY_POSSIBLE)};
    const auto slash = target.find_last_of('/');
    const auto made = createNumbered(directory.value + "/" + target.substr(slash + 1), ".old");
    if (!made) return {std::string(NO_COPY_POSSIBLE)};
    bool copied;
    {
        OpenFile copy(host(), made->handle);
        const auto source = host().openForReading(target);
        copied = source.ok();
        if (copied) {
            OpenFile in(host(), source.value);
            copied = copyBytes(in.handle(), copy.handle());
        }
    }
    if (!copied) {
        host().remove(made->name);
        return {std::string(NO_COPY_POSSIBLE)};
    }
    return RewriteInPlace(target, made->name, true).run(range);
}

// Every name of the file is to see the new text, or its owner is to stay: the file itself
// is rewritten, after a flushed copy became its backup.
SaveOutcome rewriteAfterBackupCopy(const std::string& target, TextRange range) {
    if (!makeBackup(target, false)) return rewriteKeepingACopy(target, range);
    return RewriteInPlace(target, *backupName(target), false).run(range);
}

// A new file the ordinary way: 0666 less the process's mask.
void giveNewFileMode(FileHandle file) {
    FileInfo fresh;
    if (const auto own = host().attributesOf(file); own.ok()) fresh = own.value;
    fresh.mode = host().newFileMode();
    host().setPermissions(file, fresh);
}

// No old version to lose: the new file is made whole beside its name all the same, so
// that the name never holds a part of it.
SaveOutcome saveNewFile(const std::string& target, TextRange range) {
    clearBackupName(target, backupName(target));
    auto made = host().createTemporaryBeside(target);
    if (!made.ok()) {
        // Made only where nothing stands: a link planted since the name was resolved
        // redirects nothing.
        const auto created = host().createNew(target);
        if (!created.ok()) return {std::string(CANT_WRITE)};
        bool written;
        {
            OpenFile file(host(), created.value);
            giveNewFileMode(file.handle());
            written = writeAndFlush(file.handle(), range);
        }
        if (written) return {};
        host().remove(target);  // a part of a file is no use to anyone
        return {std::string(CANT_WRITE)};
    }
    Temporary file(made.value);
    giveNewFileMode(file.handle());
    if (!writeAndFlush(file.handle(), range) || !file.renameOnto(target))
        return {std::string(CANT_WRITE)};
    host().flushDirectoryOf(target);
    return {};
}

}  // namespace

bool mayReplace(const std::string& target) {
    const FileError e = host().mayWrite(target);
    return e == FileError::None || e == FileError::FileNotFound;
}

SaveOutcome saveRange(const std::string& target, TextRange range) {
    const auto old = host().attributes(target);
    if (!old.ok()) return saveNewFile(target, range);
    if (!mayReplace(target)) return {std::string(CANT_WRITE)};
    // Those of the backup's copy too: a save killed while it copied left that one.
    host().removeStaleTemporaries(target);
    if (const auto backup = backupName(target)) host().removeStaleTemporaries(*backup);
    if (old.value.links > 1) return rewriteAfterBackupCopy(target, range);
    auto made = host().createTemporaryBeside(target);
    if (!made.ok()) return rewriteKeepingACopy(target, range);
    Temporary file(made.value);
    if (!takesOver(file.handle(), old.value)) {
        file.discard();
        return rewriteAfterBackupCopy(target, range);
    }
    if (!writeAndFlush(file.handle(), range)) return {std::string(CANT_WRITE)};
    file.close();
    makeBackup(target, true);
    if (!file.renameOnto(target)) return {std::string(CANT_WRITE)};
    // Not every file system can; the data itself is flushed already.
    host().flushDirectoryOf(target);
    return {};
}

}  // namespace files
