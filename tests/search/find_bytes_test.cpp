// The exact and the case-ignoring byte search against each other and a plain reference.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "search/find_bytes.h"

namespace {

using search::Bytes;

// Checks two byte searches, one exact and one ignoring case, against a table of expected offsets
// and against `reference`, a plain loop that tries each position. The tests aim at the places
// where a search working in windows can go wrong: hits across a seam, hits at the very end, and
// long random texts. `bytes` only views the string it is given, so that string must live until the
// search returns.
Bytes bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The byte is made unsigned before the comparison, since a plain char above 7Fh may be negative.
// Only A to Z move: 5Ah (Z) becomes 7Ah, while 40h (@) and 5Bh ([) stay.
std::uint8_t fold(char c) {
    const auto b = static_cast<std::uint8_t>(c);
    return (b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 0x20) : b;
}

std::optional<std::size_t> reference(const std::string& pattern, const std::string& text,
                                     bool folded) {
    // An empty pattern counts as not found, the answer the table expects of both searches.
    if (pattern.empty() || text.size() < pattern.size()) return std::nullopt;
    // The last start tried is text size minus pattern size: for "bc" in "abc" that is 1, where the
    // hit lies.
    for (std::size_t i = 0; i + pattern.size() <= text.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; all && j < pattern.size(); ++j)
            all = folded ? fold(text[i + j]) == fold(pattern[j]) : text[i + j] == pattern[j];
        if (all) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> folded(const std::string& pattern, const std::string& text) {
    // Being static, the scratch block still holds the bytes of the previous call, so a result that
    // depended on a fresh block would show up here.
    static std::array<std::uint8_t, search::FOLD_BLOCK> scratch;
    return search::findBytesFolded(bytes(pattern), bytes(text), scratch);
}

constexpr std::optional<std::size_t> NONE = std::nullopt;

struct Case {
    std::string pattern, text;
    std::optional<std::size_t> exact, ignoringCase;
};

TEST(FindBytes, Table) {
    const std::vector<Case> cases = {
        {"abc", "xxabcxx", 2, 2},
        {"bc", "abc", 1, 1},               // the last candidate position is tried
        {"abcd", "abc", NONE, NONE},       // longer than the stretch
        {"abc", "abc", 0, 0},
        {"", "abc", NONE, NONE},
        {"ab", "aaaa", NONE, NONE},        // the first byte everywhere, no hit
        {"aab", "aaab", 1, 1},
        {"abc", "xABCx", NONE, 1},
        {"abc", "xaBcx", NONE, 1},
        {"ABC", "xabcx", NONE, 1},
        {"\x81", "\xA1\x81", 1, 1},         // above 7Fh only itself
        {"@", "`", NONE, NONE},             // around the letters, nothing folds
        {"[", "{", NONE, NONE},
        {"z", "Z", NONE, 0},
        {std::string("a\0b", 3), std::string("xa\0b", 4), 1, 1},
        {"\n", "a\r\nb", 2, 2},
        {"\tX", "x\tx", NONE, 1},
    };
    // Each row goes through both searches. The row with a NUL passes its lengths, so the pattern
    // is three bytes and is found at 1.
    for (const Case& c : cases) {
        EXPECT_EQ(search::findBytes(bytes(c.pattern), bytes(c.text)), c.exact) << c.pattern;
        EXPECT_EQ(folded(c.pattern, c.text), c.ignoringCase) << c.pattern;
    }
}

// Window n of the case-ignoring search starts at n × (FOLD_WINDOW − P − (P − 1)).
TEST(FindBytes, FoldedHitAcrossTheSeamOfTwoWindows) {
    // Mixed case in the pattern and a text in one case mean that both sides have to be folded for
    // a hit.
    const std::string pattern = "NeEdLe";
    const std::size_t p = pattern.size();
    const std::size_t seam = search::FOLD_WINDOW - p;  // end of the first window
    // With p = 6 the starts run from seam - 7 to seam + 1: hits that end before the seam, hits cut
    // by it, and hits that begin at or after it.
    for (std::size_t at = seam - p - 1; at <= seam + 1; ++at) {
        std::string text(3 * search::FOLD_WINDOW, 'e');
        text.replace(at, p, "needle");
        EXPECT_EQ(folded(pattern, text), at) << at;
    }
    // The second window begins p - 1 bytes before the first one's end, so that a hit cut by the
    // seam lies whole in it; it is as long as the first, which gives its end.
    const std::size_t second = seam + (seam - (p - 1));
    for (std::size_t at = second - p - 1; at <= second + 1; ++at) {
        std::string text(3 * search::FOLD_WINDOW, 'E');
        text.replace(at, p, "NEEDLE");
        EXPECT_EQ(folded(pattern, text), at) << at;
    }
}

TEST(FindBytes, FoldedHitAtTheVeryEndOfManyWindows) {
    std::string text(200000, 'a');
    text.replace(text.size() - 3, 3, "XyZ");
    EXPECT_EQ(folded("xYz", text), text.size() - 3);
    // The first three bytes match at 199997, but the text ends before the fourth.
    EXPECT_EQ(folded("xYza", text), NONE);
}

TEST(FindBytes, AgreeWithTheReferenceOnRandomTexts) {
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::string alphabet = "abAB\r\n";
    for (int round = 0; round < 40; ++round) {
        // Thirty short texts of 50 to 349 bytes, then ten of 65000 to 134999.
        const std::size_t size = round < 30 ? 50 + random() % 300 : 65000 + random() % 70000;
        std::string text(size, ' ');
        for (char& c : text) c = alphabet[random() % 3];  // mostly a, b, A
        for (int k = 0; k < 10; ++k) {
            std::string pattern(1 + random() % 6, ' ');
            // Patterns draw on all six characters while the text starts with only three, so B, CR
            // and LF get into it by planting alone.
            for (char& c : pattern) c = alphabet[random() % alphabet.size()];
            // Plant one in the tail, so that hits late in long texts occur.
            if (k % 2 && size > pattern.size()) {
                // The planted copy starts 0 to 39 bytes before the last possible place. The second
                // remainder keeps the start at 1 or more, whatever the size.
                const std::size_t at = size - pattern.size() - random() % 40 % (size - pattern.size());
                text.replace(at, pattern.size(), pattern);
            }
            EXPECT_EQ(search::findBytes(bytes(pattern), bytes(text)), reference(pattern, text, false));
            EXPECT_EQ(folded(pattern, text), reference(pattern, text, true));
        }
    }
}

}  // namespace
