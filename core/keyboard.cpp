/*
 * Reads keys and shift flags through the BIOS, but switches Insert by writing the flag byte in low
 * memory. Each read of the flags also refreshes insertMode, so a change made by setInsertState
 * reaches insertMode only at the next read.
 */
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

bool keyAvailable() {
    platform::Registers r;
    // Function 11h only looks: a waiting key stays in the buffer for getKey to take.
    r.ax = 0x1100;
    machine().bios.keyboard(r);
    return !r.zeroFlag;
}

KeyCode getKey() {
    platform::Registers r;
    r.ax = 0x1000;
    machine().bios.keyboard(r);
    const std::uint8_t scan = r.ah();
    const std::uint8_t ch = r.al();
    if (r.ax == 0x00E0) return {0xE0, false};  // E0h typed on the numeric pad
    // An extended key has 0 or E0h in place of a character, so its scan code is returned: ax 47E0h
    // becomes {47h, true}.
    if (ch == 0xE0 || ch == 0x00) return {scan, true};
    return {ch, false};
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
