// What holds for any bytes a terminal may send: every key out is a keystroke word the BIOS
// could give (with no bits held but Shift, Ctrl and Alt), every shift report stays within
// its mask, a mouse report names a button the frontend knows and a cell, a paste opens
// before it closes and is open at the end exactly when the decoder says so, its runs of
// plain keys lie inside it, and the keys do not depend on how the bytes were cut into
// reads. A read past the input is the sanitizer's to find.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/checks.h"
#include "platform/pc/keystrokes.h"
#include "platform/terminal/key_decoder.h"

namespace fuzz {
namespace {

using platform::terminal::Input;
using platform::terminal::KeyDecoder;
using platform::terminal::KeyInput;
using platform::terminal::MouseInput;
using platform::terminal::Notice;
using platform::terminal::PastedKeys;
using platform::terminal::ShiftInput;

constexpr std::uint8_t HELD = 0x0F;  // Right Shift, Left Shift, Ctrl, Alt

void require(bool holds) {
    if (!holds) std::abort();
}

KeyDecoder configured(std::uint8_t mode, std::uint8_t consoleHeld) {
    KeyDecoder d;
    d.setConsole(mode & 1);
    d.setLiveModifiers(mode & 2);
    if (mode & 4) d.setConsoleModifiers(consoleHeld);
    d.setKittyProtocol(mode & 8);
    d.setRxvt(mode & 16);
    d.setEraseCharacter(mode & 32 ? 0x7F : 0x08);
    return d;
}

void checkOutputs(const std::vector<Input>& out, bool openAtEnd) {
    bool open = false;
    for (const Input& in : out) {
        if (const auto* k = std::get_if<KeyInput>(&in)) {
            // A BIOS word, or word 0 for a typed character beyond ASCII that the code page
            // lacks, which the key carries beside it.
            require(k->word != 0 || k->character >= 0x80);
            require((k->held & ~HELD) == 0);
        } else if (const auto* run = std::get_if<PastedKeys>(&in)) {
            // Inside a paste, never empty, and each byte a key of its own.
            require(open && !run->characters.empty());
            for (const char c : run->characters)
                require(static_cast<std::uint8_t>(c) < 0x80 && platform::pc::plainKeystrokes()[static_cast<std::uint8_t>(c)] != 0);
        } else if (const auto* s = std::get_if<ShiftInput>(&in)) {
            require((s->flags & ~s->mask) == 0);
        } else if (const auto* m = std::get_if<MouseInput>(&in)) {
            // The frontend indexes its button bits by the button.
            if (m->kind == MouseInput::Press || m->kind == MouseInput::Release)
                require(m->button >= 0 && m->button <= 2);
            if (m->kind == MouseInput::Wheel) require(m->button == 1 || m->button == -1);
            require(m->column >= 0 && m->row >= 0);
        } else if (const auto* n = std::get_if<Notice>(&in)) {
            if (*n == Notice::PasteStart) {
                require(!open);
                open = true;
            } else if (*n == Notice::PasteEnd) {
                require(open);
                open = false;
            }
        }
    }
    require(open == openAtEnd);
}

}  // namespace

void checkKeyDecoder(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return;
    const std::uint8_t mode = data[0];
    const std::uint8_t cut = data[1];
    const std::uint8_t consoleHeld = data[2];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);

    KeyDecoder whole = configured(mode, consoleHeld);
    std::vector<Input> once;
    whole.feed(bytes, once);
    const std::size_t beforeFlush = once.size();
    whole.flush(once);
    require(!whole.holding());
    checkOutputs(once, whole.inPaste());

    // The same bytes in reads of 1 to 16 bytes: what comes out before the pause is the same.
    KeyDecoder pieces = configured(mode, consoleHeld);
    std::vector<Input> cutUp;
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        const std::size_t n = 1 + ((cut >> (i % 4)) + i) % 16;
        pieces.feed(bytes.substr(at, n), cutUp);
        at += n;
    }
    require(cutUp.size() == beforeFlush);
    for (std::size_t i = 0; i < beforeFlush; ++i) require(cutUp[i] == once[i]);
    pieces.flush(cutUp);
    require(cutUp == once);
    require(pieces.inPaste() == whole.inPaste());
}

}  // namespace fuzz
