// The frontend on a pseudo-terminal the test holds the other end of: what it feeds the PC
// when a paste comes in pieces, a lone Esc, and the end of input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

#include "platform/pc/pc.h"
#include "platform/terminal/terminal.h"

namespace {

using platform::pc::Pc;
using platform::terminal::Terminal;

class Pty {
public:
    Pty() {
        winsize ws{};
        ws.ws_col = 100;
        ws.ws_row = 30;
        if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) master = slave = -1;
    }
    ~Pty() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    void send(std::string_view bytes) const { ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // What the frontend wrote, as far as it has come.
    std::string drain() const {
        std::string out;
        char buffer[65536];
        pollfd p{master, POLLIN, 0};
        while (poll(&p, 1, 50) > 0) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    int master = -1, slave = -1;
};

// A started frontend; the terminal answers only the device attributes, as xterm would
// without the newer protocols, unless told to answer more.
struct Started {
    Pty pty;
    Pc pc;
    Terminal terminal{pty.slave, pty.slave};
    explicit Started(std::string answers = "\x1b[?62;22c") {
        std::thread answer([this, answers] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            pty.send(answers);
        });
        std::string error;
        const bool ok = terminal.start(pc, error);
        answer.join();
        EXPECT_TRUE(ok) << error;
        pc.attach(&terminal);
    }
    ~Started() {
        terminal.finish(pc);
        pc.attach(nullptr);
    }
};

TEST(TerminalOnPty, TakesTheTerminalsSizeAndSwitchesItsModesOnAndOff) {
    Started s;
    EXPECT_EQ(s.pc.columns(), 100);
    EXPECT_EQ(s.pc.rows(), 30);
    const std::string setup = s.pty.drain();
    EXPECT_NE(setup.find("\x1b[?2004h"), std::string::npos);  // bracketed paste
    EXPECT_NE(setup.find("\x1b[>4;2m"), std::string::npos);   // modifyOtherKeys
    s.terminal.finish(s.pc);
    const std::string restore = s.pty.drain();
    EXPECT_NE(restore.find("\x1b[?2004l"), std::string::npos);
    EXPECT_NE(restore.find("\x1b[>4m"), std::string::npos);
    EXPECT_NE(restore.find("\x1b[?25h"), std::string::npos);
    EXPECT_NE(restore.find("\x1b[0 q"), std::string::npos);
    termios t{};
    tcgetattr(s.pty.slave, &t);
    EXPECT_TRUE(t.c_lflag & ICANON);
    EXPECT_TRUE(t.c_lflag & ECHO);
}

// The editor as the PC sees it: takes every key waiting, changes the screen, and looks
// for the next key, as the main loop does. True when a key was waiting at that look.
bool takeKeysAndLook(Started& s) {
    platform::Registers r;
    while (s.pc.keysWaiting() > 0) {
        r.ax = 0x1000;
        s.pc.keyboard(r);
    }
    s.pc.write16(Pc::VIDEO_COLOUR, static_cast<std::uint16_t>(0x1700 | (r.ax & 0xFF)));
    r.ax = 0x1100;
    s.pc.keyboard(r);
    return !r.zeroFlag;
}

// A paste that comes in pieces goes to the editor piece by piece, as it is read, but the
// PC shows nothing until it is all in: one frame, at its end. A paste whose end never
// comes is shown once the terminal has sent nothing for a while.
TEST(TerminalOnPty, APasteInPiecesIsTakenAsItComesAndShownOnceAtItsEnd) {
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends ? "the paste ends" : "the paste's end never comes");
        Started s;
        s.pty.send("\x1b[200~abc\r");
        ASSERT_TRUE(s.terminal.waitForInput(s.pc));
        EXPECT_EQ(s.pc.keysWaiting(), 4u);  // a b c Enter, before the rest is sent
        EXPECT_TRUE(s.terminal.inputArriving());
        const auto frames = s.pc.framesPresented();
        std::thread typist([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            s.pty.send(ends ? "def\x1b[201~" : "def");
        });
        EXPECT_TRUE(takeKeysAndLook(s)) << "the look waits for the rest of the paste";
        typist.join();
        EXPECT_EQ(s.pc.keysWaiting(), 3u);
        EXPECT_EQ(s.pc.framesPresented(), frames) << "nothing shown in the middle of a paste";
        EXPECT_EQ(s.terminal.inputArriving(), !ends);
        EXPECT_FALSE(takeKeysAndLook(s));
        // Given up on, the wait ends with nothing: the next look is the one that shows.
        if (!ends) {
            EXPECT_FALSE(takeKeysAndLook(s));
        }
        EXPECT_EQ(s.pc.framesPresented(), frames + 1);
        EXPECT_FALSE(s.terminal.inputArriving());
    }
}

