// The window's keyboard: SDL's key and text events become the keystroke words of the
// enhanced keyboard and the shift flags follow the modifier keys as they go down and up.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <csignal>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/key_dispatch.h"
#include "app/main_loop.h"
#include "platform/bios_data.h"
#include "platform/host/child_programs.h"
#include "platform/host/dos_files.h"
#include "platform/host/memory_blocks.h"
#include "platform/host/spooler_printer.h"
#include "platform/pc/pc.h"
#include "platform/window/window.h"

namespace {

using platform::Registers;
using platform::pc::Pc;
using platform::window::Window;
namespace shift = platform::shift;

// The fields not set here are zero, so no event counts as a repeat. mod is the state of the
// modifiers once the event has happened: Left Shift going down carries KMOD_LSHIFT itself, going
// up it does not.
SDL_Event keyEvent(Uint32 type, SDL_Scancode s, Uint16 mod, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = s;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event down(SDL_Scancode s, Uint16 mod = KMOD_NONE, SDL_Keycode sym = SDLK_UNKNOWN) {
    return keyEvent(SDL_KEYDOWN, s, mod, sym);
}
SDL_Event up(SDL_Scancode s, Uint16 mod = KMOD_NONE) { return keyEvent(SDL_KEYUP, s, mod); }
SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The last byte is left at zero, so the text is terminated even when utf8 has to be cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// The next keystroke as int 16h function 10h gives it, the flag byte while it is read, the
// character typed beside it and the number of the paste it came in.
struct Read {
    std::uint16_t word;
    std::uint8_t flags;
    char32_t character;
    std::uint16_t paste;
};
// Empties the queue, oldest key first. keysWaiting() is asked before each read, so function 10h is
// not called on an empty queue. The flags and the character are fetched before the next read, and
// a second Registers keeps the word in r.ax intact.
std::vector<Read> readAll(Pc& pc) {
    std::vector<Read> out;
    while (pc.keysWaiting()) {
        Registers r;
        r.ax = 0x1000;
        pc.keyboard(r);
        Registers f;
        f.ax = 0x0200;
        pc.keyboard(f);
        out.push_back({r.ax, f.al(), pc.keyCharacter(), r.cx});
    }
    return out;
}

// Events that together must make exactly one keystroke, tried on a Pc and a Window of their own.
// character stays 0 where nothing is expected beside the word.
struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::uint16_t word;
    char32_t character = 0;
};

std::vector<Case> dispatchKeys() {
    std::vector<Case> cases;
    // SDL numbers F1 to F10 in sequence, as the PC's scan codes do: i = 9 is F10, 44h plain and
    // 71h with Alt.
    for (int i = 0; i < 10; ++i) {
        const auto f = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i);
        cases.push_back({"F1-F10", {down(f)}, static_cast<std::uint16_t>((0x3B + i) << 8)});
        cases.push_back({"Alt-F1-F10", {down(f, KMOD_LALT)}, static_cast<std::uint16_t>((0x68 + i) << 8)});
    }
    const struct {
        SDL_Scancode key;
        std::uint16_t word;
    } block[] = {{SDL_SCANCODE_HOME, 0x47E0}, {SDL_SCANCODE_UP, 0x48E0}, {SDL_SCANCODE_PAGEUP, 0x49E0},
                 {SDL_SCANCODE_LEFT, 0x4BE0}, {SDL_SCANCODE_RIGHT, 0x4DE0}, {SDL_SCANCODE_END, 0x4FE0},
                 {SDL_SCANCODE_DOWN, 0x50E0}, {SDL_SCANCODE_PAGEDOWN, 0x51E0},
                 {SDL_SCANCODE_INSERT, 0x52E0}, {SDL_SCANCODE_DELETE, 0x53E0}};
    // The low byte E0h tells these keys from the pad's: Up is 48E0h here, while pad 8 without Num
    // Lock is 4800h in the next test.
    for (const auto& b : block) cases.push_back({"cursor block", {down(b.key)}, b.word});
    // Ctrl-F9 and Ctrl-F1 to Ctrl-F3 are left out on purpose: the test below fails on a scan code
    // that the dispatch table lacks.
    const auto ctrl = [&](SDL_Scancode s, std::uint16_t w) { cases.push_back({"Ctrl", {down(s, KMOD_RCTRL)}, w}); };
    ctrl(SDL_SCANCODE_LEFT, 0x73E0);
    ctrl(SDL_SCANCODE_RIGHT, 0x74E0);
    ctrl(SDL_SCANCODE_END, 0x75E0);
    ctrl(SDL_SCANCODE_PAGEDOWN, 0x76E0);
    ctrl(SDL_SCANCODE_PAGEUP, 0x84E0);
    ctrl(SDL_SCANCODE_F4, 0x6100);
    ctrl(SDL_SCANCODE_F5, 0x6200);
    ctrl(SDL_SCANCODE_F6, 0x6300);
    ctrl(SDL_SCANCODE_F7, 0x6400);
    ctrl(SDL_SCANCODE_F8, 0x6500);
    ctrl(SDL_SCANCODE_F10, 0x6700);
    cases.push_back({"Shift-F7", {down(SDL_SCANCODE_F7, KMOD_LSHIFT)}, 0x5A00});
    cases.push_back({"Shift-F10", {down(SDL_SCANCODE_F10, KMOD_RSHIFT)}, 0x5D00});
    return cases;
}

