// How a key from the BIOS becomes a character or a command.
#include <gtest/gtest.h>

#include "core/editor_state.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

TEST(Keys, E0TypedOnTheNumericPadIsACharacter) {
    Headless h;
    h.start();
    h.keystroke(0x00E0);  // Alt and 2, 2, 4 on the pad
    h.keystroke(0x0082);  // any other byte the same way
    h.run();
    EXPECT_EQ(h.text(), "\xE0\x82");
}

TEST(Keys, ExtendedKeysCarryTheirScanCode) {
    // The grey Right (4DE0h) and the keypad Right (4D00h) both move.
    Headless h;
    h.start();
    h.setText("|abc");
    h.keystroke(0x4DE0).keystroke(0x4D00);
    h.run();
    EXPECT_EQ(h.textWithCursor(), "ab|c");
}

TEST(Keys, ControlCharactersAreTypedIntoTheText) {
    Headless h;
    h.start();
    for (std::uint16_t ch = 1; ch < 0x20; ++ch)
        if (ch != 0x08 && ch != 0x0D) h.keystroke(static_cast<std::uint16_t>(0x1000 | ch));
    h.run();
    std::string expected;
    for (char ch = 1; ch < 0x20; ++ch)
        if (ch != 0x08 && ch != 0x0D) expected += ch;
    EXPECT_EQ(h.text(), expected);
}

TEST(Keys, InsShowsTheOtherCursorShapeAtOnce) {
    Headless h;
    h.start();
    EXPECT_TRUE(h.cursor().tall());
    h.keys("Ins");
    h.run();
    EXPECT_FALSE(h.cursor().tall());
    EXPECT_EQ(core::ed().insertMode, 0);
}

TEST(Cursor, ThreeDozenRowsSetTheShapeThroughTheCrtc) {
    Headless h(80, 30);
    h.start();
    EXPECT_EQ(h.pc.crtc(0x0A), 2) << "insert shape, start line halved";
    EXPECT_EQ(h.pc.crtc(0x0B), 7);
    EXPECT_EQ(h.pc.read16(0x460), 0x0207) << "and the BIOS is told";
    h.keys("Ins");
    h.run();
    EXPECT_EQ(h.pc.crtc(0x0A), 5);
}

TEST(Cursor, OnAColourCardWithoutEgaEveryCellWaitsForTheRetrace) {
    Headless h;
    h.pc.write8(0x487, 0);  // no EGA/VGA information: a CGA
    const unsigned before = h.pc.statusReads();
    h.start();
    EXPECT_GE(h.pc.statusReads() - before, 2u * 80 * 25) << "two edges a cell";
    EXPECT_EQ(h.row(24).substr(0, 6), "F1quit");
}

}  // namespace
