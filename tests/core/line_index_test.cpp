// The line index against a fresh count: random replacements of every size (growing,
// shrinking, same length, at the start, inside, across pieces, at the end) on texts of a
// few pieces of a small size, so that the moves across piece boundaries are exercised,
// made both ways: moving what follows the change, or what is in front of it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/line_index.h"
#include "core/line_rules.h"
#include "tests/headless/headless.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::size_t fresh(const Bytes& t, std::size_t from, std::size_t length, std::uint8_t b) {
    std::size_t n = 0;
    for (std::size_t i = from; i < from + length; ++i) n += t[i] == b;
    return n;
}

Bytes randomBytes(std::mt19937& rng, std::size_t n, const std::string& alphabet) {
    Bytes out(n);
    for (auto& c : out) c = static_cast<std::uint8_t>(alphabet[rng() % alphabet.size()]);
    return out;
}

// Replaces text[at, at + oldLength) by the new bytes, as the edit primitive does, and
// tells the index. inFront: the bytes in front of the change moved, and the text's place in
// its block (origin) with them, as far as the room in front allows.
void replace(Bytes& text, core::LineIndex& index, std::size_t& origin, bool inFront,
             std::size_t at, std::size_t oldLength, const Bytes& with) {
    const std::size_t oldBreaks = fresh(text, at, oldLength, index.breakByte());
    text.erase(text.begin() + static_cast<std::ptrdiff_t>(at),
               text.begin() + static_cast<std::ptrdiff_t>(at + oldLength));
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
    if (inFront && origin + oldLength >= with.size()) {
        origin = origin + oldLength - with.size();
        index.replacedInFront(text.data(), text.size(), at, with.size(), origin);
    } else {
        index.replaced(text.data(), text.size(), at, oldLength, with.size(), oldBreaks);
    }
}

struct Convention {
    const char* name;
    std::uint8_t breakByte;
    std::string alphabet;  // the bytes the texts are made of
};

TEST(LineIndex, AgreesWithAFreshCountAfterEveryReplacement) {
    const Convention conventions[] = {
        {"CR texts", core::CR, "ab\r\n\r\t"},
        {"LF texts", core::LF, "ab\n\n\r\t"},
        {"dense breaks", core::CR, "\r\r\ra"},
    };
    const std::size_t pieceSizes[] = {1, 2, 7, 16, 64};
    for (const Convention& c : conventions) {
        for (const std::size_t piece : pieceSizes) {
            for (unsigned seed = 0; seed < 60; ++seed) {
                std::mt19937 rng(seed);
                Bytes text = randomBytes(rng, rng() % (piece * 6 + 3), c.alphabet);
                std::size_t origin = seed % 3 == 0 ? 0 : rng() % (piece * 3 + 1);
                core::LineIndex index(piece);
                index.build(text.data(), text.size(), c.breakByte, origin);
                for (int step = 0; step < 40; ++step) {
                    const std::size_t at = rng() % (text.size() + 1);
                    const std::size_t oldLength = rng() % 4 == 0 ? 0 : rng() % (text.size() - at + 1);
                    std::size_t newLength = rng() % 3 == 0 ? oldLength : rng() % (piece * 3 + 2);
                    if (rng() % 5 == 0) newLength = 0;
                    const bool inFront = rng() % 2 == 0;
                    replace(text, index, origin, inFront, at, oldLength, randomBytes(rng, newLength, c.alphabet));
                    if (rng() % 8 == 0) {  // the whole text moved whole pieces on in its block
                        const std::size_t pieces = 1 + rng() % 3;
                        index.movedBy(pieces);
                        origin += pieces * piece;
                    }
                    ASSERT_EQ(index.origin(), origin);
                    ASSERT_TRUE(index.agreesWith(text.data(), text.size()))
                        << c.name << ", piece " << piece << ", seed " << seed << ", step " << step
                        << ": " << oldLength << " bytes at " << at << " became " << newLength
                        << (inFront ? ", the bytes in front moved" : "");
                    const std::size_t from = rng() % (text.size() + 1);
                    const std::size_t length = rng() % (text.size() - from + 1);
                    ASSERT_EQ(index.breaksIn(text.data(), from, length),
                              fresh(text, from, length, c.breakByte))
                        << c.name << ", piece " << piece << ", seed " << seed << ", step " << step;
                }
            }
        }
    }
}

TEST(LineIndex, CountedBesideTheEditorIsCompleteOnceSettled) {
    std::mt19937 rng(7);
    Bytes text = randomBytes(rng, 1 << 20, "abcdefg\r\n");
    core::LineIndex index(4096);
    index.buildBeside(text.data(), text.size(), core::CR, 1234);  // the text begins inside a piece
    // While the count runs, from the pieces it has done and the bytes of the rest; settled,
    // from the pieces.
    for (int i = 0; i < 20; ++i) {
        const std::size_t from = rng() % text.size();
        const std::size_t length = rng() % (text.size() - from + 1);
        ASSERT_EQ(index.breaksIn(text.data(), from, length), fresh(text, from, length, core::CR));
    }
    index.settle();
    ASSERT_TRUE(index.complete());
    EXPECT_TRUE(index.agreesWith(text.data(), text.size()));
    EXPECT_EQ(index.breaksIn(text.data(), 10, text.size() - 20), fresh(text, 10, text.size() - 20, core::CR));
}

// A text large enough to be counted beside the editor, edited before the count can have
// ended: every change waits for the count, so that the counts it takes over still hold.
TEST(LineIndex, KeysRightAfterALargeTextCameWaitForItsCount) {
    for (const core::LineBreak lineBreak : {core::LineBreak::Cr, core::LineBreak::Lf}) {
        const std::string line = lineBreak == core::LineBreak::Lf ? "some words\n" : "some words\r\n";
        std::string text;
        while (text.size() < (std::size_t{20} << 20)) text += line;
        headless::Headless h;
        h.start();
        h.setText("|" + text, lineBreak);
        core::FileSlot& s = core::slot();
        h.keys("a Enter b Del Del C-Enter");
        h.run();
        ASSERT_TRUE(s.lineIndex.agreesWith(core::textBytes(), s.textEnd));
        h.keys("C-PgDn");
        h.run();
        const std::uint8_t* bytes = core::textBytes();
        EXPECT_EQ(s.lineNumber, 1 + fresh(Bytes(bytes, bytes + core::lineStartOf(core::activeText(), s.cursor)), 0,
                                          core::lineStartOf(core::activeText(), s.cursor),
                                          core::lineEndByte(lineBreak)));
    }
}

TEST(LineIndex, CopiesWaitForTheCountAndKeepIt) {
    std::mt19937 rng(9);
    const Bytes text = randomBytes(rng, 300000, "ab\r");
    core::LineIndex index(1000);
    index.buildBeside(text.data(), text.size(), core::CR, 0);
    const core::LineIndex copy = index;
    EXPECT_TRUE(copy.complete());
    EXPECT_TRUE(copy.agreesWith(text.data(), text.size()));
    core::LineIndex moved = std::move(index);
    EXPECT_TRUE(moved.agreesWith(text.data(), text.size()));
}

}  // namespace
