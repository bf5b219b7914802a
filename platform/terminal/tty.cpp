#include "platform/terminal/tty.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace platform::terminal {
namespace {

// What the signal handlers need, kept where they can reach it without allocating: one
// terminal is held at a time.
struct Restore {
    int out = -1, in = -1;
    termios saved{};
    termios raw{};
    char leave[512] = {};
    std::size_t leaveLength = 0;
    char enter[512] = {};
    std::size_t enterLength = 0;
    int pipe[2] = {-1, -1};
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t endingSignals = 0;
};
Restore g;

constexpr int ENDING[] = {SIGTERM, SIGHUP, SIGINT};
// A crash, and the signals from outside whose default is to dump core as a crash does.
constexpr int CRASHES[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS,
                           SIGQUIT, SIGXCPU};
constexpr int NOTIFIED[] = {SIGWINCH, SIGCONT};
// How long the terminal may take to answer at the end. It answers at once unless the
// machine is loaded; an answer that came later would reach the shell as text.
constexpr auto SETTLE_WAIT = std::chrono::milliseconds(1000);

void writeRaw(int fd, const char* bytes, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, bytes, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Reads and drops input until the answer to CSI c (CSI ? … c) has come, or SETTLE_WAIT
// has passed without it.
void dropUntilAttributes(int in) {
    writeRaw(g.out, "\x1b[c", 3);
    const auto deadline = std::chrono::steady_clock::now() + SETTLE_WAIT;
    // Where the answer stands: 0 nothing, 1 ESC, 2 ESC [, 3 ESC [ ?, then its parameters.
    int state = 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return;
        pollfd p{in, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        // A byte at a time: what follows the answer was typed for the shell and stays unread.
        char c = 0;
        if (::read(in, &c, 1) != 1) return;
        if (c == '\x1b') state = 1;
        else if (state == 1) state = c == '[' ? 2 : 0;
        else if (state == 2) state = c == '?' ? 3 : 0;
        else if (state == 3 && c == 'c') return;
        else if (state == 3 && !((c >= '0' && c <= '9') || c == ';')) state = 0;
    }
}

// Async-signal-safe without settle (as the signal handlers call it): write and tcsetattr.
void giveBack(bool settle = false) {
    if (!g.active) return;
    writeRaw(g.out, g.leave, g.leaveLength);
    if (settle) dropUntilAttributes(g.in);
    tcsetattr(g.in, TCSADRAIN, &g.saved);
}

void notify(int signo) {
    const int saved = errno;
    const char byte = static_cast<char>(signo);
    if (g.pipe[1] >= 0) (void)::write(g.pipe[1], &byte, 1);
    errno = saved;
}

void onEnding(int signo) {
    // The first one is handled by the editor's loop, which ends the run in order; a second
    // means the loop is not listening: give the terminal back and go.
    const bool again = g.endingSignals != 0;
    g.endingSignals = 1;
    if (again) {
        giveBack();
        g.active = 0;
        std::signal(signo, SIG_DFL);
        std::raise(signo);
        return;
    }
    notify(signo);
}

void onCrash(int signo) {
    giveBack();
    g.active = 0;
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

void onStop(int) {
    const int saved = errno;
    giveBack();
    ::kill(::getpid(), SIGSTOP);
    // Continued: take the terminal again; SIGCONT tells the loop to draw everything anew.
    if (g.active) {
        tcsetattr(g.in, TCSADRAIN, &g.raw);
        writeRaw(g.out, g.enter, g.enterLength);
    }
    errno = saved;
}

void install(int signo, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(signo, &sa, nullptr);
}

void copyInto(char* buffer, std::size_t capacity, std::size_t& length, const std::string& s) {
    length = std::min(capacity, s.size());
    std::memcpy(buffer, s.data(), length);
}

}  // namespace

bool Tty::enter(const std::string& enterSequence, const std::string& leaveSequence) {
    termios saved{};
    if (tcgetattr(in_, &saved) != 0) return false;
    if (g.pipe[0] < 0) {
        if (::pipe2(g.pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    }
    termios raw = saved;
    // No echo, no line editing, no signals from keys (Ctrl-C and Ctrl-Z are the editor's
    // keys), no CR/LF translation either way, 8-bit bytes, reads return what there is.
    raw.c_iflag &= static_cast<tcflag_t>(~(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR));
    raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN | ISIG));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g.in = in_;
    g.out = out_;
    g.saved = saved;
    g.raw = raw;
    setSequences(enterSequence, leaveSequence);
    g.endingSignals = 0;
    g.active = 1;
    for (int s : ENDING) install(s, onEnding, 0);
    for (int s : NOTIFIED) install(s, notify, SA_RESTART);
    for (int s : CRASHES) install(s, onCrash, SA_RESETHAND | SA_NODEFER);
    install(SIGTSTP, onStop, SA_RESTART);
    std::signal(SIGPIPE, SIG_IGN);
    if (tcsetattr(in_, TCSAFLUSH, &raw) != 0) {
        g.active = 0;
        return false;
    }
    writeAll(enterSequence);
    entered_ = true;
    return true;
}

void Tty::setSequences(const std::string& enterSequence, const std::string& leaveSequence) {
    // Blocked while the buffers change, so that a handler never reads half of one.
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    copyInto(g.enter, sizeof g.enter, g.enterLength, enterSequence);
    copyInto(g.leave, sizeof g.leave, g.leaveLength, leaveSequence);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void Tty::leave(const std::string& extra, bool settle) {
    if (!entered_) return;
    entered_ = false;
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    if (!extra.empty()) writeRaw(out_, extra.data(), extra.size());
    giveBack(settle);
    g.active = 0;
    for (int s : CRASHES) std::signal(s, SIG_DFL);
    for (int s : ENDING) std::signal(s, SIG_DFL);
    std::signal(SIGTSTP, SIG_DFL);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void Tty::retakeIfLost() {
    if (!entered_) return;
    termios now{};
    if (tcgetattr(in_, &now) != 0) return;
    if (now.c_iflag == g.raw.c_iflag && now.c_oflag == g.raw.c_oflag &&
        now.c_lflag == g.raw.c_lflag)
        return;  // a stop through SIGTSTP: its handler has taken the terminal already
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    // The leave sequence first: the keyboard protocol pushed before the stop is popped,
    // so that the enter sequence pushes it once, not twice.
    writeRaw(out_, g.leave, g.leaveLength);
    tcsetattr(in_, TCSADRAIN, &g.raw);
    writeRaw(out_, g.enter, g.enterLength);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void Tty::handOver(const std::string& extra, bool settle) {
    if (!entered_ || handedOver_) return;
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    if (!extra.empty()) writeRaw(out_, extra.data(), extra.size());
    giveBack(settle);
    // Nothing left to give back: a handler that runs meanwhile leaves the terminal alone.
    g.active = 0;
    handedOver_ = true;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void Tty::takeBack() {
    if (!entered_ || !handedOver_) return;
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    // What the child typed ahead is its own; keys struck after it ended are the editor's.
    tcsetattr(in_, TCSADRAIN, &g.raw);
    writeRaw(out_, g.enter, g.enterLength);
    g.active = 1;
    handedOver_ = false;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

int Tty::signalFd() const { return g.pipe[0]; }

bool Tty::writeAll(std::string_view bytes) const {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        const ssize_t w = ::write(out_, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace platform::terminal
