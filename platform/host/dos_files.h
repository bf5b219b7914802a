#pragma once
// The file services carried out with POSIX calls. Nothing here waits on a FIFO or a
// device: every open is non-blocking and anything but a regular file is refused before a
// byte moves. A name holding a NUL byte is refused too, since the host would cut it short
// and act on a different name.
#include <string>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/dos_files.h"

namespace platform::host {

class HostDosFiles : public DosFiles {
public:
    // A write past the process's file-size limit (ulimit -f) fails with EFBIG, as a full
    // medium does, instead of ending the process by SIGXFSZ with the text unsaved.
    // Reads VEK_TEST_WRITE_DELAY_US (below).
    HostDosFiles();

    FileResult<FileHandle> openForReading(const std::string& name) override;
    FileResult<std::uint64_t> fileSize(FileHandle file) override;
    FileResult<std::size_t> read(FileHandle file, std::uint8_t* into,
                                 std::size_t count) override;
    // A large file is read by a few threads at once, each its own stretch of it: reading
    // into fresh memory is bound by the clearing and filling of its pages, which one
    // thread cannot keep up with.
    FileResult<std::size_t> readWhole(FileHandle file, std::uint8_t* into, std::size_t count,
                                      std::size_t chunk) override;

    FileResult<FileHandle> create(const std::string& name) override;
    FileResult<FileHandle> createNew(const std::string& name) override;
    FileResult<TemporaryFile> createTemporaryBeside(const std::string& beside) override;
    void removeStaleTemporaries(const std::string& beside) override;
    FileResult<std::size_t> write(FileHandle file, const std::uint8_t* from,
                                  std::size_t count) override;
    FileError setPermissions(FileHandle file, const FileInfo& like) override;
    FileResult<FileInfo> attributesOf(FileHandle file) override;
    std::uint32_t newFileMode() override;
    FileError flush(FileHandle file) override;
    void close(FileHandle file) override;
    FileError flushDirectoryOf(const std::string& name) override;

    FileResult<FileInfo> attributes(const std::string& name) override;
    FileError mayWrite(const std::string& name) override;
    FileError link(const std::string& existing, const std::string& newName) override;
    FileError remove(const std::string& name) override;
    FileError rename(const std::string& from, const std::string& to) override;
    FileResult<std::string> resolveLinks(const std::string& name) override;

    FileResult<std::string> currentDirectory() override;
    FileResult<std::string> resolveDirectory(const std::string& directory) override;
    FileResult<std::uint64_t> freeSpace(const std::string& name) override;
    FileResult<std::string> keepingDirectory() override;
    FileResult<std::string> homeDirectory() override;
    std::size_t pathLimit() const override;

    FileResult<std::vector<std::string>> findNames(const std::string& directory,
                                                   const std::string& pattern) override;

private:
    // VEK_TEST_WRITE_DELAY_US: each write waits this long first, so that a test can stop
    // the editor in the middle of a save. Never set outside tests.
    long writeDelayMicroseconds_ = 0;
};

// Whether a name in a directory matches a search pattern, as findNames decides it.
bool nameMatches(const std::string& pattern, const std::string& name, bool inRoot);

// The directory part of a name as the host reads it: "." for a bare name, "/" for a name
// in the root.
std::string directoryOf(const std::string& name);
// The kind of failure an errno value stands for.
FileError errorOf(int errnoValue);

}  // namespace platform::host
