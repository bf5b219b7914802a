#include "core/key_dispatch.h"

namespace core {

bool dispatchKey(std::uint8_t scanCode) {
    const KeyBinding* b = findBinding(scanCode);
    if (!b) return false;  // keys outside the table (Ctrl-Break's 0 too) are ignored
    return b->handler() == Outcome::EndProgram;
}

}  // namespace core
