#include "search/find_bytes.h"

#include <cstring>

#include "core/editor_state.h"

namespace search {
namespace {

void foldInPlace(std::uint8_t* p, std::size_t n) {
    // Without a branch, so the compiler turns it into vector code.
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = p[i];
        p[i] = static_cast<std::uint8_t>(b | (static_cast<std::uint8_t>(b - 'A') < 26 ? 0x20 : 0));
    }
}

}  // namespace

std::optional<std::size_t> findBytes(Bytes pattern, Bytes stretch) {
    const std::size_t p = pattern.size();
    if (p == 0 || stretch.size() < p) return std::nullopt;
    const std::uint8_t* s = stretch.data();
    const std::size_t candidates = stretch.size() - p + 1;
    std::size_t i = 0;
    while (i < candidates) {
        const void* f = std::memchr(s + i, pattern[0], candidates - i);
        if (!f) return std::nullopt;
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(f) - s);
        if (std::memcmp(s + i + 1, pattern.data() + 1, p - 1) == 0) return i;
        ++i;
    }
    return std::nullopt;
}

std::optional<std::size_t> findBytesFolded(Bytes pattern, Bytes stretch,
                                           std::span<std::uint8_t, FOLD_BLOCK> scratch) {
    const std::size_t p = pattern.size();
    // Each window must hold more than the overlap, or the search would not move on.
    if (p == 0 || p > FOLD_WINDOW / 2 || stretch.size() < p) return std::nullopt;
    std::uint8_t* folded = scratch.data();
    std::memcpy(folded, pattern.data(), p);
    foldInPlace(folded, p);
    const Bytes foldedPattern(folded, p);
    std::uint8_t* window = folded + p;
    std::size_t at = 0;  // offset in the stretch of the window's first byte
    for (;;) {
        const std::size_t n = std::min(FOLD_WINDOW - p, stretch.size() - at);
        std::memcpy(window, stretch.data() + at, n);
        foldInPlace(window, n);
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
