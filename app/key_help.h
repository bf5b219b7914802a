#pragma once
// The keys as --help lists them, read from the key table.
#include <cstdint>
#include <string>

namespace app {

// The name of an extended key by its scan code ("F7", "Shift-F7", "Ctrl-PgDn"); empty
// for a code no key of the table has.
std::string keyName(std::uint8_t scanCode);

// The function keys as a grid (F1 to F5 beside F6 to F10, a column per shift key) and the
// other bound keys with what they do, in a few lines.
std::string keyHelp();

}  // namespace app
