#pragma once
// The display adapters the simulated PC can be built with, and the SVGA personalities an
// EGA or VGA can carry. Each is plain data: what its BIOS answers, which ports it decodes,
// where its video memory lies, what its ROM says. The PC (pc.cpp) behaves by them.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/concrete_only.h"

namespace platform::pc {

enum class Card : std::uint8_t {
    Cga,       // 6845 at 3D4h, 200 lines, modes 1 and 3
    Mda,       // 6845 at 3B4h, mode 7, no vertical-retrace bit in 3BAh
    Hercules,  // an MDA with the retrace bit and an identification in 3BAh bits 4-6
    Ega,
    Mcga,
    Vga,
};

struct AdapterModel {
    std::string_view name;
    Card card;
    // A Hercules card beside the EGA/VGA (only with Card::Ega or Card::Vga); it is the
    // active adapter at power-on.
    bool herculesBeside = false;
    std::uint8_t herculesId = 0;     // 3BAh bits 4-6 of a Hercules card: 00h, 10h, 50h
    bool monochromeDisplay = false;  // an EGA or VGA on a monochrome monitor: mode 7
    std::uint8_t displayCode = 0;    // BL of function 1A00h (MCGA and VGA)
    std::uint8_t switches = 0;       // CL of function 12h BL=10h (EGA and VGA)
    int scanLines = 200;             // text scan lines: 350 on an EGA, 400 on a VGA or MCGA
    // The chipset personality a VGA gets when none is named.
    std::string_view defaultChipset = "none";

    bool egaBios() const { return card == Card::Ega || card == Card::Vga; }
    bool vgaBios() const { return card == Card::Vga || card == Card::Mcga; }
    bool hasHercules() const { return card == Card::Hercules || herculesBeside; }
    // A monochrome card (MDA or Hercules) at 3B4h and B0000h.
    bool hasMonochromeCard() const { return card == Card::Mda || hasHercules(); }
    // A colour card (CGA, EGA, MCGA, VGA in colour) at 3D4h and B8000h.
    bool hasColourCard() const { return card != Card::Mda && card != Card::Hercules; }
};

// A text at an offset of the video BIOS ROM (segment C000h).
struct RomText {
    std::uint16_t offset;
    std::string_view text;
};

// A video BIOS call that sets an SVGA text mode: AX, and BX where it matters (0: any).
struct SvgaModeCall {
    std::uint16_t ax, bx;
    int columns, rows;
};

struct Chipset {
    std::string_view name;
    bool vesa = false;  // answers 4F00h and sets the VESA text modes 109h-10Ch
    std::span<const RomText> rom;
    std::span<const SvgaModeCall> modes;
    // Extended BIOS functions the probes call.
    bool everexBios = false;  // 7000h: AL = 70h
    bool bf03Bios = false;    // BF03h: AX = BF03h, CL bit 6
    bool video7Bios = false;  // 6F00h: BX = 5637h
    bool ctBios = false;      // 5F00h: AL = 5Fh
    // Extended registers.
    bool ncr = false;             // sequencer 05h unlocks 10h
    std::uint8_t tridentVersion = 0;  // sequencer 0Bh; 0: the register is absent
    bool cr2e = false;            // CRTC 2Eh bits 0-1 and sequencer 06h bits 0-5
    bool paradiseRegisters = false;   // graphics 09h bank register, unlocked by 0Fh = 05h
    bool et3000 = false;          // CRTC 25h bits 0-4, 3CDh bits 0-5
    bool et4000 = false;          // CRTC 33h bits 0-3, 3CDh all bits after the key
    std::uint8_t aheadVersion = 0;  // graphics 0Fh reads back 20h (A) or 21h (B); 0: absent
    bool oak = false;             // 3DEh/3DFh register 11h
};

// By the names of the command line: cga, mda, hgc, hgc+, incolor, ega, ega-mono, mcga,
// vga, vga-mono, vga+hgc+.
std::optional<AdapterModel> adapterModel(std::string_view name);
// vesa, none, paradise, everex, et3000, oak, wd, ati, bf03, ncr, trident2, video7, cr2e,
// ct, et4000, ahead-a, ahead-b, trident3.
std::optional<Chipset> chipset(std::string_view name);
std::span<const AdapterModel> allAdapterModels();
std::span<const Chipset> allChipsets();

}  // namespace platform::pc
