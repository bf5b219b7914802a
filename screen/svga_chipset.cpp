/*
 * Identifies the video chipset in two independent ways and combines them into one code. One way
 * compares texts in the video ROM; the other calls the video BIOS and tests which chip registers
 * hold the bits written to them. The probe writes to ports and video memory, so its answer stays
 * in knownProbe until forgetChipset drops it, while the ROM texts are compared anew at each call.
 * svgaChipsetCode takes the larger code, so the strength in the high byte decides before the
 * chipset number.
 */
#include "screen/svga_chipset.h"

#include <optional>
#include <string_view>

#include "core/editor_state.h"

namespace screen {
namespace {

// Empty means not probed yet; a probe that found nothing is remembered as 0 and not repeated.
std::optional<std::uint16_t> knownProbe;

constexpr platform::Linear VIDEO_ROM = 0xC0000;

struct BiosText {
    std::uint16_t offset;
    std::string_view text;
    std::uint16_t code;
};

// Compared in this order; the first match wins. The first also needs "22" at 0009h.
constexpr std::string_view PARADISE = "PARADISE SYSTEMS, INC.";
constexpr BiosText BIOS_TEXTS[] = {
    {0x003C, PARADISE, 0x0101},
    {0x0047, "Everex", 0x0102},
    {0x0049, "WESTERN DIGITAL", 0x0305},
    {0x0049, PARADISE.substr(0, 15), 0x0301},
    {0x0076, "Tseng", 0x0303},
    {0x0008, "OAK", 0x0304},
};

bool romHolds(std::uint16_t offset, std::string_view text) {
    const platform::LowMemory& mem = core::machine().memory;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (mem.read8(VIDEO_ROM + offset + static_cast<platform::Linear>(i)) !=
            static_cast<std::uint8_t>(text[i]))
            return false;
    return true;
}

platform::Registers videoCall(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0) {
    platform::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    core::machine().bios.video(r);
    return r;
}

// An indexed register (index port, data port one above) or a plain port, tested for the
// bits of mask: ones read back as ones, zeros as zeros. What was there is put back.
class Register {
public:
    Register(std::uint16_t port, std::optional<std::uint8_t> index = std::nullopt)
        : ports_(core::machine().ports), port_(port), index_(index) {}
    std::uint8_t read() {
        if (!index_) return ports_.in(port_);
        ports_.out(port_, *index_);
        return ports_.in(static_cast<std::uint16_t>(port_ + 1));
    }
    void write(std::uint8_t value) {
        if (!index_) return ports_.out(port_, value);
        ports_.out(port_, *index_);
        ports_.out(static_cast<std::uint16_t>(port_ + 1), value);
    }
    // With mask 0Fh and A5h in the register, this writes AFh, then A0h, then A5h again. Both
    // directions are needed: a bit stuck at one or at zero passes one of the tests but not both.
    bool writable(std::uint8_t mask) {
        const std::uint8_t old = read();
        write(static_cast<std::uint8_t>(old | mask));
        const bool ones = (read() & mask) == mask;
        write(static_cast<std::uint8_t>(old & ~mask));
        const bool zeros = (read() & mask) == 0;
        write(old);
        return ones && zeros;
    }

private:
    platform::Ports& ports_;
    std::uint16_t port_;
    std::optional<std::uint8_t> index_;
};

constexpr std::uint16_t SEQUENCER = 0x3C4, GRAPHICS = 0x3CE, CRTC = 0x3D4;

bool answersVesa() {
    platform::Bios& bios = core::machine().bios;
    // The information block goes to conventional memory, as the real-mode call needs it.
    const auto segment = bios.allocateDosMemory(256 / 16);
    if (!segment) return false;
    platform::Registers r;
    r.ax = 0x4F00;
    r.es = *segment;
    r.di = 0;
    bios.video(r);
    // The block can go before the test, since the answer is in AX and the block's contents are not
    // read.
    bios.releaseDosMemory(*segment);
    return r.ax == 0x004F;
}

// Register 05h is tested as a lock on 10h: 10h must refuse writes while 05h holds 0 and take them
// once it holds 1. A chip where 10h can be written in both states does not count.
bool ncrFound() {
    Register reg05(SEQUENCER, 0x05), reg10(SEQUENCER, 0x10);
    if (!reg05.writable(0xFF)) return false;
    reg05.write(0x00);
    const bool lockedWhenClosed = !reg10.writable(0xFF);
    reg05.write(0x01);
    return lockedWhenClosed && reg10.writable(0xFF);
}

// Bank 1 and bank 0 of the Paradise registers at B8000h each keep their own byte.
bool paradiseBanksWork(std::uint8_t first, std::uint8_t second) {
    // If the bank register had no effect, the second store would overwrite the first, and bank 1
    // would read back 12h instead of 34h. Each old byte is read and put back with its own bank
    // selected.
    platform::LowMemory& mem = core::machine().memory;
    Register bank(GRAPHICS, 0x09);
    constexpr platform::Linear AT = 0xB8000;
    bank.write(1);
    const std::uint8_t was1 = mem.read8(AT);
    mem.write8(AT, first);
    bank.write(0);
    const std::uint8_t was0 = mem.read8(AT);
    mem.write8(AT, second);
    bank.write(1);
    const bool firstKept = mem.read8(AT) == first;
    mem.write8(AT, was1);
    bank.write(0);
    const bool secondKept = mem.read8(AT) == second;
    mem.write8(AT, was0);
    return firstKept && secondKept;
}

// The order of the tests matters: most matches return at once, while the VESA and Everex answers
// only set a fallback that a later match overrides. A VESA BIOS on a card that passes ncrFound
// thus gives 0308h, not 0300h.
std::uint16_t probe() {
    // BL comes back unchanged from a BIOS that does not know this call.
    if (videoCall(0x1200, 0x0010).bl() == 0x10) return 0;  // no EGA/VGA
    if (videoCall(0x1A00).al() != 0x1A) return 0;
    std::uint16_t result = 0;
    if (answersVesa()) result = 0x0300;
    if (romHolds(0x0040, "31")) return 0x0306;                    // ATI
    if (videoCall(0x7000).al() == 0x70) result = 0x0302;           // Everex
    const platform::Registers bf = videoCall(0xBF03);
    if (bf.ax == 0xBF03 && (bf.cl() & 0x40)) return 0x0307;
    if (ncrFound()) return 0x0308;
    const std::uint8_t trident = Register(SEQUENCER, 0x0B).read();
    if (trident == 0x02) return 0x0309;
    if (trident >= 0x03 && trident <= 0x06) return 0x0311;
    if (videoCall(0x6F00).bx == 0x5637) return 0x030A;             // Video Seven
    if (Register(CRTC, 0x2E).writable(0x03) && Register(SEQUENCER, 0x06).writable(0x3F))
        return 0x030B;
    if (Register(GRAPHICS, 0x09).read() == 0x00) {  // Western Digital / Paradise
        Register(GRAPHICS, 0x0F).write(0x05);
        // Two pairs of values, so that memory which happens to read back fixed bytes cannot pass
        // both.
        if (paradiseBanksWork(0x34, 0x12) && paradiseBanksWork(0x21, 0x43)) return 0x0305;
    }
    if (videoCall(0x5F00).al() == 0x5F) return 0x030D;             // Chips and Technologies
    if (Register(CRTC, 0x33).writable(0x0F)) {
        platform::Ports& ports = core::machine().ports;
        ports.out(0x3BF, 0x03);  // the key of the ET4000's extended registers
        ports.out(0x3D8, 0xA0);
        if (Register(0x3CD).writable(0xFF)) return 0x030E;
    } else if (Register(CRTC, 0x25).writable(0x1F)) {
        if (Register(0x3CD).writable(0x3F)) return 0x0303;
    }
    Register ahead(GRAPHICS, 0x0F);
    ahead.write(0x20);
    const std::uint8_t version = ahead.read();
    if (version == 0x21) return 0x0310;
    if (version == 0x20) return 0x030F;
    if (Register(0x3DE, 0x11).writable(0xFF)) return 0x0304;       // Oak
    return result;
}

}  // namespace

std::uint16_t chipsetFromBiosText() {
    for (const BiosText& t : BIOS_TEXTS) {
        if (!romHolds(t.offset, t.text)) continue;
        if (t.code == 0x0101 && !romHolds(0x0009, "22")) continue;
        return t.code;
    }
    return 0;
}

std::uint16_t probeChipset() {
    if (!knownProbe) knownProbe = probe();
    return *knownProbe;
}

std::uint16_t svgaChipsetCode() {
    const std::uint16_t a = chipsetFromBiosText();
    const std::uint16_t b = probeChipset();
    // 0101h from the texts and 0300h from the probe give 0300h; 0305h and 030Bh give 030Bh.
    return a > b ? a : b;
}

void forgetChipset() { knownProbe.reset(); }

}  // namespace screen
