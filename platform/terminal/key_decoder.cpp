#include "platform/terminal/key_decoder.h"

#include <array>
#include <optional>

#include "platform/ascii_runs.h"
#include "platform/terminal/cp437.h"

namespace platform::terminal {

using pc::Key;
using pc::Modifiers;
namespace shift = pc::shift;

// A parsed CSI sequence. "1;5:3" becomes the fields {1} and {5, 3}, and an omitted number is
// stored as −1 so that get can supply the default for its place.
struct KeyDecoder::Params {
    char prefix = 0;        // '?', '<', '=' or '>' before the parameters
    char intermediate = 0;  // '$' or ' ' before the final byte
    std::vector<std::vector<int>> fields;

    // Field i, part j (parts are separated by ':'); def when left out.
    int get(std::size_t i, std::size_t j, int def) const {
        if (i >= fields.size() || j >= fields[i].size() || fields[i][j] < 0) return def;
        return fields[i][j];
    }
    std::size_t count() const { return fields.size(); }
};

namespace {

constexpr char ESC = '\x1b';
constexpr std::string_view PASTE_END = "\x1b[201~";
// A sequence longer than this is not a key: it is dropped rather than held for ever.
constexpr std::size_t LONGEST_SEQUENCE = 128;

// kitty's numbers for the keys that have no character.
namespace kitty {
constexpr int ESCAPE = 27, ENTER = 13, TAB = 9, BACKSPACE = 127;
// The range tests and table lookups in kittyKey rely on these blocks being contiguous.
constexpr int PUA_FIRST = 57344;  // the private-use block the functional keys live in
constexpr int FUNCTIONAL_ESCAPE = 57344, FUNCTIONAL_END = 57357;
constexpr int CAPS_LOCK = 57358, SCROLL_LOCK = 57359, NUM_LOCK = 57360;
constexpr int F1 = 57364, F12 = 57375;
constexpr int KP_0 = 57399, KP_9 = 57408, KP_DECIMAL = 57409, KP_DIVIDE = 57410,
              KP_MULTIPLY = 57411, KP_SUBTRACT = 57412, KP_ADD = 57413, KP_ENTER = 57414,
              KP_EQUAL = 57415, KP_SEPARATOR = 57416, KP_LEFT = 57417, KP_BEGIN = 57427;
constexpr int LEFT_SHIFT = 57441, LEFT_CONTROL = 57442, LEFT_ALT = 57443;
constexpr int RIGHT_SHIFT = 57447, RIGHT_CONTROL = 57448, RIGHT_ALT = 57449;
constexpr int EVENT_RELEASE = 3;
constexpr int CAPS_BIT = 64, NUM_BIT = 128;
}  // namespace kitty

// Modifier parameter bits (the parameter is 1 + these).
constexpr int MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4;

// Which of the modifier keys kitty has seen go down.
constexpr std::uint8_t DOWN_LSHIFT = 0x01, DOWN_RSHIFT = 0x02, DOWN_LCTRL = 0x04,
                       DOWN_RCTRL = 0x08, DOWN_LALT = 0x10, DOWN_RALT = 0x20;
constexpr std::uint8_t HELD_BITS = shift::RIGHT_SHIFT | shift::LEFT_SHIFT | shift::CTRL | shift::ALT;
constexpr std::uint8_t LOCK_BITS = shift::CAPS_LOCK | shift::NUM_LOCK;

// The parameter carries 1 + bits, so callers subtract 1 first: parameter 5 gives 4, which is Ctrl.
// Bits beyond these three, such as the locks, are ignored here.
Modifiers modsOf(int bits) {
    return Modifiers{(bits & MOD_SHIFT) != 0, (bits & MOD_CTRL) != 0, (bits & MOD_ALT) != 0};
}

Modifiers combined(Modifiers a, Modifiers b) {
    return Modifiers{a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt};
}

// The cursor block keys and the function keys as CSI n ~ numbers them.
std::optional<std::pair<Key, bool>> tildeKey(int n) {  // the key, and whether Shift is implied
    switch (n) {
    case 1: case 7: return std::pair{Key::Home, false};
    case 2: return std::pair{Key::Ins, false};
    case 3: return std::pair{Key::Del, false};
    case 4: case 8: return std::pair{Key::End, false};
    case 5: return std::pair{Key::PgUp, false};
    case 6: return std::pair{Key::PgDn, false};
    case 11: return std::pair{Key::F1, false};
    case 12: return std::pair{Key::F2, false};
    case 13: return std::pair{Key::F3, false};
    case 14: return std::pair{Key::F4, false};
    case 15: return std::pair{Key::F5, false};
    case 17: return std::pair{Key::F6, false};
    case 18: return std::pair{Key::F7, false};
    case 19: return std::pair{Key::F8, false};
    case 20: return std::pair{Key::F9, false};
    case 21: return std::pair{Key::F10, false};
    case 23: return std::pair{Key::F11, false};
    case 24: return std::pair{Key::F12, false};
    // rxvt and the Linux console send Shift-F3 … Shift-F10 as F13 … F20.
    case 25: return std::pair{Key::F3, true};
    case 26: return std::pair{Key::F4, true};
    case 28: return std::pair{Key::F5, true};
    case 29: return std::pair{Key::F6, true};
    case 31: return std::pair{Key::F7, true};
    case 32: return std::pair{Key::F8, true};
    case 33: return std::pair{Key::F9, true};
    case 34: return std::pair{Key::F10, true};
    default: return std::nullopt;
    }
}

std::optional<Key> letterKey(char c) {
    switch (c) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'E': case 'G': return Key::Center;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    default: return std::nullopt;
    }
}

// rxvt's arrows: lower-case finals, with Shift after CSI and with Ctrl after SS3.
std::optional<Key> rxvtArrow(char c) {
    switch (c) {
    case 'a': return Key::Up;
    case 'b': return Key::Down;
    case 'c': return Key::Right;
    case 'd': return Key::Left;
    default: return std::nullopt;
    }
}

// The numeric pad without Num Lock, by digit.
constexpr Key KEYPAD_CURSOR[10] = {Key::Ins,  Key::End,    Key::Down,  Key::PgDn, Key::Left,
                                   Key::Center, Key::Right, Key::Home, Key::Up,   Key::PgUp};

// st's cursor-block keys while the keypad is in numeric mode: the sequences of the
// editing functions the keys are named after. n is the one parameter, 0 for none.
struct StForm {
    char final;
    int n;
    Key key;
    Modifiers mods;
};
constexpr StForm ST_FORMS[] = {
    {'h', 4, Key::Ins, {}},                  // Insert: set insert mode
    {'l', 4, Key::Ins, {true, false, false}},  // Shift-Insert: reset it
    {'L', 0, Key::Ins, {false, true, false}},  // Ctrl-Insert: insert line
    {'P', 0, Key::Del, {}},                  // Delete: delete character
    {'M', 0, Key::Del, {false, true, false}},  // Ctrl-Delete: delete line
    {'K', 2, Key::Del, {true, false, false}},  // Shift-Delete: erase the line
    {'J', 0, Key::End, {false, true, false}},  // Ctrl-End: erase below
    {'K', 0, Key::End, {true, false, false}},  // Shift-End: erase to the line's end
    {'J', 2, Key::Home, {true, false, false}},  // Shift-Home: erase the screen
};

// kitty's KP_LEFT … KP_BEGIN.
constexpr Key KEYPAD_FUNCTIONAL[11] = {Key::Left, Key::Right, Key::Up,  Key::Down,
                                       Key::PgUp, Key::PgDn,  Key::Home, Key::End,
                                       Key::Ins,  Key::Del,   Key::Center};

// kitty's ESCAPE … END in the private-use block.
constexpr Key FUNCTIONAL[14] = {Key::Esc,   Key::Enter, Key::Tab, Key::Backspace, Key::Ins,
                                Key::Del,   Key::Left,  Key::Right, Key::Up,      Key::Down,
                                Key::PgUp,  Key::PgDn,  Key::Home, Key::End};

// What Shift makes of a key on the US layout, for keys reported without their text.
char shiftedAscii(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 0x20);
    constexpr std::string_view PLAIN = "1234567890-=[]\\;',./`";
    constexpr std::string_view SHIFTED = "!@#$%^&*()_+{}|:\"<>?~";
    const std::size_t i = PLAIN.find(c);
    return i == std::string_view::npos ? c : SHIFTED[i];
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Emitting keys

std::uint8_t KeyDecoder::heldBits(Modifiers mods) const {
    std::uint8_t held = 0;
    if (live_) {
        if (down_ & DOWN_LSHIFT) held |= shift::LEFT_SHIFT;
        if (down_ & DOWN_RSHIFT) held |= shift::RIGHT_SHIFT;
        if (down_ & (DOWN_LCTRL | DOWN_RCTRL)) held |= shift::CTRL;
        if (down_ & (DOWN_LALT | DOWN_RALT)) held |= shift::ALT;
    }
    if (mods.shift && !(held & (shift::LEFT_SHIFT | shift::RIGHT_SHIFT))) held |= shift::LEFT_SHIFT;
    if (mods.ctrl) held |= shift::CTRL;
    if (mods.alt) held |= shift::ALT;
    // The console's own record of held keys is added last, since its sequences may say nothing of
    // them.
    if (console_) held |= consoleHeld_ & HELD_BITS;
    return held;
}

std::optional<bool> KeyDecoder::lockOn(std::uint8_t lockBit) const {
    if (live_) return (locks_ & lockBit) != 0;
    if (console_) return (consoleHeld_ & lockBit) != 0;
    return std::nullopt;
}

Modifiers KeyDecoder::typedShift(char32_t c, Modifiers mods) const {
    // Caps Lock is taken as off where the terminal does not say: it is off far more often.
    if (c >= 'A' && c <= 'Z' && !lockOn(shift::CAPS_LOCK).value_or(false)) mods.shift = true;
    return mods;
}

// A key without a BIOS word arrives here as an empty optional and is dropped, so callers need not
// test for it.
void KeyDecoder::emit(std::optional<std::uint16_t> word, Modifiers mods, std::vector<Input>& out) {
    if (word) out.push_back(KeyInput{*word, heldBits(mods)});
}

// The common exit for named keys. On the console the recorded shift keys are merged in before the
// BIOS word is looked up, because Ctrl or Alt with a key has a word of its own.
void KeyDecoder::key(Key k, Modifiers mods, bool grey, std::vector<Input>& out) {
    if (console_) {
        const Modifiers held{(consoleHeld_ & (shift::LEFT_SHIFT | shift::RIGHT_SHIFT)) != 0,
                             (consoleHeld_ & shift::CTRL) != 0, (consoleHeld_ & shift::ALT) != 0};
        mods = combined(mods, held);
        // The console's keymap turns Shift-F1 and Shift-F2 into F11 and F12.
        if (held.shift && k == Key::F11) k = Key::F1;
        if (held.shift && k == Key::F12) k = Key::F2;
    }
    emit(pc::keystroke(k, mods, grey), mods, out);
}

void KeyDecoder::character(char32_t c, Modifiers mods, std::vector<Input>& out) {
    if (printableAscii(c)) {
        const char ch = static_cast<char>(c);
        auto word = pc::charKeystroke(ch, mods);
        // Ctrl with a key that has no Ctrl form on the PC: the key alone.
        if (!word) word = pc::charKeystroke(ch, {});
        emit(word, mods, out);
        return;
    }
    // Text beyond ASCII arrives as if typed with Alt on the numeric pad, the character
    // itself beside it for a text that holds characters (a UTF-8 text); one the code page
    // lacks has no byte at all, and only such a text takes it.
    if (c < 0xA0) return;  // the C1 controls are no text
    const auto byte = cp437Of(c);
    out.push_back(KeyInput{byte ? pc::altNumpadKeystroke(*byte) : std::uint16_t{0}, 0, c});
}

void KeyDecoder::controlByte(std::uint8_t b, bool alt, std::vector<Input>& out) {
    const Modifiers altOnly{false, false, alt};
    switch (b) {
    case 0x0D: key(Key::Enter, altOnly, true, out); return;
    case 0x0A: key(Key::Enter, {false, true, alt}, true, out); return;
    case 0x09: key(Key::Tab, altOnly, true, out); return;
    case 0x7F: key(Key::Backspace, altOnly, true, out); return;
    case 0x08: key(Key::Backspace, {false, eraseIsDel_, alt}, true, out); return;
    default: break;
    }
    char c = 0;
    if (b == 0x00) c = '2';
    else if (b <= 0x1A) c = static_cast<char>('a' + b - 1);
    else if (b == 0x1C) c = '\\';
    else if (b == 0x1D) c = ']';
    else if (b == 0x1E) c = '6';
    else if (b == 0x1F) c = '-';
    if (c) character(static_cast<char32_t>(c), {false, true, alt}, out);
}

// ---------------------------------------------------------------------------------------
// kitty's live modifiers

void KeyDecoder::reportHeld(std::vector<Input>& out) {
    const std::uint8_t now = static_cast<std::uint8_t>(heldBits({}) | locks_);
    if (now == reported_) return;
    reported_ = now;
    out.push_back(ShiftInput{now, static_cast<std::uint8_t>(HELD_BITS | LOCK_BITS)});
}

// Brings down_ into line with the modifier bits of a sequence, which repairs the state after a
// press or release that was never seen. Does nothing without live modifiers.
void KeyDecoder::reconcile(int bits, std::vector<Input>& out) {
    if (!live_) return;
    // The bits do not name a side. A clear bit releases both; a set bit keeps whichever side is
    // recorded and assumes the left one when there is none.
    auto follow = [&](int bit, std::uint8_t left, std::uint8_t right) {
        if (!(bits & bit)) down_ &= static_cast<std::uint8_t>(~(left | right));
        else if (!(down_ & (left | right))) down_ |= left;
    };
    follow(MOD_SHIFT, DOWN_LSHIFT, DOWN_RSHIFT);
    follow(MOD_CTRL, DOWN_LCTRL, DOWN_RCTRL);
    follow(MOD_ALT, DOWN_LALT, DOWN_RALT);
    locks_ = static_cast<std::uint8_t>(((bits & kitty::CAPS_BIT) ? shift::CAPS_LOCK : 0) |
                                       ((bits & kitty::NUM_BIT) ? shift::NUM_LOCK : 0));
    reportHeld(out);
}

// Handles the press or release of a modifier key itself. Codes without a case here leave own at 0
// and just have the bits reconciled.
void KeyDecoder::modifierKeyEvent(int code, int bits, bool release, std::vector<Input>& out) {
    if (!live_) return;
    std::uint8_t own = 0;
    switch (code) {
    case kitty::LEFT_SHIFT: own = DOWN_LSHIFT; break;
    case kitty::RIGHT_SHIFT: own = DOWN_RSHIFT; break;
    case kitty::LEFT_CONTROL: own = DOWN_LCTRL; break;
    case kitty::RIGHT_CONTROL: own = DOWN_RCTRL; break;
    case kitty::LEFT_ALT: own = DOWN_LALT; break;
    case kitty::RIGHT_ALT: own = DOWN_RALT; break;
    default: break;  // a lock key: its state is in the bits
    }
    // The bits already show this key's own state after the event; the other groups are
    // reconciled from them, this key's own from the event itself.
    const std::uint8_t before = down_;
    reconcile(bits, out);
    if (own) {
        const std::uint8_t group = (own & (DOWN_LSHIFT | DOWN_RSHIFT)) ? (DOWN_LSHIFT | DOWN_RSHIFT)
                                   : (own & (DOWN_LCTRL | DOWN_RCTRL)) ? (DOWN_LCTRL | DOWN_RCTRL)
                                                                       : (DOWN_LALT | DOWN_RALT);
        // Put back what reconcile did to this key's group. If right Shift goes down with nothing
        // held, reconcile would assume the left one; restoring the empty group and adding own
        // leaves just the right. Releasing one of two Shifts likewise keeps the other.
        down_ = static_cast<std::uint8_t>((down_ & ~group) | (before & group));
        if (release) down_ &= static_cast<std::uint8_t>(~own);
        else down_ |= own;
        reportHeld(out);
    }
}

// Forgets the held modifier keys, for when their releases may not be seen. The lock bits stay as
// they were.
void KeyDecoder::releaseModifiers(std::vector<Input>& out) {
    down_ = 0;
    if (live_) reportHeld(out);
}

// ---------------------------------------------------------------------------------------
// Sequences

void KeyDecoder::kittyKey(const Params& p, std::vector<Input>& out, bool alt) {
    const int code = p.get(0, 0, 0);
    const int bits = std::max(0, p.get(1, 0, 1) - 1);
    const bool release = p.get(1, 1, 1) == kitty::EVENT_RELEASE;
    // Modifier keys are taken before the release test below, because their releases matter as much
    // as their presses.
    if ((code >= kitty::CAPS_LOCK && code <= kitty::NUM_LOCK) ||
        (code >= kitty::LEFT_SHIFT && code <= kitty::RIGHT_ALT + 3)) {
        modifierKeyEvent(code, bits, release, out);
        return;
    }
    // A release still updates the shift state, and then produces no key.
    reconcile(bits, out);
    if (release) return;
    Modifiers mods = modsOf(bits);
    if (alt) mods.alt = true;
    switch (code) {
    case kitty::ESCAPE: key(Key::Esc, mods, true, out); return;
    case kitty::ENTER: key(Key::Enter, mods, true, out); return;
    case kitty::TAB: key(Key::Tab, mods, true, out); return;
    case kitty::BACKSPACE: case 8: key(Key::Backspace, mods, true, out); return;
    default: break;
    }
    // A third field carries text, so a keypad key that has one is taken as typing a character even
    // without the Num Lock bit.
    const bool numLock = (bits & kitty::NUM_BIT) != 0 || p.count() > 2;
    if (code >= kitty::KP_0 && code <= kitty::KP_9) {
        // 57406 gives digit 7: the character '7' with Num Lock, otherwise keypad Home.
        const int digit = code - kitty::KP_0;
        if (numLock) emit(pc::keypadCharKeystroke(static_cast<char>('0' + digit), mods), mods, out);
        else key(KEYPAD_CURSOR[digit], mods, false, out);
        return;
    }
    switch (code) {
    case kitty::KP_DECIMAL:
        if (numLock) emit(pc::keypadCharKeystroke('.', mods), mods, out);
        else key(Key::Del, mods, false, out);
        return;
    case kitty::KP_DIVIDE: emit(pc::keypadCharKeystroke('/', mods), mods, out); return;
    case kitty::KP_MULTIPLY: emit(pc::keypadCharKeystroke('*', mods), mods, out); return;
    case kitty::KP_SUBTRACT: emit(pc::keypadCharKeystroke('-', mods), mods, out); return;
    case kitty::KP_ADD: emit(pc::keypadCharKeystroke('+', mods), mods, out); return;
    case kitty::KP_ENTER: key(Key::Enter, mods, false, out); return;
    case kitty::KP_EQUAL: character('=', mods, out); return;
    case kitty::KP_SEPARATOR: character(',', mods, out); return;
    default: break;
    }
    if (code >= kitty::KP_LEFT && code <= kitty::KP_BEGIN) {
        key(KEYPAD_FUNCTIONAL[code - kitty::KP_LEFT], mods, false, out);
        return;
    }
    if (code >= kitty::FUNCTIONAL_ESCAPE && code <= kitty::FUNCTIONAL_END) {
        key(FUNCTIONAL[code - kitty::FUNCTIONAL_ESCAPE], mods, true, out);
        return;
    }
    if (code >= kitty::F1 && code <= kitty::F12) {
        // Depends on F1 to F12 being consecutive both in Key and in kitty's numbers.
        key(static_cast<Key>(static_cast<int>(Key::F1) + code - kitty::F1), mods, true, out);
        return;
    }
    if (code >= kitty::PUA_FIRST && code < kitty::PUA_FIRST + 6400) return;  // media keys, F13…
    // Bounds the value to Unicode before it is used as a character; a missing code was read as 0
    // and ends here.
    if (code <= 0 || code > 0x10FFFF) return;
    if (mods.ctrl || mods.alt) {
        // A command key: the key itself counts, not the text it would type.
        if (code < 0x80) character(static_cast<char32_t>(code), mods, out);
        return;
    }
    if (p.count() > 2 && p.get(2, 0, -1) > 0) {  // the text the key types
        // One key can type several characters, and each becomes a keystroke of its own. Omitted or
        // zero entries are skipped.
        for (std::size_t j = 0; j < p.fields[2].size(); ++j)
            if (p.fields[2][j] > 0) character(static_cast<char32_t>(p.fields[2][j]), mods, out);
        return;
    }
    char32_t c = static_cast<char32_t>(code);
    if (mods.shift) {
        // The second part of the first field is the shifted character on the user's own layout, so
        // it is preferred. The US table is the fallback, and for ASCII alone.
        const int shifted = p.get(0, 1, -1);
        if (shifted > 0) c = static_cast<char32_t>(shifted);
        else if (c < 0x80) c = static_cast<char32_t>(shiftedAscii(static_cast<char>(c)));
    }
    character(c, mods, out);
}

void KeyDecoder::mouseReport(const Params& p, bool release, std::vector<Input>& out) {
    const int code = p.get(0, 0, 0);
    const int column = std::max(0, p.get(1, 0, 1) - 1);
    const int row = std::max(0, p.get(2, 0, 1) - 1);
    const int button = code & 3;
    if (code & 64) {
        // 64 up, 65 down; 66 and 67 are a sideways wheel, nothing to a list.
        if (button < 2) out.push_back(MouseInput{MouseInput::Wheel, button ? 1 : -1, column, row});
        return;
    }
    if (code & 32) {
        out.push_back(MouseInput{MouseInput::Motion, button, column, row});
        return;
    }
    if (button == 3) return;  // a release in the old form, without its button: not SGR's
    out.push_back(MouseInput{release ? MouseInput::Release : MouseInput::Press, button, column, row});
}

bool KeyDecoder::stKey(const Params& p, char final, bool alt, std::vector<Input>& out) {
    if (p.count() > 1 || p.intermediate != 0) return false;
    // kitty's F1 under its protocol; xterm and the others send F1 as SS3 P.
    if (final == 'P' && kittyProtocol_) return false;
    const int n = p.get(0, 0, 0);
    for (const StForm& f : ST_FORMS) {
        if (f.final != final || f.n != n) continue;
        key(f.key, combined(f.mods, {false, false, alt}), true, out);
        return true;
    }
    return false;
}

void KeyDecoder::dispatchCsi(const Params& p, char final, std::vector<Input>& out, bool alt) {
    if (p.prefix == '?') {
        if (final == 'u') out.push_back(Reply{Reply::KittyFlags, 0, p.get(0, 0, 0)});
        else if (final == 'c') out.push_back(Reply{Reply::DeviceAttributes, 0, 0});
        else if (final == 'y' && p.intermediate == '$')
            out.push_back(Reply{Reply::Mode, p.get(0, 0, 0), p.get(1, 0, 0)});
        return;
    }
    if (p.prefix == '<' && (final == 'M' || final == 'm')) {
        mouseReport(p, final == 'm', out);
        return;
    }
    if (p.prefix != 0) return;  // other answers: not keys
    const int bits = std::max(0, p.get(1, 0, 1) - 1);
    const bool release = p.get(1, 1, 1) == kitty::EVENT_RELEASE;
    Modifiers mods = modsOf(bits);
    if (alt) mods.alt = true;

    if (final == 'u') {
        kittyKey(p, out, alt);
        return;
    }
    if (final == '~' || final == '$' || final == '^' || final == '@') {
        const int n = p.get(0, 0, 0);
        if (final == '~' && n == 200) {
            inPaste_ = true;
            pasteAfterCr_ = false;
            out.push_back(Notice::PasteStart);
            return;
        }
        if (final == '~' && n == 201) return;  // an end without a start
        if (final == '~' && n == 27) {
            // modifyOtherKeys: CSI 27 ; modifiers ; code ~
            Params k;
            k.fields = {{p.get(2, 0, 0)}, {p.get(1, 0, 1)}};
            kittyKey(k, out, alt);
            return;
        }
        auto tk = tildeKey(n);
        if (!tk) return;
        if (rxvt_ && (n == 23 || n == 24)) tk = std::pair{n == 23 ? Key::F1 : Key::F2, true};
        reconcile(bits, out);
        if (release) return;
        if (tk->second || final == '$' || final == '@') mods.shift = true;
        if (final == '^' || final == '@') mods.ctrl = true;
        key(tk->first, mods, true, out);
        return;
    }
    if (stKey(p, final, alt, out)) return;
    if (p.count() == 0 || p.get(0, 0, 1) <= 1) {
        if (final == 'I') { out.push_back(Notice::FocusIn); return; }
        if (final == 'O') { out.push_back(Notice::FocusOut); return; }
        if (final == 'Z') { key(Key::Tab, combined(mods, {true, false, false}), true, out); return; }
        if (p.count() == 0) {
            if (const auto k = rxvtArrow(final)) {
                key(*k, combined(mods, {true, false, false}), true, out);
                return;
            }
        }
        if (const auto k = letterKey(final)) {
            reconcile(bits, out);
            if (release) return;
            key(*k, mods, true, out);
        }
    }
}

std::size_t KeyDecoder::decodeCsi(std::string_view s, std::vector<Input>& out, bool alt) {
    // s begins with ESC [.
    if (s.size() >= 3 && s[2] == '[') {  // the Linux console's F1–F5: ESC [ [ A … E
        if (s.size() < 4) return 0;
        if (s[3] >= 'A' && s[3] <= 'E')
            key(static_cast<Key>(static_cast<int>(Key::F1) + (s[3] - 'A')), {false, false, alt}, true, out);
        return 4;
    }
    Params p;
    std::size_t i = 2;
    if (i < s.size() && (s[i] == '?' || s[i] == '<' || s[i] == '=' || s[i] == '>')) p.prefix = s[i++];
    const std::size_t paramsStart = i;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    const std::size_t paramsEnd = i;
    const std::string_view params = s.substr(paramsStart, i - paramsStart);
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) {
        // rxvt ends Shift forms with '$'; only an answer to a mode query has it in the middle.
        if (s[i] == '$' && p.prefix != '?') break;
        p.intermediate = s[i++];
    }
    if (i >= s.size()) {
        if (i <= LONGEST_SEQUENCE) return 0;
        // Not a key: dropped, and the rest of it as it comes.
        dropping_ = i > paramsEnd ? Dropping::CsiIntermediates : Dropping::CsiParams;
        droppingAfterQuestion_ = p.prefix == '?';
        return i;
    }
    const char f = s[i];
    if (!((f >= 0x40 && f <= 0x7E) || f == '$')) return i;  // broken off: dropped up to here
    // Too long to be a key, though whole in one read: dropped with its final byte, as it is
    // when it comes in pieces.
    if (i > LONGEST_SEQUENCE) return i + 1;
    // The parameters: fields by ';', parts by ':'.
    p.fields.emplace_back();
    int value = -1;
    for (char c : params) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 0x10FFFF) value = 0x10FFFF;
        } else if (c == ':' || c == ';') {
            p.fields.back().push_back(value);
            value = -1;
            if (c == ';') p.fields.emplace_back();
        }
    }
    p.fields.back().push_back(value);
    if (params.empty()) p.fields.clear();
    dispatchCsi(p, f, out, alt);
    return i + 1;
}

