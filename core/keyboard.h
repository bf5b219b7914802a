#pragma once
// The keyboard as the editor reads it through the BIOS.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ascii_runs.h"
#include "platform/bios_data.h"

namespace core {

// Characters that keys give and the editor reads as keys, not as text to insert.
namespace character {
inline constexpr std::uint8_t BACKSPACE = 0x08;
inline constexpr std::uint8_t ENTER = 0x0D;
inline constexpr std::uint8_t ESC = 0x1B;
inline constexpr std::uint8_t TAB = 0x09;
}  // namespace character

// The scan codes of extended keys.
namespace scan = platform::scan;

struct KeyCode {
    std::uint8_t code;  // the character, or the scan code of an extended key
    bool extended;
    std::uint16_t paste = 0;  // the paste the key came in, 0 for a key that was typed
    // Typed text beyond ASCII: the character itself (code its code page 437 byte, or 0
    // when the code page lacks it); 0 for every other key.
    char32_t character = 0;

    constexpr bool pasted() const { return paste != 0; }
};

bool keyAvailable();
KeyCode getKey();
// The Backspace key: its character, and no character of its own (◘, whose code page 437
// byte is the same, is a character to type).
constexpr bool isBackspace(KeyCode k) { return !k.extended && k.code == character::BACKSPACE && k.character == 0; }
// A key that typeChar or typeCharacter takes: every character but Backspace.
constexpr bool typesIntoText(KeyCode k) { return !k.extended && !isBackspace(k); }
// The keys queued now that typesIntoText, up to the first that does not (or one of a
// dropped paste), added to `keys` as getKey will give them; they stay queued. Never waits
// and never lets the screen be shown.
void addQueuedTypedKeys(std::vector<KeyCode>& keys);
// A key of a paste that types one ASCII byte by itself, as most of a paste's keys do: a
// printable character, Enter, Tab.
constexpr bool typesPastedByte(KeyCode k) {
    return k.pasted() && !k.extended && k.character == 0 &&
           (platform::printableAscii(k.code) || k.code == character::ENTER || k.code == character::TAB);
}
// The keys of paste `paste` queued now that each type one ASCII byte by themselves, up to
// the first that does not, added to `bytes` as those bytes; they stay queued. Never waits
// and never lets the screen be shown.
void addQueuedPastedBytes(std::string& bytes, std::uint16_t paste);
// The next n keys taken at once, as n calls of getKey would take them; the caller has
// seen each with addQueuedTypedKeys.
void takeQueuedKeys(std::size_t n);
// More keys are on their way that belong with those queued (the rest of a paste): what
// would be drawn now is changed again before anything is shown.
bool inputArriving();
// The keys of this paste that have not been read yet never will be: the paste ends here.
void dropRestOfPaste(std::uint16_t paste);
// Throws away every key waiting now, so that what is read next was struck after the
// caller's message or question stood on the screen.
void dropWaitingKeys();
// The shift-flag byte (int 16h function 02h), with insertMode brought in step with it.
std::uint8_t readShiftFlags();
// A Shift key, left or right, is held now.
bool shiftKeyDown();
// The keyboard's Insert toggle as it stands now, kept in insertMode.
bool readInsertState();
void setInsertState(bool on);

}  // namespace core
