#pragma once
// Our own reader of what terminals send for keys: plain bytes and UTF-8, the xterm forms
// (CSI and SS3, with modifier parameters, modifyOtherKeys), the Linux console's, rxvt's,
// screen's and tmux's, and the kitty keyboard protocol with its press and release events
// of the modifier keys. Each key comes out as the BIOS word the PC's enhanced keyboard
// gives for it, with the Shift, Ctrl and Alt bits held while it was struck.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/pc/keystrokes.h"

namespace platform::terminal {

struct KeyInput {
    std::uint16_t word;  // scan code high, character low
    std::uint8_t held;   // shift-flag bits (Shift, Ctrl, Alt) held with the key
    char32_t character = 0;  // typed text beyond ASCII: the character itself; else 0
    bool operator==(const KeyInput&) const = default;
};

// The keys held or the locks on changed without a key (kitty's modifier events).
struct ShiftInput {
    std::uint8_t flags, mask;
    bool operator==(const ShiftInput&) const = default;
};

// A mouse report (SGR form), asked for while the editor reads the mouse.
struct MouseInput {
    enum Kind { Press, Release, Motion, Wheel } kind;
    int button;       // Press, Release: 0 left, 1 middle, 2 right; Wheel: 1 down, -1 up
    int column, row;  // the cell, from 0
    bool operator==(const MouseInput&) const = default;
};

enum class Notice { PasteStart, PasteEnd, FocusIn, FocusOut };

// The terminal's answers to what it was asked at start-up.
struct Reply {
    enum Kind { KittyFlags, DeviceAttributes, Mode, CursorStyle } kind;
    int mode = 0;   // Mode: the DEC private mode asked about
    int value = 0;  // KittyFlags: the flags; Mode: 0 unknown, 1–4 as DECRPM says;
                    // CursorStyle: the DECSCUSR number of the cursor the terminal shows
    bool operator==(const Reply&) const = default;
};

// Keys of a paste that each type one ASCII byte by themselves: the printable characters,
// Enter (as CR) and Tab (as HT), in the order they were pasted. Most of a paste arrives
// so, a run to a read rather than an input to a key; each byte is the key
// pc::plainKeystrokes gives for it, struck with no shift key.
struct PastedKeys {
    std::string characters;
    bool operator==(const PastedKeys&) const = default;
};

using Input = std::variant<KeyInput, ShiftInput, Notice, Reply, MouseInput, PastedKeys>;

class KeyDecoder {
public:
    // Decodes what it can; an incomplete sequence at the end waits for the next bytes.
    void feed(std::string_view bytes, std::vector<Input>& out);
    // Bytes are held back: an Esc that may start a sequence, or a sequence cut short.
    bool holding() const { return !pending_.empty(); }
    // Nothing followed in time: a lone Esc is the Esc key, a cut-short sequence is taken
    // as the keys it consists of.
    void flush(std::vector<Input>& out);
    bool inPaste() const { return inPaste_; }
    // The end of a paste never came: what follows is keys again.
    void endPaste() { inPaste_ = false; }

    // The Linux console tells modifiers only through TIOCLINUX: the shift state read as
    // the bytes arrived is added to every key decoded from them.
    void setConsole(bool console) { console_ = console; }
    void setConsoleModifiers(std::uint8_t flags) { consoleHeld_ = flags; }
    // With kitty's "report all keys" the modifier keys come and go as events, and every
    // key carries the lock state: the decoder then reports the held keys as they change.
    void setLiveModifiers(bool live) { live_ = live; }
    // kitty's protocol is pushed: a bare CSI P is its F1. Elsewhere it is st's Delete.
    void setKittyProtocol(bool on) { kittyProtocol_ = on; }
    // rxvt sends Shift-F1 and Shift-F2 as F11 and F12; the editor has no use for F11 and
    // F12, so where TERM names rxvt those are read as the shifted keys.
    void setRxvt(bool rxvt) { rxvt_ = rxvt; }
    // The tty's erase character. Where it is DEL, Backspace sends DEL and a BS byte is
    // Ctrl-Backspace (xterm, rxvt, st and alacritty send it so); elsewhere BS is Backspace.
    void setEraseCharacter(std::uint8_t erase) { eraseIsDel_ = erase == 0x7F; }
    // Forget the modifier keys held (the terminal lost the focus and will not say when
    // they are released).
    void releaseModifiers(std::vector<Input>& out);

private:
    struct Params;
    // Decodes one item at the front of the text; 0 when it is incomplete.
    std::size_t decodeOne(std::string_view s, bool final, std::vector<Input>& out);
    std::size_t decodeEscape(std::string_view s, bool final, std::vector<Input>& out);
    std::size_t decodeCsi(std::string_view s, std::vector<Input>& out, bool alt);
    std::size_t decodeSs3(std::string_view s, std::vector<Input>& out, bool alt);
    std::size_t decodeUtf8(std::string_view s, bool final, std::vector<Input>& out, bool alt);
    std::size_t decodePaste(std::string_view s, bool final, std::vector<Input>& out);
    // True when b belongs to a sequence being dropped (its final byte included).
    bool dropsRest(std::uint8_t b);
    std::size_t decodeDcs(std::string_view s, bool final, std::vector<Input>& out);
    bool stKey(const Params& p, char final, bool alt, std::vector<Input>& out);
    void dispatchCsi(const Params& p, char final, std::vector<Input>& out, bool alt);
    void kittyKey(const Params& p, std::vector<Input>& out, bool alt);
    void mouseReport(const Params& p, bool release, std::vector<Input>& out);

    void key(pc::Key k, pc::Modifiers mods, bool grey, std::vector<Input>& out);
    void character(char32_t c, pc::Modifiers mods, std::vector<Input>& out);
    void controlByte(std::uint8_t b, bool alt, std::vector<Input>& out);
    void emit(std::optional<std::uint16_t> word, pc::Modifiers mods, std::vector<Input>& out);
    std::uint8_t heldBits(pc::Modifiers mods) const;
    // kitty: the modifiers an event reports, reconciled with the keys seen going down.
    void reconcile(int modifierBits, std::vector<Input>& out);
    void modifierKeyEvent(int code, int modifierBits, bool release, std::vector<Input>& out);
    void reportHeld(std::vector<Input>& out);
    // A lock as the terminal last told it, where it tells (kitty, the Linux console).
    std::optional<bool> lockOn(std::uint8_t lockBit) const;
    // The Shift a capital letter was typed with, where the terminal sends the letter alone.
    pc::Modifiers typedShift(char32_t c, pc::Modifiers mods) const;

    std::string pending_;
    // A sequence too long to be a key, dropped while it was still coming: the rest of it
    // goes too as it arrives, up to its final byte, and is never typed as text.
    enum class Dropping : std::uint8_t { None, CsiParams, CsiIntermediates, Ss3 };
    Dropping dropping_ = Dropping::None;
    bool droppingAfterQuestion_ = false;  // '$' is then not a final byte
    bool inPaste_ = false;
    bool pasteAfterCr_ = false;
    bool console_ = false;
    std::uint8_t consoleHeld_ = 0;
    bool live_ = false;
    bool kittyProtocol_ = false;
    bool rxvt_ = false;
    bool eraseIsDel_ = false;
    std::uint8_t down_ = 0;   // kitty: modifier keys held, by the bits below
    std::uint8_t locks_ = 0;  // kitty: Caps Lock and Num Lock as last reported
    std::uint8_t reported_ = 0xFF;  // the held-key bits last reported
};

}  // namespace platform::terminal
