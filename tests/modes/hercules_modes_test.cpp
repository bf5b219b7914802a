// The Hercules RAM-font modes: what the card, the BIOS data area and the character RAM
// hold after each, and QUIT leaving a 90-column mode.
#include <gtest/gtest.h>

#include <vector>

#include "core/editor_state.h"
#include "modes/hercules_modes.h"
#include "platform/pc/rom_fonts.h"
#include "screen/adapter.h"
#include "screen/video.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;

// Each of the 256 codes has a slot of 16 bytes here, 4096 bytes together, which is why the tests
// below fill up to CHARACTER_RAM + 4096.
constexpr platform::Linear CHARACTER_RAM = 0xB4000;

// Returns the 16 bytes of one code's slot, read from the PC's memory. Code 41h starts at B4000h +
// 410h = B4410h. A font with fewer lines than 16 leaves the tail of the slot, which the tests look
// at as well.
std::vector<std::uint8_t> slot(const Headless& h, int code) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 16; ++i)
        bytes.push_back(h.pc.read8(CHARACTER_RAM + static_cast<platform::Linear>(code * 16 + i)));
    return bytes;
}

// lastTextRow counts from 0 and is rows - 2: of 43 rows, 0 to 42, the key bar has row 42 and the
// text ends on row 41.
struct HerculesChoice {
    std::string_view name;
    std::string keys;
    int columns, rows, lastTextRow;
};

class HerculesChoices : public testing::TestWithParam<HerculesChoice> {};

// The keys are queued first and start() works through them, so the checks see the screen after the
// last choice. The size is compared in the card, in the BIOS fields and in the editor's state,
// because a mode set has to keep the three in step.
TEST_P(HerculesChoices, GiveTheModeOfTheTables) {
    const HerculesChoice& c = GetParam();
    Headless h("hgc+");
    h.keys(c.keys);
    h.start();
    EXPECT_EQ(h.pc.columns(), c.columns);
    EXPECT_EQ(h.pc.rows(), c.rows);
    EXPECT_EQ(h.pc.read16(0x44A), c.columns);
    // The BIOS field holds the number of the last row, not the count: 42 for 43 rows.
    EXPECT_EQ(h.pc.read8(0x484), c.rows - 1);
    EXPECT_EQ(core::ed().screenColumns, c.columns);
    EXPECT_EQ(core::ed().lastTextRow, c.lastTextRow);
    EXPECT_EQ(h.row(c.lastTextRow + 1).substr(0, 6), "F1quit");
    EXPECT_EQ(h.attribute(1, 0), 0x07) << "monochrome text";
}

// The row list opens on its first item whatever the mode is, so Enter alone gives 25 rows, Down 29
// and End 43. Going to 90 columns keeps 43 rows but not 29: the third case ends with 25. The way
// back from 90 x 43 to 80 columns keeps the 43 rows.
INSTANTIATE_TEST_SUITE_P(
    Modes, HerculesChoices,
    testing::Values(
        HerculesChoice{"80x25 to 43 rows", "A-F2 End Enter", 80, 43, 41},
        HerculesChoice{"80x43 to 90 columns", "A-F2 End Enter A-F8 End Enter", 90, 43, 41},
        HerculesChoice{"80x29 to 90 columns", "A-F2 Down Enter A-F8 End Enter", 90, 25, 23},
        HerculesChoice{"90x25 to 29 rows", "A-F8 End Enter A-F2 Down Enter", 90, 29, 27},
        HerculesChoice{"90x43 to 80 columns", "A-F8 End Enter A-F2 End Enter A-F8 Enter", 80, 43, 41},
        HerculesChoice{"80x43 to 25 rows", "A-F2 End Enter A-F2 Enter", 80, 25, 23}),
    [](const auto& p) { return headless::caseName(p.param.name); });

