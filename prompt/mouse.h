#pragma once
// The mouse as the pop-up lists read it through the mouse driver.
#include <cstdint>

namespace prompt {

// The pointer is put back here after every move it gave, so that each further movement
// of about one character cell gives one more.
inline constexpr int MOUSE_REFERENCE = 48;

struct MouseReading {
    int x = 0, y = 0;          // driver units, 8 per character cell
    std::uint8_t buttons = 0;  // bit 0 left, 1 right, 2 middle
    int wheel = 0;             // notches since the last reading, down positive
};

// Decided at the first call of the run (the driver is reset then) and kept.
bool mousePresent();
MouseReading readMouse();
void setMousePosition(int x, int y);

}  // namespace prompt
