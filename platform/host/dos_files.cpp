#include "platform/host/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform::host {
namespace {

// As the kernel allows in one chain of links.
constexpr int MAX_LINKS = 40;

bool holdsNul(const std::string& name) { return name.find('\0') != std::string::npos; }

template <typename T>
FileResult<T> failed(FileError e) {
    return FileResult<T>{T{}, e};
}
template <typename T>
FileResult<T> failedWithErrno() {
    return failed<T>(errorOf(errno));
}

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Directory;
    return FileKind::Other;
}

FileInfo infoOf(const struct stat& st) {
    FileInfo info;
    info.kind = kindOf(st.st_mode);
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    info.owner = st.st_uid;
    info.group = st.st_gid;
    return info;
}

// Refused by its type before it is opened; then opened without waiting (should the name
// have become a FIFO, a terminal or a tape meanwhile, which would block) and kept only when
// it is a regular file. The non-blocking flag means nothing for those.
FileResult<FileHandle> openRegular(const std::string& name, int flags) {
    if (holdsNul(name)) return failed<FileHandle>(FileError::FileNotFound);
    // The type comes first: an open alone is felt at the other end. A writer waiting on a
    // FIFO would be let through to a reader that closes at once, and die of SIGPIPE.
    struct stat before{};
    if (::stat(name.c_str(), &before) == 0 && !S_ISREG(before.st_mode))
        return failed<FileHandle>(S_ISDIR(before.st_mode) ? FileError::AccessDenied
                                                          : FileError::NotAFile);
    int fd;
    do {
        fd = ::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO opened for writing without a reader says ENXIO; it is no file either way.
        if (errno == ENXIO) return failed<FileHandle>(FileError::NotAFile);
        return failedWithErrno<FileHandle>();
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const FileError e = S_ISDIR(st.st_mode) ? FileError::AccessDenied : FileError::NotAFile;
        ::close(fd);
        return failed<FileHandle>(e);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {fd, FileError::None};
}

}  // namespace

FileError errorOf(int errnoValue) {
    switch (errnoValue) {
    case 0: return FileError::None;
    case ENOENT: return FileError::FileNotFound;
    case ENOTDIR:
    case ELOOP: return FileError::PathNotFound;
    case EMFILE:
    case ENFILE: return FileError::TooManyOpen;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case ENOTEMPTY:
    case EEXIST: return FileError::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileError::NoSpace;
    case ENAMETOOLONG: return FileError::NameTooLong;
    case EIO:
    case EROFS:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ETIMEDOUT:
    case ESTALE: return FileError::Device;
    default: return FileError::Other;
    }
}

std::string directoryOf(const std::string& name) {
    const auto slash = name.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return name.substr(0, slash);
}

HostDosFiles::HostDosFiles() { std::signal(SIGXFSZ, SIG_IGN); }

// --- reading -------------------------------------------------------------------------

FileResult<FileHandle> HostDosFiles::openForReading(const std::string& name) {
    return openRegular(name, O_RDONLY);
}

FileResult<std::uint64_t> HostDosFiles::fileSize(FileHandle file) {
    const off_t end = ::lseek(file, 0, SEEK_END);
    if (end < 0) return failedWithErrno<std::uint64_t>();
    if (::lseek(file, 0, SEEK_SET) != 0) return failedWithErrno<std::uint64_t>();
    return {static_cast<std::uint64_t>(end), FileError::None};
}

