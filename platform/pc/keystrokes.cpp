/*
 * Computes the BIOS keyboard word for a key or character and the modifiers held with it. There are
 * three entry points: named keys, characters of the main keyboard, and characters of the numeric
 * pad. Where several modifiers are down, Alt is tested before Ctrl and Ctrl before Shift, and
 * nullopt means that the combination has no word. The table of plain keystrokes is built from the
 * first two and serves KeyQueue, which stores pasted keys as bytes and turns them back into words.
 */
#include "platform/pc/keystrokes.h"

#include <cstring>

namespace platform::pc {
namespace {

// Both parts must fit in eight bits: a larger ch would spill into the scan code, which is why
// callers convert a char to unsigned char first.
constexpr std::uint16_t word(unsigned scan, unsigned ch) {
    return static_cast<std::uint16_t>((scan << 8) | ch);
}

// Per key of the cursor block: scan code alone, with Ctrl, with Alt (the Alt forms carry
// no character, even on the grey keys).
struct CursorKey {
    std::uint8_t plain, ctrl, alt;
};
// Indexed by the key's distance from Key::Home, so the rows must stay in the order of the enum:
// Left is three past Home and finds 4Bh.
constexpr CursorKey CURSOR_KEYS[] = {
    {0x47, 0x77, 0x97},  // Home
    {0x48, 0x8D, 0x98},  // Up
    {0x49, 0x84, 0x99},  // PgUp
    {0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x74, 0x9D},  // Right
    {0x4F, 0x75, 0x9F},  // End
    {0x50, 0x91, 0xA0},  // Down
    {0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x92, 0xA2},  // Ins
    {0x53, 0x93, 0xA3},  // Del
};

// The US layout: for each printable ASCII character from 20h, its scan code and whether it
// needs Shift.
struct Place {
    std::uint8_t scan;
    bool shifted;
};
// A scan code of 0 means the character is on no key; control characters and bytes from 80h up end
// there.
constexpr Place ascii(char c) {
    switch (c) {
    case ' ': return {0x39, false};
    case '1': return {0x02, false}; case '!': return {0x02, true};
    case '2': return {0x03, false}; case '@': return {0x03, true};
    case '3': return {0x04, false}; case '#': return {0x04, true};
    case '4': return {0x05, false}; case '$': return {0x05, true};
    case '5': return {0x06, false}; case '%': return {0x06, true};
    case '6': return {0x07, false}; case '^': return {0x07, true};
    case '7': return {0x08, false}; case '&': return {0x08, true};
    case '8': return {0x09, false}; case '*': return {0x09, true};
    case '9': return {0x0A, false}; case '(': return {0x0A, true};
    case '0': return {0x0B, false}; case ')': return {0x0B, true};
    case '-': return {0x0C, false}; case '_': return {0x0C, true};
    case '=': return {0x0D, false}; case '+': return {0x0D, true};
    case '[': return {0x1A, false}; case '{': return {0x1A, true};
    case ']': return {0x1B, false}; case '}': return {0x1B, true};
    case ';': return {0x27, false}; case ':': return {0x27, true};
    case '\'': return {0x28, false}; case '"': return {0x28, true};
    case '`': return {0x29, false}; case '~': return {0x29, true};
    case '\\': return {0x2B, false}; case '|': return {0x2B, true};
    case ',': return {0x33, false}; case '<': return {0x33, true};
    case '.': return {0x34, false}; case '>': return {0x34, true};
    case '/': return {0x35, false}; case '?': return {0x35, true};
    default: break;
    }
    // In alphabetical order, since the index is the letter's distance from 'a' or 'A'; the codes
    // themselves follow the rows of the keyboard.
    constexpr std::uint8_t LETTERS[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
    };
    if (c >= 'a' && c <= 'z') return {LETTERS[c - 'a'], false};
    if (c >= 'A' && c <= 'Z') return {LETTERS[c - 'A'], true};
    return {0, false};
}

}  // namespace

std::optional<std::uint16_t> keystroke(Key key, Modifiers mods, bool grey) {
    const auto k = static_cast<unsigned>(key);
    if (key <= Key::F10) {
        // Relies on F1 being 0 in the enum. Shift+F3 is 54h + 2 = 56h, giving the word 5600h.
        const unsigned base = mods.alt ? 0x68 : mods.ctrl ? 0x5E : mods.shift ? 0x54 : 0x3B;
        return word(base + k, 0);
    }
    // F11 and F12 have their own bases because their codes do not continue the F1 to F10 ranges:
    // plain F10 is 44h, plain F11 is 85h.
    if (key == Key::F11 || key == Key::F12) {
        const unsigned base = mods.alt ? 0x8B : mods.ctrl ? 0x89 : mods.shift ? 0x87 : 0x85;
        return word(base + (key == Key::F12 ? 1 : 0), 0);
    }
    if (key >= Key::Home && key <= Key::Del) {
        const CursorKey& c = CURSOR_KEYS[k - static_cast<unsigned>(Key::Home)];
        // Alt returns before the tail is chosen, so both cursor blocks give the same Alt word.
        // Otherwise the tail tells them apart: Left is 4BE0h on the grey block and 4B00h on the
        // pad. Shift does not change the word.
        if (mods.alt) return word(c.alt, 0);
        const unsigned tail = grey ? 0xE0 : 0x00;
        return word(mods.ctrl ? c.ctrl : c.plain, tail);
    }
    switch (key) {
    case Key::Center:
        return mods.ctrl ? word(0x8F, 0) : word(0x4C, 0);
    case Key::Enter:
        // Without grey this is the numeric pad's Enter, with E0h as its scan code: E00Dh against
        // 1C0Dh for the main key.
        if (!grey) return mods.alt ? word(0xA6, 0) : word(0xE0, mods.ctrl ? 0x0A : 0x0D);
        return mods.alt ? word(0x1C, 0) : word(0x1C, mods.ctrl ? 0x0A : 0x0D);
    case Key::Esc:
        return mods.alt ? word(0x01, 0) : word(0x01, 0x1B);
    case Key::Backspace:
        return mods.alt ? word(0x0E, 0) : word(0x0E, mods.ctrl ? 0x7F : 0x08);
    case Key::Tab:
        if (mods.alt) return word(0xA5, 0);
        if (mods.ctrl) return word(0x94, 0);
        // Shift+Tab carries no character, so a reader has to recognise it by the scan code, 0F00h
        // against 0F09h for Tab.
        return mods.shift ? word(0x0F, 0) : word(0x0F, 0x09);
    default:
        return std::nullopt;
    }
}

// Shift in mods is not consulted, because the character already implies it: 'a' gives 1E61h and
// 'A' gives 1E41h.
std::optional<std::uint16_t> charKeystroke(char c, Modifiers mods) {
    const Place place = ascii(c);
    if (place.scan == 0) return std::nullopt;
    const auto ch = static_cast<unsigned char>(c);
    if (mods.alt) {
        // Alt with the top row uses codes of its own, from 78h for '1' to 80h for '9', and then
        // 81h for '0'. Other characters keep their scan code with a zero character, so Alt+A is
        // 1E00h.
        if (c >= '1' && c <= '9') return word(0x78 + (c - '1'), 0);
        if (c == '0') return word(0x81, 0);
        if (c == '-') return word(0x82, 0);
        if (c == '=') return word(0x83, 0);
        return word(place.scan, 0);
    }
    if (mods.ctrl) {
        // The low five bits turn a letter of either case into its control code: 'c' is 63h, which
        // leaves 03h and the word 2E03h.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return word(place.scan, (ch & 0x1F));
        // Both characters of a key are listed, so the result is the same whichever one the caller
        // passes. Ctrl+2 is a real word with a NUL character, 0300h, unlike the nullopt for keys
        // such as Ctrl+1.
        switch (c) {
        case '2': case '@': return word(0x03, 0x00);
        case '6': case '^': return word(0x07, 0x1E);
        case '-': case '_': return word(0x0C, 0x1F);
        case '[': case '{': return word(0x1A, 0x1B);
        case ']': case '}': return word(0x1B, 0x1D);
        case '\\': case '|': return word(0x2B, 0x1C);
        case ' ': return word(0x39, 0x20);
        default: return std::nullopt;
        }
    }
    return word(place.scan, ch);
}

std::optional<std::uint16_t> keypadCharKeystroke(char c, Modifiers mods) {
    // Operators: scan code, then the Ctrl and Alt forms (which carry no character).
    struct Operator {
        char c;
        std::uint8_t scan, tail, ctrl, alt;
    };
    constexpr Operator OPERATORS[] = {
        {'/', 0xE0, 0x2F, 0x95, 0xA4},
        {'*', 0x37, 0x2A, 0x96, 0x37},
        {'-', 0x4A, 0x2D, 0x8E, 0x4A},
        {'+', 0x4E, 0x2B, 0x90, 0x4E},
    };
    // Operators are looked up before the modifier test below, since they have Ctrl and Alt words
    // and the digits do not.
    for (const Operator& o : OPERATORS) {
        if (o.c != c) continue;
        if (mods.alt) return word(o.alt, 0);
        if (mods.ctrl) return word(o.ctrl, 0);
        return word(o.scan, o.tail);  // the slash's scan code is the E0h prefix itself
    }
    // Digits and the point share their keys with the cursor block's keypad twins.
    constexpr std::uint8_t DIGIT_SCAN[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                             0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (mods.ctrl || mods.alt) return std::nullopt;  // Alt builds a byte; Ctrl has no word
    // The scan code is that of the cursor key on the same keycap, and the character makes the
    // difference: '7' is 4737h, while Home on the pad is 4700h.
    if (c >= '0' && c <= '9') return word(DIGIT_SCAN[c - '0'], static_cast<unsigned char>(c));
    if (c == '.') return word(0x53, '.');
    return std::nullopt;
}

// In each non-zero entry the low byte equals the index. KeyQueue::pastedBytes depends on this: it
// takes a word's low byte as the index and accepts the key as a byte only if the entry matches the
// whole word.
const std::array<std::uint16_t, 0x80>& plainKeystrokes() {
    static const std::array<std::uint16_t, 0x80> words = [] {
        std::array<std::uint16_t, 0x80> w{};
        for (unsigned c = 0x20; c < 0x7F; ++c) w[c] = charKeystroke(static_cast<char>(c)).value_or(0);
        // Enter and Tab without modifiers always have a word, so the optionals can be dereferenced
        // unchecked. The default grey picks the main Enter, 1C0Dh. LF has no entry and stays 0.
        w['\r'] = *keystroke(Key::Enter, {});
        w['\t'] = *keystroke(Key::Tab, {});
        return w;
    }();
    return words;
}

}  // namespace platform::pc