std::size_t KeyDecoder::decodeSs3(std::string_view s, std::vector<Input>& out, bool alt) {
    // s begins with ESC O.
    std::size_t i = 2;
    std::vector<int> params;
    int value = -1;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
        if (s[i] == ';') {
            params.push_back(value);
            value = -1;
        } else {
            value = (value < 0 ? 0 : value) * 10 + (s[i] - '0');
            if (value > 255) value = 255;
        }
        ++i;
    }
    if (value >= 0 || !params.empty()) params.push_back(value);
    if (i >= s.size()) {
        if (i <= LONGEST_SEQUENCE) return 0;
        dropping_ = Dropping::Ss3;
        return i;
    }
    const char f = s[i];
    if (f < 0x40 || f > 0x7E) return i;
    if (i > LONGEST_SEQUENCE) return i + 1;
    // One parameter is the modifier itself (ESC O 2 P); two are "1 ; modifier".
    const int m = params.empty() ? 1 : params.back() < 0 ? 1 : params.back();
    Modifiers mods = modsOf(std::max(0, m - 1));
    if (alt) mods.alt = true;
    if (const auto k = letterKey(f)) {
        key(*k, mods, true, out);
    } else if (const auto a = rxvtArrow(f)) {
        key(*a, combined(mods, {false, true, false}), true, out);
    } else if (f >= 'p' && f <= 'y') {
        // The numeric pad in application mode. rxvt and st send these with Num Lock off
        // (with it on they send the digits as characters): the cursor keys, unless the
        // terminal tells the lock is on.
        const int digit = f - 'p';
        if (!lockOn(shift::NUM_LOCK).value_or(false)) key(KEYPAD_CURSOR[digit], mods, false, out);
        else emit(pc::keypadCharKeystroke(static_cast<char>('0' + digit), mods), mods, out);
    } else {
        switch (f) {
        case 'M': key(Key::Enter, mods, false, out); break;
        case 'j': emit(pc::keypadCharKeystroke('*', mods), mods, out); break;
        case 'k': emit(pc::keypadCharKeystroke('+', mods), mods, out); break;
        case 'm': emit(pc::keypadCharKeystroke('-', mods), mods, out); break;
        case 'n':
            if (!lockOn(shift::NUM_LOCK).value_or(false)) key(Key::Del, mods, false, out);
            else emit(pc::keypadCharKeystroke('.', mods), mods, out);
            break;
        case 'o': emit(pc::keypadCharKeystroke('/', mods), mods, out); break;
        case 'l': character(',', mods, out); break;
        case 'X': character('=', mods, out); break;
        default: break;
        }
    }
    return i + 1;
}