TEST(WindowKeys, EveryKeyOfTheDispatchTableGivesItsScanCode) {
    const auto cases = dispatchKeys();
    std::set<std::uint8_t> given;
    for (const Case& c : cases) {
        Pc pc;
        Window w;
        for (const SDL_Event& e : c.events) w.handle(pc, e);
        const auto keys = readAll(pc);
        ASSERT_EQ(keys.size(), 1u) << c.name;
        EXPECT_EQ(keys[0].word, c.word) << c.name << " " << std::hex << c.word;
        given.insert(static_cast<std::uint8_t>(keys[0].word >> 8));
    }
    std::set<std::uint8_t> table;
    for (const auto& b : app::KeyDispatchTable) table.insert(b.scanCode);
    // Compared both ways: a command with a new scan code in app::KeyDispatchTable needs a case in
    // dispatchKeys() as well.
    EXPECT_EQ(given, table) << "every command key, and no other";
}

TEST(WindowKeys, CharactersPadKeysAndControlKeysGiveTheirWords) {
    // The key event gives the scan code and the text after it the character: 1Eh and 61h make
    // 1E61h, one keystroke and not two. Text without a key has scan code 0, as in 0082h. With Ctrl
    // or Alt held the text is ignored, and so is the pad's digit without Num Lock.
    const std::vector<Case> cases = {
        {"a", {down(SDL_SCANCODE_A, KMOD_NONE, SDLK_a), text("a")}, 0x1E61},
        {"A with Caps Lock", {down(SDL_SCANCODE_A, KMOD_CAPS, SDLK_a), text("A")}, 0x1E41},
        {"e acute from the layout", {text("\xC3\xA9")}, 0x0082, U'\u00E9'},
        {"a box corner", {text("\xE2\x94\x8C")}, 0x00DA, U'\u250C'},
        {"a euro sign, which the code page lacks", {text("\xE2\x82\xAC")}, 0x0000, U'\u20AC'},
        {"Ctrl-A, its text dropped", {down(SDL_SCANCODE_A, KMOD_LCTRL, SDLK_a), text("a")}, 0x1E01},
        {"Alt-X", {down(SDL_SCANCODE_X, KMOD_LALT, SDLK_x), text("x")}, 0x2D00},
        {"pad 8 without Num Lock", {down(SDL_SCANCODE_KP_8), text("8")}, 0x4800},
        {"pad 8 with Num Lock", {down(SDL_SCANCODE_KP_8, KMOD_NUM), text("8")}, 0x4838},
        {"pad Enter", {down(SDL_SCANCODE_KP_ENTER)}, 0xE00D},
        {"Esc", {down(SDL_SCANCODE_ESCAPE)}, 0x011B},
        {"Backspace", {down(SDL_SCANCODE_BACKSPACE)}, 0x0E08},
        {"Tab", {down(SDL_SCANCODE_TAB), text("\t")}, 0x0F09},
    };
    for (const Case& c : cases) {
        Pc pc;
        Window w;
        for (const SDL_Event& e : c.events) w.handle(pc, e);
        const auto keys = readAll(pc);
        ASSERT_EQ(keys.size(), 1u) << c.name;
        EXPECT_EQ(keys[0].word, c.word) << c.name;
        EXPECT_EQ(keys[0].character, c.character) << c.name;
        EXPECT_EQ(keys[0].paste, 0) << c.name << ": typed, not pasted";
    }
}

