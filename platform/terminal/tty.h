#pragma once
// The terminal device as the process holds it: raw mode and its undoing, and the signals
// that arrive from outside. Whatever ends the process — a normal exit, SIGTERM, SIGHUP,
// SIGINT, SIGQUIT, a crash — the terminal is given back in its own mode, its protocols
// switched off.
#include <string>

#include "platform/concrete_only.h"

namespace platform::terminal {

class Tty {
public:
    Tty(int in, int out) : in_(in), out_(out) {}
    ~Tty() { leave(); }
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    // Raw mode, and the handlers that give the terminal back. enterSequence is written at
    // once and again after the process is stopped and continued; leaveSequence whenever
    // the terminal is given back. False when the device has no terminal modes.
    bool enter(const std::string& enterSequence, const std::string& leaveSequence);
    // The sequences may change once the terminal's abilities are known.
    void setSequences(const std::string& enterSequence, const std::string& leaveSequence);
    // Back to the terminal's own mode; extra is written before the leave sequence. settle:
    // the terminal is asked for its attributes after the leave sequence, and what arrives
    // before the answer (a report still encoded in the mode just left) is dropped.
    void leave(const std::string& extra = {}, bool settle = false);
    // After the process was continued: a stop the editor did not see (SIGSTOP, SIGTTIN,
    // SIGTTOU) let the shell put its own modes on the terminal; if so, raw mode and the
    // enter sequence again.
    void retakeIfLost();
    // For a child program: the terminal in its own mode as leave() gives it, extra written
    // first and settle as there, but the handlers stay, so that a signal meanwhile is still
    // seen afterwards.
    void handOver(const std::string& extra = {}, bool settle = false);
    // After the child: raw mode and the enter sequence again.
    void takeBack();

    // Readable when a signal arrived: each byte read from it is a signal number.
    int signalFd() const;

    // Everything, as one write where the device takes it whole.
    bool writeAll(std::string_view bytes) const;

    int in() const { return in_; }
    int out() const { return out_; }

private:
    int in_, out_;
    bool entered_ = false;
    bool handedOver_ = false;
};

}  // namespace platform::terminal
