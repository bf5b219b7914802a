#include "core/line_rules.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace core {

TextView activeText() {
    const FileSlot& s = slot();
    return {textBytes(), s.textEnd, lineEndByte(s.lineBreak), s.charset == Charset::Utf8};
}

void LineBreakScan::add(const std::uint8_t* bytes, std::size_t n) {
    size_ += n;
    if (cr_ || n == 0) return;  // one CR decides
    cr_ = std::memchr(bytes, CR, n) != nullptr;
    if (!lf_ && !cr_) lf_ = std::memchr(bytes, LF, n) != nullptr;
}

LineBreak LineBreakScan::result(LineBreak emptyText) const {
    if (size_ == 0) return emptyText;
    return lf_ && !cr_ ? LineBreak::Lf : LineBreak::Cr;
}


Offset skipLineBreak(TextView t, Offset p) {
    if (p >= t.end || t.at(p) != t.lineEnd) return p;
    ++p;
    if (t.crText() && p < t.end && t.at(p) == LF) ++p;
    return p;
}

Offset lineStartOf(TextView t, Offset p) {
    if (p == 0) return 0;
    const void* end = memrchr(t.bytes, t.lineEnd, p);
    if (!end) return 0;
    return skipLineBreak(t, static_cast<Offset>(static_cast<const std::uint8_t*>(end) - t.bytes));
}

std::optional<Offset> findLineEnd(TextView t, Offset p) {
    if (p >= t.end) return std::nullopt;
    const void* end = std::memchr(t.bytes + p, t.lineEnd, t.end - p);
    if (!end) return std::nullopt;
    return static_cast<Offset>(static_cast<const std::uint8_t*>(end) - t.bytes);
}

Offset lineEndOf(TextView t, Offset p) { return findLineEnd(t, p).value_or(t.end); }

std::optional<Offset> nextLineStart(TextView t, Offset p) {
    const std::optional<Offset> end = findLineEnd(t, p);
    if (!end) return std::nullopt;
    return skipLineBreak(t, *end);
}

Offset prevLineStart(TextView t, Offset lineStart) {
    if (lineStart == 0) return 0;
    // The byte that ends the previous line lies just before lineStart, or two before it
    // when the break is CR LF.
    const void* end = memrchr(t.bytes, t.lineEnd, lineStart);
    if (!end) return 0;
    return lineStartOf(t, static_cast<Offset>(static_cast<const std::uint8_t*>(end) - t.bytes));
}

bool insideLineBreak(TextView t, Offset p) {
    return t.crText() && p > 0 && p < t.end && t.at(p) == LF && t.at(p - 1) == CR;
}

std::size_t countLineEnds(TextView t, Offset from, Offset length) {
    return countByte(t.bytes + from, length, t.lineEnd);
}

std::size_t countByte(const std::uint8_t* bytes, std::size_t length, std::uint8_t b) {
    const std::uint8_t* p = bytes;
    const std::uint8_t* end = p + length;
    std::size_t count = 0;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(b));
    while (end - p >= 64 * 16) {
        // 64 blocks at a time: the byte counters cannot overflow before they are summed.
        __m128i acc = _mm_setzero_si128();
        for (int i = 0; i < 64; ++i, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, wanted));
        }
        const __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; p < end; ++p) count += (*p == b);
    return count;
}

DisplayColumn displayColumn(TextView t, Offset lineStart, Offset p) {
    return columnAfter(t, lineStart, p, 0);
}

bool onCharacterBoundary(TextView t, Offset p) {
    if (!t.utf8 || p == 0 || p >= t.end) return true;
    if ((t.at(p) & 0xC0) != 0x80) return true;  // no continuation byte
    // A continuation byte starts a character only when it belongs to none before it.
    const Offset before = utf8Before(t.bytes, p);
    return before + utf8Length(t.bytes, before, t.end) <= p;
}

namespace {

// A UTF-8 line: one column a character. ASCII runs without a Tab go eight bytes at a time.
DisplayColumn utf8ColumnAfter(TextView t, Offset from, Offset to, DisplayColumn d) {
    const std::uint8_t* b = t.bytes;
    while (from < to) {
        if (to - from >= 8) {
            std::uint64_t w;
            std::memcpy(&w, b + from, 8);
            // No byte of 80h or above, and none equal to a Tab.
            const std::uint64_t tabs = w ^ 0x0909090909090909ULL;
            const bool tabFree = ((tabs - 0x0101010101010101ULL) & ~tabs & 0x8080808080808080ULL) == 0;
            if ((w & 0x8080808080808080ULL) == 0 && tabFree) {
                d += 8;
                from += 8;
                continue;
            }
        }
        const std::uint8_t c = b[from];
        if (c < 0x80) {
            d = advanceColumn(d, c);
            ++from;
        } else {
            ++d;
            from += utf8Length(b, from, t.end);
        }
    }
    return d;
}

}  // namespace

DisplayColumn columnAfter(TextView t, Offset from, Offset to, DisplayColumn d) {
    if (t.utf8) return utf8ColumnAfter(t, from, to, d);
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
