#include "core/keyboard.h"

#include "core/editor_state.h"
#include "screen/function_key_bar.h"

namespace core {
namespace {

constexpr platform::Linear SHIFT_FLAGS = 0x417;
constexpr std::uint8_t INSERT_BIT = 0x80;

// The shift-flag byte (int 16h function 02h), with insertMode brought in step with it.
std::uint8_t readShiftFlags() {
    platform::Registers r;
    r.ax = 0x0200;
    machine().bios.keyboard(r);
    const std::uint8_t flags = r.al();
    ed().insertMode = flags & INSERT_BIT;
    return flags;
}

}  // namespace

namespace {

// One key from the BIOS, dropped pastes included. CX comes back as the paste the key came
// in; a BIOS that knows no pastes leaves it 0.
KeyCode readKey() {
    platform::Registers r;
    r.ax = 0x1000;
    r.cx = 0;
    machine().bios.keyboard(r);
    const std::uint8_t scan = r.ah();
    const std::uint8_t ch = r.al();
    if (r.ax == 0x00E0) return {0xE0, false, r.cx};  // E0h typed on the numeric pad
    if (ch == 0xE0 || ch == 0x00) return {scan, true, r.cx};
    return {ch, false, r.cx};
}

bool isDropped(std::uint16_t paste) { return paste != 0 && paste == ed().droppedPaste; }

}  // namespace

bool keyAvailable() {
    for (;;) {
        platform::Registers r;
        r.ax = 0x1100;
        r.cx = 0;
        machine().bios.keyboard(r);
        if (r.zeroFlag) return false;
        if (!isDropped(r.cx)) return true;
        readKey();
    }
}

KeyCode getKey() {
    for (;;) {
        const KeyCode key = readKey();
        if (!isDropped(key.paste)) return key;
    }
}

void dropRestOfPaste(std::uint16_t paste) { ed().droppedPaste = paste; }

void dropWaitingKeys() {
    while (keyAvailable()) getKey();
}

void pollShiftState() {
    const std::uint8_t flags = readShiftFlags();
    if (flags != ed().shiftState) {
        ed().shiftState = flags;
        screen::drawFunctionKeyBar();
    }
}

bool readInsertState() { return (readShiftFlags() & INSERT_BIT) != 0; }

void setInsertState(bool on) {
    platform::LowMemory& m = machine().memory;
    const std::uint8_t flags = m.read8(SHIFT_FLAGS);
    m.write8(SHIFT_FLAGS, static_cast<std::uint8_t>(on ? (flags | INSERT_BIT) : (flags & ~INSERT_BIT)));
}

}  // namespace core