TEST(WindowKeys, ShiftEnterIsEnterWithShiftHeldAndPlainEnterHoldsNone) {
    Pc pc;
    Window w;
    w.handle(pc, down(SDL_SCANCODE_RETURN));
    w.handle(pc, down(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT));
    w.handle(pc, down(SDL_SCANCODE_RETURN, KMOD_LSHIFT));
    w.handle(pc, up(SDL_SCANCODE_LSHIFT));
    // No event of Right Shift itself came before; the modifiers carried by Enter are enough to set
    // the flag.
    w.handle(pc, down(SDL_SCANCODE_RETURN, KMOD_RSHIFT));
    // Nothing is read until all five events are in, and by then Right Shift is held. keys[0] still
    // has to show no Shift, so the flags must be kept with each keystroke rather than taken at
    // reading time.
    const auto keys = readAll(pc);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].word, 0x1C0D);
    EXPECT_EQ(keys[0].flags & shift::EITHER_SHIFT, 0);
    EXPECT_EQ(keys[1].word, 0x1C0D);
    EXPECT_EQ(keys[1].flags & shift::EITHER_SHIFT, shift::LEFT_SHIFT) << "Shift held while it is read";
    EXPECT_EQ(keys[2].flags & shift::EITHER_SHIFT, shift::RIGHT_SHIFT);
}

TEST(WindowKeys, ModifierKeysAndLocksSetTheShiftFlagsAsTheyGoDownAndUp) {
    Pc pc;
    Window w;
    struct Step {
        SDL_Event e;
        std::uint8_t flags;
    };
    // One Pc and one Window go through all the steps, so the order matters: each row gives the
    // flags left by everything up to it.
    const Step steps[] = {
        {down(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), shift::LEFT_SHIFT},
        {down(SDL_SCANCODE_RSHIFT, KMOD_LSHIFT | KMOD_RSHIFT), shift::EITHER_SHIFT},
        {up(SDL_SCANCODE_LSHIFT, KMOD_RSHIFT), shift::RIGHT_SHIFT},
        {up(SDL_SCANCODE_RSHIFT), 0},
        {down(SDL_SCANCODE_LCTRL, KMOD_LCTRL), shift::CTRL},
        {down(SDL_SCANCODE_RALT, KMOD_LCTRL | KMOD_RALT), shift::CTRL | shift::ALT},
        {up(SDL_SCANCODE_LCTRL, KMOD_RALT), shift::ALT},
        {up(SDL_SCANCODE_RALT, KMOD_NONE), 0},
        {down(SDL_SCANCODE_CAPSLOCK, KMOD_CAPS), shift::CAPS_LOCK},
        {down(SDL_SCANCODE_NUMLOCKCLEAR, KMOD_CAPS | KMOD_NUM), shift::CAPS_LOCK | shift::NUM_LOCK},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(w.handle(pc, s.e)) << "a change of the flags is something for the editor";
        // The Ins toggle is masked out because its starting state is not assumed; it is tested by
        // itself below.
        EXPECT_EQ(pc.shiftFlags() & ~shift::INSERT, s.flags);
    }
    EXPECT_EQ(pc.keysWaiting(), 0u) << "modifier keys are no keystrokes";
    const bool insert = pc.shiftFlags() & shift::INSERT;
    w.handle(pc, down(SDL_SCANCODE_INSERT, KMOD_CAPS | KMOD_NUM));
    EXPECT_NE((pc.shiftFlags() & shift::INSERT) != 0, insert) << "Ins flips the toggle";
}

SDL_Event windowClosed() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return e;
}

