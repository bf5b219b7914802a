/*
 * Emulates the parts of a PC that a text-mode program touches: a megabyte of memory, the video,
 * chipset and cursor ports, and the services of int 10h, 16h and 33h. Construction loads the ROM,
 * defines the registers and sets a BIOS mode. From then on port writes, memory writes and BIOS
 * calls change shared state (the BIOS data area, two CRTC register files and text_) and mark the
 * screen as changed. The frontend's view is derived from that state: a 6845-style card takes its
 * size from CRTC registers, an EGA/VGA from text_. The picture is handed over when the program
 * waits or polls for input, and a wait without a frontend, or one the frontend refuses, throws
 * PowerOff.
 */
#include "platform/pc/pc.h"

#include "platform/bios_data.h"
#include "platform/pc/keystrokes.h"
#include "platform/pc/rom_fonts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::pc {
namespace {

constexpr std::size_t MEGABYTE = 0x100000;

constexpr std::uint16_t CRTC_INDEX = 0x3D4, CRTC_DATA = 0x3D5;
constexpr std::uint16_t MONO_CRTC_INDEX = 0x3B4, MONO_CRTC_DATA = 0x3B5;
constexpr std::uint16_t STATUS_COLOUR = 0x3DA, STATUS_MONO = 0x3BA;
constexpr std::uint16_t MODE_CONTROL_MONO = 0x3B8, HERCULES_CONFIG = 0x3BF;
constexpr std::uint16_t MODE_CONTROL_COLOUR = 0x3D8;
constexpr std::uint16_t SEQUENCER_INDEX = 0x3C4, SEQUENCER_DATA = 0x3C5;
constexpr std::uint16_t GRAPHICS_INDEX = 0x3CE, GRAPHICS_DATA = 0x3CF;
constexpr std::uint16_t TSENG_SEGMENT = 0x3CD;
constexpr std::uint16_t OAK_INDEX = 0x3DE, OAK_DATA = 0x3DF;

constexpr std::uint8_t CRTC_CURSOR_START = 0x0A, CRTC_CURSOR_END = 0x0B;
constexpr std::uint8_t CRTC_CURSOR_HIGH = 0x0E, CRTC_CURSOR_LOW = 0x0F;

// Where the video BIOS ROM keeps its character sets (offsets in segment C000h).
constexpr std::uint16_t ROM_FONT_8X14 = 0x1000, ROM_FONT_8X8 = 0x2000, ROM_FONT_8X16 = 0x3000;
constexpr Linear VIDEO_ROM_END = 0xC8000;

// Conventional memory handed out for real-mode buffers: above the program, below 640 KB.
constexpr std::uint16_t DOS_FIRST_SEGMENT = 0x1000, DOS_END_SEGMENT = 0xA000;

// The 6845 register sets of the BIOS text modes: 80 × 25 monochrome (9 × 14 cells),
// 80 × 25 and 40 × 25 colour (8 × 8 cells).
constexpr std::uint8_t MDA_80X25[16] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19,
                                        0x02, 0x0D, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x00};
// Register 01h is the number of columns (50h = 80) and register 06h the number of rows (19h = 25).
// columns() and rows() read these two back for a 6845 card, so they must match the mode.
constexpr std::uint8_t CGA_80X25[16] = {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C,
                                        0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};
constexpr std::uint8_t CGA_40X25[16] = {0x38, 0x28, 0x2D, 0x0A, 0x1F, 0x06, 0x19, 0x1C,
                                        0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};

// Sixteen palette registers and then the overscan register, the same order in which paletteCall
// copies them to and from a program's buffer.
constexpr std::uint8_t DEFAULT_PALETTE[17] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                              0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B,
                                              0x3C, 0x3D, 0x3E, 0x3F, 0x00};

// The VESA text modes 109h-10Ch.
struct VesaMode {
    std::uint16_t number;
    int rows;
};
// The table holds no width: its users supply 132 columns for each entry.
constexpr VesaMode VESA_MODES[] = {{0x109, 25}, {0x10A, 43}, {0x10B, 50}, {0x10C, 60}};

// The end is exclusive, because C0000h is the first byte of the video ROM.
bool inVideo(Linear address) { return address >= 0xA0000 && address < 0xC0000; }

// C000:1000 becomes C1000h. The sum isn't wrapped at one megabyte: FFFF:FFFF gives 10FFEFh, which
// read8 answers with FFh and write8 ignores.
Linear realAddress(std::uint16_t segment, std::uint16_t offset) {
    return (static_cast<Linear>(segment) << 4) + offset;
}

}  // namespace

// Both lookups are dereferenced at once, so these two names must exist in their tables.
Pc::Pc() : Pc(*adapterModel("vga"), *chipset("vesa")) {}

// The buffers are sized here because powerOn writes into them. cellCharacters_ has one entry for
// each two-byte cell of text memory, and font_ gives each of 256 glyphs a slot of 32 bytes,
// whatever its real height.
Pc::Pc(const AdapterModel& model, const Chipset& chipset)
    : model_(model), chipset_(chipset), mem_(MEGABYTE, 0),
      cellCharacters_((VIDEO_END - VIDEO_MONOCHROME) / 2, 0), bankRam_(0x40000, 0),
      font_(256 * 32, 0) {
    powerOn();
}

// Copies straight into mem_, since write8 drops anything at C0000h or above. A model without an
// EGA/VGA BIOS gets just the system font.
void Pc::loadRom() {
    // The system BIOS's 8 × 8 table of codes 0-127.
    const auto font8 = romFont8x8();
    std::copy_n(font8.begin(), 128 * 8, mem_.begin() + SYSTEM_FONT_8X8);
    if (!model_.egaBios()) return;
    // An option ROM starts with 55h AAh, and its third byte counts blocks of 512 bytes: 40h is 64
    // blocks.
    mem_[VIDEO_ROM] = 0x55;
    mem_[VIDEO_ROM + 1] = 0xAA;
    mem_[VIDEO_ROM + 2] = 0x40;  // 32 KB
    // Offsets count from the start of the video ROM. The fonts are copied after these texts, so a
    // text that reached into a font's range would be overwritten.
    for (const RomText& t : chipset_.rom)
        std::copy(t.text.begin(), t.text.end(), mem_.begin() + VIDEO_ROM + t.offset);
    std::copy(font8.begin(), font8.end(), mem_.begin() + VIDEO_ROM + ROM_FONT_8X8);
    const auto font14 = romFont8x14();
    std::copy(font14.begin(), font14.end(), mem_.begin() + VIDEO_ROM + ROM_FONT_8X14);
    if (model_.card == Card::Vga) {
        const auto font16 = romFont8x16();
        std::copy(font16.begin(), font16.end(), mem_.begin() + VIDEO_ROM + ROM_FONT_8X16);
    }
}

