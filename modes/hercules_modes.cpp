/*
 * Puts a Hercules card into one of six text modes by writing its ports and the BIOS data area
 * directly, from 28-byte records. Each setter first checks the card and the display, then loads a
 * font into the character RAM if the mode brings one, and applies the record last. Applying clears
 * the screen and turns the picture on, so on the RAM-font cards the clearing has to stop below the
 * font just loaded.
 */
#include "modes/hercules_modes.h"

#include "core/editor_state.h"
#include "modes/mode_fonts.h"
#include "platform/bios_data.h"
#include "screen/adapter.h"

namespace modes {
namespace {

// Offsets in a HerculesModeRecord.
constexpr std::size_t BUFFER_LENGTH = 0;    // 2 bytes, to BIOS word 44Ch
constexpr std::size_t ROWS_MINUS_1 = 2;     // to 484h
constexpr std::size_t CHAR_HEIGHT = 3;      // 2 bytes, the low one to 485h
constexpr std::size_t MODE_NUMBER = 5;      // to 449h
constexpr std::size_t COLUMNS = 6;          // to word 44Ah
constexpr std::size_t FIRST_CONTROL = 7;    // to 3B8h, video off
constexpr std::size_t CRTC_00 = 8;          // 16 bytes, CRTC registers 00h-0Fh
constexpr std::size_t CRTC_14 = 24;         // extended mode: bit 0 RAM font, bit 1 8-pixel cells
constexpr std::size_t FILL_CELL = 25;       // 2 bytes, over the video memory
constexpr std::size_t FINAL_CONTROL = 27;   // to 3B8h, video on

// The CRTC values of all six records add up to 370 scan lines a frame: 26 × 14 + 6 here, 30 × 12 +
// 10 for 29 rows, 46 × 8 + 2 for 43. The picture stays 720 pixels wide, as 80 cells of 9 or 90
// cells of 8.
constexpr HerculesModeRecord M80X25 = {
    0x00, 0x10, 24, 14, 0, 0x07, 80, 0x00,
    0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C, 0, 0, 0, 0,
    0x00, 0x00, 0x00, 0x08};
constexpr HerculesModeRecord M90X25 = {
    0xA0, 0x11, 24, 14, 0, 0x07, 90, 0x00,
    0x6D, 0x5A, 0x5C, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x09, 0x0A, 0, 0, 0, 0,
    0x02, 0x00, 0x00, 0x08};
constexpr HerculesModeRecord M80X29 = {
    0x20, 0x12, 28, 11, 0, 0x07, 80, 0x00,
    0x61, 0x50, 0x52, 0x0F, 0x1D, 0x0A, 0x1D, 0x1D, 0x02, 0x0B, 0x0B, 0x0C, 0, 0, 0, 0,
    0x01, 0x00, 0x00, 0x08};
constexpr HerculesModeRecord M90X29 = {
    0x70, 0x14, 28, 11, 0, 0x07, 90, 0x00,
    0x6D, 0x5A, 0x5C, 0x0F, 0x1D, 0x0A, 0x1D, 0x1D, 0x02, 0x0B, 0x0B, 0x0C, 0, 0, 0, 0,
    0x03, 0x00, 0x00, 0x08};
constexpr HerculesModeRecord M80X43 = {
    0xE0, 0x1A, 42, 8, 0, 0x07, 80, 0x00,
    0x61, 0x50, 0x52, 0x0F, 0x2D, 0x02, 0x2B, 0x2C, 0x02, 0x07, 0x06, 0x07, 0, 0, 0, 0,
    0x01, 0x00, 0x00, 0x08};
constexpr HerculesModeRecord M90X43 = {
    0x40, 0x1E, 42, 8, 0, 0x07, 90, 0x00,
    0x6D, 0x5A, 0x5C, 0x0F, 0x2D, 0x02, 0x2B, 0x2C, 0x02, 0x07, 0x06, 0x07, 0, 0, 0, 0,
    0x03, 0x00, 0x00, 0x08};

constexpr platform::Linear VIDEO = 0xB0000;
constexpr platform::Linear CHARACTER_RAM = 0xB4000;
constexpr platform::Linear BIOS_FONT_8X8 = 0xFFA6E;
constexpr std::uint16_t MODE_CONTROL = 0x3B8, CRTC = 0x3B4, STATUS = 0x3BA;
// 16384 words clear all 32 KB; 8192 leave the character RAM from B4000h alone.
constexpr std::size_t ALL_WORDS = 16384, BELOW_CHARACTER_RAM = 8192;

// Low byte first: 00h, 10h at the start of M80X25 give 1000h, or 4096 bytes.
std::uint16_t word(const HerculesModeRecord& r, std::size_t at) {
    return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8));
}

// The code with bits 0-6 all zero is a plain HGC (no RAM font); 0 is no card at all.
bool hasRamFont() { return (screen::herculesCode() & 0x7F) != 0; }

// The display shows the card's picture: a size it cannot take is a mode the card cannot
// give, refused before anything is written.
bool displayTakes(const HerculesModeRecord& record) {
    return core::machine().bios.displayTakes(record[COLUMNS], record[ROWS_MINUS_1] + 1);
}

// The font is in place before register 14h switches the card to it. A null font leaves the
// character RAM as it is.
bool setRamFontMode(const HerculesModeRecord& record, void (*font)()) {
    if (!hasRamFont() || !displayTakes(record)) return false;
    if (font) font();
    applyHerculesMode(record, BELOW_CHARACTER_RAM);
    return true;
}

