/*
 * Turns the BIOS's keyboard answers into KeyCodes and filters out the keys of one dropped paste.
 * keyAvailable and getKey go key by key; the addQueued functions only peek, so a caller copies a
 * run first and then removes it with takeQueuedKeys. The filter compares each key's paste number
 * with ed().droppedPaste.
 */
#include "core/keyboard.h"

#include <algorithm>

#include "core/editor_state.h"

namespace core {

namespace {

KeyCode classify(std::uint16_t word, std::uint16_t paste) {
    const auto scanCode = static_cast<std::uint8_t>(word >> 8);
    const auto ch = static_cast<std::uint8_t>(word & 0xFF);
    // Must precede the next test, which would take the low byte E0h for an extended key with scan
    // code 0.
    if (word == 0x00E0) return {0xE0, false, paste};  // E0h typed on the numeric pad
    // Both forms of an extended key give the same result: 4BE0h and 4B00h become scan code 4Bh.
    if (ch == 0xE0 || ch == 0x00) return {scanCode, true, paste};
    return {ch, false, paste};
}

// One key from the BIOS, dropped pastes included. CX comes back as the paste the key came
// in; a BIOS that knows no pastes leaves it 0.
KeyCode readKey() {
    platform::Registers r;
    r.ax = 0x1000;
    r.cx = 0;
    machine().bios.keyboard(r);
    if (const char32_t c = machine().bios.keyCharacter())
        return {static_cast<std::uint8_t>(r.ax & 0xFF), false, r.cx, c};
    return classify(r.ax, r.cx);
}

// A key of the paste the editor dropped; `dropped` is ed().droppedPaste, which a reader of
// many keys looks up once.
bool isDropped(std::uint16_t paste, std::uint16_t dropped = ed().droppedPaste) {
    // Typed keys carry paste 0 and are never dropped, even while droppedPaste is 0.
    return paste != 0 && paste == dropped;
}

}  // namespace

bool keyAvailable() {
    for (;;) {
        platform::Registers r;
        r.ax = 0x1100;
        r.cx = 0;
        machine().bios.keyboard(r);
        if (r.zeroFlag) return false;
        if (!isDropped(r.cx)) return true;
        // Takes the dropped key off the queue; otherwise the next peek would find the same key
        // again.
        readKey();
    }
}

KeyCode getKey() {
    for (;;) {
        const KeyCode key = readKey();
        if (!isDropped(key.paste)) return key;
    }
}

void addQueuedTypedKeys(std::vector<KeyCode>& keys) {
    platform::Bios::QueuedKey queued[256];
    KeyCode typed[std::size(queued)];
    const std::uint16_t dropped = ed().droppedPaste;
    // Peeking removes nothing, so seen tells the BIOS how many keys to pass over in the next
    // round.
    for (std::size_t seen = 0;;) {
        const std::size_t n = machine().bios.peekQueuedKeys(seen, queued, std::size(queued));
        std::size_t i = 0;
        for (; i < n; ++i) {
            const platform::Bios::QueuedKey& q = queued[i];
            if (isDropped(q.paste, dropped)) break;
            const KeyCode key = q.character ? KeyCode{static_cast<std::uint8_t>(q.word & 0xFF), false, q.paste, q.character}
                                            : classify(q.word, q.paste);
            if (!typesIntoText(key)) break;
            typed[i] = key;
        }
        // At least doubles the capacity, so that a long run added batch by batch doesn't copy the
        // vector each time.
        if (keys.capacity() < keys.size() + i) keys.reserve(std::max(2 * keys.capacity(), keys.size() + i));
        keys.insert(keys.end(), typed, typed + i);
        // Either a key ended the run or the batch was not full, so the queue has no more: 300
        // typing keys come as 256, then 44.
        if (i < n || n < std::size(queued)) return;
        seen += n;
    }
}

void addQueuedPastedBytes(std::string& bytes, std::uint16_t paste) {
    char queued[4096];
    for (std::size_t seen = 0;;) {
        const std::size_t n = machine().bios.peekPastedCharacters(seen, paste, queued, sizeof queued);
        bytes.append(queued, n);
        if (n < sizeof queued) return;
        seen += n;
    }
}

bool inputArriving() { return machine().bios.inputArriving(); }

void takeQueuedKeys(std::size_t n) {
    while (n > 0) {
        platform::Registers r;
        r.setAh(platform::keyboard_bios::TAKE_QUEUED);
        // CX holds 16 bits, so a larger n takes several rounds: 70000 goes as 65535 and then 4465.
        r.cx = static_cast<std::uint16_t>(std::min<std::size_t>(n, 0xFFFF));
        machine().bios.keyboard(r);
        if (r.cx == 0) return;  // fewer were queued than the caller saw
        n -= r.cx;
    }
}

void dropRestOfPaste(std::uint16_t paste) { ed().droppedPaste = paste; }

void dropWaitingKeys() {
    while (keyAvailable()) getKey();
}

std::uint8_t readShiftFlags() {
    platform::Registers r;
    r.ax = 0x0200;
    machine().bios.keyboard(r);
    const std::uint8_t flags = r.al();
    // Keeps the masked bit itself, not a bool; zero means overwrite.
    ed().insertMode = flags & platform::shift::INSERT;
    return flags;
}

bool shiftKeyDown() { return (readShiftFlags() & platform::shift::EITHER_SHIFT) != 0; }

bool readInsertState() { return (readShiftFlags() & platform::shift::INSERT) != 0; }

void setInsertState(bool on) {
    platform::LowMemory& m = machine().memory;
    // The other shift flags share this byte and are written back as read. insertMode follows only
    // at the next readShiftFlags.
    const std::uint8_t flags = m.read8(platform::bda::SHIFT_FLAGS);
    constexpr std::uint8_t INSERT = platform::shift::INSERT;
    m.write8(platform::bda::SHIFT_FLAGS,
             static_cast<std::uint8_t>(on ? (flags | INSERT) : (flags & ~INSERT)));
}

}  // namespace core
