#pragma once
// The keyboard as the editor reads it through the BIOS.
#include <cstdint>

namespace core {

// Characters that keys give and the editor reads as keys, not as text to insert.
namespace character {
inline constexpr std::uint8_t BACKSPACE = 0x08;
inline constexpr std::uint8_t ENTER = 0x0D;
inline constexpr std::uint8_t ESC = 0x1B;
}  // namespace character

// Scan codes of extended keys that more than the dispatch table reads.
namespace scan {
inline constexpr std::uint8_t HOME = 0x47;
inline constexpr std::uint8_t LEFT = 0x4B;
inline constexpr std::uint8_t RIGHT = 0x4D;
inline constexpr std::uint8_t END = 0x4F;
inline constexpr std::uint8_t DEL = 0x53;
inline constexpr std::uint8_t CTRL_LEFT = 0x73;
inline constexpr std::uint8_t CTRL_RIGHT = 0x74;
inline constexpr std::uint8_t CTRL_END = 0x75;
}  // namespace scan

struct KeyCode {
    std::uint8_t code;  // the character, or the scan code of an extended key
    bool extended;
    std::uint16_t paste = 0;  // the paste the key came in, 0 for a key that was typed

    bool pasted() const { return paste != 0; }
};

bool keyAvailable();
KeyCode getKey();
// The keys of this paste that have not been read yet never will be: the paste ends here.
void dropRestOfPaste(std::uint16_t paste);
// Throws away every key waiting now, so that what is read next was struck after the
// caller's message or question stood on the screen.
void dropWaitingKeys();
// The shift-flag byte: keeps insertMode in step and redraws the bar when it changed.
void pollShiftState();
// The keyboard's Insert toggle as it stands now, kept in insertMode. Unlike pollShiftState
// it leaves the bottom row alone, for those who read keys while a prompt stands there.
bool readInsertState();
void setInsertState(bool on);

}  // namespace core