TEST(WindowKeys, ClosingTheWindowIsQuitAndASecondCloseWhileItAsksEndsAsSigterm) {
    Pc pc;
    Window w;
    // The first close only becomes a keystroke, so the editor can ask before it quits, and no
    // signal is set yet.
    EXPECT_TRUE(w.handle(pc, windowClosed()));
    auto keys = readAll(pc);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].word, 0x3B00) << "F1";
    EXPECT_EQ(w.endingSignal(), 0);
    w.handle(pc, down(SDL_SCANCODE_N, KMOD_NONE, SDLK_n));  // an answer: a later close asks anew
    w.handle(pc, text("n"));
    // The answer N has cleared the first close, so this one counts as a first again. The next
    // comes with no key between and sets the signal.
    w.handle(pc, windowClosed());
    EXPECT_EQ(w.endingSignal(), 0);
    w.handle(pc, windowClosed());
    EXPECT_EQ(w.endingSignal(), SIGTERM) << "closed again while the question waits";

    // A fresh window, since endingSignal() of the other is SIGTERM already. SDL_QUIT sets it
    // without an earlier close.
    Window signalled;
    SDL_Event quit{};
    quit.type = SDL_QUIT;  // SIGINT or SIGTERM, as SDL reports them
    signalled.handle(pc, quit);
    EXPECT_EQ(signalled.endingSignal(), SIGTERM);
}

TEST(WindowKeys, APasteWithShiftInsArrivesAsTypedKeysOfOnePasteWithTheLineBreaksAsEnter) {
    Pc pc;
    Window w;
    std::string error;
    // SDL's clipboard needs its video subsystem, so start() has to come before any text is put
    // there.
    ASSERT_TRUE(w.start(pc, error)) << error;
    ASSERT_EQ(SDL_SetClipboardText("ab\ncd\xE2\x82\xAC"), 0) << SDL_GetError();
    EXPECT_TRUE(w.handle(pc, down(SDL_SCANCODE_INSERT, KMOD_LSHIFT)));
    const auto first = readAll(pc);
    std::vector<std::uint16_t> words;
    for (const Read& r : first) words.push_back(r.word);
    // Six characters make six keystrokes: the line feed becomes 1C0Dh, and the three UTF-8 bytes
    // of the euro sign a single 0000h. Shift-Ins adds no keystroke of its own.
    EXPECT_EQ(words, (std::vector<std::uint16_t>{0x1E61, 0x3062, 0x1C0D, 0x2E63, 0x2064, 0x0000}));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back().character, U'\u20AC') << "a character the code page lacks comes beside";
    for (const Read& r : first) EXPECT_EQ(r.paste, first[0].paste) << "every key of one paste";
    EXPECT_NE(first[0].paste, 0) << "a paste, not typed keys";
    // The clipboard still holds the same text, so the paste number is what tells the two apart.
    w.handle(pc, down(SDL_SCANCODE_INSERT, KMOD_LSHIFT));
    const auto second = readAll(pc);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second[0].paste, first[0].paste) << "each paste has its own number";
}

SDL_Event motion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

TEST(WindowMouse, MotionIsEightUnitsACellAndTheWheelNotchesOnlyWhileAListReadsTheMouse) {
    Pc pc;
    Window w;
    std::string error;
    ASSERT_TRUE(w.start(pc, error)) << error;  // 720 x 540: a cell is 9 x 21.6 pixels
    // This motion is dropped, not saved up: once the mouse is wanted, nine pixels give 8 units and
    // not 88.
    EXPECT_FALSE(w.handle(pc, motion(90, 90))) << "the pointer is the host's while no list reads it";
    EXPECT_EQ(pc.mouseX(), 0);
    w.wantMouse(true);
    EXPECT_TRUE(w.handle(pc, motion(9, 27)));
    EXPECT_EQ(pc.mouseX(), 8) << "one cell across";
    EXPECT_EQ(pc.mouseY(), 10) << "a cell and a quarter down";
    EXPECT_FALSE(w.handle(pc, motion(0, 1))) << "less than a unit is kept";
    w.handle(pc, motion(0, 2));
    // A pixel down is 8 / 21.6 = 0.37 of a unit. Three pixels make 1.11, so Y moves by one and the
    // rest is below a unit.
    EXPECT_EQ(pc.mouseY(), 11) << "and added to the next motion";
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;  // towards the user
    EXPECT_TRUE(w.handle(pc, wheel));
    Registers r;
    r.ax = 0x0003;
    pc.mouse(r);
    // The sign turns round: SDL counts away from the user as positive, the high byte of BX counts
    // downwards. The cast makes that byte signed, so a turn the other way would read as negative.
    EXPECT_EQ(static_cast<std::int8_t>(r.bx >> 8), 2) << "two notches down";
}

