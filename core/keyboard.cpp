#include "core/keyboard.h"

#include "core/editor_state.h"

namespace core {

bool keyAvailable() {
    platform::Registers r;
    r.ax = 0x1100;
    machine().bios.keyboard(r);
    return !r.zeroFlag;
}

namespace {

KeyCode classify(std::uint16_t word) {
    const auto scanCode = static_cast<std::uint8_t>(word >> 8);
    const auto ch = static_cast<std::uint8_t>(word & 0xFF);
    if (word == 0x00E0) return {0xE0, false};  // E0h typed on the numeric pad
    if (ch == 0xE0 || ch == 0x00) return {scanCode, true};
    return {ch, false};
}

}  // namespace

KeyCode getKey() {
    platform::Registers r;
    r.ax = 0x1000;
    machine().bios.keyboard(r);
    if (const char32_t c = machine().bios.keyCharacter())
        return {static_cast<std::uint8_t>(r.ax & 0xFF), false, c};
    return classify(r.ax);
}

std::optional<KeyCode> queuedKey() {
    platform::Registers r;
    r.setAh(platform::keyboard_bios::PEEK_QUEUED);
    machine().bios.keyboard(r);
    if (r.zeroFlag) return std::nullopt;
    return classify(r.ax);
}

std::uint8_t readShiftFlags() {
    platform::Registers r;
    r.ax = 0x0200;
    machine().bios.keyboard(r);
    const std::uint8_t flags = r.al();
    ed().insertMode = flags & platform::shift::INSERT;
    return flags;
}

bool shiftKeyDown() { return (readShiftFlags() & platform::shift::EITHER_SHIFT) != 0; }

bool readInsertState() { return (readShiftFlags() & platform::shift::INSERT) != 0; }

void setInsertState(bool on) {
    platform::LowMemory& m = machine().memory;
    const std::uint8_t flags = m.read8(platform::bda::SHIFT_FLAGS);
    constexpr std::uint8_t INSERT = platform::shift::INSERT;
    m.write8(platform::bda::SHIFT_FLAGS,
             static_cast<std::uint8_t>(on ? (flags | INSERT) : (flags & ~INSERT)));
}

}  // namespace core