// The order matters: registers must be defined before a mode is set, because program6845 asks
// whether register 14h is present, and the equipment word must be in place because crtcCardShown
// may read it.
void Pc::powerOn() {
    loadRom();
    const bool egaVga = model_.egaBios();
    // The CRTCs: a 6845 has registers 00h-11h, an EGA/VGA 00h-18h, the chipsets their own.
    for (int i = 0; i <= (model_.hasColourCard() && model_.card != Card::Cga ? 0x18 : 0x11); ++i)
        colourCrtc_.define(static_cast<std::uint8_t>(i));
    if (model_.hasMonochromeCard()) {
        for (int i = 0; i <= 0x11; ++i) monoCrtc_.define(static_cast<std::uint8_t>(i));
        if (model_.herculesId != 0) {
            // The extended-mode register of the cards with a RAM font, and its neighbours.
            for (int i = 0x14; i <= 0x17; ++i) monoCrtc_.define(static_cast<std::uint8_t>(i));
        }
    }
    // The standard sequencer and graphics registers come first. An extended register is defined
    // just for a chipset whose flag or version asks for it.
    if (egaVga) {
        for (int i = 0; i <= 4; ++i) sequencer_.define(static_cast<std::uint8_t>(i));
        for (int i = 0; i <= 8; ++i) graphics_.define(static_cast<std::uint8_t>(i));
        if (chipset_.cr2e) {
            colourCrtc_.define(0x2E, 0x03);
            sequencer_.define(0x06, 0x3F);
        }
        if (chipset_.et4000) colourCrtc_.define(0x33, 0x0F);
        if (chipset_.et3000) colourCrtc_.define(0x25, 0x1F);
        if (chipset_.ncr) {
            sequencer_.define(0x05);
            sequencer_.define(0x10);
        }
        if (chipset_.tridentVersion) sequencer_.define(0x0B, 0x00, chipset_.tridentVersion);
        if (chipset_.paradiseRegisters) {
            graphics_.define(0x09);
            graphics_.define(0x0F);
        }
        if (chipset_.aheadVersion) graphics_.define(0x0F);
        if (chipset_.oak) oakRegisters_.define(0x11);
    }

    // A machine with a monochrome card or a monochrome display starts in mode 7, any other in mode
    // 3.
    const bool monoFirst = model_.hasMonochromeCard() || model_.monochromeDisplay;
    // Bits 4-5 name the initial adapter, 30h for monochrome and 20h for 80-column colour. With a
    // Hercules card beside the VGA, crtcCardShown decides by these same bits.
    put16(bda::EQUIPMENT, monoFirst ? 0x0032 : 0x0022);  // initial video, coprocessor
    mem_[bda::SHIFT_FLAGS] = 0;
    mem_[bda::SHIFT_FLAGS_2] = 0;
    if (egaVga) {
        // Bits 5-6 report 256 KB and bit 1 a monochrome monitor. Bit 3 is clear here; setBiosMode
        // sets it while a monochrome card beside the EGA/VGA is the active one.
        mem_[bda::EGA_INFO] = static_cast<std::uint8_t>(0x60 | (model_.monochromeDisplay ? 0x02 : 0));
        mem_[bda::EGA_SWITCHES] = static_cast<std::uint8_t>(0xF0 | model_.switches);
        mem_[bda::VGA_FLAGS] = model_.card == Card::Vga ? 0x11 : 0x00;
    }
    // With two cards, each mode set makes its own adapter the active one, so the last call
    // decides. This first call leaves the VGA's registers, font and text_ filled in.
    if (model_.herculesBeside) setBiosMode(3);  // the VGA's picture, not shown
    setBiosMode(monoFirst ? 7 : 3);
}

// ---------------------------------------------------------------------------------------
// Memory

std::uint8_t* Pc::banked(Linear address) {
    // Casting const away is valid because this overload runs on a non-const object, and it keeps
    // the bank rule in one place.
    return const_cast<std::uint8_t*>(std::as_const(*this).banked(address));
}

// Finds the byte that stands behind an address. There is no bounds check, so the address must be
// below MEGABYTE, as read8 and write8 make sure.
const std::uint8_t* Pc::banked(Linear address) const {
    // The Paradise bank register, once unlocked, moves the window over more video memory.
    if (chipset_.paradiseRegisters && inVideo(address) && graphics_.value[0x0F] == 0x05 &&
        graphics_.value[0x09] != 0) {
        // The bank register counts 4 KB steps: B8000h with 10h in the register is 18000h + 10000h
        // = 28000h. The remainder wraps larger sums round the 256 KB of bankRam_.
        const std::size_t offset = (address - 0xA0000) + graphics_.value[0x09] * 4096u;
        return &bankRam_[offset % bankRam_.size()];
    }
    return &mem_[address];
}

// Past the first megabyte nothing answers, which reads as FFh, the same value in() gives for an
// absent port.
std::uint8_t Pc::read8(Linear address) const {
    return address < MEGABYTE ? *banked(address) : 0xFF;
}

// Writes at C0000h and above are dropped, so ROM contents can't be changed through here. Code that
// fills the ROM uses mem_ directly.
void Pc::write8(Linear address, std::uint8_t value) {
    if (address >= MEGABYTE || address >= 0xC0000) return;  // ROM and beyond
    if (inVideo(address)) {
        changed_ = true;
        // Even addresses hold the character byte. Writing one makes the wide character kept beside
        // the cell stale, so it is reset to 0; writing the attribute at the odd address leaves it
        // alone.
        if (address >= VIDEO_MONOCHROME && !(address & 1))
            cellCharacters_[(address - VIDEO_MONOCHROME) / 2] = 0;
    }
    *banked(address) = value;
}

// Call this after the cell itself is written: write8 and writeCells reset the entry to 0, which
// stands for no wide character. An address outside text memory is ignored.
void Pc::writeCellCharacter(Linear address, char32_t character) {
    if (address < VIDEO_MONOCHROME || address >= VIDEO_END) return;
    cellCharacters_[(address - VIDEO_MONOCHROME) / 2] = character;
    changed_ = true;
}

// The page start in the BIOS data area is a byte offset and counts just for an EGA/VGA picture. A
// 6845 card is shown from the base of its memory.
Linear Pc::shownPageStart() const {
    return shownBase() + (crtcCardShown() ? 0 : read16(bda::PAGE_START));
}

// Monochrome text memory stops at B8000h unless a Hercules card is present, whose memory runs on
// to VIDEO_END.
Linear Pc::shownMemoryEnd() const {
    return shownBase() == VIDEO_MONOCHROME && !model_.hasHercules() ? 0xB8000 : VIDEO_END;
}

// Returns 0 both for a cell without a wide character and for one outside text memory. Row and
// column aren't checked against the screen, so a column past the right edge lands in the next row.
char32_t Pc::cellCharacter(int row, int column) const {
    const Linear a = shownPageStart() + static_cast<Linear>((row * columns() + column) * 2);
    if (a < VIDEO_MONOCHROME || a + 1 >= VIDEO_END) return 0;
    return cellCharacters_[(a - VIDEO_MONOCHROME) / 2];
}

// Gives the frontend pointers to the live page, so that it needn't fetch cell by cell. The result
// is empty when the page starts at an odd byte or doesn't fit whole into shown memory; each
// pointer then would run past its data or split cells.
Pc::ShownPage Pc::shownPage() const {
    const Linear first = shownPageStart();
    const int cells = rows() * columns();
    if (cells <= 0 || (first & 1) || first < VIDEO_MONOCHROME ||
        first + static_cast<Linear>(cells) * 2 > shownMemoryEnd())
        return {};
    return {&mem_[first], &cellCharacters_[(first - VIDEO_MONOCHROME) / 2]};
}

// Low byte first. Each byte goes through read8, so bank switching and the end of memory are
// handled for each one separately.
std::uint16_t Pc::read16(Linear address) const {
    return static_cast<std::uint16_t>(read8(address) | (read8(address + 1) << 8));
}

void Pc::write16(Linear address, std::uint16_t value) { writeCells(address, &value, 1); }

void Pc::writeCells(Linear address, const std::uint16_t* cells, std::size_t n) {
    // Cells of text memory, as the editor draws them: stored as they stand, each character
    // beside them forgotten as write8 forgets it.
    if (address >= VIDEO_MONOCHROME && !(address & 1) && n <= (VIDEO_END - address) / 2 &&
        banked(address) == &mem_[address]) {
        // An empty run passes the test above, even at VIDEO_END itself, where the index below
        // would lie past the last entry. Returning here also keeps the screen from being marked as
        // changed.
        if (n == 0) return;
        changed_ = true;
        std::fill_n(&cellCharacters_[(address - VIDEO_MONOCHROME) / 2], n, char32_t{0});
        std::uint8_t* to = &mem_[address];
        for (std::size_t i = 0; i < n; ++i) {
            // The character is in the low byte and the attribute in the high byte: 0741h stores
            // 41h, then 07h.
            to[2 * i] = static_cast<std::uint8_t>(cells[i] & 0xFF);
            to[2 * i + 1] = static_cast<std::uint8_t>(cells[i] >> 8);
        }
        return;
    }
    // The general path takes odd addresses, banked windows and memory outside the text area, and
    // leaves each decision to write8.
    for (std::size_t i = 0; i < n; ++i) {
        const Linear a = address + static_cast<Linear>(2 * i);
        write8(a, static_cast<std::uint8_t>(cells[i] & 0xFF));
        write8(a + 1, static_cast<std::uint8_t>(cells[i] >> 8));
    }
}

