// The line rules' fast paths (a vector count, the C library's backward scans) against a
// plain byte-by-byte reading of the same rule, on random texts whose lengths straddle the
// vector blocks: 16 bytes a lane, 1024 bytes between the sums of the count.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/line_rules.h"

namespace {

using core::Offset;
using core::TextView;

std::size_t referenceCount(const std::string& t, Offset from, Offset length) {
    std::size_t n = 0;
    for (Offset p = from; p < from + length; ++p) n += t[p] == '\r';
    return n;
}

Offset referenceLineStart(const std::string& t, Offset p) {
    Offset start = 0;
    for (Offset q = 0; q < p; ++q) {
        if (t[q] != '\r') continue;
        start = q + 1;
        if (start < t.size() && t[start] == '\n') ++start;
    }
    return start > p ? p : start;  // p between the CR and the LF keeps its line
}

Offset referencePrevLineStart(const std::string& t, Offset lineStart) {
    if (lineStart == 0) return 0;
    Offset q = lineStart - 1;
    if (t[q] == '\n' && q > 0 && t[q - 1] == '\r') --q;  // the break before lineStart
    return referenceLineStart(t, q);
}

std::string randomText(std::mt19937& rng, std::size_t size, unsigned crPercent) {
    std::string t(size, 'x');
    for (char& c : t) {
        const unsigned r = rng() % 100;
        c = r < crPercent ? '\r' : r < crPercent + 10 ? '\n' : 'a' + static_cast<char>(rng() % 3);
    }
    return t;
}

TEST(LineRules, CountLineEndsAgreesWithAByteByByteCount) {
    std::mt19937 rng(7);
    const std::vector<std::size_t> sizes = {0, 1, 15, 16, 17, 1023, 1024, 1025, 2047, 2048,
                                            3000, 64 * 1024 + 5};
    for (const std::size_t size : sizes) {
        for (const unsigned density : {2u, 30u, 90u}) {  // 90 %: counts past a byte's range
            const std::string t = randomText(rng, size, density);
            const TextView v{reinterpret_cast<const std::uint8_t*>(t.data()), t.size()};
            for (int trial = 0; trial < 20; ++trial) {
                const Offset from = size ? rng() % (size + 1) : 0;
                const Offset length = (size - from) ? rng() % (size - from + 1) : 0;
                ASSERT_EQ(core::countLineEnds(v, from, length), referenceCount(t, from, length))
                    << "size " << size << " density " << density << " from " << from
                    << " length " << length;
            }
            ASSERT_EQ(core::countLineEnds(v, 0, size), referenceCount(t, 0, size)) << size;
        }
    }
}

TEST(LineRules, LineStartsAgreeWithAByteByByteReading) {
    std::mt19937 rng(11);
    for (const std::size_t size : {1u, 2u, 17u, 100u, 1100u}) {
        for (int text = 0; text < 30; ++text) {
            const std::string t = randomText(rng, size, 20);
            const TextView v{reinterpret_cast<const std::uint8_t*>(t.data()), t.size()};
            for (Offset p = 0; p <= size; ++p) {
                if (core::insideLineBreak(v, p)) continue;  // no cursor stands there
                const Offset start = core::lineStartOf(v, p);
                ASSERT_EQ(start, referenceLineStart(t, p)) << "p " << p;
                ASSERT_EQ(core::prevLineStart(v, start), referencePrevLineStart(t, start))
                    << "line start " << start;
            }
        }
    }
}

}  // namespace
