// A line of a million characters: the column arithmetic neither wraps nor crawls.
#include <gtest/gtest.h>

#include "core/editor_state.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// Drives the headless editor along one line of 1,000,000 characters with End, typing, Down, Up and
// Home, checking cursor, scroll and drawn rows between the steps and after the run.
constexpr std::size_t MILLION = 1000000;

TEST(LongLine, EndTypingAndHomeOnAMillionCharacters) {
    Headless h;
    h.start();
    h.setText("|" + std::string(MILLION, 'x') + "\r\nnext");
    h.keys("End");
    h.then([&] {
        const core::FileSlot& s = core::slot();
        EXPECT_EQ(s.cursor, MILLION);
        EXPECT_EQ(s.hScroll % 8, 0u);
        EXPECT_EQ(s.cursorCol + s.hScroll, MILLION);
        // The scroll is then 1000000 - 72 = 999928, which is 8 × 124991.
        EXPECT_EQ(s.cursorCol, 72);
        EXPECT_EQ(h.row(1), std::string(72, 'x') + std::string(8, ' '));
        // Seven digits widen the number by two, so the field starts at 63, not 65.
        EXPECT_EQ(h.row(0).substr(63), "R     1 C 1000001") << "the column number whole";
    });
    h.type("ab");
    h.then([&] {
        EXPECT_EQ(core::slot().cursorCol + core::slot().hScroll + 1, MILLION + 3);
        EXPECT_EQ(h.row(1).substr(70, 4), "xxab");
    });
    h.keys("Down Up");  // the wanted column survives the trip over a short line
    h.then([&] { EXPECT_EQ(core::slot().cursor, MILLION + 2); });
    h.keys("Home");
    h.run();
    EXPECT_EQ(core::slot().hScroll, 0u);
    EXPECT_EQ(core::slot().cursor, 0u);
    EXPECT_EQ(h.row(0).substr(73), "C     1");
    // The last column holds a mark instead of the 80th x.
    EXPECT_EQ(h.row(1), std::string(79, 'x') + "\x04");
    // Two typed characters, then six for CR, LF and "next".
    EXPECT_EQ(h.text().size(), MILLION + 2 + 6);
}

}  // namespace