// For the BIOS data area: stores directly, without bank lookup, bounds check or a changed screen.
// The address and the one after it must lie inside mem_.
void Pc::put16(Linear address, std::uint16_t value) {
    mem_[address] = static_cast<std::uint8_t>(value & 0xFF);
    mem_[address + 1] = static_cast<std::uint8_t>(value >> 8);
}

// First fit, counted in paragraphs of 16 bytes. The result is a segment, or nothing when the total
// limit or the address range is exhausted.
std::optional<std::uint16_t> Pc::allocateDosMemory(std::uint16_t paragraphs) {
    // A request for nothing could be given the segment of an existing block and would overwrite
    // that block's entry.
    if (paragraphs == 0) return std::nullopt;
    std::uint32_t used = 0;
    for (const auto& [segment, size] : dosBlocks_) used += size;
    // The limit applies to the sum of all blocks, so a request can fail here even where a large
    // enough gap exists.
    if (used + paragraphs > dosLimit_) return std::nullopt;
    std::uint32_t candidate = DOS_FIRST_SEGMENT;
    // Relies on the blocks coming in ascending order. With blocks at 1000h (20h long) and 1040h, a
    // request for 10h moves the candidate to 1020h; 1030h doesn't pass 1040h, so 1020h is the
    // answer.
    for (const auto& [segment, size] : dosBlocks_) {
        if (candidate + paragraphs <= segment) break;
        candidate = std::max<std::uint32_t>(candidate, segment + size);
    }
    if (candidate + paragraphs > DOS_END_SEGMENT) return std::nullopt;
    dosBlocks_[static_cast<std::uint16_t>(candidate)] = paragraphs;
    return static_cast<std::uint16_t>(candidate);
}

// Gives back the range alone; the bytes in mem_ stay as they are until someone overwrites them.
void Pc::releaseDosMemory(std::uint16_t segment) { dosBlocks_.erase(segment); }

// ---------------------------------------------------------------------------------------
// Ports

RegisterFile* Pc::crtcAt(std::uint16_t port) {
    // With both kinds of card present, the monochrome ports belong to the monochrome card. A null
    // result means that no card decodes the port.
    if (port == MONO_CRTC_INDEX || port == MONO_CRTC_DATA) {
        if (model_.hasMonochromeCard()) return &monoCrtc_;
        // An EGA/VGA decodes its CRTC at either address.
        return model_.egaBios() ? &colourCrtc_ : nullptr;
    }
    // Any other port number counts as the colour address, also one that activeCrtc has read from
    // the BIOS data area.
    return model_.hasColourCard() ? &colourCrtc_ : nullptr;
}

// The BIOS data area names the port of the active adapter, so a mode set must store CRTC_PORT
// before it moves or shapes the cursor. The fallback means there is a register file to write to in
// any case.
RegisterFile& Pc::activeCrtc() {
    RegisterFile* c = crtcAt(read16(bda::CRTC_PORT));
    return c ? *c : colourCrtc_;
}

// Tells whether the picture comes from a card whose size and start are taken from 6845 registers
// instead of text_. This one answer steers columns(), rows(), shownBase() and the page start, so
// they agree with each other.
bool Pc::crtcCardShown() const {
    if (model_.card == Card::Cga || model_.card == Card::Mda || model_.card == Card::Hercules)
        return true;
    return model_.herculesBeside && (mem_[bda::EQUIPMENT] & 0x30) == 0x30;
}

// A monochrome card is shown if it is the sole card or the active one of two. Callers compare the
// address of the result with monoCrtc_, so it must be a reference to the member and not a copy.
const RegisterFile& Pc::shownCrtc() const {
    if (model_.hasMonochromeCard() && (!model_.hasColourCard() || crtcCardShown()))
        return monoCrtc_;
    return colourCrtc_;
}

bool Pc::showsMonochrome() const {
    if (&shownCrtc() == &monoCrtc_) return model_.herculesId != 0x50;  // InColor: colours
    return model_.egaBios() && text_.monochrome;
}

// Bit 5 of the mode control port switches blinking on a monochrome card. Writes to the colour
// card's mode port don't change the answer here, which stays true.
bool Pc::blinkEnabled() const {
    if (&shownCrtc() == &monoCrtc_) return (modeControl_ & 0x20) != 0;
    return true;
}

Linear Pc::shownBase() const {
    if (crtcCardShown()) return &shownCrtc() == &monoCrtc_ ? VIDEO_MONOCHROME : VIDEO_COLOUR;
    return text_.monochrome ? VIDEO_MONOCHROME : VIDEO_COLOUR;
}

// Reads can have effects: each read of a status port moves its simulated beam on. Ports that the
// model's cards don't have return FFh.
std::uint8_t Pc::in(std::uint16_t port) {
    switch (port) {
    case CRTC_INDEX:
        return crtcAt(port) ? colourCrtcIndex_ : 0xFF;
    case MONO_CRTC_INDEX:
        if (!crtcAt(port)) return 0xFF;
        // Each CRTC keeps its own index, so a program can work on two cards without one selection
        // disturbing the other.
        return crtcAt(port) == &monoCrtc_ ? monoCrtcIndex_ : colourCrtcIndex_;
    case CRTC_DATA:
    case MONO_CRTC_DATA: {
        RegisterFile* c = crtcAt(port);
        if (!c) return 0xFF;
        return c->read(c == &monoCrtc_ ? monoCrtcIndex_ : colourCrtcIndex_);
    }
    case STATUS_COLOUR: {
        if (!model_.hasColourCard()) return 0xFF;
        // Display enable (bit 0) and vertical retrace (bit 3) come and go as the beam
        // runs: every read sees the next phase, so a wait for either edge ends.
        ++statusReads_;
        // Successive reads give 01h, 08h, 09h, 00h and then repeat, so each bit is seen both set
        // and clear within four reads.
        std::uint8_t v = (statusReads_ & 1) ? 0x01 : 0x00;
        if (statusReads_ & 2) v |= 0x08;
        return v;
    }
    case STATUS_MONO: {
        // Counted apart from the colour port, so that polling one port doesn't skip phases of the
        // other.
        ++monoStatusReads_;
        const bool phase = (monoStatusReads_ & 1) != 0;
        if (model_.hasHercules()) {
            // Bit 7 is the vertical retrace that only Hercules cards report; bits 4-6 say
            // which card it is.
            return static_cast<std::uint8_t>((phase ? 0x80 : 0x00) | model_.herculesId |
                                              (phase ? 0x01 : 0x00));
        }
        if (model_.card == Card::Mda) return static_cast<std::uint8_t>(0xF0 | (phase ? 0x01 : 0));
        // An EGA/VGA in monochrome mode answers at the monochrome address, with display enable and
        // retrace changing together.
        if (model_.egaBios() && text_.monochrome) return phase ? 0x09 : 0x00;
        return 0xFF;
    }
    case SEQUENCER_INDEX:
        return model_.egaBios() ? sequencerIndex_ : 0xFF;
    case SEQUENCER_DATA:
        return model_.egaBios() ? sequencer_.read(sequencerIndex_) : 0xFF;
    case GRAPHICS_INDEX:
        return model_.egaBios() ? graphicsIndex_ : 0xFF;
    case GRAPHICS_DATA:
        if (!model_.egaBios()) return 0xFF;
        // Bit 0 comes from the chipset version and the other bits from what was last written.
        if (graphicsIndex_ == 0x0F && chipset_.aheadVersion)
            return static_cast<std::uint8_t>((graphics_.value[0x0F] & 0xFE) |
                                             (chipset_.aheadVersion & 0x01));
        return graphics_.read(graphicsIndex_);
    case TSENG_SEGMENT:
        // The ET4000 answers only after its key has been given. The ET3000 needs no key but
        // returns just six bits.
        if (chipset_.et4000 && tsengKey_) return segmentSelect_;
        if (chipset_.et3000) return segmentSelect_ & 0x3F;
        return 0xFF;
    case OAK_INDEX:
        return chipset_.oak ? oakIndex_ : 0xFF;
    case OAK_DATA:
        return chipset_.oak ? oakRegisters_.read(oakIndex_) : 0xFF;
    default:
        return 0xFF;  // nothing answers
    }
}

