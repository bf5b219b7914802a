#pragma once
// The file services the editor asks of the operating system: what DOS gave the editor
// through int 21h, carried out by the host. Every name is a path in the host's one tree
// ('/' separated); a relative name is relative to the process's current directory, which
// no call here changes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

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
};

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
    // Creates the file, or empties it if it exists; refuses anything but a regular file.
    virtual FileResult<FileHandle> create(const std::string& name) = 0;
    // A new, empty file in the directory that holds `beside`, readable by its owner only
    // until setPermissions says otherwise.
    virtual FileResult<TemporaryFile> createTemporaryBeside(const std::string& beside) = 0;
    // One write; a count below the one asked for means the medium is full.
    virtual FileResult<std::size_t> write(FileHandle file, const std::uint8_t* from,
                                          std::size_t count) = 0;
    // Gives the file the permission bits (and, where allowed, the owner) of `like`.
    virtual FileError setPermissions(FileHandle file, const FileInfo& like) = 0;
    // Until this succeeds the bytes written may still be lost with the power.
    virtual FileError flush(FileHandle file) = 0;
    virtual void close(FileHandle file) = 0;
    // Makes a rename or a new name in the directory that holds `name` last.
    virtual FileError flushDirectoryOf(const std::string& name) = 0;

    // --- names -------------------------------------------------------------------------
    // Fails with FileNotFound or PathNotFound as DOS's get-attributes call did; follows
    // symbolic links.
    virtual FileResult<FileInfo> attributes(const std::string& name) = 0;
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
    // Bytes that may still be written on the file system that holds `name`'s directory.
    virtual FileResult<std::uint64_t> freeSpace(const std::string& name) = 0;
    // Most characters a full path may have.
    virtual std::size_t pathLimit() const = 0;
};

}  // namespace platform