// A frontend for the editor's run: the window, with SDL events handed to it whenever the
// editor waits, and checks made between them.
class Driven final : public platform::pc::Frontend {
public:
    explicit Driven(Window& w) : window_(w) {}
    // Each call adds one step, and the steps run in the order they were added.
    Driven& events(std::vector<SDL_Event> e) {
        steps_.emplace_back(std::move(e));
        return *this;
    }
    Driven& then(std::function<void()> check) {
        steps_.emplace_back(std::move(check));
        return *this;
    }
    void present(const Pc& pc) override { window_.present(pc, {true, true}); }
    // Runs steps until one has given the editor something to do. A check therefore runs when the
    // editor comes back to wait, after it has dealt with the events before it. If handle() returns
    // false for all the events of a step, the next step follows at once. false means the steps are
    // used up.
    bool waitForInput(Pc& pc) override {
        while (!steps_.empty()) {
            auto step = std::move(steps_.front());
            steps_.pop_front();
            if (auto* check = std::get_if<std::function<void()>>(&step)) {
                (*check)();
                continue;
            }
            bool fed = false;
            // With |= handle() is still called once fed is true, so all events of the step reach
            // the window; || would stop at the first that counted.
            for (const SDL_Event& e : std::get<std::vector<SDL_Event>>(step)) fed |= window_.handle(pc, e);
            if (fed) return true;
        }
        return false;
    }

private:
    Window& window_;
    std::deque<std::variant<std::vector<SDL_Event>, std::function<void()>>> steps_;
};

// Takes the characters from the text cells rather than from the picture, so a label can be
// searched for as a string.
std::string row(const Pc& pc, int r) {
    std::string s;
    for (int c = 0; c < pc.columns(); ++c) s += static_cast<char>(pc.cell(r, c).character);
    return s;
}

TEST(WindowKeys, ShiftHeldAloneShowsTheShiftLabelsOnTheBarUntilItIsReleased) {
    Pc pc;
    Window window;
    std::string error;
    ASSERT_TRUE(window.start(pc, error)) << error;
    platform::host::HostMemoryBlocks blocks;
    platform::host::HostDosFiles files;
    platform::host::HostDosPrograms programs;
    platform::host::SpoolerPrinter printer;
    platform::Machine machine = pc.machine(blocks, files, programs, printer);
    Driven driven(window);
    std::string plain, shifted, released;
    // Row 24 is the bottom one of 25. The first check runs at the first wait, before any event.
    // The strings are captured by reference; one whose check did not run stays empty, and the
    // searches for its labels below fail.
    driven.then([&] { plain = row(pc, 24); })
        .events({down(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT)})
        .then([&] { shifted = row(pc, 24); })
        .events({up(SDL_SCANCODE_LSHIFT)})
        .then([&] { released = row(pc, 24); });
    pc.attach(&driven);
    // The run can end by PowerOff as well as by returning; catching it lets the frontend be
    // detached and the strings compared.
    try {
        app::startUp(machine, app::StartUpRequest{});
    } catch (const platform::pc::PowerOff&) {
    }
    // driven is declared after pc and so destroyed before it; detaching leaves pc no pointer to a
    // frontend that is gone.
    pc.attach(nullptr);
    EXPECT_NE(plain.find("quit"), std::string::npos) << plain;
    EXPECT_NE(shifted.find("merge"), std::string::npos) << shifted;
    EXPECT_NE(shifted.find("replace"), std::string::npos) << shifted;
    EXPECT_EQ(shifted.find("quit"), std::string::npos) << shifted;
    EXPECT_EQ(released, plain);
    EXPECT_EQ(pc.keysWaiting(), 0u);
}

}  // namespace