// Decodes one character, returning 0 only when it is cut short and more may come. C3h A9h gives (3
// << 6) | 29h = E9h. Lead bytes C0h, C1h and F5h upwards are refused because they could only begin
// overlong or out-of-range forms.
std::size_t KeyDecoder::decodeUtf8(std::string_view s, bool final, std::vector<Input>& out, bool alt) {
    (void)alt;  // Alt with a character beyond ASCII has no PC form: the character alone
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    std::size_t length = 0;
    char32_t c = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; c = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { length = 3; c = b0 & 0x0F; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { length = 4; c = b0 & 0x07; }
    else return 1;  // not a lead byte: dropped
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return final ? i : 0;  // cut short: dropped, or wait for the rest
        const auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return i;  // broken: dropped up to the byte that broke it
        c = (c << 6) | (b & 0x3F);
    }
    // Longer encodings of small values, surrogates and values above 10FFFFh have their bytes used
    // up but send no character.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (!overlong && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF) character(c, {}, out);
    return length;
}

std::size_t KeyDecoder::decodeEscape(std::string_view s, bool final, std::vector<Input>& out) {
    if (s.size() == 1) {
        if (!final) return 0;
        key(Key::Esc, {}, true, out);
        return 1;
    }
    const char next = s[1];
    if (next == '[' || next == 'O') {
        const std::size_t n = next == '[' ? decodeCsi(s, out, false) : decodeSs3(s, out, false);
        if (n) return n;
        if (!final) return 0;
        character(static_cast<char32_t>(next), {false, false, true}, out);  // Alt-[ or Alt-O
        return 2;
    }
    if (next == ESC) {
        // Alt with a key that sends a sequence (rxvt, the console), or Esc struck twice.
        if (s.size() == 2) {
            if (!final) return 0;
            key(Key::Esc, {}, true, out);
            return 1;
        }
        if (s[2] == '[' || s[2] == 'O') {
            const std::string_view rest = s.substr(1);
            std::vector<Input> keys;
            const std::size_t n = s[2] == '[' ? decodeCsi(rest, keys, true)
                                              : decodeSs3(rest, keys, true);
            if (n) {
                out.insert(out.end(), keys.begin(), keys.end());
                return n + 1;
            }
            if (!final) return 0;
        }
        key(Key::Esc, {}, true, out);
        return 1;
    }
    const auto b = static_cast<std::uint8_t>(next);
    if (b < 0x20 || b == 0x7F) {
        controlByte(b, true, out);
        return 2;
    }
    if (next == 'P' && (s.size() == 2 || (s[2] >= '0' && s[2] <= '9'))) {
        // A device control string: the terminal's answer about the cursor style. Alone,
        // Esc P is Alt-Shift-P.
        if (s.size() > 2) return decodeDcs(s, final, out);
        if (!final) return 0;
    }
    if (b < 0x80) {
        character(static_cast<char32_t>(b), typedShift(b, {false, false, true}), out);
        return 2;
    }
    const std::size_t n = decodeUtf8(s.substr(1), final, out, true);
    return n ? n + 1 : 0;
}

