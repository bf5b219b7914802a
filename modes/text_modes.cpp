#include "modes/text_modes.h"

#include <algorithm>

#include "core/editor_state.h"
#include "modes/mode_fonts.h"
#include "modes/video_calls.h"
#include "platform/bios_data.h"
#include "screen/setup_screen.h"
#include "screen/svga_chipset.h"

namespace modes {
namespace {

std::array<std::uint8_t, 17> palette{};

constexpr std::uint8_t MONITOR_BY_SWITCHES[] = {0xFF, 0x01, 0x00, 0xFF, 0x01, 0x00};

// One row of the SVGA mode table: the BIOS call of each chipset number (AX 0: none) and
// the video buffer's length.
struct SvgaCall {
    std::uint16_t ax, bx;
};
struct SvgaRow {
    std::array<SvgaCall, 18> byChipset;
    std::uint16_t bufferLength;
};

constexpr std::array<SvgaRow, 5> SVGA_MODES{{
    {{{{0x4F02, 0x0109}, {0x0055, 0}, {0x0070, 0x000A}, {0x0023, 0}, {0x0050, 0}, {0x0055, 0},
       {0x0023, 0}, {}, {}, {0x0053, 0}, {0x0041, 0}, {}, {}, {}, {0x0023, 0}, {}, {0x0022, 0},
       {0x0055, 0}}},
     6600},
    {{{{}, {}, {0x0070, 0x0040}, {0x0024, 0}, {}, {}, {}, {}, {}, {0x0054, 0}, {0x0045, 0}, {},
       {}, {}, {}, {}, {0x0024, 0}, {0x0054, 0}}},
     7936},
    {{{{0x4F02, 0x010A}, {0x0054, 0}, {0x0070, 0x000B}, {0x0022, 0}, {0x0051, 0}, {0x0054, 0},
       {0x0033, 0}, {}, {}, {0x0055, 0}, {0x0042, 0}, {}, {}, {}, {0x0022, 0}, {}, {0x0022, 0},
       {0x0055, 0}}},
     11728},
    {{{{0x4F02, 0x010B}, {}, {}, {0x0022, 0}, {}, {0x0054, 0}, {0x0033, 0}, {}, {}, {0x0055, 0},
       {0x0042, 0}, {}, {}, {}, {0x0022, 0}, {}, {0x0022, 0}, {0x0055, 0}}},
     13200},
    {{{{0x4F02, 0x010C}, {}, {}, {}, {0x004F, 0}, {}, {}, {}, {}, {0x0056, 0}, {}, {}, {}, {},
       {}, {}, {0x0022, 0}, {0x0056, 0}}},
     15840},
}};

void setCurrentModeAgain() {
    const std::uint8_t mode = videoCall(0x0F00).al();
    videoCall(mode);
}

void alternatePrintScreen() { videoCall(0x1200, 0x0020); }

// Function 1110h: a font of `height` lines for all 256 codes from a real-mode buffer.
void loadUserFont(const DosBuffer& buffer, std::uint8_t height) {
    platform::Registers r;
    r.ax = 0x1110;
    r.bx = platform::Registers::join(height, 0);
    r.cx = 256;
    r.dx = 0;
    r.es = buffer.segment();
    r.bp = 0;
    core::machine().bios.video(r);
}

}  // namespace

bool setSvgaTextMode(int index) {
    if (index < 0 || index >= static_cast<int>(SVGA_MODES.size())) return false;
    const std::uint16_t code = screen::svgaChipsetCode();
    if (code == 0) return false;
    const std::size_t chipset = code & 0xFF;
    if (chipset >= SVGA_MODES[0].byChipset.size()) return false;
    const SvgaRow& row = SVGA_MODES[static_cast<std::size_t>(index)];
    const SvgaCall call = row.byChipset[chipset];
    if (call.ax == 0) return false;
    // A card that does not take the call (a chipset known only by its ROM text, a monitor
    // that cannot show the size) stays in its old mode and leaves the BIOS fields alone:
    // the columns field, cleared beforehand, tells. That is a failure, so that the caller
    // tries the entry for fewer rows, and the old mode keeps its fields.
    platform::LowMemory& mem = core::machine().memory;
    const std::uint16_t columnsBefore = mem.read16(platform::bda::COLUMNS);
    mem.write16(platform::bda::COLUMNS, 0);
    videoCall(call.ax, call.bx);
    if (mem.read16(platform::bda::COLUMNS) == 0) {
        mem.write16(platform::bda::COLUMNS, columnsBefore);
        return false;
    }
    mem.write16(platform::bda::PAGE_SIZE, row.bufferLength);
    alternatePrintScreen();
    return true;
}

bool setSvgaTextModeOrFewerRows(int index) {
    while (!setSvgaTextMode(index)) {
        if (index <= 0) return false;
        --index;
    }
    return true;
}

bool loadFont8() {
    const platform::Registers ega = videoCall(0x1200, 0x0010);
    if (ega.bl() == 0x10) return false;
    const unsigned index = ega.cl() >> 1u;
    if (index >= sizeof MONITOR_BY_SWITCHES || MONITOR_BY_SWITCHES[index] == 0xFF) return false;
    setCurrentModeAgain();
    videoCall(0x1112, 0x0000);
    alternatePrintScreen();
    return true;
}

void loadFont12() {
    setCurrentModeAgain();
    const DosBuffer buffer(FONT_12_BYTES / 16);
    if (!buffer) return;
    std::array<std::uint8_t, FONT_12_BYTES> glyphs{};
    unpackFont(PACKED_FONT_12, glyphs);
    platform::LowMemory& mem = core::machine().memory;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        mem.write8(buffer.linear() + static_cast<platform::Linear>(i), glyphs[i]);
    loadUserFont(buffer, 12);
    alternatePrintScreen();
}

void loadFont28() {
    constexpr std::size_t BYTES = 256 * 28;
    const DosBuffer buffer(BYTES / 16);
    if (!buffer) return;
    setCurrentModeAgain();
    platform::Registers info;
    info.ax = 0x1130;
    info.bx = 0x0200;  // the ROM's 8 × 14 font
    platform::Machine& m = core::machine();
    m.bios.video(info);
    const platform::Linear rom = (static_cast<platform::Linear>(info.es) << 4) + info.bp;
    // Each of its scan lines twice: 28 lines a glyph.
    for (platform::Linear i = 0; i < 256 * 14; ++i) {
        const std::uint8_t line = m.memory.read8(rom + i);
        m.memory.write8(buffer.linear() + 2 * i, line);
        m.memory.write8(buffer.linear() + 2 * i + 1, line);
    }
    loadUserFont(buffer, 28);
    // The cursor's lines as given, not scaled by the BIOS's cursor emulation.
    const std::uint8_t egaInfo = m.memory.read8(platform::bda::EGA_INFO);
    m.memory.write8(platform::bda::EGA_INFO, egaInfo | 0x01);
    videoCall(0x0100, 0, 0x1619);
    m.memory.write8(platform::bda::EGA_INFO, egaInfo);
    m.ports.out(0x3D4, 0x14);  // underline location
    m.ports.out(0x3D5, 0x1B);
}

void savePalette() {
    const DosBuffer buffer(2);
    if (!buffer) return;
    platform::LowMemory& mem = core::machine().memory;
    // An adapter without the function writes nothing: the store then stays as it was.
    for (std::size_t i = 0; i < palette.size(); ++i)
        mem.write8(buffer.linear() + static_cast<platform::Linear>(i), palette[i]);
    platform::Registers r;
    r.ax = 0x1009;
    r.es = buffer.segment();
    r.dx = 0;
    core::machine().bios.video(r);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = mem.read8(buffer.linear() + static_cast<platform::Linear>(i));
}

void restorePalette() {
    if (palette[0] == 0 && palette[1] == 0) return;
    const DosBuffer buffer(2);
    if (!buffer) return;
    platform::LowMemory& mem = core::machine().memory;
    for (std::size_t i = 0; i < palette.size(); ++i)
        mem.write8(buffer.linear() + static_cast<platform::Linear>(i), palette[i]);
    platform::Registers r;
    r.ax = 0x1002;
    r.es = buffer.segment();
    r.dx = 0;
    core::machine().bios.video(r);
}

const std::array<std::uint8_t, 17>& paletteStore() { return palette; }

void forgetPalette() { palette.fill(0); }

void setTextMode(int rows, int columns) {
    savePalette();
    if (columns <= 85) {
        videoCall(columns > 60 ? 0x0003 : 0x0001);
        if (rows >= 42) loadFont8();
        else if (rows >= 28) loadFont12();
        else if (rows < 24) loadFont28();
    } else {
        const int index = rows < 26 ? 0 : rows <= 34 ? 1 : rows <= 72 ? 2 : rows <= 89 ? 3 : 4;
        setSvgaTextModeOrFewerRows(index);
    }
    restorePalette();
    screen::setupScreen();
}

}  // namespace modes