// Index ports select a register and data ports write it, so a program must send the index first.
// Writes to ports without a case are ignored.
void Pc::out(std::uint16_t port, std::uint8_t value) {
    switch (port) {
    case CRTC_INDEX:
    case MONO_CRTC_INDEX: {
        RegisterFile* c = crtcAt(port);
        // A null result matches neither branch, so an index sent to an absent card is lost.
        if (c == &monoCrtc_) monoCrtcIndex_ = value;
        else if (c) colourCrtcIndex_ = value;
        break;
    }
    case CRTC_DATA:
    case MONO_CRTC_DATA: {
        RegisterFile* c = crtcAt(port);
        if (!c) break;
        c->write(c == &monoCrtc_ ? monoCrtcIndex_ : colourCrtcIndex_, value);
        // A CRTC register may move the cursor or change the size of the screen, so any data write
        // counts as a change of picture.
        changed_ = true;
        break;
    }
    case MODE_CONTROL_MONO:
        if (model_.hasMonochromeCard()) {
            modeControl_ = value;
            changed_ = true;
        }
        break;
    case HERCULES_CONFIG:
        // Stored on each model, since the ET4000 key starts with this port: 03h must be the last
        // value written here when A0h arrives at the colour mode port.
        herculesConfig_ = value;
        break;
    case MODE_CONTROL_COLOUR:
        // 03h to 3BFh, then A0h here: the key that opens the ET4000's extended registers.
        if (chipset_.et4000 && herculesConfig_ == 0x03 && value == 0xA0) tsengKey_ = true;
        break;
    case SEQUENCER_INDEX:
        sequencerIndex_ = value;
        break;
    case SEQUENCER_DATA:
        if (!model_.egaBios()) break;
        // The NCR chipset's register 10h takes writes only while register 05h holds 01h.
        if (chipset_.ncr && sequencerIndex_ == 0x10 && sequencer_.value[0x05] != 0x01) break;
        sequencer_.write(sequencerIndex_, value);
        break;
    case GRAPHICS_INDEX:
        graphicsIndex_ = value;
        break;
    case GRAPHICS_DATA:
        // On a Paradise chipset, registers 09h and 0Fh written here redirect memory accesses at
        // once, through banked().
        if (model_.egaBios()) graphics_.write(graphicsIndex_, value);
        break;
    case TSENG_SEGMENT:
        if ((chipset_.et4000 && tsengKey_) || chipset_.et3000) segmentSelect_ = value;
        break;
    case OAK_INDEX:
        oakIndex_ = value;
        break;
    case OAK_DATA:
        if (chipset_.oak) oakRegisters_.write(oakIndex_, value);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Text mode

int Pc::columns() const {
    // A program can write 0 to the register. At least one column is reported, so that nothing
    // divides by zero or computes an empty row.
    if (crtcCardShown()) return std::max<int>(1, shownCrtc().value[0x01]);
    return text_.columns;
}

int Pc::rows() const {
    if (crtcCardShown()) return std::max<int>(1, shownCrtc().value[0x06]);
    return text_.rows;
}

// A position past the shown memory gives an empty cell with character and attribute 0.
Cell Pc::cell(int row, int column) const {
    // Two bytes a cell: row 2, column 5 on an 80-column screen lies (2 × 80 + 5) × 2 = 330 bytes
    // after the page start.
    const Linear a = shownPageStart() + static_cast<Linear>((row * columns() + column) * 2);
    if (a + 1 >= shownMemoryEnd()) return {0, 0};
    return {mem_[a], mem_[a + 1]};
}

// Works from the CRTC registers and not from the BIOS data area, so a program that moves the
// cursor through the ports is followed too.
CursorView Pc::cursor() const {
    const RegisterFile& crtc = shownCrtc();
    CursorView c;
    const std::uint16_t pos = static_cast<std::uint16_t>((crtc.value[CRTC_CURSOR_HIGH] << 8) |
                                                         crtc.value[CRTC_CURSOR_LOW]);
    const int cols = std::max(1, columns());
    // The registers hold a cell number: 0145h is 325, which at 80 columns is row 4, column 5. A
    // number past the last row is passed on as it is, which is how programs park the cursor off
    // the screen.
    c.row = pos / cols;
    c.column = pos % cols;
    c.startLine = crtc.value[CRTC_CURSOR_START] & 0x1F;
    c.endLine = crtc.value[CRTC_CURSOR_END] & 0x1F;
    // Two ways to hide the cursor: bit 5 of the start register, or a start line below the end
    // line.
    c.hidden = (crtc.value[CRTC_CURSOR_START] & 0x20) != 0 || c.startLine > c.endLine;
    return c;
}

// Blanks the adapter's whole text memory and not just the visible page, straight in mem_, so a
// bank selection doesn't matter.
void Pc::clearScreen() {
    const Linear base = shownBase();
    const Linear end = base == VIDEO_MONOCHROME ? VIDEO_COLOUR : VIDEO_END;
    for (Linear a = base; a < end; a += 2) {
        // A Hercules card's character RAM shares these addresses: a mode set leaves it.
        if (base == VIDEO_MONOCHROME && a >= CHARACTER_RAM && model_.hasHercules()) break;
        // Grey on black spaces. The wide character beside the cell has to go as well, because this
        // path doesn't pass through write8.
        mem_[a] = ' ';
        mem_[a + 1] = 0x07;
        cellCharacters_[(a - VIDEO_MONOCHROME) / 2] = 0;
    }
    changed_ = true;
}

void Pc::defaultPalette() { std::copy(std::begin(DEFAULT_PALETTE), std::end(DEFAULT_PALETTE), palette_.begin()); }

// Stores the register values directly. The width matters for the colour table alone; the
// monochrome card has one set. The table's register 09h is replaced by the height given here, less
// one: 14 lines give 0Dh.
void Pc::program6845(RegisterFile& crtc, int columns, std::uint8_t charHeight) {
    const std::uint8_t* values =
        &crtc == &monoCrtc_ ? MDA_80X25 : (columns == 40 ? CGA_40X25 : CGA_80X25);
    for (std::uint8_t i = 0; i < 16; ++i) crtc.value[i] = values[i];
    crtc.value[0x09] = static_cast<std::uint8_t>(charHeight - 1);
    if (crtc.present[0x14]) crtc.value[0x14] = 0;  // the ROM font, 9-pixel cells
}

// Keeps text_ and the BIOS data area in step, so a program reading either the services or the
// memory sees the same size. Callers set the font height and CRTC register 09h themselves where
// these change, and home the cursors where needed.
void Pc::setEgaTextGeometry(int columns, int rows, bool monochrome, std::uint8_t mode) {
    text_ = TextMode{columns, rows, monochrome};
    mem_[bda::VIDEO_MODE] = mode;
    put16(bda::COLUMNS, static_cast<std::uint16_t>(columns));
    mem_[bda::ROWS_MINUS_1] = static_cast<std::uint8_t>(rows - 1);
    // The field is 16 bits wide, hence the cap. 80 × 50 cells need 8000 bytes.
    put16(bda::PAGE_SIZE, static_cast<std::uint16_t>(std::min(0xFFFF, columns * rows * 2)));
    put16(bda::PAGE_START, 0);
    mem_[bda::ACTIVE_PAGE] = 0;
}

// Knows modes 1, 3 and 7. A mode that the cards or the display can't show, or a size the gate
// refuses, returns false before any state has changed.
bool Pc::setBiosMode(std::uint8_t mode) {
    const bool colourMode = mode == 1 || mode == 3;
    if (colourMode && (!model_.hasColourCard() || model_.monochromeDisplay)) return false;
    if (mode == 7 && !model_.hasMonochromeCard() && !model_.monochromeDisplay) return false;
    if (!colourMode && mode != 7) return false;
    const int columns = mode == 1 ? 40 : 80;
    const bool onMonoCard = mode == 7 && model_.hasMonochromeCard();
    if (!sizeAllowed(columns, 25)) return false;

    // With two cards, these bits decide which one is shown. The change must come before the
    // clearing at the end, which looks up the shown base and would otherwise blank the other
    // card's memory.
    if (model_.herculesBeside) {
        // The BIOS makes the adapter of the mode the active one.
        std::uint16_t equipment = static_cast<std::uint16_t>(mem_[bda::EQUIPMENT] & ~0x30);
        equipment |= onMonoCard ? 0x30 : 0x20;
        mem_[bda::EQUIPMENT] = static_cast<std::uint8_t>(equipment);
        mem_[bda::EGA_INFO] = static_cast<std::uint8_t>(onMonoCard ? mem_[bda::EGA_INFO] | 0x08
                                                                  : mem_[bda::EGA_INFO] & ~0x08);
    }
    // Must precede the cursor calls below: activeCrtc finds the registers to write through this
    // port.
    put16(bda::CRTC_PORT, mode == 7 ? MONO_CRTC_INDEX : CRTC_INDEX);
    if (onMonoCard) {
        program6845(monoCrtc_, 80, 14);
        modeControl_ = 0x29;  // text, video on, blinking
        mem_[bda::VIDEO_MODE] = 7;
        put16(bda::COLUMNS, 80);
        put16(bda::PAGE_SIZE, 4096);
        put16(bda::PAGE_START, 0);
        mem_[bda::ACTIVE_PAGE] = 0;
        if (model_.egaBios()) {
            // The EGA/VGA BIOS keeps the rows and the height for whichever card is active.
            mem_[bda::ROWS_MINUS_1] = 24;
            put16(bda::CHAR_HEIGHT, 14);
        }
    } else if (model_.card == Card::Cga) {
        program6845(colourCrtc_, columns, 8);
        mem_[bda::VIDEO_MODE] = mode;
        put16(bda::COLUMNS, static_cast<std::uint16_t>(columns));
        // 25 rows of two bytes a cell: 4000 bytes at 80 columns, 2000 at 40.
        put16(bda::PAGE_SIZE, static_cast<std::uint16_t>(columns * 50));
        put16(bda::PAGE_START, 0);
        mem_[bda::ACTIVE_PAGE] = 0;
    } else {
        setEgaTextGeometry(columns, 25, mode == 7, mode);
        put16(bda::PAGE_SIZE, columns == 40 ? 2048 : 4096);  // the BIOS's page sizes
        // 350 scan lines give 14 and 400 give 16. Any height but 14 takes the 8 × 16 font, so a
        // model that comes here must yield one of these two.
        fontHeight_ = model_.scanLines / 25;
        const auto rom = fontHeight_ == 14 ? romFont8x14() : romFont8x16();
        // Glyphs are spread from their packed ROM layout into slots of 32 bytes, so code 41h
        // starts at 65 × 32 = 2080. Clearing first leaves no lines of a taller font below the new
        // ones.
        std::fill(font_.begin(), font_.end(), 0);
        for (int code = 0; code < 256; ++code)
            std::copy_n(rom.begin() + code * fontHeight_, fontHeight_,
                        font_.begin() + code * 32);
        put16(bda::CHAR_HEIGHT, static_cast<std::uint16_t>(fontHeight_));
        colourCrtc_.value[0x09] = static_cast<std::uint8_t>(fontHeight_ - 1);
        colourCrtc_.value[0x14] = mode == 7 ? 0x0D : 0x1F;  // underline location
        defaultPalette();
    }
    mem_[bda::MODE_SELECT] = mode == 7 ? 0x29 : (mode == 3 ? 0x29 : 0x28);
    mem_[bda::PALETTE] = 0x30;
    // Homes the cursor of all eight pages. This needs the columns, page start and active page
    // stored above, since setCursorPosition computes the CRTC address from them.
    for (std::uint8_t page = 0; page < 8; ++page) setCursorPosition(page, 0, 0);
    if (mode == 7) setCursorShape(11, 12);
    else setCursorShape(6, 7);
    clearScreen();
    return true;
}

// Sets a text mode by its size instead of a BIOS number; the number is merely recorded for
// programs that ask. It needs an EGA/VGA with a colour display, and rows must not be 0 because the
// height is divided by it.
bool Pc::setSvgaMode(int columns, int rows, std::uint8_t modeNumber) {
    if (!model_.egaBios() || model_.monochromeDisplay || !sizeAllowed(columns, rows)) return false;
    // Makes the EGA/VGA the active adapter again if a monochrome card beside it was in use.
    if (model_.herculesBeside) {
        mem_[bda::EQUIPMENT] = static_cast<std::uint8_t>((mem_[bda::EQUIPMENT] & ~0x30) | 0x20);
        mem_[bda::EGA_INFO] &= static_cast<std::uint8_t>(~0x08);
    }
    put16(bda::CRTC_PORT, CRTC_INDEX);
    setEgaTextGeometry(columns, rows, false, modeNumber);
    // Never below 8 lines: 400 lines over 60 rows would give 6, which becomes 8.
    fontHeight_ = std::max(8, model_.scanLines / rows);
    put16(bda::CHAR_HEIGHT, static_cast<std::uint16_t>(fontHeight_));
    colourCrtc_.value[0x09] = static_cast<std::uint8_t>(fontHeight_ - 1);
    defaultPalette();
    for (std::uint8_t page = 0; page < 8; ++page) setCursorPosition(page, 0, 0);
    setCursorShape(6, 7);
    clearScreen();
    return true;
}

// The current size passes without asking the gate, so setting the same mode again can't be
// refused. Without a gate, any size passes.
bool Pc::sizeAllowed(int columns, int rows) const {
    if (columns == this->columns() && rows == this->rows()) return true;
    return !sizeGate_ || sizeGate_(sizeGateContext_, columns, rows);
}

// Just an EGA/VGA picture takes its size from text_, which can hold any numbers. A 6845 card is
// tied to its registers.
bool Pc::takesAnySize() const { return model_.egaBios() && !crtcCardShown(); }

// Lists the sizes the hardware could set by itself, the one with the most cells first. fitMonitor
// depends on that order.
std::vector<std::pair<int, int>> Pc::ownTextSizes() const {
    std::vector<std::pair<int, int>> sizes;
    if (crtcCardShown()) {
        if (&shownCrtc() == &colourCrtc_) sizes.push_back({40, 25});
        sizes.push_back({80, 25});
    } else {
        // Rows follow from the font height: with 400 lines, heights 8, 12, 16 and 28 give 50, 33,
        // 25 and 14 rows. A model without an EGA/VGA BIOS keeps only the height that gives 25
        // rows.
        const int heights[] = {8, 12, model_.scanLines / 25, 28};
        for (int columns : {40, 80})
            for (int h : heights)
                if (columns == 80 || !model_.monochromeDisplay)
                    if (model_.egaBios() || h == model_.scanLines / 25)
                        sizes.push_back({columns, model_.scanLines / h});
        if (!model_.monochromeDisplay) {
            for (const SvgaModeCall& m : chipset_.modes) sizes.push_back({m.columns, m.rows});
            if (chipset_.vesa)
                for (const VesaMode& v : VESA_MODES) sizes.push_back({132, v.rows});
        }
    }
    std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        return a.first * a.second > b.first * b.second;
    });
    // Different sources can offer the same size. Sorting by cell count comes first, because unique
    // removes neighbours only.
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

// Chooses a screen for a monitor of the given size in characters. After power-on, or on a VGA, the
// size is taken freely; otherwise the largest own size that fits is set. The result says whether a
// change was made.
bool Pc::fitMonitor(int columns, int rows, bool atPowerOn) {
    if (!atPowerOn || model_.card == Card::Vga) return setTextSize(columns, rows);
    if (!model_.egaBios() && model_.card != Card::Mcga) return false;
    for (const auto& [w, h] : ownTextSizes()) {
        // With 350 lines, no chipset modes and a monitor of 100 × 45, the list starts with 80 ×
        // 43, which fits. Its font height is then 350 / 43 = 8.
        if (w > columns || h > rows) continue;
        if (w == this->columns() && h == this->rows()) return false;
        if (w > 85) return setSvgaMode(w, h, mem_[bda::VIDEO_MODE]);
        // The BIOS mode comes first, as it loads the font and sets 25 rows. The other row count is
        // laid over it afterwards and would be lost in the opposite order.
        setBiosMode(text_.monochrome ? 7 : (w == 40 ? 1 : 3));
        if (h != 25) {
            // As a font of that height would leave it (the glyphs matter to no monitor
            // that shows the text as characters).
            fontHeight_ = model_.scanLines / h;
            setEgaTextGeometry(w, h, text_.monochrome, mem_[bda::VIDEO_MODE]);
            put16(bda::CHAR_HEIGHT, static_cast<std::uint16_t>(fontHeight_));
            colourCrtc_.value[0x09] = static_cast<std::uint8_t>(fontHeight_ - 1);
        }
        return true;
    }
    return false;
}

// Sets any size on an EGA/VGA while keeping mode number and font height. It doesn't ask the size
// gate. False means that nothing was touched; after a change the screen is blank and the cursors
// are home.
bool Pc::setTextSize(int columns, int rows) {
    if (!takesAnySize()) return false;
    const int cells = static_cast<int>((VIDEO_END - VIDEO_COLOUR) / 2);
    columns = std::clamp(columns, 1, MAX_COLUMNS);
    // The columns are clamped first because they are the divisor here. The page must fit the text
    // window: of 16384 cells, 200 columns leave at most 81 rows.
    rows = std::clamp(rows, 1, std::min(MAX_ROWS, cells / columns));
    if (columns == this->columns() && rows == this->rows()) return false;
    setEgaTextGeometry(columns, rows, text_.monochrome, mem_[bda::VIDEO_MODE]);
    for (std::uint8_t page = 0; page < 8; ++page) setCursorPosition(page, 0, 0);
    clearScreen();
    return true;
}

// Stored twice: in the BIOS data area for function 03h to return, and in the active CRTC, from
// which cursor() reads it. The start line is the high byte, as in CX.
void Pc::setCursorShape(std::uint8_t start, std::uint8_t end) {
    put16(bda::CURSOR_TYPE, Registers::join(start, end));
    RegisterFile& crtc = activeCrtc();
    crtc.value[CRTC_CURSOR_START] = start;
    crtc.value[CRTC_CURSOR_END] = end;
    changed_ = true;
}

// Remembers a position for each of the eight pages, but moves the CRTC cursor only for the active
// one. Higher page numbers are ignored, as they would write past the table.
void Pc::setCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
    if (page > 7) return;
    put16(bda::CURSOR_POS + 2u * page, Registers::join(row, column));
    if (page == mem_[bda::ACTIVE_PAGE]) {
        // The CRTC counts cells, so the page start in bytes is halved. Row 2, column 5 at 80
        // columns is cell 165, stored as 00h and A5h.
        const unsigned pos = static_cast<unsigned>(row * read16(bda::COLUMNS) + column) +
                             read16(bda::PAGE_START) / 2u;
        RegisterFile& crtc = activeCrtc();
        crtc.value[CRTC_CURSOR_HIGH] = static_cast<std::uint8_t>(pos >> 8);
        crtc.value[CRTC_CURSOR_LOW] = static_cast<std::uint8_t>(pos & 0xFF);
        changed_ = true;
    }
}