TEST(TerminalOnPty, ALoneEscIsTheEscKeyAndEndOfInputEndsTheRun) {
    Started s;
    s.pty.send("\x1b");
    EXPECT_TRUE(s.terminal.waitForInput(s.pc));
    ASSERT_EQ(s.pc.keysWaiting(), 1u);
    platform::Registers r;
    r.ax = 0x1000;
    s.pc.keyboard(r);
    EXPECT_EQ(r.ax, 0x011B);
    close(s.pty.master);
    s.pty.master = -1;
    EXPECT_FALSE(s.terminal.waitForInput(s.pc));
}

// Stopped by SIGSTOP (or SIGTTIN, SIGTTOU) no handler of the editor runs, and the shell
// that takes the terminal back puts its own modes on it. Continued, the editor must be in
// raw mode again: else keys echo, wait for Enter, and Ctrl-C ends the run.
TEST(TerminalOnPty, ContinuedAfterAStopItDidNotSeeItTakesTheTerminalAgain) {
    Started s;
    termios raw{};
    ASSERT_EQ(tcgetattr(s.pty.slave, &raw), 0);
    termios cooked = raw;
    cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    cooked.c_iflag |= ICRNL | IXON;
    cooked.c_oflag |= OPOST;
    ASSERT_EQ(tcsetattr(s.pty.slave, TCSANOW, &cooked), 0);
    s.pty.drain();
    kill(getpid(), SIGCONT);
    s.pty.send("x\r");
    EXPECT_TRUE(s.terminal.waitForInput(s.pc));
    termios now{};
    ASSERT_EQ(tcgetattr(s.pty.slave, &now), 0);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(now.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(now.c_oflag & OPOST, 0u);
    // And its modes of the terminal again: bracketed paste.
    const std::string again = s.pty.drain();
    EXPECT_NE(again.find("\x1b[?2004h"), std::string::npos);
}

// Around a child program: the editor's last picture sent, then every mode undone (kitty's
// keyboard flags popped, its last report kept from the child, the cursor shown, cooked
// input); afterwards raw mode and the modes again, and the terminal's size as it is now.
TEST(TerminalOnPty, HandsTheTerminalOverInItsOwnStateAndTakesItBackAtItsNewSize) {
    Started s("\x1b[?0u\x1b[?62;22c");  // a terminal with kitty's keyboard protocol
    s.pty.drain();
    s.pc.write16(Pc::VIDEO_COLOUR, 0x1741);  // an 'A' the editor has not shown yet
    // kitty encodes the release of Alt-F5's key before it reads the pop; the child must
    // read only what was typed for it after the answer to the question asked after the pop.
    std::string given;
    std::thread terminalSide([&] {
        for (int i = 0; i < 100 && given.find("\x1b[c") == std::string::npos; ++i)
            given += s.pty.drain();
        s.pty.send("\x1b[108;3:3u\x1b[?62;c" "ls");
    });
    s.terminal.handOver();
    terminalSide.join();
    given += s.pty.drain();
    EXPECT_GT(given.find("\x1b[c"), given.find("\x1b[<u")) << "asked after the pop";
    const auto shown = given.find('A');
    const auto popped = given.find("\x1b[<u");
    ASSERT_NE(shown, std::string::npos) << "the last picture is shown first";
    ASSERT_NE(popped, std::string::npos);
    EXPECT_LT(shown, popped);
    for (const char* undone : {"\x1b[?2004l", "\x1b[?7h", "\x1b[?25h", "\x1b[0 q", "\x1b[?1004l"})
        EXPECT_NE(given.find(undone), std::string::npos) << undone + 1;
    termios t{};
    tcgetattr(s.pty.slave, &t);
    EXPECT_TRUE(t.c_lflag & ICANON);
    EXPECT_TRUE(t.c_lflag & ECHO);
    EXPECT_TRUE(t.c_lflag & ISIG);
    termios raw = t;
    cfmakeraw(&raw);
    tcsetattr(s.pty.slave, TCSANOW, &raw);
    const int flags = fcntl(s.pty.slave, F_GETFL);
    fcntl(s.pty.slave, F_SETFL, flags | O_NONBLOCK);
    char buffer[256];
    const ssize_t n = read(s.pty.slave, buffer, sizeof buffer);
    fcntl(s.pty.slave, F_SETFL, flags);
    tcsetattr(s.pty.slave, TCSANOW, &t);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "ls");

    winsize ws{};
    ws.ws_col = 120;
    ws.ws_row = 40;
    ioctl(s.pty.slave, TIOCSWINSZ, &ws);
    s.terminal.takeBack();
    tcgetattr(s.pty.slave, &t);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    const std::string taken = s.pty.drain();
    EXPECT_NE(taken.find("\x1b[>27u"), std::string::npos);
    EXPECT_NE(taken.find("\x1b[?2004h"), std::string::npos);
    EXPECT_EQ(s.pc.columns(), 120);
    EXPECT_EQ(s.pc.rows(), 40);
}

