// What the editor finds out about the display hardware, on every adapter and chipset the
// simulated PC can be built with.
#include <gtest/gtest.h>

#include "core/editor_state.h"
#include "platform/pc/adapter_models.h"
#include "screen/adapter.h"
#include "screen/svga_chipset.h"
#include "tests/headless/headless.h"

namespace {

using headless::Headless;
using platform::pc::AdapterModel;
using platform::pc::Chipset;
using platform::pc::RomText;

// value() throws on an empty result, so a misspelt name cannot slip through as some default model.
AdapterModel model(std::string_view name) { return platform::pc::adapterModel(name).value(); }
Chipset chipset(std::string_view name) { return platform::pc::chipset(name).value(); }

// Only the display code differs from the plain VGA; the rest of the model is kept, which is why
// the rows built with this still expect the VGA's egaInfo of 0301h.
AdapterModel vgaReporting(std::uint8_t displayCode) {
    AdapterModel m = model("vga");
    m.displayCode = displayCode;
    return m;
}

// Each entry is an offset in the ROM and the text standing there. The arrays are constants at
// namespace scope, so a span over them stays valid for as long as the cases that use them.
constexpr RomText ATI_TEXT[] = {{0x0040, "31"}};
constexpr RomText TSENG_TEXT[] = {{0x0076, "Tseng"}};
constexpr RomText PARADISE_TEXT[] = {{0x003C, "PARADISE SYSTEMS, INC."}, {0x0009, "22"}};

// The chipset still behaves as the plain VESA one and only its ROM text changes, which lets the
// cases set what the text says against what the other probes find.
Chipset vesaWithRom(std::span<const RomText> rom) {
    Chipset c = chipset("vesa");
    c.rom = rom;
    return c;
}

struct Detection {
    std::string_view name;
    AdapterModel adapter;
    Chipset card;
    // The last two are separate findings: chipsetText comes from the BIOS text alone, chipsetCode
    // is the final verdict, and the two may disagree. 0 stands for nothing found, except in
    // adapterCode, where 0 is the plain monochrome adapter and a CGA gives FFFFh.
    std::uint16_t adapterCode, herculesCode, egaInfo, chipsetText, chipsetCode;
    std::uint8_t textAttr;  // light grey on blue, or on black on a monochrome display
};

class AdapterDetection : public testing::TestWithParam<Detection> {};

TEST_P(AdapterDetection, FindsWhatTheHardwareIs) {
    const Detection& d = GetParam();
    Headless h(d.adapter, d.card);
    // The screen functions take no machine argument and work on the attached one, so this must
    // come before the first query.
    core::attachMachine(h.machine);
    // Findings are remembered between calls; without this a case would be answered with the
    // hardware of the one before it.
    screen::forgetAdapter();
    EXPECT_EQ(screen::adapterCode(), d.adapterCode);
    EXPECT_EQ(screen::herculesCode(), d.herculesCode);
    EXPECT_EQ(screen::egaInfo(), d.egaInfo);
    EXPECT_EQ(screen::chipsetFromBiosText(), d.chipsetText);
    EXPECT_EQ(screen::svgaChipsetCode(), d.chipsetCode);
    // The probes leave the card as they found it: the text page shows what it showed.
    EXPECT_EQ(h.pc.cell(0, 0).character, ' ');
    // Started only now, so that the cell check above sees the card as the probes left it and not a
    // freshly drawn screen.
    h.start();
    EXPECT_EQ(core::ed().textAttr, d.textAttr);
    EXPECT_EQ(h.attribute(1, 0), d.textAttr) << "the text rows drawn in it";
}

// With both cards in, the active Hercules gives the adapter code 90h, while egaInfo and the
// chipset still describe the VGA. Display codes 0Ah and 0Ch give 0002h, and 02h gives FFFFh like a
// real CGA. ROM text does not always win: Tseng text makes the final code 0303h, but Paradise text
// gives 0101h by itself and the verdict stays 0300h.
INSTANTIATE_TEST_SUITE_P(
    Adapters, AdapterDetection,
    testing::Values(
        Detection{"CGA", model("cga"), chipset("none"), 0xFFFF, 0, 0, 0, 0, 0x17},
        Detection{"plain monochrome adapter", model("mda"), chipset("none"), 0x0000, 0, 0, 0, 0, 0x07},
        Detection{"Hercules graphics card", model("hgc"), chipset("none"), 0x0080, 0x80, 0, 0, 0, 0x07},
        Detection{"HGC+ alone", model("hgc+"), chipset("none"), 0x0090, 0x90, 0, 0, 0, 0x07},
        Detection{"InColor", model("incolor"), chipset("none"), 0x00D0, 0xD0, 0, 0, 0, 0x17},
        Detection{"EGA colour", model("ega"), chipset("none"), 0x0001, 0, 0x0101, 0, 0, 0x17},
        Detection{"EGA monochrome", model("ega-mono"), chipset("none"), 0x0100, 0, 0x0100, 0, 0, 0x07},
        Detection{"MCGA", model("mcga"), chipset("none"), 0x0002, 0, 0, 0, 0, 0x17},
        Detection{"VGA display code 08h", model("vga"), chipset("vesa"), 0x0003, 0, 0x0301, 0, 0x0300, 0x17},
        Detection{"VGA monochrome", model("vga-mono"), chipset("none"), 0x0300, 0, 0x0300, 0, 0, 0x07},
        Detection{"VGA with the Hercules card active", model("vga+hgc+"), chipset("vesa"), 0x0090,
                  0x90, 0x0301, 0, 0x0300, 0x07},
        Detection{"display code 0Ah", vgaReporting(0x0A), chipset("none"), 0x0002, 0, 0x0301, 0, 0, 0x17},
        Detection{"display code 0Ch", vgaReporting(0x0C), chipset("none"), 0x0002, 0, 0x0301, 0, 0, 0x17},
        Detection{"display code 02h, a CGA", vgaReporting(0x02), chipset("none"), 0xFFFF, 0, 0x0301,
                  0, 0, 0x17},
        Detection{"VESA on ATI", model("vga"), vesaWithRom(ATI_TEXT), 0x0003, 0, 0x0301, 0, 0x0306, 0x17},
        Detection{"Tseng text with only VESA found", model("vga"), vesaWithRom(TSENG_TEXT), 0x0003,
                  0, 0x0301, 0x0303, 0x0303, 0x17},
        Detection{"Paradise text with VESA", model("vga"), vesaWithRom(PARADISE_TEXT), 0x0003, 0,
                  0x0301, 0x0101, 0x0300, 0x17}),
    [](const auto& p) { return headless::caseName(p.param.name); });

struct Personality {
    std::string_view name;
    std::uint16_t code;
};

class ChipsetPersonality : public testing::TestWithParam<Personality> {};

TEST_P(ChipsetPersonality, IsRecognisedAsItself) {
    Headless h(model("vga"), chipset(GetParam().name));
    core::attachMachine(h.machine);
    screen::forgetAdapter();
    EXPECT_EQ(screen::svgaChipsetCode(), GetParam().code);
    EXPECT_EQ(screen::adapterCode(), 0x0003);
    // Whatever the probes wrote, the text page is where it was and still takes cells.
    h.machine.memory.write16(0xB8000, 0x1741);
    // The word 1741h is stored low byte first: 41h, the letter A, is the character and 17h its
    // attribute.
    EXPECT_EQ(h.pc.cell(0, 0).character, 'A');
}

// Eighteen rows, the same number the test of allChipsets() expects; a chipset added there needs a
// row here by hand. The codes have a gap at 030Ch.
INSTANTIATE_TEST_SUITE_P(
    Chipsets, ChipsetPersonality,
    testing::Values(Personality{"vesa", 0x0300}, Personality{"none", 0x0000},
                    Personality{"paradise", 0x0101}, Personality{"everex", 0x0302},
                    Personality{"et3000", 0x0303}, Personality{"oak", 0x0304},
                    Personality{"wd", 0x0305}, Personality{"ati", 0x0306},
                    Personality{"bf03", 0x0307}, Personality{"ncr", 0x0308},
                    Personality{"trident2", 0x0309}, Personality{"video7", 0x030A},
                    Personality{"cr2e", 0x030B}, Personality{"ct", 0x030D},
                    Personality{"et4000", 0x030E}, Personality{"ahead-a", 0x030F},
                    Personality{"ahead-b", 0x0310}, Personality{"trident3", 0x0311}),
    [](const auto& p) { return headless::caseName(p.param.name); });

// The Hercules card is active at first, hence 90h. Setting mode 3 makes the VGA active, and
// adapterCode must notice this on the next call although the probe results behind it are kept.
TEST(AdapterDetection, FindingsAreRememberedButTheAdapterCodeFollowsTheMode) {
    Headless h("vga+hgc+");
    core::attachMachine(h.machine);
    screen::forgetAdapter();
    EXPECT_EQ(screen::adapterCode(), 0x0090);
    // The VGA becomes the active adapter: mode 3.
    platform::Registers r;
    // AH 0 is the BIOS call that sets a video mode, AL the mode, here 3, colour text of 80
    // columns.
    r.ax = 0x0003;
    h.machine.bios.video(r);
    EXPECT_EQ(screen::adapterCode(), 0x0003);
    EXPECT_EQ(screen::herculesCode(), 0x90) << "remembered, not probed again";
    // Probing shows up as reads of the status port, so an unchanged count proves that both calls
    // below answered from memory.
    const unsigned reads = h.pc.statusReads();
    screen::probeChipset();
    screen::herculesCode();
    EXPECT_EQ(h.pc.statusReads(), reads);
}

TEST(AdapterDetection, EveryModelHasACommandLineNameAndADefaultChipset) {
    for (const AdapterModel& m : platform::pc::allAdapterModels()) {
        EXPECT_TRUE(platform::pc::adapterModel(m.name)) << m.name;
        EXPECT_TRUE(platform::pc::chipset(m.defaultChipset)) << m.name;
    }
    // The count is fixed on purpose: a new chipset fails here until the number, and with it the
    // tables above, are looked at again.
    EXPECT_EQ(platform::pc::allChipsets().size(), 18u);
    // Unknown names must give an empty result and not a nearest match; "herc" is no short form of
    // "hgc".
    EXPECT_FALSE(platform::pc::adapterModel("herc"));
    EXPECT_FALSE(platform::pc::chipset("s3"));
}

}  // namespace