// ---------------------------------------------------------------------------------------
// Video BIOS (int 10h)

void Pc::fontCall(Registers& r) {
    // Function 30h reports fonts. In the others the low four bits pick the font and bit 4 also
    // fits the number of rows to it, so 12h loads the 8 × 8 font and gives 50 rows on 400 lines.
    const std::uint8_t function = r.al();
    if (function == 0x30) {  // font information
        std::uint16_t offset = 0;
        // Fonts are named by where loadRom put them. Code 4 is the upper half of the 8 × 8 font:
        // 2000h + 128 × 8 = 2400h. Unknown codes leave the registers as they were.
        switch (r.bh()) {
        case 2: offset = ROM_FONT_8X14; break;
        case 3: offset = ROM_FONT_8X8; break;
        case 4: offset = ROM_FONT_8X8 + 128 * 8; break;
        case 6:
            if (model_.card != Card::Vga) return;
            offset = ROM_FONT_8X16;
            break;
        default: return;
        }
        r.es = static_cast<std::uint16_t>(VIDEO_ROM >> 4);
        r.bp = offset;
        r.cx = static_cast<std::uint16_t>(fontHeight_);
        r.setDl(static_cast<std::uint8_t>(text_.rows - 1));
        return;
    }
    int height = 0;
    std::span<const std::uint8_t> rom;
    switch (function & 0x0F) {
    case 0x00: height = r.bh(); break;
    case 0x01: height = 14; rom = romFont8x14(); break;
    case 0x02: height = 8; rom = romFont8x8(); break;
    case 0x04:
        if (model_.card != Card::Vga) return;
        height = 16;
        rom = romFont8x16();
        break;
    default: return;
    }
    // A glyph slot holds 32 lines, so a taller font would spill into the next character.
    if (height < 1 || height > 32 || (function & 0xE0) != 0) return;
    const bool activate = (function & 0x10) != 0;  // the BIOS sets the rows by the height
    const int rows = activate ? std::clamp(model_.scanLines / height, 1, MAX_ROWS) : text_.rows;
    // Asked before any glyph is stored, so a refused size leaves the old font complete.
    if (!sizeAllowed(text_.columns, rows)) return;
    // No ROM font means the program's own: CX glyphs from ES:BP, packed at the given height, for
    // the codes from DX on. Glyphs past code 255 are dropped, and codes outside the range keep
    // their shapes.
    if (rom.empty()) {
        const int count = r.cx, first = r.dx;
        const Linear source = realAddress(r.es, r.bp);
        for (int i = 0; i < count && first + i < 256; ++i)
            for (int line = 0; line < height; ++line)
                font_[static_cast<std::size_t>((first + i) * 32 + line)] =
                    read8(source + static_cast<Linear>(i * height + line));
    } else {
        for (int code = 0; code < 256; ++code)
            for (int line = 0; line < 32; ++line)
                font_[static_cast<std::size_t>(code * 32 + line)] =
                    line < height ? rom[static_cast<std::size_t>(code * height + line)] : 0;
    }
    // Without bit 4 the glyphs change but rows and height stay.
    if (!activate) return;
    fontHeight_ = height;
    setEgaTextGeometry(text_.columns, rows, text_.monochrome, mem_[bda::VIDEO_MODE]);
    put16(bda::CHAR_HEIGHT, static_cast<std::uint16_t>(height));
    colourCrtc_.value[0x09] = static_cast<std::uint8_t>(height - 1);
    changed_ = true;
}

