#include "platform/host/child_programs.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform::host {
namespace {

// As the C library's own program search does when PATH is not set.
constexpr const char* DEFAULT_PATH = "/bin:/usr/bin";

bool isExecutableFile(const std::string& name) {
    struct stat st{};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.c_str(), X_OK) == 0;
}

std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// With SIGTTOU blocked: a process outside the terminal's foreground that sets the
// foreground would otherwise be stopped for it.
void giveForeground(int terminal, pid_t group) {
    if (terminal < 0 || group <= 0) return;
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &ttou, &old);
    ::tcsetpgrp(terminal, group);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// Between fork and exec: only calls that are safe in a child of a threaded process.
[[noreturn]] void becomeChild(int terminal, const char* path, char* const* argv, char* const* envp) {
    ::setpgid(0, 0);
    if (terminal >= 0) ::tcsetpgrp(terminal, ::getpid());  // SIGTTOU is still blocked here
    // The editor's own handlers and ignored signals (SIGPIPE, SIGXFSZ) are not the child's.
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int s = 1; s < NSIG; ++s) ::sigaction(s, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(path, argv, envp);
    ::_exit(127);
}

// Until the child has ended. A child stopped from the terminal (Ctrl-Z) has no shell of
// the editor's to be brought back from, so it is let go on at once.
void waitForEnd(int terminal, pid_t child) {
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(child, &status, WUNTRACED);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (!WIFSTOPPED(status)) return;
        giveForeground(terminal, child);
        ::kill(-child, SIGCONT);
    }
}

}  // namespace

std::vector<std::string> childEnvironment(const char* const* current,
                                          const std::vector<std::string>& added) {
    std::vector<std::string> out;
    for (const char* const* e = current; e && *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& a : added) replaced |= nameOf(a) == nameOf(entry);
        if (!replaced) out.push_back(entry);
    }
    out.insert(out.end(), added.begin(), added.end());
    return out;
}

std::optional<std::string> findProgram(const std::string& name, const char* path) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (isExecutableFile(name)) return name;
        return std::nullopt;
    }
    const std::string dirs = path ? path : DEFAULT_PATH;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = dirs.find(':', start);
        std::string candidate = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty entry is the current directory. Built a character at a time: GCC 12 at
        // -O3 takes a literal assigned or added to a string for an overlapping copy.
        if (candidate.empty()) candidate.push_back('.');
        candidate.push_back('/');
        candidate += name;
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string::npos) return std::nullopt;
        start = colon + 1;
    }
}

std::optional<std::string> HostDosPrograms::environmentValue(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

bool HostDosPrograms::execute(const std::string& program, const std::vector<std::string>& added) {
    const auto path = findProgram(program, std::getenv("PATH"));
    if (!path) return false;  // nothing to run: the terminal is not even handed over

    // Everything the child needs is made before the fork, where allocating is still safe.
    std::vector<std::string> environment = childEnvironment(environ, added);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string argument0 = program;
    char* argv[] = {argument0.data(), nullptr};

    const pid_t foregroundBefore = terminal_ >= 0 ? ::tcgetpgrp(terminal_) : -1;
    if (handover_) handover_->handOver();
    // No handler of the editor's may run in the child before it has its own, and the
    // child sets the foreground with SIGTTOU blocked.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    const pid_t child = ::fork();
    if (child == 0) becomeChild(terminal_, path->c_str(), argv, envp.data());
    if (child > 0) {
        // Also here, so that whichever of the two runs first, the group is there.
        ::setpgid(child, child);
        if (terminal_ >= 0) ::tcsetpgrp(terminal_, child);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (child > 0) waitForEnd(terminal_, child);
    giveForeground(terminal_, foregroundBefore);
    if (handover_) handover_->takeBack();
    return child > 0;
}

}  // namespace platform::host
