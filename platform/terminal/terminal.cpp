#include "platform/terminal/terminal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <linux/kd.h>
#include <linux/tiocl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/pc/keystrokes.h"

namespace platform::terminal {
namespace {

using namespace std::chrono_literals;
namespace shift = pc::shift;

// A lone Esc is the Esc key once this much silence follows it; the bytes of one sequence
// come together, even over a slow link.
constexpr auto ESCAPE_WAIT = 30ms;
// Where the terminal tells modifiers only with each key, the function-key bar shows them
// this long after the key (about the time a key stays down when struck).
constexpr auto HELD_AFTER_KEY = 600ms;
// The Linux console is asked for its shift state this often while the editor waits.
constexpr auto CONSOLE_POLL = 40ms;
// A paste that stops arriving this long is taken as ended.
constexpr auto PASTE_STALL = 1000ms;
// How long the terminal may take to answer what it is asked at start-up. Every terminal
// answers the last question, device attributes, so this is only the limit for a busy or
// remote one: a software-rendered terminal on a loaded machine took over a second.
constexpr auto PROBE_WAIT = 3000ms;
// How long a terminal asked for a larger size may take to reach it before the PC refuses
// the mode; a terminal that does not honour the request costs the user this once per try.
constexpr auto RESIZE_WAIT = 1000ms;
constexpr auto RESIZE_POLL = 20ms;

// Every motion and button in the SGR form; only while the editor reads the mouse, so
// that the terminal's own selection and scrolling work at all other times.
constexpr std::string_view MOUSE_ON = "\x1b[?1003h\x1b[?1006h";
constexpr std::string_view MOUSE_OFF = "\x1b[?1003l\x1b[?1006l";

constexpr std::uint8_t HELD = shift::RIGHT_SHIFT | shift::LEFT_SHIFT | shift::CTRL | shift::ALT;
constexpr std::uint8_t LOCKS = shift::CAPS_LOCK | shift::NUM_LOCK | shift::SCROLL_LOCK;

int millisUntil(std::chrono::steady_clock::time_point t) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        t - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count() + 1));
}

RenderOptions optionsFor(bool console, bool sync, int cursorToRestore) {
    RenderOptions o;
    o.restoredCursor = cursorToRestore;
    const char* term = std::getenv("TERM");
    o.depth = colourDepthFrom(std::getenv("COLORTERM"), term);
    const bool linux = console || (term && std::strncmp(term, "linux", 5) == 0);
    o.cursorStyle = linux ? CursorStyle::LinuxConsole : CursorStyle::Decscusr;
    o.brightByBold = linux && o.depth == ColourDepth::Sixteen;
    o.synchronizedOutput = sync;
    return o;
}

// TIOCLINUX's shift state and KDGKBLED's locks as the BIOS's shift-flag bits.
std::optional<std::uint8_t> consoleShiftFlags(int fd) {
    char state = TIOCL_GETSHIFTSTATE;
    if (ioctl(fd, TIOCLINUX, &state) != 0) return std::nullopt;
    const auto s = static_cast<unsigned char>(state);
    std::uint8_t flags = 0;
    // Keymaps with ShiftL and ShiftR tell the two apart; the default one has only Shift.
    if (s & 0x20) flags |= shift::RIGHT_SHIFT;
    if (s & (0x01 | 0x10) && !(flags & shift::RIGHT_SHIFT)) flags |= shift::LEFT_SHIFT;
    if (s & (0x04 | 0x40 | 0x80)) flags |= shift::CTRL;
    if (s & (0x08 | 0x02)) flags |= shift::ALT;
    char leds = 0;
    if (ioctl(fd, KDGKBLED, &leds) == 0) {
        if (leds & K_SCROLLLOCK) flags |= shift::SCROLL_LOCK;
        if (leds & K_NUMLOCK) flags |= shift::NUM_LOCK;
        if (leds & K_CAPSLOCK) flags |= shift::CAPS_LOCK;
    }
    return flags;
}

}  // namespace

Terminal::Terminal(int in, int out) : tty_(in, out), renderer_(RenderOptions{}) {}

Terminal::~Terminal() {
    if (started_) tty_.leave();
    if (keyLog_) std::fclose(keyLog_);
}

std::string Terminal::enterSequence() const {
    // Autowrap stays as the terminal has it: the renderer turns it off itself where a
    // glyph beyond ASCII could push a cell past a row's end, and terminals take text
    // fastest with it on.
    std::string s = "\x1b[?2004h";
    // The keypad in application mode: st then sends Insert, Delete and Ctrl-End as the
    // other terminals do, not as its editing sequences. Not on the Linux console, whose
    // keypad would then send its operators as SS3 S, R and Q, which are F4, F3 and F2.
    if (keypadMode_) s += "\x1b=";
    if (!probed_) return s;  // the keyboard's protocol once the terminal has said which
    if (kitty_) s += "\x1b[>27u\x1b[?1004h";  // every key and modifier, press and release
    else if (!console_) s += "\x1b[>4;2m";    // modifyOtherKeys: Shift-Enter is not Enter
    if (mouseOn_) s += MOUSE_ON;
    return s;
}

