/*
 * Turns an adapter or chipset name into a plain record that the simulated PC is configured from.
 * Adapter records sit in a compile-time table, while chipset records are assembled on first use
 * from small tables of ROM texts and mode calls and then kept for the life of the program. Both
 * lookups are linear, case-sensitive searches that return a copy, or nullopt for an unknown name.
 * The views and spans inside a copy point at static data, so they outlive the copy.
 */
#include "platform/pc/adapter_models.h"

#include <array>

namespace platform::pc {
namespace {

constexpr std::uint8_t SWITCHES_COLOUR = 0x09;      // enhanced colour display
constexpr std::uint8_t SWITCHES_MONOCHROME = 0x0B;  // monochrome monitor

// Values are given by position, in the field order of AdapterModel, so a new field in the middle
// of that struct would shift them silently. Rows that stop early take the defaults: cga, mda and
// the Hercules cards keep 200 scan lines, and mcga keeps the chipset "none".
constexpr std::array<AdapterModel, 11> MODELS{{
    {"cga", Card::Cga},
    {"mda", Card::Mda},
    {"hgc", Card::Hercules, false, 0x00},
    {"hgc+", Card::Hercules, false, 0x10},
    {"incolor", Card::Hercules, false, 0x50},
    {"ega", Card::Ega, false, 0, false, 0, SWITCHES_COLOUR, 350},
    {"ega-mono", Card::Ega, false, 0, true, 0, SWITCHES_MONOCHROME, 350},
    {"mcga", Card::Mcga, false, 0, false, 0x0C, 0, 400},
    {"vga", Card::Vga, false, 0, false, 0x08, SWITCHES_COLOUR, 400, "vesa"},
    {"vga-mono", Card::Vga, false, 0, true, 0x07, SWITCHES_MONOCHROME, 400, "vesa"},
    {"vga+hgc+", Card::Vga, true, 0x10, false, 0x08, SWITCHES_COLOUR, 400, "vesa"},
}};

constexpr RomText PARADISE_ROM[] = {{0x003C, "PARADISE SYSTEMS, INC."}, {0x0009, "22"}};
constexpr RomText EVEREX_ROM[] = {{0x0047, "Everex"}};
constexpr RomText WD_ROM[] = {{0x0049, "WESTERN DIGITAL"}};
constexpr RomText TSENG_ROM[] = {{0x0076, "Tseng"}};
constexpr RomText OAK_ROM[] = {{0x0008, "OAK"}};
constexpr RomText ATI_ROM[] = {{0x0040, "31"}};

// The 132-column text modes each chipset's BIOS sets.
constexpr SvgaModeCall PARADISE_MODES[] = {{0x0055, 0, 132, 25}, {0x0054, 0, 132, 43}};
// AX is the same in all three calls and BX picks the size, so here BX has to be compared: 000Ah
// gives 25 rows, 0040h gives 30.
constexpr SvgaModeCall EVEREX_MODES[] = {
    {0x0070, 0x000A, 132, 25}, {0x0070, 0x0040, 132, 30}, {0x0070, 0x000B, 132, 43}};
constexpr SvgaModeCall ET3000_MODES[] = {
    {0x0023, 0, 132, 25}, {0x0024, 0, 132, 30}, {0x0022, 0, 132, 43}};
constexpr SvgaModeCall OAK_MODES[] = {
    {0x0050, 0, 132, 25}, {0x0051, 0, 132, 43}, {0x004F, 0, 132, 60}};
constexpr SvgaModeCall ATI_MODES[] = {{0x0023, 0, 132, 25}, {0x0033, 0, 132, 43}};
// Mode numbers mean something only together with their chipset: 0055h sets 43 rows here but 25
// rows in PARADISE_MODES.
constexpr SvgaModeCall TRIDENT2_MODES[] = {
    {0x0053, 0, 132, 25}, {0x0054, 0, 132, 30}, {0x0055, 0, 132, 43}, {0x0056, 0, 132, 60}};
constexpr SvgaModeCall VIDEO7_MODES[] = {
    {0x0041, 0, 132, 25}, {0x0045, 0, 132, 30}, {0x0042, 0, 132, 43}};
constexpr SvgaModeCall ET4000_MODES[] = {{0x0023, 0, 132, 25}, {0x0022, 0, 132, 43}};
constexpr SvgaModeCall AHEAD_B_MODES[] = {{0x0024, 0, 132, 30}, {0x0022, 0, 132, 43}};
constexpr SvgaModeCall TRIDENT3_MODES[] = {
    {0x0054, 0, 132, 30}, {0x0055, 0, 132, 43}, {0x0056, 0, 132, 60}};

Chipset make(std::string_view name) {
    Chipset c;
    c.name = name;
    return c;
}

// The array size must equal the number of add calls, since add does not check its index. With too
// few, the entries left over would have an empty name.
std::array<Chipset, 18> buildChipsets() {
    std::array<Chipset, 18> all{};
    std::size_t n = 0;
    auto add = [&](Chipset c) { all[n++] = c; };
    Chipset c = make("vesa");
    c.vesa = true;
    add(c);
    add(make("none"));
    // Assigning a fresh record from make clears the flags and spans of the entry before, so
    // nothing carries over.
    c = make("paradise");
    c.rom = PARADISE_ROM;
    c.modes = PARADISE_MODES;
    add(c);
    c = make("everex");
    c.rom = EVEREX_ROM;
    c.modes = EVEREX_MODES;
    c.everexBios = true;
    add(c);
    c = make("et3000");
    c.rom = TSENG_ROM;
    c.modes = ET3000_MODES;
    c.et3000 = true;
    add(c);
    c = make("oak");
    c.rom = OAK_ROM;
    c.modes = OAK_MODES;
    c.oak = true;
    add(c);
    c = make("wd");
    c.rom = WD_ROM;
    // Shares the mode list of "paradise"; the ROM text and the bank register set the two apart.
    c.modes = PARADISE_MODES;
    c.paradiseRegisters = true;
    add(c);
    c = make("ati");
    c.rom = ATI_ROM;
    c.modes = ATI_MODES;
    add(c);
    c = make("bf03");
    c.bf03Bios = true;
    add(c);
    c = make("ncr");
    c.ncr = true;
    add(c);
    c = make("trident2");
    c.modes = TRIDENT2_MODES;
    c.tridentVersion = 2;
    add(c);
    c = make("video7");
    c.modes = VIDEO7_MODES;
    c.video7Bios = true;
    add(c);
    c = make("cr2e");
    c.cr2e = true;
    add(c);
    c = make("ct");
    c.ctBios = true;
    add(c);
    c = make("et4000");
    // The same ROM text as et3000, so the text alone does not tell the two apart; the register
    // flags and mode lists do.
    c.rom = TSENG_ROM;
    c.modes = ET4000_MODES;
    c.et4000 = true;
    add(c);
    c = make("ahead-a");
    c.aheadVersion = 0x20;
    add(c);
    c = make("ahead-b");
    c.modes = AHEAD_B_MODES;
    c.aheadVersion = 0x21;
    add(c);
    c = make("trident3");
    c.modes = TRIDENT3_MODES;
    c.tridentVersion = 3;
    add(c);
    return all;
}

const std::array<Chipset, 18>& chipsets() {
    // Built once, on the first call, so the span from allChipsets stays valid afterwards.
    static const std::array<Chipset, 18> all = buildChipsets();
    return all;
}

}  // namespace

std::optional<AdapterModel> adapterModel(std::string_view name) {
    for (const AdapterModel& m : MODELS)
        if (m.name == name) return m;
    return std::nullopt;
}

std::optional<Chipset> chipset(std::string_view name) {
    for (const Chipset& c : chipsets())
        if (c.name == name) return c;
    return std::nullopt;
}

std::span<const AdapterModel> allAdapterModels() { return MODELS; }
std::span<const Chipset> allChipsets() { return chipsets(); }

}  // namespace platform::pc
