#pragma once
// What the decoder makes of a byte string, for one-line checks of sequences.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace terminal_test {

// Shift-flag bits held with a key.
inline constexpr std::uint8_t S = 0x02, C = 0x04, A = 0x08;

struct Decoded {
    std::vector<platform::terminal::KeyInput> keys;
    std::vector<platform::terminal::Input> all;
};

// Feeds the bytes and, as a pause after them would, lets held-back bytes go.
inline Decoded decode(std::string_view bytes, platform::terminal::KeyDecoder decoder = {}) {
    Decoded d;
    decoder.feed(bytes, d.all);
    decoder.flush(d.all);
    for (const auto& in : platform::terminal::keyByKey(d.all))
        if (const auto* k = std::get_if<platform::terminal::KeyInput>(&in)) d.keys.push_back(*k);
    return d;
}

inline std::string hexWord(std::uint16_t w) {
    static const char* HEX = "0123456789ABCDEF";
    std::string s;
    for (int shift = 12; shift >= 0; shift -= 4) s.push_back(HEX[(w >> shift) & 15]);
    return s;
}

inline std::string printable(std::string_view bytes) {
    std::string s;
    for (char c : bytes) {
        if (c == '\x1b') s += "\\E";
        else if (static_cast<unsigned char>(c) < 0x20) { s += '^'; s += static_cast<char>(c + 0x40); }
        else s += c;
    }
    return s;
}

}  // namespace terminal_test
