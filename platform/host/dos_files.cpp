#include "platform/host/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/threads_beside.h"

namespace platform::host {
namespace {

// As the kernel allows in one chain of links.
constexpr int MAX_LINKS = 40;

bool holdsNul(const std::string& name) { return name.find('\0') != std::string::npos; }

template <typename T>
FileResult<T> failed(FileError e) {
    return FileResult<T>{T{}, e};
}
// Must directly follow the failing call, since another call may change errno. An errno of 0 would
// map to None and make the failure look like a success.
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
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.links = st.st_nlink;
    info.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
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

std::string fileOf(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The start every temporary file made for `beside` has: a dot file named after it, cut
// short so that the process id still fits in a name.
std::string temporaryPrefix(const std::string& beside) {
    std::string prefix(1, '.');
    prefix += fileOf(beside).substr(0, 200);
    prefix += ".vek-";
    return prefix;
}

// The process id in a name createTemporaryBeside made: ".NAME.vek-PID-SERIAL", whatever
// NAME is; nothing for every other name.
std::optional<long> temporaryOwner(const std::string& name) {
    constexpr std::string_view MARK = ".vek-";
    const auto mark = name.rfind(MARK);
    if (name.empty() || name[0] != '.' || mark == std::string::npos || mark == 0) return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(mark + MARK.size());
    const auto dash = rest.find('-');
    const auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
        return std::nullopt;
    return std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
}

// Gone, as far as this process can tell: a process of another user that still runs
// answers EPERM, and counts as running.
bool processGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

FileResult<std::string> ownDirectory(std::string path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return failedWithErrno<std::string>();
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return failedWithErrno<std::string>();
    if (!S_ISDIR(st.st_mode)) return failed<std::string>(FileError::PathNotFound);
    return {path, FileError::None};
}

}  // namespace

// Values the switch does not list come out as Other, for instance EXDEV from a rename across file
// systems. ENXIO means Device here, but openRegular takes it out beforehand. ENOENT does not tell
// which part of a path is missing, so attributes and resolveDirectory refine that answer
// themselves.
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

// "docs/a.txt" gives "docs". The root has its own case because cutting "/a.txt" at position 0
// would leave an empty string, which names no directory.
std::string directoryOf(const std::string& name) {
    const auto slash = name.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return name.substr(0, slash);
}

HostDosFiles::HostDosFiles() {
    std::signal(SIGXFSZ, SIG_IGN);
    if (const char* delay = std::getenv("VEK_TEST_WRITE_DELAY_US"))
        writeDelayMicroseconds_ = std::strtol(delay, nullptr, 10);
}

// --- reading -------------------------------------------------------------------------

FileResult<FileHandle> HostDosFiles::openForReading(const std::string& name) {
    return openRegular(name, O_RDONLY);
}

// Moves the shared file pointer, so a call in the middle of reading makes the next read start over
// at byte 0.
FileResult<std::uint64_t> HostDosFiles::fileSize(FileHandle file) {
    const off_t end = ::lseek(file, 0, SEEK_END);
    if (end < 0) return failedWithErrno<std::uint64_t>();
    if (::lseek(file, 0, SEEK_SET) != 0) return failedWithErrno<std::uint64_t>();
    return {static_cast<std::uint64_t>(end), FileError::None};
}

// A count below the one asked for is no error and need not mean the end of the file; only 0 does,
// when count is above 0.
FileResult<std::size_t> HostDosFiles::read(FileHandle file, std::uint8_t* into,
                                           std::size_t count) {
    ssize_t n;
    do {
        n = ::read(file, into, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return failedWithErrno<std::size_t>();
    return {static_cast<std::size_t>(n), FileError::None};
}

namespace {

// Below this one thread reads the file: starting others would cost more than they save.
constexpr std::size_t SPREAD_FROM = std::size_t{64} << 20;
constexpr unsigned MOST_READERS = 4;
// Stretches begin on huge-page boundaries, so that no two threads fault the same page.
constexpr std::size_t STRETCH_ALIGN = std::size_t{2} << 20;

struct Stretch {
    std::size_t from = 0, to = 0;  // offsets from the file pointer
    std::size_t got = 0;
    int error = 0;
};

void readStretch(FileHandle file, off_t base, std::uint8_t* into, std::size_t chunk, Stretch& s) {
    for (std::size_t at = s.from; at < s.to;) {
        const ssize_t n = ::pread(file, into + at, std::min(chunk, s.to - at), base + static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            s.error = errno;
            return;
        }
        if (n == 0) return;  // the file ends here
        at += static_cast<std::size_t>(n);
        s.got = at - s.from;
    }
}

}  // namespace

FileResult<std::size_t> HostDosFiles::readWhole(FileHandle file, std::uint8_t* into,
                                                std::size_t count, std::size_t chunk) {
    const unsigned readers = std::min(MOST_READERS, std::thread::hardware_concurrency());
    const off_t base = ::lseek(file, 0, SEEK_CUR);
    if (count < SPREAD_FROM || readers < 2 || base < 0 || chunk == 0)
        return DosFiles::readWhole(file, into, count, chunk);
    const std::size_t share = (count / readers + STRETCH_ALIGN - 1) & ~(STRETCH_ALIGN - 1);
    std::vector<Stretch> stretches(readers);
    for (unsigned i = 0; i < readers; ++i) {
        stretches[i].from = std::min(count, i * share);
        stretches[i].to = std::min(count, (i + 1) * share);
    }
    platform::runSpread(readers, [&](unsigned i) { readStretch(file, base, into, chunk, stretches[i]); });
    // What was read is the run of whole stretches from the start, up to the first that
    // came short: the file ended there while it was read.
    std::size_t got = 0;
    for (const Stretch& s : stretches) {
        if (s.error) {
            errno = s.error;
            return failedWithErrno<std::size_t>();
        }
        got += s.got;
        if (s.got < s.to - s.from) break;
    }
    if (::lseek(file, base + static_cast<off_t>(got), SEEK_SET) < 0) return failedWithErrno<std::size_t>();
    return {got, FileError::None};
}

// --- writing -------------------------------------------------------------------------

FileResult<FileHandle> HostDosFiles::create(const std::string& name) {
    // Truncation comes only after the open has shown a regular file: O_TRUNC on the open
    // itself would act before that check. The name is the end of its links already: one
    // that is a link now was planted since, and is not written through.
    FileResult<FileHandle> r = openRegular(name, O_WRONLY | O_CREAT | O_NOFOLLOW);
    if (!r.ok()) return r;
    if (::ftruncate(r.value, 0) != 0) {
        const FileError e = errorOf(errno);
        ::close(r.value);
        return failed<FileHandle>(e);
    }
    return r;
}

FileResult<FileHandle> HostDosFiles::createNew(const std::string& name) {
    if (holdsNul(name)) return failed<FileHandle>(FileError::PathNotFound);
    int fd;
    do {
        // O_EXCL with O_CREAT follows no link; O_NOFOLLOW says so once more.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return failed<FileHandle>(errno == EEXIST ? FileError::Exists : errorOf(errno));
    return {fd, FileError::None};
}

FileResult<TemporaryFile> HostDosFiles::createTemporaryBeside(const std::string& beside) {
    if (holdsNul(beside)) return failed<TemporaryFile>(FileError::PathNotFound);
    const std::string start = directoryOf(beside) + "/" + temporaryPrefix(beside) +
                              std::to_string(::getpid()) + "-";
    // A name left by an earlier process of the same id, or one planted, is stepped over.
    for (unsigned serial = 0; serial < 1000; ++serial) {
        const std::string name = start + std::to_string(serial);
        const auto made = createNew(name);
        if (made.ok()) return {TemporaryFile{made.value, name}, FileError::None};
        if (made.error != FileError::Exists) return failed<TemporaryFile>(made.error);
    }
    return failed<TemporaryFile>(FileError::AccessDenied);
}

void HostDosFiles::removeStaleTemporaries(const std::string& beside) {
    if (holdsNul(beside)) return;
    const std::string directory = directoryOf(beside);
    const std::string prefix = temporaryPrefix(beside);
    DIR* d = ::opendir(directory.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // prefix, process id, '-', serial: nothing else is ours.
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const auto pid = temporaryOwner(name);
        if (pid && name.rfind(".vek-") + 5 == prefix.size() && processGone(*pid))
            stale.push_back(directory + "/" + name);
    }
    ::closedir(d);
    for (const auto& name : stale) {
        struct stat st{};
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
    }
}

FileResult<std::size_t> HostDosFiles::write(FileHandle file, const std::uint8_t* from,
                                            std::size_t count) {
    if (writeDelayMicroseconds_ > 0) {
        const timespec delay{writeDelayMicroseconds_ / 1'000'000, (writeDelayMicroseconds_ % 1'000'000) * 1000};
        ::nanosleep(&delay, nullptr);
    }
    ssize_t n;
    do {
        n = ::write(file, from, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return failedWithErrno<std::size_t>();
    return {static_cast<std::size_t>(n), FileError::None};
}

FileError HostDosFiles::setPermissions(FileHandle file, const FileInfo& like) {
    // The group alone where the owner cannot be given: a user may give a file any group
    // of their own.
    bool sameOwner = ::fchown(file, like.owner, like.group) == 0;
    if (!sameOwner) (void)::fchown(file, static_cast<uid_t>(-1), like.group);
    // Set-user and set-group bits go with the owner: kept only when the owner could be.
    const mode_t mode = like.mode & (sameOwner ? 07777u : 0777u);
    return ::fchmod(file, mode) == 0 ? FileError::None : errorOf(errno);
}

FileResult<FileInfo> HostDosFiles::attributesOf(FileHandle file) {
    struct stat st{};
    if (::fstat(file, &st) != 0) return failedWithErrno<FileInfo>();
    return {infoOf(st), FileError::None};
}

std::uint32_t HostDosFiles::newFileMode() {
    // umask can only be read by setting it: put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666u & ~static_cast<std::uint32_t>(mask);
}

FileError HostDosFiles::flush(FileHandle file) {
    return ::fsync(file) == 0 ? FileError::None : errorOf(errno);
}

void HostDosFiles::close(FileHandle file) {
    if (file >= 0) ::close(file);
}

// fsync on the directory itself is what makes a changed entry last; flushing the file covers its
// contents, not its name.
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
    // Saved here because the stat of the directory below may overwrite errno.
    const FileError e = errorOf(errno);
    if (e != FileError::FileNotFound) return failed<FileInfo>(e);
    // ENOENT says nothing of which part is missing; the directory tells.
    struct stat dir{};
    if (::stat(directoryOf(name).c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return failed<FileInfo>(FileError::PathNotFound);
    return failed<FileInfo>(FileError::FileNotFound);
}

FileError HostDosFiles::mayWrite(const std::string& name) {
    if (holdsNul(name)) return FileError::PathNotFound;
    if (::access(name.c_str(), W_OK) != 0) return errorOf(errno);
    if (::geteuid() == 0) {
        struct stat st{};
        if (::stat(name.c_str(), &st) != 0) return errorOf(errno);
        if ((st.st_mode & 0222) == 0) return FileError::AccessDenied;
    }
    return FileError::None;
}

FileError HostDosFiles::link(const std::string& existing, const std::string& newName) {
    if (holdsNul(existing) || holdsNul(newName)) return FileError::PathNotFound;
    return ::link(existing.c_str(), newName.c_str()) == 0 ? FileError::None : errorOf(errno);
}

// unlink removes a symbolic link itself, not the file it points to.
FileError HostDosFiles::remove(const std::string& name) {
    if (holdsNul(name)) return FileError::PathNotFound;
    return ::unlink(name.c_str()) == 0 ? FileError::None : errorOf(errno);
}

// Does not copy between file systems: such a rename fails with Other and leaves both names as they
// were.
FileError HostDosFiles::rename(const std::string& from, const std::string& to) {
    if (holdsNul(from) || holdsNul(to)) return FileError::PathNotFound;
    return ::rename(from.c_str(), to.c_str()) == 0 ? FileError::None : errorOf(errno);
}

FileResult<std::string> HostDosFiles::resolveLinks(const std::string& name) {
    if (holdsNul(name)) return failed<std::string>(FileError::PathNotFound);
    std::string current = name;
    // Each turn follows one link. A circle such as a to b to a never reaches an end, so the count
    // stops it, with the same PathNotFound that errorOf gives for ELOOP.
    for (int depth = 0; depth < MAX_LINKS; ++depth) {
        struct stat st{};
        if (::lstat(current.c_str(), &st) != 0) {
            // A link to a name that does not exist yet ends there: a save creates it.
            if (errno == ENOENT) return {current, FileError::None};
            return failedWithErrno<std::string>();
        }
        if (!S_ISLNK(st.st_mode)) return {current, FileError::None};
        // Some links, such as those under /proc, report a size of 0, so PATH_MAX stands in. The
        // extra byte exposes truncation: for a 5-byte link the buffer has 6, and a result of 6
        // means that the target has grown and may be cut off.
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return failedWithErrno<std::string>();
        if (static_cast<std::size_t>(n) >= target.size())
            return failed<std::string>(FileError::NameTooLong);  // changed under us
        const std::string link(target.data(), static_cast<std::size_t>(n));
        if (link.empty()) return failed<std::string>(FileError::PathNotFound);
        // A relative target counts from the directory of the link, not from the current directory:
        // "/a/b" pointing to "c" leads to "/a/c".
        current = link.front() == '/' ? link : directoryOf(current) + "/" + link;
    }
    return failed<std::string>(FileError::PathNotFound);
}

// --- directories and the file system -------------------------------------------------

FileResult<std::string> HostDosFiles::currentDirectory() {
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) return {std::string(buffer.data()), FileError::None};
        // ERANGE means only that the buffer is too small; it doubles from 256 to 512 and so on
        // until the path fits.
        if (errno != ERANGE) return failedWithErrno<std::string>();
        buffer.resize(buffer.size() * 2);
    }
}

FileResult<std::string> HostDosFiles::resolveDirectory(const std::string& directory) {
    if (holdsNul(directory)) return failed<std::string>(FileError::PathNotFound);
    // With a null buffer realpath allocates the result, which has to be freed here. It fails when
    // a part of the path does not exist; that ENOENT becomes PathNotFound, as a directory was
    // asked for.
    char* resolved = ::realpath(directory.c_str(), nullptr);
    if (!resolved) {
        const FileError e = errorOf(errno);
        return failed<std::string>(e == FileError::FileNotFound ? FileError::PathNotFound : e);
    }
    std::string result(resolved);
    std::free(resolved);
    // realpath resolves an ordinary file just as well, so the result still has to be shown to be a
    // directory.
    struct stat st{};
    if (::stat(result.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return failed<std::string>(FileError::PathNotFound);
    return {result, FileError::None};
}

FileResult<std::uint64_t> HostDosFiles::freeSpace(const std::string& name) {
    if (holdsNul(name)) return failed<std::uint64_t>(FileError::PathNotFound);
    struct statvfs fs{};
    if (::statvfs(directoryOf(name).c_str(), &fs) != 0) return failedWithErrno<std::uint64_t>();
    // /proc, /sys and their like: no blocks at all is no answer.
    if (fs.f_blocks == 0) return failed<std::uint64_t>(FileError::Other);
    return {static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize),
            FileError::None};
}

FileResult<std::string> HostDosFiles::homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return {std::string(home), FileError::None};
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return {std::string(pw->pw_dir), FileError::None};
    return failed<std::string>(FileError::PathNotFound);
}

FileResult<std::string> HostDosFiles::keepingDirectory() {
    std::string cache;
    // A relative XDG_CACHE_HOME is to be ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') {
        cache = xdg;
    } else {
        const auto home = homeDirectory();
        if (!home.ok()) return failed<std::string>(home.error);
        cache = home.value + "/.cache";
    }
    if (const auto made = ownDirectory(cache); !made.ok()) return made;
    return ownDirectory(cache + "/vek");
}

// PATH_MAX counts the terminating NUL, which is no character of the path.
std::size_t HostDosFiles::pathLimit() const { return PATH_MAX - 1; }

}  // namespace platform::host

namespace platform::host {

bool nameMatches(const std::string& pattern, const std::string& name, bool inRoot) {
    const bool dotEntry = name == "." || name == "..";
    if (dotEntry && inRoot) return false;  // DOS's root has neither
    // "." and ".." as DOS finds them: by "*", "*.*" and the patterns that begin with a dot.
    const int flags = dotEntry ? 0 : FNM_PERIOD;
    if (::fnmatch(pattern.c_str(), name.c_str(), flags) == 0) return true;
    // DOS's ".*" is "any extension or none": "*.*" is every name, "a*.*" also "abc".
    constexpr std::string_view ANY_EXTENSION = ".*";
    if (pattern.size() > ANY_EXTENSION.size() && pattern.ends_with(ANY_EXTENSION)) {
        const std::string stem = pattern.substr(0, pattern.size() - ANY_EXTENSION.size());
        return ::fnmatch(stem.c_str(), name.c_str(), flags) == 0;
    }
    return false;
}

FileResult<std::vector<std::string>> HostDosFiles::findNames(const std::string& directory,
                                                             const std::string& pattern) {
    if (holdsNul(directory) || holdsNul(pattern))
        return failed<std::vector<std::string>>(FileError::PathNotFound);
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) {
        const FileError e = errorOf(errno);
        return failed<std::vector<std::string>>(e == FileError::FileNotFound ? FileError::PathNotFound : e);
    }
    const bool inRoot = directory == "/";
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name(entry->d_name);
        // A save's temporary file is no file of the user's, whoever's save it is.
        if (nameMatches(pattern, name, inRoot) && !temporaryOwner(name)) names.push_back(name);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) return failed<std::vector<std::string>>(errorOf(readError));
    return {std::move(names), FileError::None};
}

}  // namespace platform::host