TEST(HerculesModes, FortyThreeRowsLoadTheEightLineFontIntoTheCharacterRam) {
    Headless h("hgc+");
    // Filled with FFh beforehand, so that a zero found later must have been written by the mode
    // set and was not simply there from the start.
    for (platform::Linear a = CHARACTER_RAM; a < CHARACTER_RAM + 4096; ++a) h.pc.write8(a, 0xFF);
    h.keys("A-F2 End Enter");
    h.start();
    const auto rom8 = platform::pc::romFont8x8();
    // The ROM table has 8 bytes per code, so code 41h is bytes 208h to 20Fh. The resize adds the
    // eight zeros that must follow the glyph in its 16-byte slot.
    std::vector<std::uint8_t> a(rom8.begin() + 0x41 * 8, rom8.begin() + 0x42 * 8);
    a.resize(16, 0);
    EXPECT_EQ(slot(h, 0x41), a) << "codes below 128 from the BIOS table";
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(slot(h, 0x80), (Bytes{0x78, 0xCC, 0xC0, 0xCC, 0x78, 0x18, 0x0C, 0x78, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slot(h, 0xB3), (Bytes{0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slot(h, 0xC4), (Bytes{0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slot(h, 0xDB), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slot(h, 0xE0), (Bytes{0, 0, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The samples above cover a few codes; this goes through all 256, since one slot whose tail
    // was skipped would still hold FFh.
    for (int code = 0; code < 256; ++code) {
        const auto bytes = slot(h, code);
        for (int i = 8; i < 16; ++i) EXPECT_EQ(bytes[static_cast<std::size_t>(i)], 0) << code << " " << i;
    }
    EXPECT_EQ(h.pc.crtc(0x14) & 0x01, 0x01) << "the RAM font is on";
}

TEST(HerculesModes, TwentyNineRowsLoadTheTwelveLineFontWithZerosAfterEachGlyph) {
    Headless h("incolor");
    for (platform::Linear a = CHARACTER_RAM; a < CHARACTER_RAM + 4096; ++a) h.pc.write8(a, 0xFF);
    h.keys("A-F2 Down Enter");
    h.start();
    EXPECT_EQ(slot(h, 0x41), (std::vector<std::uint8_t>{0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE, 0xC6,
                                                        0xC6, 0xC6, 0x00, 0x00, 0, 0, 0, 0}));
    for (int code = 0; code < 256; ++code) {
        const auto bytes = slot(h, code);
        for (int i = 12; i < 16; ++i) EXPECT_EQ(bytes[static_cast<std::size_t>(i)], 0) << code << " " << i;
    }
    // The glyphs loaded have 12 lines, yet the field reads 11, the same number that the 29-row
    // records carry as their height in the last test here.
    EXPECT_EQ(h.pc.read8(0x485), 11) << "the height as the record stores it";
    EXPECT_EQ(h.attribute(1, 0), 0x17) << "the InColor card keeps the colours";
}

TEST(HerculesModes, APlainHgcHasNoRamFontModes) {
    Headless h("hgc");
    h.start();
    // The size is checked after each refused call, so a function that changed the card before it
    // returned false is caught at its own turn.
    for (auto set : {modes::setHercules90x25, modes::setHercules80x29, modes::setHercules90x29,
                     modes::setHercules80x43, modes::setHercules90x43}) {
        EXPECT_FALSE(set());
        EXPECT_EQ(h.pc.columns(), 80);
        EXPECT_EQ(h.pc.rows(), 25);
    }
    // The plain 80 x 25 mode needs no RAM font and is therefore accepted on the card that has just
    // refused the other five.
    EXPECT_TRUE(modes::setHercules80x25());
    Headless m("mda");
    m.start();
    EXPECT_FALSE(modes::setHercules80x25()) << "no Hercules card at all";
}

TEST(HerculesModes, AModeTheDisplayCannotShowIsRefusedWithNothingWritten) {
    Headless h("hgc+");
    // A display of 80 x 25 only.
    h.pc.setSizeGate([](void*, int columns, int rows) { return columns <= 80 && rows <= 25; },
                     nullptr);
    for (platform::Linear a = CHARACTER_RAM; a < CHARACTER_RAM + 4096; ++a) h.pc.write8(a, 0xFF);
    // Read before the keys run, because the test wants the field unchanged, whatever it held, and
    // not equal to some row count.
    const std::uint8_t rowsField = h.pc.read8(0x484);  // the monochrome BIOS keeps none
    // The three choices ask for 80 x 43, 80 x 29 and 90 columns. The first two break the gate's
    // limit on rows, the last its limit on columns.
    h.keys("A-F2 End Enter A-F2 Down Enter A-F8 End Enter");
    h.start();
    EXPECT_EQ(h.pc.columns(), 80);
    EXPECT_EQ(h.pc.rows(), 25);
    EXPECT_EQ(h.pc.read8(0x484), rowsField);
    EXPECT_EQ(h.pc.read16(0x44A), 80);
    EXPECT_EQ(h.pc.read16(0x44C), 4096);
    EXPECT_EQ(h.pc.crtc(0x14), 0x00) << "the ROM font, as before";
    EXPECT_EQ(slot(h, 0x41), std::vector<std::uint8_t>(16, 0xFF)) << "no font loaded";
    EXPECT_EQ(core::ed().lastTextRow, 23);
    EXPECT_EQ(h.row(24).substr(0, 6), "F1quit") << "a working editor";
    EXPECT_TRUE(modes::setHercules80x25()) << "the size it has is always taken";
}

TEST(HerculesModes, TheBiosFieldsWithAndWithoutAVgaBeside) {
    for (const char* adapter : {"vga+hgc+", "hgc+"}) {
        Headless h(adapter);
        h.start();
        platform::Registers r;
        r.ax = 0x0003;  // whatever was active, the colour adapter now
        h.pc.video(r);
        screen::forgetAdapter();
        // Cursor positions of the first two pages, made nonzero so that the zeros expected below
        // show that the mode set cleared them.
        h.pc.write16(0x450, 0x0505);
        h.pc.write16(0x452, 0x0303);
        EXPECT_TRUE(modes::setHercules80x43()) << adapter;
        // Both display bits of the equipment word set means monochrome. Together with CRTC port
        // 3B4h and mode 7 this undoes what the colour mode 3 set above had left.
        EXPECT_EQ(h.pc.read8(0x410) & 0x30, 0x30);
        EXPECT_EQ(h.pc.read16(0x463), 0x3B4);
        EXPECT_EQ(h.pc.read8(0x462), 0);
        EXPECT_EQ(h.pc.read16(0x450), 0);
        EXPECT_EQ(h.pc.read16(0x452), 0);
        // 80 columns x 43 rows x 2 bytes for character and attribute = 6880.
        EXPECT_EQ(h.pc.read16(0x44C), 6880);
        EXPECT_EQ(h.pc.read8(0x484), 42);
        EXPECT_EQ(h.pc.read8(0x485), 8);
        EXPECT_EQ(h.pc.read8(0x449), 7);
        EXPECT_EQ(h.pc.read16(0x44A), 80);
        const screen::ScreenGeometry g = screen::queryScreen();
        EXPECT_EQ(g.videoBase, 0xB0000u);
        EXPECT_FALSE(g.retracePort);
        if (std::string_view(adapter) == "hgc+") {
            EXPECT_EQ(h.pc.read8(0x487), 0) << "no EGA or VGA: the byte stays 0";
        } else {
            EXPECT_EQ(h.pc.read8(0x487) & 0x08, 0x08) << "the VGA no longer the active one";
            EXPECT_EQ(screen::adapterCode(), 0x0090);
        }
    }
}

TEST(HerculesModes, QuitFromNinetyColumnsLeavesEightyByTwentyFive) {
    for (const char* keys : {"A-F8 End Enter", "A-F2 End Enter A-F8 End Enter"}) {
        Headless h("hgc+");
        int columnsBefore = 0;
        // The callback runs between the mode keys and F1 Y. Without it a run that never reached 90
        // columns would also end with 80 and pass.
        h.keys(keys).then([&] { columnsBefore = h.pc.columns(); }).keys("F1 Y");
        EXPECT_TRUE(h.start());
        EXPECT_EQ(columnsBefore, 90);
        EXPECT_EQ(h.pc.columns(), 80) << keys;
        EXPECT_EQ(h.pc.rows(), 25);
        EXPECT_EQ(h.pc.crtc(0x14), 0x00) << "the ROM font";
        EXPECT_EQ(h.cursor().row, 23) << "on the new mode's last text row";
        EXPECT_EQ(h.row(24), std::string(80, ' '));
    }
    Headless h("hgc+");
    // The counterpart: 80 x 43 is not changed by quitting, so it is the 90 columns that bring back
    // 80 x 25, and not the RAM font or the number of rows.
    h.keys("A-F2 End Enter F1 Y");
    EXPECT_TRUE(h.start());
    EXPECT_EQ(h.pc.rows(), 43) << "a 43-row mode stays on the card";
}

TEST(HerculesModes, TheSixRecordsHoldTheirGeometry) {
    using modes::HerculesMode;
    struct Expected {
        HerculesMode mode;
        int length, rows, height, columns, crtc14;
    };
    // The lengths are columns x rows x 2, rounded up to a multiple of 16: 90 x 43 x 2 = 7740
    // becomes 7744, and 80 x 29 x 2 = 4640 stays. The exception is 80 x 25, which has 4096 and not
    // 4000.
    const Expected all[] = {{HerculesMode::M80x25, 4096, 25, 14, 80, 0},
                            {HerculesMode::M90x25, 4512, 25, 14, 90, 2},
                            {HerculesMode::M80x29, 4640, 29, 11, 80, 1},
                            {HerculesMode::M90x29, 5232, 29, 11, 90, 3},
                            {HerculesMode::M80x43, 6880, 43, 8, 80, 1},
                            {HerculesMode::M90x43, 7744, 43, 8, 90, 3}};
    for (const Expected& e : all) {
        const auto& r = modes::herculesModeRecord(e.mode);
        // The length is stored low byte first: 6880 is 1AE0h, so r[0] is E0h and r[1] is 1Ah. The
        // row count after it is stored less one.
        EXPECT_EQ(r[0] | (r[1] << 8), e.length);
        EXPECT_EQ(r[2] + 1, e.rows);
        EXPECT_EQ(r[3], e.height);
        EXPECT_EQ(r[5], 7);
        EXPECT_EQ(r[6], e.columns);
        // The CRTC values begin at byte 8, so register n is found at r[8 + n].
        EXPECT_EQ(r[8 + 1], e.columns) << "CRTC 01h: characters shown per row";
        EXPECT_EQ(r[8 + 6], e.rows) << "CRTC 06h: rows shown";
        // Bit 0 goes with the 29-row and 43-row modes, those with a loaded font, and bit 1 with 90
        // columns; 90 x 43 has both and so 3.
        EXPECT_EQ(r[24], e.crtc14);
        EXPECT_EQ(r[27], 0x08);
    }
}

}  // namespace