std::string Terminal::leaveSequence() const {
    std::string s;
    if (!probed_) {
    } else if (kitty_) s += "\x1b[<u\x1b[?1004l";
    else if (!console_) s += "\x1b[>4m";
    if (keypadMode_) s += "\x1b>";
    s += "\x1b[?2004l\x1b[?7h";
    if (mouseOn_) s += MOUSE_OFF;
    s += renderer_.restoreSequence();
    return s;
}

bool Terminal::write(std::string_view bytes) {
    if (bytes.empty()) return true;
    bytesWritten_ += bytes.size();
    return tty_.writeAll(bytes);
}

bool Terminal::start(pc::Pc& pc, std::string& error) {
    if (!isatty(tty_.in()) || !isatty(tty_.out())) {
        error = "standard input and output must be a terminal";
        return false;
    }
    console_ = consoleShiftFlags(tty_.in()).has_value();
    const char* term = std::getenv("TERM");
    const bool linuxTerm = term && std::strncmp(term, "linux", 5) == 0;
    keypadMode_ = !console_ && !linuxTerm;
    renderer_ = Renderer(optionsFor(console_, false, 0));
    if (!tty_.enter(enterSequence(), leaveSequence())) {
        error = std::string("cannot set the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    started_ = true;
    pc_ = &pc;
    decoder_.setRxvt(term && std::strstr(term, "rxvt"));
    termios modes{};
    if (tcgetattr(tty_.in(), &modes) == 0) decoder_.setEraseCharacter(modes.c_cc[VERASE]);
    // The console would show the questions it does not understand as text.
    if (!console_ && !linuxTerm && !(term && std::strcmp(term, "dumb") == 0))
        probe(pc);
    probed_ = true;
    decoder_.setConsole(console_);
    decoder_.setLiveModifiers(kitty_);
    decoder_.setKittyProtocol(kitty_);
    renderer_ = Renderer(optionsFor(console_, sync_, userCursor_));
    tty_.setSequences(enterSequence(), leaveSequence());
    write(enterSequence());
    if (const char* log = std::getenv("VEK_KEY_LOG")) keyLog_ = std::fopen(log, "a");
    followSize(pc, true);
    pc.setSizeGate(&Terminal::sizeGate, this);
    if (console_) pollConsoleShift(pc);
    return true;
}

void Terminal::probe(pc::Pc& pc) {
    // kitty's flags, synchronized output, the cursor style (to give it back at the end),
    // and the primary device attributes, which every terminal answers: once that answer
    // is in, every answer that will come has come.
    write("\x1b[?u\x1b[?2026$p\x1bP$q q\x1b\\\x1b[c");
    const auto deadline = Clock::now() + PROBE_WAIT;
    bool answered = false;
    while (!answered) {
        pollfd p{tty_.in(), POLLIN, 0};
        const int ready = ::poll(&p, 1, millisUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(tty_.in(), buffer, sizeof buffer);
        if (n <= 0) break;
        std::vector<Input> inputs;
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), inputs);
        std::vector<Input> keys;
        for (const Input& in : inputs) {
            const auto* r = std::get_if<Reply>(&in);
            if (!r) {
                keys.push_back(in);  // typed already: kept for the editor
                continue;
            }
            if (r->kind == Reply::KittyFlags) kitty_ = true;
            if (r->kind == Reply::Mode && r->mode == 2026) sync_ = r->value >= 1 && r->value <= 3;
            if (r->kind == Reply::CursorStyle && r->value <= 6) userCursor_ = r->value;
            if (r->kind == Reply::DeviceAttributes) answered = true;
        }
        apply(pc, keys);
    }
}

std::pair<int, int> Terminal::terminalSize() const {
    winsize ws{};
    if (ioctl(tty_.out(), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        return {ws.ws_col, ws.ws_row};
    return {80, 25};
}

bool Terminal::followSize(pc::Pc& pc, bool atStart) {
    const auto [columns, rows] = terminalSize();
    termColumns_ = columns;
    termRows_ = rows;
    renderer_.setTerminalSize(columns, rows);
    tooSmall_ = columns < MIN_COLUMNS || rows < MIN_ROWS;
    noticeShown_ = false;
    if (tooSmall_) {
        // Keys held back for later would be struck blind: they go.
        pasting_ = false;
        decoder_.endPaste();
    }
    return pc.fitMonitor(std::clamp(columns, MIN_COLUMNS, pc::Pc::MAX_COLUMNS),
                         std::clamp(rows, MIN_ROWS, pc::Pc::MAX_ROWS), atStart);
}

bool Terminal::sizeGate(void* self, int columns, int rows) {
    return static_cast<Terminal*>(self)->reachSize(columns, rows);
}

bool Terminal::reachSize(int columns, int rows) {
    if (columns <= termColumns_ && rows <= termRows_) return true;
    // A terminal that honours the request resizes its window; one that does not (or a
    // multiplexer) ignores it. The keys typed meanwhile wait in the terminal's queue.
    write("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t");
    const auto deadline = Clock::now() + RESIZE_WAIT;
    for (;;) {
        const auto [c, r] = terminalSize();
        if (c >= columns && r >= rows) {
            termColumns_ = c;
            termRows_ = r;
            renderer_.setTerminalSize(c, r);
            return true;
        }
        if (Clock::now() >= deadline) return false;
        ::poll(nullptr, 0, static_cast<int>(RESIZE_POLL.count()));
    }
}

bool Terminal::pollConsoleShift(pc::Pc& pc) {
    const auto flags = consoleShiftFlags(tty_.in());
    if (!flags) return false;
    decoder_.setConsoleModifiers(*flags);
    if (*flags == consoleShown_) return false;
    consoleShown_ = *flags;
    pc.setShiftKeys(*flags, HELD | LOCKS);
    return true;
}

bool Terminal::apply(pc::Pc& pc, const std::vector<Input>& inputs) {
    bool fed = false;
    // VEK_KEY_LOG: each key's word and held bits, a line each, a paste's run key by key.
    auto log = [this](std::uint16_t word, std::uint8_t held) { std::fprintf(keyLog_, "%04X %02X\n", word, held); };
    for (const Input& in : inputs) {
        if (const auto* k = std::get_if<KeyInput>(&in)) {
            if (keyLog_) {
                log(k->word, k->held);
                std::fflush(keyLog_);
            }
            if (tooSmall_) continue;  // the editor cannot be seen: no key reaches it
            if (pasting_) {
                pc.pushPastedKey(k->word, paste_, k->character);
            } else {
                pc.pushKey(k->word, k->held, k->character);
            }
            fed = true;
            if (kitty_ || console_ || pasting_) continue;
            // The terminal tells modifiers only with keys: show them for a moment.
            if (k->held & HELD) {
                pc.setShiftKeys(k->held, HELD);
                heldUntil_ = Clock::now() + HELD_AFTER_KEY;
            } else if (heldUntil_) {
                pc.setShiftKeys(0, HELD);
                heldUntil_.reset();
            }
        } else if (const auto* run = std::get_if<PastedKeys>(&in)) {
            if (keyLog_) {
                for (const char c : run->characters) log(pc::plainKeystroke(c), 0);
                std::fflush(keyLog_);
            }
            if (tooSmall_) continue;
            pc.pushPastedKeys(run->characters, paste_);
            fed = true;
        } else if (const auto* s = std::get_if<ShiftInput>(&in)) {
            pc.setShiftKeys(s->flags, s->mask);
            fed = true;
        } else if (const auto* m = std::get_if<MouseInput>(&in)) {
            if (!tooSmall_) fed |= applyMouse(pc, *m);  // nor a click
        } else if (const auto* n = std::get_if<Notice>(&in)) {
            if (*n == Notice::PasteStart) {
                pasting_ = true;
                lastPasteBytes_ = Clock::now();
                if (++paste_ == 0) paste_ = 1;  // 0 is a typed key's
            }
            if (*n == Notice::PasteEnd) pasting_ = false;
            if (*n == Notice::FocusOut) {
                std::vector<Input> released;
                decoder_.releaseModifiers(released);
                fed |= apply(pc, released);
            }
        }
    }
    return fed;
}

bool Terminal::applyMouse(pc::Pc& pc, const MouseInput& m) {
    if (!mouseOn_) return false;  // a report still under way when it was switched off
    // Terminals report cells; the driver counts 8 units per cell and is told the motion.
    if (mouseCell_)
        pc.moveMouse((m.column - mouseCell_->first) * 8, (m.row - mouseCell_->second) * 8);
    mouseCell_ = std::pair{m.column, m.row};
    // SGR's buttons are left, middle, right; the driver's bits left, right, middle.
    static constexpr std::uint8_t BIT[3] = {0x01, 0x04, 0x02};
    switch (m.kind) {
    case MouseInput::Press:
        mouseButtons_ |= BIT[m.button];
        break;
    case MouseInput::Release:
        mouseButtons_ &= static_cast<std::uint8_t>(~BIT[m.button]);
        break;
    case MouseInput::Wheel:
        pc.turnWheel(m.button);
        break;
    case MouseInput::Motion:
        break;
    }
    pc.setMouseButtons(mouseButtons_);
    return true;
}

void Terminal::wantMouse(bool on) {
    if (on == mouseOn_ || !started_) return;
    mouseOn_ = on;
    mouseCell_.reset();
    mouseButtons_ = 0;
    write(on ? MOUSE_ON : MOUSE_OFF);
    tty_.setSequences(enterSequence(), leaveSequence());
}

void Terminal::present(const pc::Pc& pc) {
    if (!tooSmall_) {
        write(renderer_.frame(pc));
        return;
    }
    if (noticeShown_) return;
    noticeShown_ = true;
    const std::string times = " \xc3\x97 ";  // the multiplication sign in UTF-8
    write(renderer_.notice({"VEK needs at least " + std::to_string(MIN_COLUMNS) + times +
                                std::to_string(MIN_ROWS),
                            "This terminal is " + std::to_string(termColumns_) + times +
                                std::to_string(termRows_)}));
}

bool Terminal::waitForInput(pc::Pc& pc) {
    bool fed = false;
    const bool pastingBefore = pasting_;
    for (;;) {
        int timeout = -1;
        auto sooner = [&](int ms) { timeout = timeout < 0 ? ms : std::min(timeout, ms); };
        if (decoder_.holding()) sooner(millisUntil(escapeDeadline_));
        if (heldUntil_) sooner(millisUntil(*heldUntil_));
        if (console_) sooner(static_cast<int>(CONSOLE_POLL.count()));
        if (pasting_) sooner(millisUntil(lastPasteBytes_ + PASTE_STALL));

        pollfd fds[2] = {{tty_.in(), POLLIN, 0}, {tty_.signalFd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) return false;

        if (ready > 0 && (fds[1].revents & POLLIN)) {
            char signals[64];
            const ssize_t n = ::read(tty_.signalFd(), signals, sizeof signals);
            for (ssize_t i = 0; i < n; ++i) {
                const int signo = static_cast<unsigned char>(signals[i]);
                if (signo == SIGTERM || signo == SIGHUP || signo == SIGINT) {
                    endingSignal_ = signo;
                    return false;
                }
                if (signo == SIGWINCH || signo == SIGCONT) {
                    if (signo == SIGCONT) {
                        tty_.retakeIfLost();
                        renderer_.invalidate();
                    }
                    if (followSize(pc)) {
                        fed = true;
                    } else {
                        // The PC's mode stays: the terminal still needs all of it again.
                        present(pc);
                    }
                }
            }
        }
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[4096];
            const ssize_t n = ::read(tty_.in(), buffer, sizeof buffer);
            if (n == 0) return false;  // end of input: no key can come again
            if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
            if (n > 0) {
                if (console_) pollConsoleShift(pc);
                std::vector<Input> inputs;
                decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), inputs);
                fed |= apply(pc, inputs);
                escapeDeadline_ = Clock::now() + ESCAPE_WAIT;
                lastPasteBytes_ = Clock::now();
            }
        }

        const auto now = Clock::now();
        if (decoder_.holding() && now >= escapeDeadline_ && !decoder_.inPaste()) {
            std::vector<Input> inputs;
            decoder_.flush(inputs);
            fed |= apply(pc, inputs);
        }
        if (heldUntil_ && now >= *heldUntil_) {
            heldUntil_.reset();
            pc.setShiftKeys(0, HELD);
            fed = true;
        }
        if (console_) fed |= pollConsoleShift(pc);
        if (pasting_ && now - lastPasteBytes_ >= PASTE_STALL) {
            // A paste whose end never came: what came of it is all there is.
            pasting_ = false;
            decoder_.endPaste();
        }
        // The keys of a paste go to the editor read by read, as they come, while the PC
        // shows nothing till its end (inputArriving); its end is a reason to return by
        // itself, for the picture it lets the PC show.
        if (fed || (pastingBefore && !pasting_)) return true;
    }
}

void Terminal::handOver() {
    if (!started_ || !pc_) return;
    // As at the end: no report of kitty's protocol may reach the child.
    tty_.handOver(renderer_.frame(*pc_), kitty_);
}

void Terminal::takeBack() {
    if (!started_ || !pc_) return;
    tty_.takeBack();
    // Whatever the child left on the terminal is gone once every cell is sent again.
    renderer_.invalidate();
    followSize(*pc_);
}

void Terminal::finish(pc::Pc& pc) {
    pc.setSizeGate(nullptr, nullptr);
    if (!started_) return;
    started_ = false;
    // kitty may have encoded the release of the last key before it read the pop: its
    // report would reach the shell. Once the terminal has answered a question asked after
    // the pop, nothing of the protocol is left on its way.
    tty_.leave(renderer_.frame(pc), kitty_);
}

}  // namespace platform::terminal
