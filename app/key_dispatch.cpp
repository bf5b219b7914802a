#include "app/key_dispatch.h"

namespace app {

bool dispatchKey(std::uint8_t scanCode) {
    const std::size_t i = bindingIndex(scanCode);
    // Keys outside the table, Ctrl-Break's 0 among them, are ignored.
    if (i == KeyDispatchTable.size()) return false;
    return KeyDispatchTable[i].handler() == Outcome::EndProgram;
}

}  // namespace app
