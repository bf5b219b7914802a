#pragma once
// What the decoder makes of a byte string, for one-line checks of sequences.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/keystrokes.h"
#include "platform/terminal/key_decoder.h"

namespace terminal_test {

// Shift-flag bits held with a key.
inline constexpr std::uint8_t S = 0x02, C = 0x04, A = 0x08;

struct Decoded {
    std::vector<platform::terminal::KeyInput> keys;
    std::vector<platform::terminal::Input> all;
};

// The inputs with the keys of every PastedKeys spelled out, one KeyInput each: what they
// stand for to a reader that takes a key at a time.
inline std::vector<platform::terminal::Input> keyByKey(const std::vector<platform::terminal::Input>& inputs) {
    std::vector<platform::terminal::Input> keys;
    for (const auto& in : inputs) {
        const auto* run = std::get_if<platform::terminal::PastedKeys>(&in);
        if (!run) {
            keys.push_back(in);
            continue;
        }
        for (const char c : run->characters)
            keys.emplace_back(std::in_place_type<platform::terminal::KeyInput>,
                              platform::terminal::KeyInput{platform::pc::plainKeystroke(c), 0});
    }
    return keys;
}

// Feeds the bytes and, as a pause after them would, lets held-back bytes go.
inline Decoded decode(std::string_view bytes, platform::terminal::KeyDecoder decoder = {}) {
    Decoded d;
    decoder.feed(bytes, d.all);
    decoder.flush(d.all);
    for (const auto& in : keyByKey(d.all))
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
