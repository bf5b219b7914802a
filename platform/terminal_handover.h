#pragma once
// What a frontend that owns a terminal does when a child program is to use that terminal.
namespace platform {

class TerminalHandover {
public:
    virtual ~TerminalHandover() = default;
    // The terminal as it was before the editor took it: every mode the frontend set undone,
    // the cursor shown, input cooked. The editor's last picture stays on it.
    virtual void handOver() = 0;
    // The frontend's modes again after the child, the terminal's size read afresh (it may
    // have changed meanwhile), and the whole picture drawn anew at the next chance.
    virtual void takeBack() = 0;
};

}  // namespace platform