std::size_t KeyDecoder::decodeDcs(std::string_view s, bool final, std::vector<Input>& out) {
    // s begins with ESC P and a digit; the string ends at ST (ESC \).
    // Only an ST within the longest a sequence may be counts, so that where the reads cut
    // the bytes changes nothing.
    const std::size_t end = s.substr(0, LONGEST_SEQUENCE).find("\x1b\\", 2);
    if (end == std::string_view::npos) {
        if (!final && s.size() < LONGEST_SEQUENCE) return 0;
        return std::min(s.size(), LONGEST_SEQUENCE);  // never ended: not a key, dropped
    }
    // DECRQSS's answer about DECSCUSR: "1 $ r Ps SP q" (a 0 first: no answer).
    const std::string_view body = s.substr(2, end - 2);
    if (body.size() >= 5 && body.substr(0, 3) == "1$r" && body.substr(body.size() - 2) == " q") {
        const std::string_view number = body.substr(3, body.size() - 5);
        // At most two digits; anything longer is no style, and is not added up.
        int value = 0;
        bool digits = number.size() <= 2;
        for (std::size_t i = 0; digits && i < number.size(); ++i) {
            const char c = number[i];
            if (c < '0' || c > '9') digits = false;
            else value = value * 10 + (c - '0');
        }
        if (digits) out.push_back(Reply{Reply::CursorStyle, 0, value});
    }
    return end + 2;
}

