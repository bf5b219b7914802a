/*
 * Talks to the mouse driver through register calls, with the function number in AX. mousePresent
 * has to run before readMouse, because it also finds out whether the driver reports a wheel, and
 * readMouse fills in notches only then.
 */
#include "prompt/mouse.h"

#include "core/editor_state.h"

namespace prompt {

bool mousePresent() {
    core::EditorState& e = core::ed();
    if (e.mouseDecided) return e.mousePresent;
    e.mouseDecided = true;
    platform::Registers r;
    r.ax = 0x0000;
    core::machine().bios.mouse(r);
    e.mousePresent = r.ax == 0xFFFF && r.bx >= 1;
    if (e.mousePresent) {
        r = {};
        r.ax = 0x0011;
        core::machine().bios.mouse(r);
        e.mouseWheel = r.ax == 0x574D;
    }
    return e.mousePresent;
}

MouseReading readMouse() {
    platform::Registers r;
    r.ax = 0x0003;
    core::machine().bios.mouse(r);
    MouseReading m;
    m.buttons = static_cast<std::uint8_t>(r.bl() & 0x07);
    m.x = r.cx;
    m.y = r.dx;
    // BH holds a signed count: 0xFF becomes −1, one notch up.
    if (core::ed().mouseWheel) m.wheel = static_cast<std::int8_t>(r.bh());
    return m;
}

void setMousePosition(int x, int y) {
    platform::Registers r;
    r.ax = 0x0004;
    r.cx = static_cast<std::uint16_t>(x);
    r.dx = static_cast<std::uint16_t>(y);
    core::machine().bios.mouse(r);
}

}  // namespace prompt
