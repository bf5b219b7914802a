#include "search/find_bytes.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "core/editor_state.h"

namespace search {
namespace {

// From candidate position i on: the first byte by the C library's byte scan, the rest
// compared where it occurs.
std::optional<std::size_t> scanFirstByte(const std::uint8_t* s, std::size_t candidates,
                                         Bytes pattern, std::size_t i) {
    const std::size_t p = pattern.size();
    while (i < candidates) {
        const void* f = std::memchr(s + i, pattern[0], candidates - i);
        if (!f) return std::nullopt;
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(f) - s);
        if (std::memcmp(s + i + 1, pattern.data() + 1, p - 1) == 0) return i;
        ++i;
    }
    return std::nullopt;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The byte scan alone slows down as often as the first byte occurs (an 'e' in prose).
// Looking at the first and the last byte of 64 positions at once keeps the scan at memory
// speed, and the rest is compared only where both are right.
// Bit k set: the first byte at s[k] and the last at s[k + p − 1].
__attribute__((target("avx2"))) inline std::uint32_t firstAndLast(const std::uint8_t* s,
                                                                  std::size_t p, __m256i first,
                                                                  __m256i last) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p - 1));
    const __m256i m = _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(m));
}

__attribute__((target("avx2"))) std::optional<std::size_t> scanFirstAndLastByte(
    const std::uint8_t* s, std::size_t candidates, Bytes pattern) {
    const std::size_t p = pattern.size();
    const __m256i first = _mm256_set1_epi8(static_cast<char>(pattern[0]));
    const __m256i last = _mm256_set1_epi8(static_cast<char>(pattern[p - 1]));
    std::size_t i = 0;
    // The loads reach at most 63 + p − 1 bytes past i: inside the stretch while i + 64 is
    // not past the candidates.
    for (; i + 64 <= candidates; i += 64) {
        std::uint64_t mask = firstAndLast(s + i, p, first, last) |
                             (static_cast<std::uint64_t>(firstAndLast(s + i + 32, p, first, last)) << 32);
        while (mask) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(mask));
            if (std::memcmp(s + at + 1, pattern.data() + 1, p - 2) == 0) return at;
            mask &= mask - 1;
        }
    }
    return scanFirstByte(s, candidates, pattern, i);
}

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

}  // namespace

// Without a branch, so that the compiler turns
// it into vector code; copying and folding in one pass reads the text once.
void foldCopy(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = from[i];
        to[i] = static_cast<std::uint8_t>(b | (static_cast<std::uint8_t>(b - 'A') < 26 ? 0x20 : 0));
    }
}

std::optional<std::size_t> findBytes(Bytes pattern, Bytes stretch) {
    const std::size_t p = pattern.size();
    if (p == 0 || stretch.size() < p) return std::nullopt;
    const std::size_t candidates = stretch.size() - p + 1;
#if defined(__x86_64__) && defined(__GNUC__)
    if (p >= 2 && haveAvx2()) return scanFirstAndLastByte(stretch.data(), candidates, pattern);
#endif
    return scanFirstByte(stretch.data(), candidates, pattern, 0);
}

std::optional<std::size_t> findBytesFolded(Bytes pattern, Bytes stretch,
                                           std::span<std::uint8_t, FOLD_BLOCK> scratch) {
    const std::size_t p = pattern.size();
    // Each window must hold more than the overlap, or the search would not move on.
    if (p == 0 || p > FOLD_WINDOW / 2 || stretch.size() < p) return std::nullopt;
    std::uint8_t* folded = scratch.data();
    foldCopy(folded, pattern.data(), p);
    const Bytes foldedPattern(folded, p);
    std::uint8_t* window = folded + p;
    std::size_t at = 0;  // offset in the stretch of the window's first byte
    for (;;) {
        const std::size_t n = std::min(FOLD_WINDOW - p, stretch.size() - at);
        foldCopy(window, stretch.data() + at, n);
        if (const auto hit = findBytes(foldedPattern, Bytes(window, n))) return at + *hit;
        if (at + n == stretch.size()) return std::nullopt;
        at += n - (p - 1);  // an occurrence across the seam lies whole in the next window
    }
}

std::optional<std::size_t> findBytesFolded(Bytes pattern, Bytes stretch) {
    platform::MemoryBlocks& blocks = core::machine().blocks;
    const platform::BlockHandle block = blocks.allocate(FOLD_BLOCK);
    if (block == platform::NO_BLOCK) return std::nullopt;
    struct Release {
        platform::MemoryBlocks& blocks;
        platform::BlockHandle block;
        ~Release() { blocks.release(block); }
    } release{blocks, block};
    return findBytesFolded(pattern, stretch, std::span<std::uint8_t, FOLD_BLOCK>(blocks.address(block), FOLD_BLOCK));
}

}  // namespace search
