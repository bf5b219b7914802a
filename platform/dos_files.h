#pragma once
// The file services the editor asks of the operating system: what DOS gave the editor
// through int 21h, carried out by the host. Every name is a path in the host's one tree
// ('/' separated); a relative name is relative to the process's current directory, which
// no call here changes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Why a call failed, in the few kinds the editor tells apart.
enum class FileError {
    None,
    FileNotFound,  // the directory exists, the name in it does not
    PathNotFound,  // the name's directory does not exist (or a part of it is no directory)
    TooManyOpen,
    AccessDenied,  // permissions, or a directory where a file is wanted
    NotAFile,      // a FIFO, a device, a socket: refused rather than waited on
    NoSpace,
    NameTooLong,
    Device,        // the medium failed (I/O error, read-only file system, gone away)
    Exists,        // createNew only: something stands at the name already
    Other,
};

template <typename T>
struct FileResult {
    T value{};
    FileError error = FileError::None;
    bool ok() const { return error == FileError::None; }
};

using FileHandle = int;
inline constexpr FileHandle NO_FILE = -1;

enum class FileKind { Regular, Directory, Other };

// What the editor needs to know of an existing name.
struct FileInfo {
    FileKind kind = FileKind::Regular;
    std::uint64_t size = 0;
    std::uint32_t mode = 0;  // permission bits (07777)
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    // Which file it is, whatever name it was reached by, and the stamp it bears.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 1;           // names the file has
    std::int64_t modifiedNs = 0;       // modification time, nanoseconds since the epoch
};

// The same file on the host, however it is named.
inline bool sameFile(const FileInfo& a, const FileInfo& b) {
    return a.device == b.device && a.inode == b.inode;
}

// A file made under a name of the service's choosing.
struct TemporaryFile {
    FileHandle handle = NO_FILE;
    std::string name;
};

class DosFiles {
public:
    virtual ~DosFiles() = default;

    // --- reading ---------------------------------------------------------------------
    // Regular files only: a directory, FIFO or device is refused (NotAFile) at once.
    virtual FileResult<FileHandle> openForReading(const std::string& name) = 0;
    // The size found by seeking to the end, the file pointer put back at the start.
    virtual FileResult<std::uint64_t> fileSize(FileHandle file) = 0;
    // Up to count bytes; 0 at the end of the file.
    virtual FileResult<std::size_t> read(FileHandle file, std::uint8_t* into,
                                         std::size_t count) = 0;
    // Up to count bytes from the file pointer on, as reads of `chunk` bytes one after
    // another take them: fewer only where the file ends, and a failed read fails it all.
    // A host may spread the reads over threads at different offsets.
    virtual FileResult<std::size_t> readWhole(FileHandle file, std::uint8_t* into,
                                              std::size_t count, std::size_t chunk) {
        std::size_t got = 0;
        while (got < count) {
            const FileResult<std::size_t> r = read(file, into + got, std::min(chunk, count - got));
            if (!r.ok()) return {got, r.error};
            if (r.value == 0) break;
            got += r.value;
        }
        return {got, FileError::None};
    }

    // --- writing ---------------------------------------------------------------------
    // Creates the file, or empties it if it exists; refuses anything but a regular file,
    // a symbolic link at the name included (the caller has followed links already).
    virtual FileResult<FileHandle> create(const std::string& name) = 0;
    // A file made under this name only where nothing, not even a link, stands yet
    // (Exists when something does).
    virtual FileResult<FileHandle> createNew(const std::string& name) = 0;
    // A new, empty file in the directory that holds `beside`, readable by its owner only
    // until setPermissions says otherwise. Its name is a dot file holding `beside`'s file
    // name and the process id; it is made only where no name, not even a link, stands.
    virtual FileResult<TemporaryFile> createTemporaryBeside(const std::string& beside) = 0;
    // Removes the files createTemporaryBeside made for `beside` in processes that no longer
    // run; those of a running process, this one's or another's, are left alone.
    virtual void removeStaleTemporaries(const std::string& beside) = 0;
    // One write; a count below the one asked for means the medium is full.
    virtual FileResult<std::size_t> write(FileHandle file, const std::uint8_t* from,
                                          std::size_t count) = 0;
    // Gives the file the owner and group (where allowed) and the permission bits of `like`;
    // what it could not give, attributesOf tells.
    virtual FileError setPermissions(FileHandle file, const FileInfo& like) = 0;
    virtual FileResult<FileInfo> attributesOf(FileHandle file) = 0;
    // The permission bits a file made with create gets (0666 less the process's mask).
    virtual std::uint32_t newFileMode() = 0;
    // Until this succeeds the bytes written may still be lost with the power.
    virtual FileError flush(FileHandle file) = 0;
    virtual void close(FileHandle file) = 0;
    // Makes a rename or a new name in the directory that holds `name` last.
    virtual FileError flushDirectoryOf(const std::string& name) = 0;

    // --- names -------------------------------------------------------------------------
    // Fails with FileNotFound or PathNotFound as DOS's get-attributes call did; follows
    // symbolic links.
    virtual FileResult<FileInfo> attributes(const std::string& name) = 0;
    // None when this process may write the file itself (not only its directory). For the
    // superuser, who may write anything, a file without any write bit counts as read-only.
    virtual FileError mayWrite(const std::string& name) = 0;
    // A second name for an existing file; fails where the file system has no such thing.
    virtual FileError link(const std::string& existing, const std::string& newName) = 0;
    // Removes a file; a directory is AccessDenied.
    virtual FileError remove(const std::string& name) = 0;
    // Replaces `to` if it exists.
    virtual FileError rename(const std::string& from, const std::string& to) = 0;
    // The name a chain of symbolic links ends at (the name itself when it is no link);
    // the end need not exist.
    virtual FileResult<std::string> resolveLinks(const std::string& name) = 0;

    // --- directories and the file system ----------------------------------------------
    // Absolute, without '.', '..' or links.
    virtual FileResult<std::string> currentDirectory() = 0;
    // The absolute form of a directory name (relative to the current directory), without
    // '.', '..' or links; the current directory is not changed.
    virtual FileResult<std::string> resolveDirectory(const std::string& directory) = 0;
    // Bytes that may still be written on the file system that holds `name`'s directory;
    // fails where the file system cannot say (it reports no size at all).
    virtual FileResult<std::uint64_t> freeSpace(const std::string& name) = 0;
    // The user's own directory for copies kept while a file is rewritten in place, made
    // (readable by the user only) when it is not there yet.
    virtual FileResult<std::string> keepingDirectory() = 0;
    // The user's home directory.
    virtual FileResult<std::string> homeDirectory() = 0;
    // Most characters a full path may have.
    virtual std::size_t pathLimit() const = 0;

    // --- directory search ------------------------------------------------------------
    // The names in `directory` that `pattern` matches, in the directory's own order:
    // the host's '*', '?' and '[...]'; a pattern ending in ".*" also matches the names
    // that match it without that ending, so "*.*" matches every name as on DOS; a name
    // beginning with '.' only when the pattern does, except "." and "..", which a
    // subdirectory lists as DOS does ("*", "*.*", ".*") and the root does not.
    // Directories are names like any other; the temporary files of saves (this editor's
    // or another's) are not listed. PathNotFound when the directory cannot be searched.
    virtual FileResult<std::vector<std::string>> findNames(const std::string& directory,
                                                           const std::string& pattern) = 0;
};

}  // namespace platform
