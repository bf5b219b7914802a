// The simulated PC built with each adapter: the modes it takes for a terminal, the rows
// its BIOS makes of a font, where its video memory lies, its ROM character sets.
#include <gtest/gtest.h>

#include "platform/pc/adapter_models.h"
#include "platform/pc/pc.h"
#include "platform/pc/rom_fonts.h"

namespace {

using platform::Registers;
using platform::pc::Pc;

// An empty chipset stands for the adapter's own default one. Both names have to be known ones,
// since the results are unwrapped with value().
Pc build(std::string_view adapter, std::string_view chipset = "") {
    const auto m = platform::pc::adapterModel(adapter).value();
    return Pc(m, platform::pc::chipset(chipset.empty() ? m.defaultChipset : chipset).value());
}

// The size of the terminal offered, then the size of the text screen the PC should settle on, all
// in character cells.
struct Fit {
    std::string_view adapter;
    int terminalColumns, terminalRows;
    int columns, rows;
};

TEST(AdapterModels, EachTakesTheLargestOfItsOwnModesThatFitsAndOnlyAVgaAnySize) {
    // The EGA rows come from its 350 scan lines divided by a font height: 350/8 gives 43, 350/12
    // gives 29, 350/28 gives 12. So 100x30 ends as 80x29, and 60x50, too narrow for 80 columns, as
    // 40x43. The mono EGA stays at 80x25 in the same 60x50 terminal, wider than what it was
    // offered.
    const Fit fits[] = {
        {"vga", 100, 30, 100, 30},  {"vga", 80, 25, 80, 25},    {"ega", 80, 43, 80, 43},
        {"ega", 100, 30, 80, 29},   {"ega", 80, 24, 80, 12},    {"ega", 60, 50, 40, 43},
        {"ega", 200, 60, 80, 43},   {"cga", 200, 60, 80, 25},   {"mda", 200, 60, 80, 25},
        {"hgc+", 200, 60, 80, 25},  {"mcga", 200, 60, 80, 25},  {"ega-mono", 60, 50, 80, 25},
        {"vga+hgc+", 200, 60, 80, 25},
    };
    for (const Fit& f : fits) {
        Pc pc = build(f.adapter);
        pc.fitMonitor(f.terminalColumns, f.terminalRows, true);
        EXPECT_EQ(pc.columns(), f.columns) << f.adapter << " in " << f.terminalColumns << "x" << f.terminalRows;
        EXPECT_EQ(pc.rows(), f.rows) << f.adapter << " in " << f.terminalColumns << "x" << f.terminalRows;
    }
    Pc ega = build("ega", "et4000");
    ega.fitMonitor(200, 60, true);
    EXPECT_EQ(ega.columns(), 132) << "the chipset's modes are the card's own too";
    EXPECT_EQ(ega.rows(), 43);
    // Later, a resize by the user: an EGA follows the terminal, the others keep their mode.
    EXPECT_TRUE(ega.fitMonitor(90, 33, false));
    // 90 columns is neither 80 nor 132, so with the last argument false the EGA is no longer held
    // to its list of modes. The return value tells whether the size changed, hence false for the
    // CGA below.
    EXPECT_EQ(ega.columns(), 90);
    Pc cga = build("cga");
    EXPECT_FALSE(cga.fitMonitor(90, 33, false));
    EXPECT_EQ(cga.columns(), 80);
}

TEST(AdapterModels, TheBiosRecomputesTheRowsFromTheScanLines) {
    struct Case {
        std::string_view adapter;
        // The BIOS font call: 1112h loads the ROM 8x8 font and 1110h a font from memory, both
        // working out the rows again; 1100h loads a font and leaves the rows alone.
        std::uint16_t ax;
        // Bytes per character of the font in memory; 0 for the ROM font, whose height is 8.
        std::uint8_t height;
        int rows;
    };
    // Rows are the scan lines divided by the height, rounded down: for 12 lines a character,
    // 350/12 is 29 on the EGA and 400/12 is 33 on the VGA. The CGA and MCGA rows expect 25, the
    // call changing nothing there.
    const Case cases[] = {{"ega", 0x1112, 0, 43},  {"vga", 0x1112, 0, 50},  {"ega", 0x1110, 12, 29},
                          {"vga", 0x1110, 12, 33}, {"ega", 0x1110, 28, 12}, {"vga", 0x1110, 28, 14},
                          {"ega", 0x1100, 28, 25}, {"cga", 0x1112, 0, 25},  {"mcga", 0x1112, 0, 25}};
    for (const Case& c : cases) {
        Pc pc = build(c.adapter);
        // Counted in paragraphs of 16 bytes: 448 * 16 = 7168 = 256 * 28, just enough for the
        // tallest font in the table.
        const auto segment = pc.allocateDosMemory(448).value();
        for (platform::Linear i = 0; i < 256u * 28; ++i) pc.write8((segment << 4) + i, 0x5A);
        Registers r;
        r.ax = c.ax;
        // BH carries the height; BL stays 0, the first font block.
        r.bx = static_cast<std::uint16_t>(c.height << 8);
        r.cx = 256;
        r.es = segment;
        pc.video(r);
        EXPECT_EQ(pc.rows(), c.rows) << c.adapter << " " << std::hex << c.ax << " " << int(c.height);
        // Where the rows were worked out again, the BIOS data area has to agree: 0484h holds the
        // last row's number, so 42 for 43 rows, and 0485h the character height.
        if (c.rows != 25) {
            EXPECT_EQ(pc.read8(0x484), c.rows - 1);
            EXPECT_EQ(pc.read8(0x485), c.height ? c.height : 8);
            EXPECT_EQ(pc.fontHeight(), c.height ? c.height : 8);
        }
    }
}

TEST(AdapterModels, VideoMemoryAndPortsByCard) {
    Pc mda = build("mda");
    // 0463h holds the port of the active CRTC, and bits 4 and 5 of the equipment byte at 0410h are
    // both set for a monochrome display.
    EXPECT_EQ(mda.read16(0x463), 0x3B4);
    EXPECT_EQ(mda.read8(0x410) & 0x30, 0x30);
    mda.write16(Pc::VIDEO_MONOCHROME, 0x0741);
    EXPECT_EQ(mda.cell(0, 0).character, 'A') << "text at B0000h";
    EXPECT_EQ(mda.in(0x3DA), 0xFF) << "no colour card";
    bool seen0 = false, seen1 = false;
    // Each read sets one of the two flags by bit 7, so both end up true only if the bit changed
    // between reads.
    for (int i = 0; i < 8; ++i) ((mda.in(0x3BA) & 0x80) ? seen1 : seen0) = true;
    EXPECT_FALSE(seen0 && seen1) << "no vertical-retrace bit on a plain MDA";

    Pc hgc = build("hgc+");
    seen0 = seen1 = false;
    for (int i = 0; i < 8; ++i) ((hgc.in(0x3BA) & 0x80) ? seen1 : seen0) = true;
    EXPECT_TRUE(seen0 && seen1) << "the Hercules retrace bit comes and goes";
    // Bits 4 to 6 of the status port identify the card; 001 is the Hercules Plus.
    EXPECT_EQ(hgc.in(0x3BA) & 0x70, 0x10);

    Pc both = build("vga+hgc+");
    // Register 1 is selected on both cards, so the value read tells which one answers: the
    // Hercules holds the 80 columns as 50h, while a VGA holds one less, 4Fh.
    both.out(0x3B4, 0x01);
    both.out(0x3D4, 0x01);
    EXPECT_EQ(both.in(0x3B5), 0x50) << "the Hercules CRTC at 3B4h";
    EXPECT_NE(both.read8(0x487) & 0x08, 0) << "the VGA is not the active adapter";
    Registers r;
    r.ax = 0x1A00;
    both.video(r);
    EXPECT_EQ(r.bl(), 0x01) << "the active display: monochrome";
    EXPECT_EQ(r.bh(), 0x08) << "beside it: the VGA";
}

TEST(AdapterModels, EveryChipsetSetsTheModesOfItsOwnRow) {
    for (const auto& chip : platform::pc::allChipsets()) {
        for (const auto& mode : chip.modes) {
            // A new PC for each mode, so that a mode that fails to set cannot pass on the 132
            // columns left by the one before.
            Pc pc = build("vga", chip.name);
            Registers r;
            r.ax = mode.ax;
            r.bx = mode.bx;
            pc.video(r);
            EXPECT_EQ(pc.columns(), 132) << chip.name << " " << std::hex << mode.ax;
            EXPECT_EQ(pc.rows(), mode.rows) << chip.name << " " << std::hex << mode.ax;
            EXPECT_EQ(pc.read16(0x44A), 132);
        }
    }
    Pc plain = build("vga", "none");
    Registers r;
    // VESA call 4F02h sets the mode given in BX; 010Ah is text of 132x43.
    r.ax = 0x4F02;
    r.bx = 0x010A;
    plain.video(r);
    EXPECT_EQ(plain.columns(), 80) << "no VESA BIOS, no VESA mode";
    Pc vesa = build("vga", "vesa");
    // The same registers are used again, so the call on the plain PC must have left AX and BX as
    // they were. In the answer, AL = 4Fh means the call is supported and AH = 0 that it succeeded.
    vesa.video(r);
    EXPECT_EQ(r.ax, 0x004F);
    EXPECT_EQ(vesa.rows(), 43);
}

TEST(AdapterModels, TheRomCharacterSetsHoldEveryGlyph) {
    for (const auto& [font, height] : {std::pair{platform::pc::romFont8x8(), 8},
                                       std::pair{platform::pc::romFont8x14(), 14},
                                       std::pair{platform::pc::romFont8x16(), 16}}) {
        // An assertion rather than an expectation, because the loops below index up to 256 *
        // height - 1.
        ASSERT_EQ(font.size(), 256u * static_cast<std::size_t>(height));
        // Code 0 is left out too, as a third blank. A character's lines lie together, one byte
        // each, starting at code * height.
        for (int code = 1; code < 256; ++code) {
            if (code == 0x20 || code == 0xFF) continue;  // the blanks
            bool lit = false;
            for (int line = 0; line < height; ++line)
                lit |= font[static_cast<std::size_t>(code * height + line)] != 0;
            EXPECT_TRUE(lit) << "code " << std::hex << code << " of the " << std::dec << height
                             << "-line set is blank";
        }
    }
    // The full block fills its cell in every size: the project's own glyph in 16 lines.
    for (int line = 0; line < 16; ++line) EXPECT_EQ(platform::pc::romFont8x16()[0xDB * 16 + line], 0xFF);
    EXPECT_EQ(platform::pc::romFont8x16()[0xDF * 16 + 0], 0xFF) << "upper half block";
    EXPECT_EQ(platform::pc::romFont8x16()[0xDF * 16 + 15], 0x00);
    Pc pc;
    // Only codes 0 to 127 are compared, 128 * 8 = 1024 bytes.
    for (int i = 0; i < 128 * 8; ++i)
        EXPECT_EQ(pc.read8(Pc::SYSTEM_FONT_8X8 + static_cast<platform::Linear>(i)),
                  platform::pc::romFont8x8()[static_cast<std::size_t>(i)]);
}

TEST(AdapterModels, ConventionalMemoryIsHandedOutAndTakenBack) {
    Pc pc;
    // Sizes and results are in paragraphs, so b must start at least 192 segments above a.
    const auto a = pc.allocateDosMemory(192);
    const auto b = pc.allocateDosMemory(448);
    ASSERT_TRUE(a && b);
    EXPECT_GE(*b, *a + 192) << "no overlap";
    pc.releaseDosMemory(*a);
    // 100 paragraphs fit in the 192 just freed, so the same segment comes back.
    EXPECT_EQ(pc.allocateDosMemory(100), a) << "the freed room is used again";
    EXPECT_FALSE(pc.allocateDosMemory(0xA000)) << "more than 640 KB";
    // 92 of the freed paragraphs still lie unused below b, yet with the limit at 0 not even one is
    // given out.
    pc.limitDosMemory(0);
    EXPECT_FALSE(pc.allocateDosMemory(1));
}

}  // namespace
