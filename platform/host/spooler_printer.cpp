#include "platform/host/spooler_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace platform::host {
namespace {

// Printer writes go in pieces of at most this many bytes.
constexpr std::size_t PRINTER_CHUNK = 65535;
// Where the kernel cannot give a descriptor for the spooler's end, its end is looked for
// this often.
constexpr int EXIT_POLL_MS = 50;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The spooler with the pipe's read end as its standard input; 0 when it cannot be started.
pid_t startSpooler(const std::vector<std::string>& command, int input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSID);
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int e = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return e == 0 ? pid : 0;
}

// Writes what the pipe takes until everything is written, the spooler has ended or the
// pipe has no reader. True when everything was written.
bool feed(int pipe, int spoolerEnd, pid_t spooler, const std::uint8_t* bytes, std::size_t count) {
    std::size_t sent = 0;
    while (sent < count) {
        pollfd fds[2] = {{pipe, POLLOUT, 0}, {spoolerEnd, POLLIN, 0}};
        const nfds_t n = spoolerEnd >= 0 ? 2 : 1;
        const int ready = ::poll(fds, n, spoolerEnd >= 0 ? -1 : EXIT_POLL_MS);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (spoolerEnd >= 0 && (fds[1].revents & POLLIN)) return false;
        if (spoolerEnd < 0 && ready == 0) {
            siginfo_t info{};
            // Looked at, not reaped: endedWell takes its status.
            if (::waitid(P_PID, static_cast<id_t>(spooler), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == spooler)
                return false;
            continue;
        }
        if (fds[0].revents & (POLLERR | POLLHUP)) return false;
        if (!(fds[0].revents & POLLOUT)) continue;
        const ssize_t w = ::write(pipe, bytes + sent, std::min(count - sent, PRINTER_CHUNK));
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;  // EPIPE: nobody reads any more (SIGPIPE is ignored)
        }
        sent += static_cast<std::size_t>(w);
    }
    return true;
}

bool endedWell(pid_t spooler) {
    int status = 0;
    while (::waitpid(spooler, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

FileError SpoolerPrinter::print(const std::uint8_t* bytes, std::size_t count) {
    if (command_.empty()) return FileError::Device;
    // A spooler's pipe is the editor's only while the spooler starts: the shell started
    // later must not hold its write end open.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return FileError::Device;
    Descriptor readEnd(ends[0]), writeEnd(ends[1]);
    const pid_t spooler = startSpooler(command_, readEnd.get());
    readEnd.reset();
    if (spooler == 0) return FileError::Device;
    ::fcntl(writeEnd.get(), F_SETFL, ::fcntl(writeEnd.get(), F_GETFL) | O_NONBLOCK);
    const Descriptor spoolerEnd(static_cast<int>(::syscall(SYS_pidfd_open, spooler, 0)));
    // Writing to a spooler that went away must fail the write, not end the editor.
    std::signal(SIGPIPE, SIG_IGN);
    const bool taken = feed(writeEnd.get(), spoolerEnd.get(), spooler, bytes, count);
    writeEnd.reset();  // the end of the job
    const bool ended = endedWell(spooler);
    return taken && ended ? FileError::None : FileError::Device;
}

}  // namespace platform::host
