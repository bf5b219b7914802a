/*
 * Works out the active display adapter from the video BIOS and, for monochrome modes, the ports.
 * adapterCode reads the current mode first: modes 7, 8 and 0Fh go through egaInfo and
 * herculesCode, the others through the display combination call, then the EGA information call.
 * Both probes keep their finding, even 0, until forgetAdapter.
 */
#include "screen/adapter.h"

#include <optional>

#include "core/editor_state.h"
#include "screen/svga_chipset.h"

namespace screen {
namespace {

std::optional<std::uint16_t> knownEgaInfo;
std::optional<std::uint16_t> knownHercules;

constexpr std::uint8_t MONITOR_BY_SWITCHES[] = {0xFF, 0x01, 0x00, 0xFF, 0x01, 0x00};
constexpr std::uint8_t BY_DISPLAY_CODE[] = {0x00, 0x00, 0xFF, 0x00, 0x01, 0x00, 0x01,
                                            0x00, 0x03, 0x00, 0x02, 0x00, 0x02};

platform::Registers videoCall(std::uint16_t ax, std::uint16_t bx = 0) {
    platform::Registers r;
    r.ax = ax;
    r.bx = bx;
    core::machine().bios.video(r);
    return r;
}

bool answersDisplayCombination() { return videoCall(0x1A00).al() == 0x1A; }

}  // namespace

void forgetAdapter() {
    knownEgaInfo.reset();
    knownHercules.reset();
    forgetChipset();
}

std::uint16_t egaInfo() {
    if (knownEgaInfo) return *knownEgaInfo;
    const platform::Registers r = videoCall(0x1200, 0x0010);
    std::uint16_t info = 0;
    // BL still holding 0x10 means that no EGA/VGA BIOS answered; info then stays 0.
    if (r.bl() != 0x10) {
        // The lowest switch bit is dropped: settings 8 and 9 both give index 4, monitor 0x01; from
        // 12 up the monitor is 0xFF.
        const unsigned index = r.cl() >> 1;
        const std::uint8_t monitor =
            index < sizeof MONITOR_BY_SWITCHES ? MONITOR_BY_SWITCHES[index] : 0xFF;
        const std::uint8_t kind = answersDisplayCombination() ? 3 : 1;
        info = platform::Registers::join(kind, monitor);
    }
    knownEgaInfo = info;
    return info;
}

std::uint16_t herculesCode() {
    if (knownHercules) return *knownHercules;
    platform::Ports& ports = core::machine().ports;
    const std::uint8_t first = ports.in(0x3BA) & 0x80;
    bool changes = false;
    // Ends at the first change of bit 7; a bit steady through all 32768 reads counts as no
    // Hercules card.
    for (int i = 0; i < 32768 && !changes; ++i) changes = (ports.in(0x3BA) & 0x80) != first;
    std::uint16_t code = 0;
    if (changes) {
        ports.out(0x3BF, 0x01);
        code = static_cast<std::uint16_t>(0x80 | (ports.in(0x3BA) & 0x70));
    }
    knownHercules = code;
    return code;
}

std::uint16_t adapterCode() {
    const std::uint8_t mode = videoCall(0x0F00).al();
    if (mode == 0x07 || mode == 0x0F || mode == 0x08) {
        const std::uint16_t info = egaInfo();
        if (info == 0) return herculesCode();
        if ((info & 0xFF) == 0x00) return info;
        return herculesCode();  // a second, monochrome card is the active one
    }
    const platform::Registers dcc = videoCall(0x1A00);
    if (dcc.al() == 0x1A) {
        const std::uint8_t display = dcc.bl();
        // Display codes beyond the table are unknown displays; take them as colour VGA.
        if (display >= sizeof BY_DISPLAY_CODE) return 0x0003;
        // Sign extension widens the entry 0xFF to 0xFFFF, the CGA code: display 2 gives that,
        // display 8 gives 3.
        const auto entry = static_cast<std::int8_t>(BY_DISPLAY_CODE[display]);
        return static_cast<std::uint16_t>(static_cast<std::int16_t>(entry));
    }
    const platform::Registers ega = videoCall(0x1200, 0x0010);
    if (ega.bl() == 0x10) return 0xFFFF;
    // BH is 0 in colour and 1 in monochrome, so the flip returns 1 for colour.
    return static_cast<std::uint16_t>(ega.bh() ^ 1);
}

}  // namespace screen