std::size_t KeyDecoder::decodePaste(std::string_view s, bool final, std::vector<Input>& out) {
    if (s[0] == ESC) {
        if (s.substr(0, PASTE_END.size()) == PASTE_END) {
            inPaste_ = false;
            out.push_back(Notice::PasteEnd);
            return PASTE_END.size();
        }
        if (!final && s.size() < PASTE_END.size() && PASTE_END.substr(0, s.size()) == s) return 0;
    }
    const auto b = static_cast<std::uint8_t>(s[0]);
    if (printableAscii(b) || b == 0x0D || b == 0x0A || b == 0x09) {
        // Most of a paste: printable ASCII and line breaks, each byte the key it is typed
        // with, taken in one go up to the next byte of any other kind and added to the
        // run of such keys the output ends with. A line break of any kind is one Enter.
        auto* run = out.empty() ? nullptr : std::get_if<PastedKeys>(&out.back());
        auto keys = [&]() -> std::string& {
            if (!run) {
                run = &std::get<PastedKeys>(out.emplace_back(PastedKeys{}));
                run->characters.reserve(s.size());  // the most this read can add
            }
            return run->characters;
        };
        std::size_t n = 0;
        while (n < s.size()) {
            const std::size_t printable = n + printableAsciiRun(s.data() + n, s.size() - n);
            if (printable > n) {
                keys().append(s.data() + n, printable - n);
                pasteAfterCr_ = false;
                n = printable;
                continue;
            }
            const char c = s[n];
            if (c == '\r' || c == '\t' || (c == '\n' && !pasteAfterCr_)) keys().push_back(c == '\n' ? '\r' : c);
            else if (c != '\n') break;
            pasteAfterCr_ = c == '\r';
            ++n;
        }
        return n;
    }
    pasteAfterCr_ = false;
    // Pasted text is characters, not commands: the control bytes go into the text as the
    // bytes they are.
    switch (b) {
    case 0x1B: emit(pc::keystroke(Key::Esc, {}), {}, out); return 1;
    case 0x7F: emit(pc::keystroke(Key::Backspace, {false, true, false}), {}, out); return 1;
    case 0x00: case 0x08: return 1;  // would be no character, or a deletion
    default: break;
    }
    if (b < 0x20) {
        controlByte(b, false, out);
        if (!out.empty())
            if (auto* k = std::get_if<KeyInput>(&out.back())) k->held = 0;
        return 1;
    }
    if (b < 0x80) {
        character(static_cast<char32_t>(b), {}, out);
        return 1;
    }
    return decodeUtf8(s, final, out, false);
}

