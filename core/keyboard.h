#pragma once
// The keyboard as the editor reads it through the BIOS.
#include <cstdint>

namespace core {

struct KeyCode {
    std::uint8_t code;  // the character, or the scan code of an extended key
    bool extended;
};

bool keyAvailable();
KeyCode getKey();
// The shift-flag byte: keeps insertMode in step and redraws the bar when it changed.
void pollShiftState();
// The keyboard's Insert toggle as it stands now, kept in insertMode. Unlike pollShiftState
// it leaves the bottom row alone, for those who read keys while a prompt stands there.
bool readInsertState();
void setInsertState(bool on);

}  // namespace core