void Pc::paletteCall(Registers& r) {
    // ES:DX points to 17 bytes: sixteen palette registers and the overscan.
    const Linear buffer = realAddress(r.es, r.dx);
    if (r.al() == 0x02) {  // all palette registers and the overscan register
        for (std::size_t i = 0; i < palette_.size(); ++i)
            palette_[i] = read8(buffer + static_cast<Linear>(i));
        changed_ = true;
    } else if (r.al() == 0x09 && model_.card == Card::Vga) {  // read them back: VGA only
        for (std::size_t i = 0; i < palette_.size(); ++i)
            write8(buffer + static_cast<Linear>(i), palette_[i]);
    }
}

// Answers int 10h by changing the registers in place. Calls that aren't supported leave them
// untouched, which is how a program learns that a service is missing.
void Pc::video(Registers& r) {
    // The chipset's own 132-column text modes.
    if (model_.egaBios()) {
        for (const SvgaModeCall& m : chipset_.modes) {
            // Compared with the whole of AX before the ordinary functions get their turn. An entry
            // with BX 0 matches whatever BX holds.
            if (r.ax == m.ax && (m.bx == 0 || m.bx == r.bx)) {
                setSvgaMode(m.columns, m.rows, static_cast<std::uint8_t>(m.ax & 0x7F));
                return;
            }
        }
    }
    switch (r.ah()) {
    case 0x00:
        // Bit 7 asks a BIOS to keep the screen contents. It is stripped to find the mode, and the
        // screen is cleared all the same.
        setBiosMode(r.al() & 0x7F);
        break;
    case 0x01:
        setCursorShape(r.ch(), r.cl());
        break;
    case 0x02:
        setCursorPosition(r.bh(), r.dh(), r.dl());
        break;
    case 0x03: {
        // The mask keeps the lookup inside the eight stored positions, so page 9 reads page 1. DH
        // receives the row and DL the column.
        const std::uint16_t pos = read16(bda::CURSOR_POS + 2u * (r.bh() & 7));
        r.dx = pos;
        r.cx = read16(bda::CURSOR_TYPE);
        break;
    }
    case 0x0E:  // teletype output: only the bell is ever written this way
        if (r.al() == 0x07) {
            ++bells_;
            changed_ = true;
        }
        break;
    case 0x0F:
        r.setAl(mem_[bda::VIDEO_MODE]);
        // AH has eight bits, so a wider screen reports 255; the full width stands in the BIOS data
        // area.
        r.setAh(static_cast<std::uint8_t>(std::min(255, static_cast<int>(read16(bda::COLUMNS)))));
        r.setBh(mem_[bda::ACTIVE_PAGE]);
        break;
    case 0x10:
        if (model_.egaBios()) paletteCall(r);
        break;
    case 0x11:
        if (model_.egaBios()) fontCall(r);
        break;
    case 0x12:
        if (!model_.egaBios()) break;
        if (r.bl() == 0x10) {  // EGA information
            r.setBh(model_.monochromeDisplay ? 1 : 0);
            r.setBl(3);  // 256 KB
            r.setCh(0);
            r.setCl(model_.switches);
        }
        break;
    case 0x1A:
        // AL = 1Ah tells the program that the service exists. BL is the active display and BH the
        // other one; the two swap when the Hercules card beside the VGA becomes active.
        if (r.al() == 0x00 && model_.vgaBios()) {  // display combination
            r.setAl(0x1A);
            const bool monoActive = model_.herculesBeside && crtcCardShown();
            r.setBl(monoActive ? 0x01 : model_.displayCode);
            r.setBh(model_.herculesBeside ? (monoActive ? model_.displayCode : 0x01) : 0x00);
        }
        break;
    case 0x4F:
        if (!model_.egaBios() || !chipset_.vesa) break;
        if (r.al() == 0x00) {
            const Linear info = realAddress(r.es, r.di);
            const char signature[] = "VESA";
            for (int i = 0; i < 4; ++i) write8(info + static_cast<Linear>(i), static_cast<std::uint8_t>(signature[i]));
            // The version is 1.2. Apart from the signature and this word, the caller's block stays
            // as it was.
            write16(info + 4, 0x0102);
            r.ax = 0x004F;
        } else if (r.al() == 0x02) {
            // Failure is the answer until a listed mode matches and is really set. The mask below
            // drops the flag bits, so 8109h still finds mode 109h.
            r.ax = 0x014F;
            for (const VesaMode& v : VESA_MODES)
                if ((r.bx & 0x1FF) == v.number && setSvgaMode(132, v.rows, static_cast<std::uint8_t>(v.number & 0xFF)))
                    r.ax = 0x004F;
        }
        break;
    case 0x5F:  // Chips and Technologies: extended information
        if (model_.egaBios() && chipset_.ctBios && r.al() == 0x00) r.setAl(0x5F);
        break;
    case 0x6F:  // Video Seven: installation check
        if (model_.egaBios() && chipset_.video7Bios && r.al() == 0x00) r.bx = 0x5637;
        break;
    case 0x70:  // Everex: installation check
        if (model_.egaBios() && chipset_.everexBios && r.al() == 0x00) r.setAl(0x70);
        break;
    case 0xBF:
        if (model_.egaBios() && chipset_.bf03Bios && r.al() == 0x03) r.setCl(r.cl() | 0x40);
        break;
    default:
        break;  // not answered: the registers come back as they went in
    }
}

