#pragma once
// The terminal frontend: the PC's screen shown in the terminal the editor was started
// in, and the terminal's keys fed to the PC's keyboard. It finds out at start-up what the
// terminal can do (kitty's keyboard protocol, synchronized output, the Linux console's
// shift-state ioctl) and uses the best of it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/pc/frontend.h"
#include "platform/pc/pc.h"
#include "platform/terminal_handover.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/tty.h"

namespace platform::terminal {

// The smallest text mode the editor is given: its own smallest. A smaller terminal could
// not show the bottom row, where every question is asked: it shows a notice instead, and
// no key reaches the editor until the terminal is large enough again.
inline constexpr int MIN_COLUMNS = 40;
inline constexpr int MIN_ROWS = 12;

class Terminal final : public pc::Frontend, public TerminalHandover {
public:
    Terminal(int in, int out);
    ~Terminal() override;

    // Raw mode, the terminal's abilities asked for and switched on, the PC's text mode set
    // to the terminal's size. False with the reason when this is no usable terminal.
    bool start(pc::Pc& pc, std::string& error);
    // Shows the editor's last picture and gives the terminal back, the cursor where the
    // editor left it, so that what is printed next follows on from there.
    void finish(pc::Pc& pc);
    // The signal that ended the run (SIGTERM, SIGHUP, SIGINT), or 0.
    int endingSignal() const { return endingSignal_; }
    // Bytes written to the terminal so far.
    std::uint64_t bytesWritten() const { return bytesWritten_; }

    void present(const pc::Pc& pc) override;
    bool waitForInput(pc::Pc& pc) override;
    bool inputArriving() const override { return pasting_; }
    void wantMouse(bool on) override;

    // Around a child program: the editor's picture as it stands shown first, then the
    // terminal given back; afterwards taken again at its new size and drawn whole.
    void handOver() override;
    void takeBack() override;

private:
    using Clock = std::chrono::steady_clock;

    void probe(pc::Pc& pc);
    std::string enterSequence() const;
    std::string leaveSequence() const;
    // The terminal's size, and the PC's mode for it (atStart: the PC's first).
    bool followSize(pc::Pc& pc, bool atStart = false);
    // Asked by the PC before a mode set: a size no larger than the terminal is shown at
    // its top left; a larger one is asked of the terminal (CSI 8 ; rows ; cols t), and
    // taken only if the terminal has that size within a short wait.
    static bool sizeGate(void* self, int columns, int rows);
    bool reachSize(int columns, int rows);
    std::pair<int, int> terminalSize() const;
    // True when it gave the PC something.
    bool apply(pc::Pc& pc, const std::vector<Input>& inputs);
    bool pollConsoleShift(pc::Pc& pc);
    bool applyMouse(pc::Pc& pc, const MouseInput& m);
    bool write(std::string_view bytes);

    Tty tty_;
    pc::Pc* pc_ = nullptr;  // the PC shown, from start()
    KeyDecoder decoder_;
    Renderer renderer_;
    bool started_ = false;
    bool probed_ = false;      // the terminal's abilities are known
    // VEK_KEY_LOG names a file that gets a line per key: its BIOS word and the shift keys
    // held with it (a key a small terminal's notice keeps from the editor too). A diagnostic for telling what a terminal sends, and for the tests.
    std::FILE* keyLog_ = nullptr;
    bool console_ = false;     // the Linux console: TIOCLINUX answers
    bool kitty_ = false;       // kitty's keyboard protocol pushed
    bool keypadMode_ = false;  // the keypad put in application mode
    bool sync_ = false;
    bool pasting_ = false;
    Clock::time_point lastPasteBytes_{};  // the last read while pasting_
    bool tooSmall_ = false;     // below MIN_COLUMNS × MIN_ROWS: the notice, not the editor
    bool noticeShown_ = false;
    int termColumns_ = 80, termRows_ = 25;
    std::uint16_t paste_ = 0;  // number of the paste arriving, or of the last one
    int userCursor_ = 0;       // the cursor style found at start-up (DECSCUSR), 0 unknown
    std::uint8_t consoleShown_ = 0xFF;
    int endingSignal_ = 0;
    std::uint64_t bytesWritten_ = 0;
    Clock::time_point escapeDeadline_{};
    std::optional<Clock::time_point> heldUntil_;  // modifiers of the last key, shown till then
    std::vector<Input> replies_;
    bool mouseOn_ = false;          // the terminal reports the mouse
    std::optional<std::pair<int, int>> mouseCell_;  // the pointer's cell at the last report
    std::uint8_t mouseButtons_ = 0;  // down, as the PC's driver counts them
};

}  // namespace platform::terminal
