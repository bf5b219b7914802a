/*
 * An even number of exchanges is needed: one alone would leave the other file active.
 */
#include "screen/windows.h"

#include "core/two_files.h"

namespace screen {

void relayoutWindows() {
    core::exchangeSlots();
    core::exchangeSlots();
}

}  // namespace screen
