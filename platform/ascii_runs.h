#pragma once
// How far a run of printable ASCII goes: the bytes 20h to 7Eh, the bulk of a paste, looked
// at eight at a time.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// A byte (or character) of printable ASCII, 20h to 7Eh.
constexpr bool printableAscii(char32_t c) { return c >= 0x20 && c < 0x7F; }

// The number of bytes from the start of [p, p + n) that are printable ASCII.
inline std::size_t printableAsciiRun(const char* p, std::size_t n) {
    constexpr std::uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, p + i, 8);
        // A byte below 20h, or above 7Eh (its high bit set once 1 is added, or already set).
        const bool below = ((x - 0x20 * ONES) & ~x & HIGHS) != 0;
        const bool above = ((x + ONES) | x) & HIGHS;
        if (below || above) break;
    }
    while (i < n && printableAscii(static_cast<std::uint8_t>(p[i]))) ++i;
    return i;
}

}  // namespace platform
