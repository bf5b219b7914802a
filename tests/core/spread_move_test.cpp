// The move behind every edit against memmove, on texts long enough to be moved by several
// threads: both directions, the distances at the edge of what a spread move takes, lengths
// that do not divide into equal pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/spread_move.h"

namespace {

constexpr std::size_t MB = std::size_t{1} << 20;

struct Move {
    const char* what;
    std::size_t n;         // bytes moved
    std::ptrdiff_t by;     // the distance, to the right when positive
};

TEST(SpreadMove, EndsAsMemmove) {
    // Moves are spread from 4 MB on, by distances up to 64 KB.
    const Move moves[] = {
        {"a typed key at the start", 40 * MB, 1},
        {"a paste", 5 * MB + 3, 10000},
        {"the longest distance spread", 4 * MB + 1, 64 * 1024},
        {"one byte further: one move", 4 * MB, 64 * 1024 + 1},
        {"Del at the start", 6 * MB + 1, -1},
        {"a block cut", 5 * MB + 7, -4093},
        {"the longest distance to the left", 4 * MB, -64 * 1024},
        {"short of a spread", 4 * MB - 1, 1},
    };
    std::mt19937 rng(7);
    for (const Move& m : moves) {
        const std::size_t distance = static_cast<std::size_t>(m.by < 0 ? -m.by : m.by);
        std::vector<std::uint8_t> text(m.n + distance + 3);  // whole words of random bytes
        for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
            const std::uint32_t r = rng();
            std::memcpy(&text[i], &r, 4);
        }
        std::vector<std::uint8_t> expected = text;
        const std::size_t from = m.by < 0 ? distance : 0, to = m.by < 0 ? 0 : distance;
        std::memmove(expected.data() + to, expected.data() + from, m.n);
        core::moveBytes(text.data() + to, text.data() + from, m.n);
        EXPECT_TRUE(text == expected) << m.what;
    }
}

}  // namespace
