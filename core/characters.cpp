#include "core/characters.h"

#include <algorithm>
#include <array>

#include "platform/code_page_437.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace core {
namespace {

constexpr bool continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Bytes the sequence led by b takes, and the range its second byte must lie in (which
// excludes overlong forms, surrogates and code points beyond U+10FFFF); 0: b leads none.
struct Lead {
    std::uint8_t length, low, high;
};
constexpr Lead leadOf(std::uint8_t b) {
    if (b < 0xC2) return {0, 0, 0};
    if (b < 0xE0) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b < 0xF0) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b < 0xF4) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// How many of the n bytes make a valid start of a sequence: n when they may still become
// one, 0 when they cannot (n >= 1, bytes[0] >= 0x80).
std::size_t validPrefix(const std::uint8_t* b, std::size_t n) {
    const Lead l = leadOf(b[0]);
    if (l.length == 0) return 0;
    if (n >= 2 && (b[1] < l.low || b[1] > l.high)) return 0;
    for (std::size_t i = 2; i < n && i < l.length; ++i)
        if (!continuation(b[i])) return 0;
    return n;
}

}  // namespace

std::size_t utf8Length(const std::uint8_t* bytes, Offset p, Offset end) {
    const std::uint8_t b = bytes[p];
    if (b < 0x80) return 1;
    const Lead l = leadOf(b);
    if (l.length == 0 || end - p < l.length) return 1;
    const std::uint8_t second = bytes[p + 1];
    if (second < l.low || second > l.high) return 1;
    for (std::size_t i = 2; i < l.length; ++i)
        if (!continuation(bytes[p + i])) return 1;
    return l.length;
}

Offset utf8Before(const std::uint8_t* bytes, Offset p) {
    if (!continuation(bytes[p - 1])) return p - 1;
    // The nearest byte before p that is no continuation byte starts a character that ends
    // at p, or p − 1 is a stray continuation byte, a character of its own.
    for (Offset k = 2; k <= 4 && k <= p; ++k) {
        const std::uint8_t b = bytes[p - k];
        if (continuation(b)) continue;
        return utf8Length(bytes, p - k, p) == k ? p - k : p - 1;
    }
    return p - 1;
}

char32_t utf8Decode(const std::uint8_t* bytes, Offset p, std::size_t n) {
    const std::uint8_t* b = bytes + p;
    switch (n) {
        case 2: return static_cast<char32_t>(((b[0] & 0x1F) << 6) | (b[1] & 0x3F));
        case 3:
            return static_cast<char32_t>(((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F));
        case 4:
            return static_cast<char32_t>(((b[0] & 0x07) << 18) | ((b[1] & 0x3F) << 12) |
                                         ((b[2] & 0x3F) << 6) | (b[3] & 0x3F));
        default: return b[0];
    }
}

std::size_t utf8Encode(char32_t c, std::uint8_t* out) {
    if (c < 0x80) {
        out[0] = static_cast<std::uint8_t>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
        out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
        out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
    out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 4;
}

std::size_t utf8Units(const std::uint8_t* bytes, std::size_t n) {
    std::size_t units = 0;
    for (Offset p = 0; p < n; p += utf8Length(bytes, p, n)) ++units;
    return units;
}

std::uint8_t cp437ByteOf(char32_t c) {
    if (c < 0x80) return static_cast<std::uint8_t>(c);
    // Every glyph beyond ASCII lies below U+2670.
    static const std::array<std::uint8_t, 0x2670> table = [] {
        std::array<std::uint8_t, 0x2670> t{};
        for (unsigned b = 0xFF; b >= 0x01; --b) {
            if (b == 0x20 || (b > 0x20 && b < 0x7F)) continue;
            t[platform::cp437Glyph(static_cast<std::uint8_t>(b))] = static_cast<std::uint8_t>(b);
        }
        return t;
    }();
    return c < table.size() ? table[c] : 0;
}

void CharsetScan::add(const std::uint8_t* bytes, std::size_t n) {
    size_ += n;
    if (invalid_ || n == 0) return;  // one invalid sequence decides
    std::size_t i = 0;
    if (carriedLength_) {
        // The sequence the last piece ended inside goes on here.
        const std::size_t wanted = leadOf(carried_[0]).length;
        while (carriedLength_ < wanted && i < n) carried_[carriedLength_++] = bytes[i++];
        if (validPrefix(carried_, carriedLength_) != carriedLength_) {
            invalid_ = true;
            return;
        }
        if (carriedLength_ < wanted) return;  // still unfinished
        carriedLength_ = 0;
        multiByte_ = true;
    }
    scanTail(bytes + i, n - i);
}

void CharsetScan::scanTail(const std::uint8_t* b, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
#ifdef __SSE2__
        // Sixteen bytes at a time while they are ASCII and two-byte characters, the bytes
        // of the Latin, Greek and Cyrillic scripts: the lead bytes C2h-DFh each followed
        // by one continuation byte, and no other byte from 80h on. Anything else goes to
        // the byte-wise check below, one character at a time.
        const __m128i belowC2 = _mm_set1_epi8(static_cast<char>(0xC1));
        const __m128i aboveDF = _mm_set1_epi8(static_cast<char>(0xE0));
        const __m128i belowC0 = _mm_set1_epi8(static_cast<char>(0xC0));
        while (n - i >= 17) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
            if (high == 0) {
                i += 16;
                continue;
            }
            // As signed bytes 80h-BFh lie below C0h, and C2h-DFh between C1h and E0h.
            const unsigned lead = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpgt_epi8(v, belowC2), _mm_cmplt_epi8(v, aboveDF))));
            const unsigned cont = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, belowC0)));
            const bool lastLeads = (lead & 0x8000) != 0;
            if ((lead | cont) != high || cont != ((lead << 1) & 0xFFFF) ||
                (lastLeads && !continuation(b[i + 16])))
                break;
            if (lead) multiByte_ = true;
            i += lastLeads ? 17 : 16;
        }
        if (i >= n) return;
#endif
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        // The two-byte characters of the Latin, Greek and Cyrillic scripts, the most
        // common by far, without the general check.
        if (b[i] >= 0xC2 && b[i] < 0xE0 && n - i >= 2 && continuation(b[i + 1])) {
            multiByte_ = true;
            i += 2;
            continue;
        }
        const std::size_t length = leadOf(b[i]).length;
        if (length == 0) {
            invalid_ = true;
            return;
        }
        if (n - i < length) {
            // Cut by the end of the piece: checked as far as it goes, finished by the next.
            if (validPrefix(b + i, n - i) != n - i) {
                invalid_ = true;
                return;
            }
            carriedLength_ = std::min<std::size_t>(n - i, 3);  // less than its length
            for (std::size_t k = 0; k < carriedLength_; ++k) carried_[k] = b[i + k];
            return;
        }
        if (utf8Length(b, i, n) != length) {
            invalid_ = true;
            return;
        }
        multiByte_ = true;
        i += length;
    }
}

Charset CharsetScan::result(LineBreak lineBreak, Charset emptyText) const {
    if (size_ == 0) return emptyText;
    // A sequence the file's end cut short is no character.
    if (invalid_ || carriedLength_) return Charset::Cp437;
    if (multiByte_) return Charset::Utf8;
    return lineBreak == LineBreak::Lf ? Charset::Utf8 : Charset::Cp437;
}

}  // namespace core