bool KeyDecoder::dropsRest(std::uint8_t b) {
    const Dropping was = dropping_;
    // The sequence ends here, with this byte when it is a final byte, before it otherwise.
    dropping_ = Dropping::None;
    const bool finalByte = b >= 0x40 && b <= 0x7E;
    switch (was) {
    case Dropping::None: return false;
    case Dropping::Ss3:
        if ((b >= '0' && b <= '9') || b == ';') break;
        return finalByte;
    case Dropping::CsiParams:
    case Dropping::CsiIntermediates:
        if (b == '$' && !droppingAfterQuestion_) return true;  // rxvt's final '$'
        if (was == Dropping::CsiParams && b >= 0x30 && b <= 0x3F) break;
        if (b >= 0x20 && b <= 0x2F) {
            dropping_ = Dropping::CsiIntermediates;
            return true;
        }
        return finalByte;
    }
    dropping_ = was;
    return true;
}

std::size_t KeyDecoder::decodeOne(std::string_view s, bool final, std::vector<Input>& out) {
    if (dropping_ != Dropping::None && dropsRest(static_cast<std::uint8_t>(s[0]))) return 1;
    if (inPaste_) return decodePaste(s, final, out);
    const auto b = static_cast<std::uint8_t>(s[0]);
    if (b == 0x1B) return decodeEscape(s, final, out);
    if (b < 0x20 || b == 0x7F) {
        controlByte(b, false, out);
        return 1;
    }
    if (b < 0x80) {
        character(static_cast<char32_t>(b), typedShift(b, {}), out);
        return 1;
    }
    return decodeUtf8(s, final, out, false);
}

void KeyDecoder::feed(std::string_view bytes, std::vector<Input>& out) {
    // Bytes held back from before go in front; without them the bytes are read where they
    // lie, and only an incomplete end is kept.
    const bool held = !pending_.empty();
    if (held) pending_.append(bytes);
    const std::string_view s = held ? std::string_view(pending_) : bytes;
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t n = decodeOne(s.substr(at), false, out);
        if (n == 0) break;
        at += n;
    }
    if (held)
        pending_.erase(0, at);
    else
        pending_.assign(bytes.substr(at));
}

// Treats the held bytes as complete, for when no more are expected soon. Calling it too early
// breaks a sequence that is still arriving into Esc and loose characters.
void KeyDecoder::flush(std::vector<Input>& out) {
    std::size_t at = 0;
    while (at < pending_.size()) {
        const std::size_t n = decodeOne(std::string_view(pending_).substr(at), true, out);
        // At least one byte is used per round, so the loop ends even if a decoder still asks for
        // more.
        at += n ? n : 1;
    }
    pending_.clear();
}

}  // namespace platform::terminal
