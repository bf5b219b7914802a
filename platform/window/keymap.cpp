/*
 * Turns SDL's key and text events into keystroke words in two ways that share the work. keyDown
 * answers for keys that mean something by themselves and for characters with Ctrl or Alt; other
 * characters give nothing there and reach textKeys with the text event. keyTakesItsText tells the
 * caller when the text event belongs to the key itself, so that it can be dropped and the key not
 * typed twice. Each word carries the shift keys held with it, taken from shiftFlags.
 */
#include "platform/window/keymap.h"

#include "platform/bios_data.h"
#include "platform/pc/keystrokes.h"
#include "platform/terminal/cp437.h"

namespace platform::window {
namespace {

using pc::Key;
using pc::Modifiers;

Modifiers modifiersOf(std::uint16_t mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
}

std::uint8_t heldOf(std::uint16_t mod) {
    return static_cast<std::uint8_t>(shiftFlags(mod) & (shift::EITHER_SHIFT | shift::CTRL | shift::ALT));
}

std::optional<KeyWord> word(std::optional<std::uint16_t> w, std::uint16_t mod) {
    if (!w) return std::nullopt;
    return KeyWord{*w, heldOf(mod)};
}

std::optional<Key> namedKey(SDL_Scancode s) {
    // Counts on F1 to F12 being consecutive in both enumerations: F3 is two past F1 in each.
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_PAGEUP: return Key::PgUp;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_PAGEDOWN: return Key::PgDn;
    case SDL_SCANCODE_INSERT: return Key::Ins;
    case SDL_SCANCODE_DELETE: return Key::Del;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Esc;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    default: return std::nullopt;
    }
}

// The numeric pad without Num Lock, from 1 to 9 and 0, as the PC's pad gives them.
std::optional<Key> padCursorKey(SDL_Scancode s) {
    switch (s) {
    case SDL_SCANCODE_KP_1: return Key::End;
    case SDL_SCANCODE_KP_2: return Key::Down;
    case SDL_SCANCODE_KP_3: return Key::PgDn;
    case SDL_SCANCODE_KP_4: return Key::Left;
    case SDL_SCANCODE_KP_5: return Key::Center;
    case SDL_SCANCODE_KP_6: return Key::Right;
    case SDL_SCANCODE_KP_7: return Key::Home;
    case SDL_SCANCODE_KP_8: return Key::Up;
    case SDL_SCANCODE_KP_9: return Key::PgUp;
    case SDL_SCANCODE_KP_0: return Key::Ins;
    case SDL_SCANCODE_KP_PERIOD: return Key::Del;
    default: return std::nullopt;
    }
}

std::optional<char> padCharacter(SDL_Scancode s) {
    // SDL places KP_0 after KP_9, so 1 to 9 can be counted off, KP_7 giving '1' + 6 = '7', while 0
    // needs a case of its own.
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<char>('1' + (s - SDL_SCANCODE_KP_1));
    switch (s) {
    case SDL_SCANCODE_KP_0: return '0';
    case SDL_SCANCODE_KP_PERIOD: return '.';
    case SDL_SCANCODE_KP_DIVIDE: return '/';
    case SDL_SCANCODE_KP_MULTIPLY: return '*';
    case SDL_SCANCODE_KP_MINUS: return '-';
    case SDL_SCANCODE_KP_PLUS: return '+';
    default: return std::nullopt;
    }
}

// The range also takes in KP_ENTER, which keyDown therefore handles before asking this.
bool isPad(SDL_Scancode s) {
    return (s >= SDL_SCANCODE_KP_DIVIDE && s <= SDL_SCANCODE_KP_PERIOD);
}

// A key that types a printable ASCII character on the US layout, as SDL names it.
std::optional<char> printable(SDL_Keycode k) {
    // SDL's key codes for these keys are their ASCII values. Delete is 7Fh and keys without a
    // character, such as F1, lie far above, so both fall outside.
    if (k >= 0x20 && k < 0x7F) return static_cast<char>(k);
    return std::nullopt;
}

}  // namespace

std::uint8_t shiftFlags(std::uint16_t mod) {
    std::uint8_t f = 0;
    if (mod & KMOD_LSHIFT) f |= shift::LEFT_SHIFT;
    if (mod & KMOD_RSHIFT) f |= shift::RIGHT_SHIFT;
    if (mod & KMOD_CTRL) f |= shift::CTRL;
    if (mod & KMOD_ALT) f |= shift::ALT;
    if (mod & KMOD_CAPS) f |= shift::CAPS_LOCK;
    if (mod & KMOD_NUM) f |= shift::NUM_LOCK;
    return f;
}

std::optional<KeyWord> keyDown(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t mod) {
    const Modifiers mods = modifiersOf(mod);
    if (scancode == SDL_SCANCODE_KP_ENTER) return word(pc::keystroke(Key::Enter, mods, false), mod);
    if (isPad(scancode)) {
        const auto cursorKey = padCursorKey(scancode);
        // With Num Lock off KP_7 is Home, with it on '7'. KP_PLUS has no cursor key and goes on to
        // padCharacter in both states.
        if (cursorKey && !(mod & KMOD_NUM)) return word(pc::keystroke(*cursorKey, mods, false), mod);
        if (const auto c = padCharacter(scancode)) return word(pc::keypadCharKeystroke(*c, mods), mod);
        return std::nullopt;
    }
    if (const auto k = namedKey(scancode)) return word(pc::keystroke(*k, mods), mod);
    // A character key with Ctrl or Alt is a key of its own (Ctrl-A, Alt-X), whatever text
    // the layout would give for it.
    if (mods.ctrl || mods.alt)
        if (const auto c = printable(keycode)) return word(pc::charKeystroke(*c, mods), mod);
    return std::nullopt;
}

bool keyTakesItsText(SDL_Scancode scancode, std::uint16_t mod) {
    return isPad(scancode) || (mod & (KMOD_CTRL | KMOD_ALT)) != 0;
}

void textKeys(std::string_view utf8, std::uint16_t mod, std::vector<KeyWord>& out) {
    const std::uint8_t held = static_cast<std::uint8_t>(shiftFlags(mod) & shift::EITHER_SHIFT);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // A byte that starts no sequence counts as one long, so the loop always moves on.
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        // The mask leaves the lead byte's payload: 1Fh, 0Fh or 07h for lengths 2, 3 and 4. For C3h
        // A9h that is 3, then 3 << 6 | 29h = E9h. A sequence cut off by the end of the text is
        // decoded from the bytes there are.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c >= 0x20 && c < 0x7F) {
            if (const auto w = pc::charKeystroke(static_cast<char>(c))) out.push_back({*w, held});
        } else if (c >= 0xA0) {  // the C1 controls are no text
            // U+00E9 is byte 82h in code page 437 and gets the keystroke for it; the euro sign has
            // no byte there, so its word is 0 and only the character field carries it.
            const auto byte = terminal::cp437Of(c);
            out.push_back({byte && *byte >= 0x80 ? pc::altNumpadKeystroke(*byte) : std::uint16_t{0}, held, c});
        }
    }
}

}  // namespace platform::window