// A terminal that answers everything it is asked, as kitty does: its keyboard flags, the
// cursor style the user has (a steady bar here), the device attributes.
TEST(TerminalOnPty, KittysLastReleaseStaysOutOfTheShellAndTheCursorStyleIsGivenBack) {
    Pty pty;
    Pc pc;
    Terminal terminal{pty.slave, pty.slave};
    std::thread answer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty.send("\x1b[?0u\x1bP1$r6 q\x1b\\\x1b[?62;c");
    });
    std::string error;
    ASSERT_TRUE(terminal.start(pc, error)) << error;
    answer.join();
    pc.attach(&terminal);
    const std::string setup = pty.drain();
    EXPECT_NE(setup.find("\x1bP$q q\x1b\\"), std::string::npos);  // the style asked for
    EXPECT_NE(setup.find("\x1b[>27u"), std::string::npos);
    EXPECT_NE(setup.find("\x1b="), std::string::npos);  // the keypad in application mode

    // The y that answered the quit question is released as the editor ends: kitty encoded
    // its release before it read the pop. Then the answer to the question asked after the
    // pop, then a key typed for the shell.
    std::string restore;
    std::thread terminalSide([&] {
        for (int i = 0; i < 100 && restore.find("\x1b[c") == std::string::npos; ++i)
            restore += pty.drain();
        pty.send("\x1b[121;1:3u\x1b[?62;c" "ls");
    });
    terminal.finish(pc);
    terminalSide.join();
    pc.attach(nullptr);
    restore += pty.drain();
    const std::size_t pop = restore.find("\x1b[<u");
    ASSERT_NE(pop, std::string::npos);
    EXPECT_GT(restore.find("\x1b[c"), pop);     // asked after the pop
    EXPECT_NE(restore.find("\x1b>"), std::string::npos);  // the keypad as it was
    EXPECT_NE(restore.find("\x1b[6 q"), std::string::npos) << "the user's steady bar";
    EXPECT_EQ(restore.find("\x1b[0 q"), std::string::npos);
    // What the shell reads: only what was typed after the answer.
    fcntl(pty.slave, F_SETFL, fcntl(pty.slave, F_GETFL) | O_NONBLOCK);
    termios t{};
    tcgetattr(pty.slave, &t);
    cfmakeraw(&t);
    tcsetattr(pty.slave, TCSANOW, &t);
    char buffer[256];
    const ssize_t n = read(pty.slave, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "ls");
}

// The Linux console's keypad in application mode sends its operators as SS3 S, R and Q,
// which read as F4, F3 and F2: there the keypad stays in numeric mode.
TEST(TerminalOnPty, TheKeypadStaysNumericOnTheLinuxConsole) {
    const char* was = std::getenv("TERM");
    const std::string saved = was ? was : "";
    setenv("TERM", "linux", 1);
    {
        Pty pty;
        Pc pc;
        Terminal terminal{pty.slave, pty.slave};
        std::string error;
        ASSERT_TRUE(terminal.start(pc, error)) << error;
        const std::string setup = pty.drain();
        EXPECT_NE(setup.find("\x1b[?2004h"), std::string::npos);
        EXPECT_EQ(setup.find("\x1b="), std::string::npos);
        terminal.finish(pc);
        EXPECT_EQ(pty.drain().find("\x1b>"), std::string::npos);
    }
    if (was) setenv("TERM", saved.c_str(), 1);
    else unsetenv("TERM");
}

}  // namespace