// A slot is 16 bytes whatever the glyph's height, and the lines below the glyph are blanked. Code
// 65 with 12 lines starts at B4410h: 12 glyph bytes, then 4 zeros.
void writeSlot(int code, const std::uint8_t* glyph, std::size_t lines) {
    platform::LowMemory& mem = core::machine().memory;
    const platform::Linear slot = CHARACTER_RAM + static_cast<platform::Linear>(code) * 16;
    for (std::size_t i = 0; i < 16; ++i)
        mem.write8(slot + static_cast<platform::Linear>(i), i < lines ? glyph[i] : 0);
}

}  // namespace

const HerculesModeRecord& herculesModeRecord(HerculesMode mode) {
    switch (mode) {
    case HerculesMode::M80x25: return M80X25;
    case HerculesMode::M90x25: return M90X25;
    case HerculesMode::M80x29: return M80X29;
    case HerculesMode::M90x29: return M90X29;
    case HerculesMode::M80x43: return M80X43;
    case HerculesMode::M90x43: return M90X43;
    }
    // Reached only by a value outside the enumeration.
    return M80X25;
}

// More than 8192 words would run into the character RAM and wipe a loaded font.
void applyHerculesMode(const HerculesModeRecord& record, std::size_t words) {
    namespace bda = platform::bda;
    platform::Machine& m = core::machine();
    platform::LowMemory& mem = m.memory;
    mem.write8(bda::EQUIPMENT, mem.read8(bda::EQUIPMENT) | 0x30);  // monochrome display
    mem.write16(bda::CRTC_PORT, CRTC);
    // An EGA or VGA beside the card is no longer the active adapter.
    if (const std::uint8_t egaInfo = mem.read8(bda::EGA_INFO); egaInfo != 0)
        mem.write8(bda::EGA_INFO, egaInfo | 0x08);
    // Page 0, with the cursors of pages 0 and 1 at the top left.
    mem.write8(bda::ACTIVE_PAGE, 0);
    mem.write16(bda::CURSOR_POS, 0);
    mem.write16(bda::CURSOR_POS + 2, 0);

    mem.write16(bda::PAGE_SIZE, word(record, BUFFER_LENGTH));
    mem.write8(bda::ROWS_MINUS_1, record[ROWS_MINUS_1]);
    mem.write8(bda::CHAR_HEIGHT, record[CHAR_HEIGHT]);
    mem.write8(bda::VIDEO_MODE, record[MODE_NUMBER]);
    mem.write16(bda::COLUMNS, record[COLUMNS]);

    m.ports.out(MODE_CONTROL, record[FIRST_CONTROL]);
    // An index and its data are two port writes; an interrupt handler selecting another register
    // between them would send the data astray.
    m.bios.disableInterrupts();
    for (std::uint8_t i = 0; i < 16; ++i) {
        m.ports.out(CRTC, i);
        m.ports.out(CRTC + 1, record[CRTC_00 + i]);
    }
    m.ports.out(CRTC, 0x14);
    m.ports.out(CRTC + 1, record[CRTC_14]);
    m.bios.enableInterrupts();

    const std::uint16_t fill = word(record, FILL_CELL);
    for (std::size_t i = 0; i < words; ++i)
        mem.write16(VIDEO + static_cast<platform::Linear>(2 * i), fill);
    // Five full retrace periods pass before the picture comes on. Waiting for bit 7 to be set and
    // then clear counts one change a pass; waiting for clear alone could use up all five passes
    // within a single retrace.
    for (int retrace = 0; retrace < 5; ++retrace) {
        while (!(m.ports.in(STATUS) & 0x80)) {
        }
        while (m.ports.in(STATUS) & 0x80) {
        }
    }
    m.ports.out(MODE_CONTROL, record[FINAL_CONTROL]);
}

// Unpacks into a temporary block, 12 bytes a glyph, and spreads the glyphs over the 16-byte slots.
// Without a block the character RAM stays as it was.
void loadRamFont12() {
    platform::MemoryBlocks& blocks = core::machine().blocks;
    const platform::BlockHandle block = blocks.allocate(FONT_12_BYTES);
    if (block == platform::NO_BLOCK) return;
    std::uint8_t* glyphs = blocks.address(block);
    unpackFont(PACKED_FONT_12, {glyphs, FONT_12_BYTES});
    for (int code = 0; code < 256; ++code) writeSlot(code, glyphs + code * 12, 12);
    blocks.release(block);
}

// The ROM table read here serves codes 0 to 127; the upper half comes from the program's own
// table, which starts at code 128, so code 200 is at byte 576.
void loadRamFont8() {
    const platform::LowMemory& mem = core::machine().memory;
    for (int code = 0; code < 128; ++code) {
        std::uint8_t glyph[8];
        for (int i = 0; i < 8; ++i)
            glyph[i] = mem.read8(BIOS_FONT_8X8 + static_cast<platform::Linear>(code * 8 + i));
        writeSlot(code, glyph, 8);
    }
    for (int code = 128; code < 256; ++code)
        writeSlot(code, HERCULES_FONT_8_UPPER.data() + (code - 128) * 8, 8);
}

// Any Hercules card will do, as this mode uses no RAM font, so all 32 KB can be cleared.
bool setHercules80x25() {
    if (screen::herculesCode() == 0 || !displayTakes(M80X25)) return false;
    applyHerculesMode(M80X25, ALL_WORDS);
    return true;
}

// Keeps the ROM font but needs the 8-pixel cells of register 14h, hence the same card check as the
// modes with a font.
bool setHercules90x25() { return setRamFontMode(M90X25, nullptr); }
bool setHercules80x29() { return setRamFontMode(M80X29, loadRamFont12); }
bool setHercules90x29() { return setRamFontMode(M90X29, loadRamFont12); }
bool setHercules80x43() { return setRamFontMode(M80X43, loadRamFont8); }
bool setHercules90x43() { return setRamFontMode(M90X43, loadRamFont8); }

}  // namespace modes
