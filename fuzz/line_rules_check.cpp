// The line rules, which look for line ends at memory speed, against the rules read one
// byte at a time: a line ends at a CR, an LF right after the CR belongs to the break, a Tab
// goes to the next multiple of 8.
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/line_rules.h"
#include "fuzz/checks.h"

namespace fuzz {
namespace {

using core::CR;
using core::LF;
using core::Offset;
using core::TAB;
using core::TextView;

void require(bool holds) {
    if (!holds) std::abort();
}

Offset skipBreak(TextView t, Offset p) {
    if (p < t.end && t.at(p) == CR) return p + 1 < t.end && t.at(p + 1) == LF ? p + 2 : p + 1;
    return p;
}

core::DisplayColumn step(core::DisplayColumn d, std::uint8_t b) {
    return b == TAB ? (d / 8 + 1) * 8 : d + 1;
}

// The rules read one byte at a time, for every offset at once, so that a long line costs
// no more than a short one: for each p, the start of its line (past the last break that
// begins before p) and the first CR at or after p.
struct Reference {
    std::vector<Offset> lineStart;
    std::vector<std::optional<Offset>> lineEnd;
    std::vector<std::size_t> crsBefore;  // CR bytes in [0, p)

    explicit Reference(TextView t)
        : lineStart(t.end + 1), lineEnd(t.end + 1), crsBefore(t.end + 1) {
        std::optional<Offset> lastCr;
        for (Offset p = 0; p <= t.end; ++p) {
            if (p > 0 && t.at(p - 1) == CR) lastCr = p - 1;
            lineStart[p] = lastCr ? skipBreak(t, *lastCr) : 0;
            if (p > 0) crsBefore[p] = crsBefore[p - 1] + (t.at(p - 1) == CR);
        }
        std::optional<Offset> nextCr;
        for (Offset p = t.end + 1; p-- > 0;) {
            if (p < t.end && t.at(p) == CR) nextCr = p;
            lineEnd[p] = nextCr;
        }
    }
};

}  // namespace

void checkLineRules(const std::uint8_t* data, std::size_t size) {
    // Mostly the bytes that matter, so that breaks and Tabs come close together: each
    // input byte below 0xF0 picks one of them, the rest stand for themselves.
    static constexpr std::uint8_t COMMON[] = {CR, LF, TAB, 'a', ' ', CR, LF, 'b'};
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = data[i] < 0xF0 ? COMMON[data[i] % sizeof COMMON] : data[i];
    // Long texts too, nine times the input: the counting runs in blocks of 1024 bytes.
    if (size > 0 && data[0] == 0xFF) {
        const std::vector<std::uint8_t> copy = bytes;
        for (int i = 0; i < 8; ++i) bytes.insert(bytes.end(), copy.begin(), copy.end());
    }
    const TextView t{bytes.data(), bytes.size()};
    const Reference ref(t);
    // The column walks along with p, starting again at each line start.
    Offset walkedFrom = 0, walkedTo = 0;
    core::DisplayColumn walked = 0;
    for (Offset p = 0; p <= t.end; ++p) {
        const Offset start = ref.lineStart[p];
        const auto end = ref.lineEnd[p];
        require(core::skipLineBreak(t, p) == skipBreak(t, p));
        require(core::lineStartOf(t, p) == start);
        require(core::findLineEnd(t, p) == end);
        require(core::lineEndOf(t, p) == end.value_or(t.end));
        require(core::nextLineStart(t, p) ==
                (end ? std::optional<Offset>(skipBreak(t, *end)) : std::nullopt));
        require(core::insideLineBreak(t, p) ==
                (p > 0 && p < t.end && t.at(p) == LF && t.at(p - 1) == CR));
        if (start != walkedFrom || walkedTo > p) {
            walkedFrom = walkedTo = start;
            walked = 0;
        }
        for (; walkedTo < p; ++walkedTo) walked = step(walked, t.at(walkedTo));
        require(core::displayColumn(t, start, p) == walked);
        if (start == p) {
            // The line before ends at the CR of the break just before p.
            Offset prev = 0;
            if (p > 0) {
                const Offset cr = t.at(p - 1) == LF && p >= 2 && t.at(p - 2) == CR ? p - 2 : p - 1;
                prev = ref.lineStart[cr];
            }
            require(core::prevLineStart(t, p) == prev);
        }
    }
    // Ranges: every short start and length, then ever sparser ones (the calls cost their
    // length each), sparser still on a long text.
    const bool dense = t.end <= 2048;
    for (Offset from = 0; from <= t.end; from += 1 + from / (dense ? 16 : 8)) {
        core::DisplayColumn column = 3;
        Offset to = from;
        for (Offset length = 0; from + length <= t.end; length += 1 + length / (dense ? 8 : 4)) {
            for (; to < from + length; ++to) column = step(column, t.at(to));
            require(core::countLineEnds(t, from, length) ==
                    ref.crsBefore[from + length] - ref.crsBefore[from]);
            require(core::columnAfter(t, from, from + length, 3) == column);
        }
    }
}

}  // namespace fuzz