FileResult<std::size_t> HostDosFiles::read(FileHandle file, std::uint8_t* into,
                                           std::size_t count) {
    ssize_t n;
    do {
        n = ::read(file, into, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return failedWithErrno<std::size_t>();
    return {static_cast<std::size_t>(n), FileError::None};
}

// --- writing -------------------------------------------------------------------------

FileResult<FileHandle> HostDosFiles::create(const std::string& name) {
    // Truncation comes only after the open has shown a regular file: O_TRUNC on the open
    // itself would act before that check.
    FileResult<FileHandle> r = openRegular(name, O_WRONLY | O_CREAT);
    if (!r.ok()) return r;
    if (::ftruncate(r.value, 0) != 0) {
        const FileError e = errorOf(errno);
        ::close(r.value);
        return failed<FileHandle>(e);
    }
    return r;
}

FileResult<TemporaryFile> HostDosFiles::createTemporaryBeside(const std::string& beside) {
    if (holdsNul(beside)) return failed<TemporaryFile>(FileError::PathNotFound);
    std::string pattern = directoryOf(beside) + "/.vek-save-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return failedWithErrno<TemporaryFile>();
    return {TemporaryFile{fd, std::string(buffer.data())}, FileError::None};
}

FileResult<std::size_t> HostDosFiles::write(FileHandle file, const std::uint8_t* from,
                                            std::size_t count) {
    ssize_t n;
    do {
        n = ::write(file, from, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return failedWithErrno<std::size_t>();
    return {static_cast<std::size_t>(n), FileError::None};
}

FileError HostDosFiles::setPermissions(FileHandle file, const FileInfo& like) {
    // Set-user and set-group bits go with the owner: kept only when the owner could be.
    const bool sameOwner = ::fchown(file, like.owner, like.group) == 0;
    const mode_t mode = like.mode & (sameOwner ? 07777u : 0777u);
    return ::fchmod(file, mode) == 0 ? FileError::None : errorOf(errno);
}

FileError HostDosFiles::flush(FileHandle file) {
    return ::fsync(file) == 0 ? FileError::None : errorOf(errno);
}

void HostDosFiles::close(FileHandle file) {
    if (file >= 0) ::close(file);
}

FileError HostDosFiles::flushDirectoryOf(const std::string& name) {
    if (holdsNul(name)) return FileError::PathNotFound;
    const int fd = ::open(directoryOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errorOf(errno);
    const FileError e = ::fsync(fd) == 0 ? FileError::None : errorOf(errno);
    ::close(fd);
    return e;
}

// --- names ---------------------------------------------------------------------------

FileResult<FileInfo> HostDosFiles::attributes(const std::string& name) {
    if (holdsNul(name)) return failed<FileInfo>(FileError::PathNotFound);
    struct stat st{};
    if (::stat(name.c_str(), &st) == 0) return {infoOf(st), FileError::None};
    const FileError e = errorOf(errno);
    if (e != FileError::FileNotFound) return failed<FileInfo>(e);
    // ENOENT says nothing of which part is missing; the directory tells.
    struct stat dir{};
    if (::stat(directoryOf(name).c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return failed<FileInfo>(FileError::PathNotFound);
    return failed<FileInfo>(FileError::FileNotFound);
}

FileError HostDosFiles::remove(const std::string& name) {
    if (holdsNul(name)) return FileError::PathNotFound;
    return ::unlink(name.c_str()) == 0 ? FileError::None : errorOf(errno);
}

FileError HostDosFiles::rename(const std::string& from, const std::string& to) {
    if (holdsNul(from) || holdsNul(to)) return FileError::PathNotFound;
    return ::rename(from.c_str(), to.c_str()) == 0 ? FileError::None : errorOf(errno);
}

FileResult<std::string> HostDosFiles::resolveLinks(const std::string& name) {
    if (holdsNul(name)) return failed<std::string>(FileError::PathNotFound);
    std::string current = name;
    for (int depth = 0; depth < MAX_LINKS; ++depth) {
        struct stat st{};
        if (::lstat(current.c_str(), &st) != 0) {
            // A link to a name that does not exist yet ends there: a save creates it.
            if (errno == ENOENT) return {current, FileError::None};
            return failedWithErrno<std::string>();
        }
        if (!S_ISLNK(st.st_mode)) return {current, FileError::None};
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return failedWithErrno<std::string>();
        if (static_cast<std::size_t>(n) >= target.size())
            return failed<std::string>(FileError::NameTooLong);  // changed under us
        const std::string link(target.data(), static_cast<std::size_t>(n));
        if (link.empty()) return failed<std::string>(FileError::PathNotFound);
        current = link.front() == '/' ? link : directoryOf(current) + "/" + link;
    }
    return failed<std::string>(FileError::PathNotFound);
}

// --- directories and the file system -------------------------------------------------

FileResult<std::string> HostDosFiles::currentDirectory() {
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) return {std::string(buffer.data()), FileError::None};
        if (errno != ERANGE) return failedWithErrno<std::string>();
        buffer.resize(buffer.size() * 2);
    }
}

FileResult<std::string> HostDosFiles::resolveDirectory(const std::string& directory) {
    if (holdsNul(directory)) return failed<std::string>(FileError::PathNotFound);
    char* resolved = ::realpath(directory.c_str(), nullptr);
    if (!resolved) {
        const FileError e = errorOf(errno);
        return failed<std::string>(e == FileError::FileNotFound ? FileError::PathNotFound : e);
    }
    std::string result(resolved);
    std::free(resolved);
    struct stat st{};
    if (::stat(result.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return failed<std::string>(FileError::PathNotFound);
    return {result, FileError::None};
}

FileResult<std::uint64_t> HostDosFiles::freeSpace(const std::string& name) {
    if (holdsNul(name)) return failed<std::uint64_t>(FileError::PathNotFound);
    struct statvfs fs{};
    if (::statvfs(directoryOf(name).c_str(), &fs) != 0) return failedWithErrno<std::uint64_t>();
    return {static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize),
            FileError::None};
}

std::size_t HostDosFiles::pathLimit() const { return PATH_MAX - 1; }

}  // namespace platform::host
