#pragma once
// The register block of a software interrupt call: what goes in and what comes back.
#include <cstdint>

namespace platform {

struct Registers {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    std::uint16_t si = 0, di = 0;
    // Real-mode segment and base pointer: the buffers of the font and palette calls, in
    // conventional memory (ES:BP, ES:DX, ES:DI).
    std::uint16_t es = 0, bp = 0;
    bool zeroFlag = false;   // ZF as the call leaves it (int 16h function 11h: no key waiting)
    bool carryFlag = false;

    std::uint8_t al() const { return lo(ax); }
    std::uint8_t ah() const { return hi(ax); }
    std::uint8_t bl() const { return lo(bx); }
    std::uint8_t bh() const { return hi(bx); }
    std::uint8_t cl() const { return lo(cx); }
    std::uint8_t ch() const { return hi(cx); }
    std::uint8_t dl() const { return lo(dx); }
    std::uint8_t dh() const { return hi(dx); }
    void setAl(std::uint8_t v) { ax = join(hi(ax), v); }
    void setAh(std::uint8_t v) { ax = join(v, lo(ax)); }
    void setBl(std::uint8_t v) { bx = join(hi(bx), v); }
    void setBh(std::uint8_t v) { bx = join(v, lo(bx)); }
    void setCl(std::uint8_t v) { cx = join(hi(cx), v); }
    void setCh(std::uint8_t v) { cx = join(v, lo(cx)); }
    void setDl(std::uint8_t v) { dx = join(hi(dx), v); }
    void setDh(std::uint8_t v) { dx = join(v, lo(dx)); }

    static std::uint8_t lo(std::uint16_t w) { return static_cast<std::uint8_t>(w & 0xFF); }
    static std::uint8_t hi(std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); }
    static std::uint16_t join(std::uint8_t h, std::uint8_t l) {
        return static_cast<std::uint16_t>((h << 8) | l);
    }
};

}  // namespace platform