// ---------------------------------------------------------------------------------------
// Keyboard BIOS (int 16h)

void Pc::pushKey(std::uint16_t keystroke) { queueKey({keystroke, false, 0}); }

// The flags travel with the key and reach the BIOS data area when the key is taken, so a program
// sees the shift state of the moment it was typed. Bits other than the held keys are cut off.
void Pc::pushKey(std::uint16_t keystroke, std::uint8_t heldFlags) {
    queueKey({keystroke, true, static_cast<std::uint8_t>(heldFlags & HELD_KEYS)});
}

void Pc::pushKey(std::uint16_t keystroke, std::uint8_t heldFlags, char32_t character) {
    queueKey({keystroke, true, static_cast<std::uint8_t>(heldFlags & HELD_KEYS), 0, character});
}

// The paste number stays with each key and comes back to the program in CX.
void Pc::pushPastedKeys(std::string_view characters, std::uint16_t paste) {
    keys_.pushRun(characters, paste);
}

// Updates just the bits in mask. The held keys are also tracked in liveShift_, which follows the
// real keyboard even while the flags of a taken key are on display.
void Pc::setShiftKeys(std::uint8_t flags, std::uint8_t mask) {
    // The insert state in the BIOS data area isn't the frontend's to change.
    mask &= static_cast<std::uint8_t>(~shift::INSERT);
    const std::uint8_t held = mask & HELD_KEYS;
    liveShift_ = static_cast<std::uint8_t>((liveShift_ & ~held) | (flags & held));
    std::uint8_t byteMask = mask;
    // A taken key's flags must stay readable until the program looks for the next key. Held keys
    // therefore wait in liveShift_ for takeLiveShiftKeys, while the remaining bits go through at
    // once.
    if (keyFlagsShown_) byteMask &= static_cast<std::uint8_t>(~HELD_KEYS);  // later
    mem_[bda::SHIFT_FLAGS] =
        static_cast<std::uint8_t>((mem_[bda::SHIFT_FLAGS] & ~byteMask) | (flags & byteMask));
}

void Pc::takeLiveShiftKeys() {
    if (!keyFlagsShown_) return;
    keyFlagsShown_ = false;
    mem_[bda::SHIFT_FLAGS] =
        static_cast<std::uint8_t>((mem_[bda::SHIFT_FLAGS] & ~HELD_KEYS) | liveShift_);
}

// changed_ is cleared before the frontend is called, so a change made during the call counts for
// the next frame. showsNow must not be true without a frontend, as the pointer isn't tested here.
void Pc::presentIfChanged() {
    if (!showsNow()) return;
    changed_ = false;
    ++frames_;
    frontend_->present(*this);
}

