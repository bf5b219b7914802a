#include "core/line_rules.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace core {

TextView activeText() { return {textBytes(), slot().textEnd}; }

Offset skipLineBreak(TextView t, Offset p) {
    if (p >= t.end || t.at(p) != CR) return p;
    ++p;
    if (p < t.end && t.at(p) == LF) ++p;
    return p;
}

Offset lineStartOf(TextView t, Offset p) {
    if (p == 0) return 0;
    const void* cr = memrchr(t.bytes, CR, p);
    if (!cr) return 0;
    return skipLineBreak(t, static_cast<Offset>(static_cast<const std::uint8_t*>(cr) - t.bytes));
}

std::optional<Offset> findLineEnd(TextView t, Offset p) {
    if (p >= t.end) return std::nullopt;
    const void* cr = std::memchr(t.bytes + p, CR, t.end - p);
    if (!cr) return std::nullopt;
    return static_cast<Offset>(static_cast<const std::uint8_t*>(cr) - t.bytes);
}

Offset lineEndOf(TextView t, Offset p) { return findLineEnd(t, p).value_or(t.end); }

std::optional<Offset> nextLineStart(TextView t, Offset p) {
    const std::optional<Offset> cr = findLineEnd(t, p);
    if (!cr) return std::nullopt;
    return skipLineBreak(t, *cr);
}

Offset prevLineStart(TextView t, Offset lineStart) {
    if (lineStart == 0) return 0;
    // The CR that ends the previous line lies just before lineStart, or two before it
    // when the break is CR LF.
    const void* cr = memrchr(t.bytes, CR, lineStart);
    if (!cr) return 0;
    return lineStartOf(t, static_cast<Offset>(static_cast<const std::uint8_t*>(cr) - t.bytes));
}

bool insideLineBreak(TextView t, Offset p) {
    return p > 0 && p < t.end && t.at(p) == LF && t.at(p - 1) == CR;
}

std::size_t countLineEnds(TextView t, Offset from, Offset length) {
    const std::uint8_t* p = t.bytes + from;
    const std::uint8_t* end = p + length;
    std::size_t count = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8(static_cast<char>(CR));
    while (end - p >= 64 * 16) {
        // 64 blocks at a time: the byte counters cannot overflow before they are summed.
        __m128i acc = _mm_setzero_si128();
        for (int i = 0; i < 64; ++i, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, cr));
        }
        const __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; p < end; ++p) count += (*p == CR);
    return count;
}

DisplayColumn displayColumn(TextView t, Offset lineStart, Offset p) {
    return columnAfter(t, lineStart, p, 0);
}

DisplayColumn columnAfter(TextView t, Offset from, Offset to, DisplayColumn d) {
    while (from < to) {
        // Runs without a Tab count one column a byte; only Tabs need a look.
        const void* tab = std::memchr(t.bytes + from, TAB, to - from);
        if (!tab) return d + (to - from);
        const auto at = static_cast<Offset>(static_cast<const std::uint8_t*>(tab) - t.bytes);
        d = advanceColumn(d + (at - from), TAB);
        from = at + 1;
    }
    return d;
}

}  // namespace core