// Tells the frontend only when the answer differs from the last one. The read mark is reset each
// time, so the program has to read the mouse again before the next wait to keep its reports
// coming.
void Pc::tellMouseWanted() {
    const bool wanted = mouse_.readSincePoll;
    mouse_.readSincePoll = false;
    if (wanted == mouse_.wanted || !frontend_) return;
    mouse_.wanted = wanted;
    frontend_->wantMouse(wanted);
}

void Pc::waitForKey() {
    if (keys_.empty()) tellMouseWanted();
    // The frontend may return without a key, for example after a mouse event, so the picture is
    // refreshed and the wait repeated until one is queued. Throwing is the way out when no more
    // input can come.
    while (keys_.empty()) {
        presentIfChanged();
        if (!frontend_ || !frontend_->waitForInput(*this)) throw PowerOff{};
    }
}

// The queue must not be empty. The key is copied before it is popped, and taking it also sets the
// shift flags and the character that belong to it.
Pc::Queued Pc::takeHeadKey() {
    const Queued q = keys_.front();
    keys_.pop_front();
    // A key without flags of its own shows the real keyboard's state again instead of keeping the
    // flags of the key before it.
    if (q.withFlags) {
        mem_[bda::SHIFT_FLAGS] =
            static_cast<std::uint8_t>((mem_[bda::SHIFT_FLAGS] & ~HELD_KEYS) | q.heldFlags);
        keyFlagsShown_ = true;
    } else {
        takeLiveShiftKeys();
    }
    lastKeyCharacter_ = q.character;
    return q;
}

// Looks at waiting keys without taking them, so shift flags and last character don't change. The
// caller's array must have room for max entries.
std::size_t Pc::peekQueuedKeys(std::size_t skip, QueuedKey* out, std::size_t max) {
    return keys_.visit(skip, max, [&out](const Queued& q) { *out++ = {q.word, q.paste, q.character}; });
}

std::size_t Pc::peekPastedCharacters(std::size_t skip, std::uint16_t paste, char* out, std::size_t max) {
    return keys_.pastedBytes(skip, paste, out, max);
}

void Pc::keyboard(Registers& r) {
    switch (r.ah()) {
    case 0x00:
    case 0x10: {
        waitForKey();
        const Queued q = takeHeadKey();
        std::uint16_t k = q.word;
        // The old function reports the grey keys as their keypad twins.
        if (r.ah() == 0x00 && (k & 0xFF) == 0xE0 && (k >> 8) != 0) k &= 0xFF00;
        r.ax = k;
        r.cx = q.paste;
        break;
    }
    case 0x01:
    case 0x11:
        // Nothing waiting: this is the moment the screen is shown; with nothing new to
        // show, or more on its way, wait for the frontend instead of spinning.
        if (keys_.empty()) {
            // No key is waiting, so the flags of the last one taken have served their time.
            takeLiveShiftKeys();
            if (showsNow()) {
                mouse_.readSincePoll = false;
                presentIfChanged();
            } else {
                // A poll that read the mouse since the last one is a pop-up list's: the
                // frontend reports the mouse while it waits.
                tellMouseWanted();
                if (!frontend_ || !frontend_->waitForInput(*this)) throw PowerOff{};
            }
        } else {
            mouse_.readSincePoll = false;
        }
        // Tested again after the wait, which may have brought a key; the same call can then report
        // it. The key is copied here and stays in the queue.
        r.zeroFlag = keys_.empty();
        if (!keys_.empty()) {
            r.ax = keys_.front().word;
            r.cx = keys_.front().paste;
        }
        break;
    case keyboard_bios::TAKE_QUEUED: {
        // Each key taken sets what the last one leaves: the shift flags and the character
        // of the last key taken.
        const auto taken = static_cast<std::uint16_t>(std::min<std::size_t>(r.cx, keys_.size()));
        if (taken > 0) {
            // All but the last key are dropped without effect, then the last is taken the normal
            // way. With CX 0 or an empty queue nothing changes and CX returns 0.
            keys_.drop(taken - 1u);
            takeHeadKey();
        }
        r.cx = taken;
        break;
    }
    case 0x02:
    case 0x12:
        r.setAl(mem_[bda::SHIFT_FLAGS]);
        if (r.ah() == 0x12) r.setAh(mem_[bda::SHIFT_FLAGS_2]);
        break;
    case 0x05:
        // Queued without shift flags, so the real keyboard's state shows when it is taken. AL = 0
        // reports success.
        keys_.push_back({r.cx, false, 0});
        r.setAl(0);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Mouse driver (int 33h)

void Pc::clampMouse() {
    // The driver's units are eight to a cell in both directions: 80 columns give 0 to 639, 25 rows
    // 0 to 199.
    mouse_.x = std::clamp(mouse_.x, 0, std::max(0, columns() * 8 - 1));
    mouse_.y = std::clamp(mouse_.y, 0, std::max(0, rows() * 8 - 1));
}

void Pc::moveMouse(int dx, int dy) {
    mouse_.x += dx;
    mouse_.y += dy;
    clampMouse();
    mouse_.changed = true;
}

void Pc::setMouseButtons(std::uint8_t mask) {
    mask &= 0x07;
    if (mask != mouse_.buttons) mouse_.changed = true;
    // Collects buttons that went down since the last read. A press and release between two reads
    // would otherwise leave no trace in the current mask.
    mouse_.unseen |= static_cast<std::uint8_t>(mask & ~mouse_.buttons);
    mouse_.buttons = mask;
}

void Pc::turnWheel(int notches) {
    mouse_.wheel += notches;
    mouse_.changed = true;
}

void Pc::mouse(Registers& r) {
    // Without a driver the registers come back unchanged, so a reset call finds AX still 0,
    // meaning no mouse.
    if (!mouse_.installed) return;
    switch (r.ax) {
    case 0x0000:  // reset: installed, three buttons, the pointer hidden in the middle
        r.ax = 0xFFFF;
        r.bx = 3;
        // On an 80 × 25 screen this is 320, 100.
        mouse_.x = columns() * 8 / 2;
        mouse_.y = rows() * 8 / 2;
        clampMouse();
        mouse_.wheel = 0;
        ++mouse_.resets;
        break;
    case 0x0003: {  // position and buttons; BH: wheel notches since the last read
        if (mouse_.buttons && !mouse_.changed) {
            // A button held and nothing new: whoever reads is waiting for its release,
            // so wait for the frontend instead of answering the same again at once.
            presentIfChanged();
            if (!frontend_ || !frontend_->waitForInput(*this)) throw PowerOff{};
        }
        // BH is a signed byte, so what doesn't fit is kept for the next read: 200 notches are
        // reported as 127 and then 73.
        const int wheel = std::clamp(mouse_.wheel, -128, 127);
        mouse_.wheel -= wheel;
        // A click that came and went between two reads (a frontend hands over what the
        // terminal sent in one go) is still seen once, as a button down.
        const std::uint8_t buttons = mouse_.buttons | mouse_.unseen;
        mouse_.unseen = 0;
        // One notch back is FFh in BH, so with the left button down BX is FF01h.
        r.bx = static_cast<std::uint16_t>(buttons | (static_cast<std::uint8_t>(wheel) << 8));
        r.cx = static_cast<std::uint16_t>(mouse_.x);
        r.dx = static_cast<std::uint16_t>(mouse_.y);
        mouse_.changed = false;
        // Read by tellMouseWanted at the next wait for a key, which then asks the frontend for
        // mouse reports.
        mouse_.readSincePoll = true;
        break;
    }
    case 0x0004:  // set the position
        // Taken as signed, so FFFFh means -1 and is clamped to 0 instead of jumping to the far
        // edge.
        mouse_.x = static_cast<std::int16_t>(r.cx);
        mouse_.y = static_cast<std::int16_t>(r.dx);
        clampMouse();
        break;
    case 0x0011:  // the wheel extension: present, one wheel
        r.ax = 0x574D;
        r.cx = 0x0001;
        break;
    default:  // show and hide the pointer (never drawn here), and the rest: nothing
        break;
    }
}

}  // namespace platform::pc
