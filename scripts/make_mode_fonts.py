#!/usr/bin/env python3
"""Writes modes/mode_fonts.cpp, the two fonts the text modes carry as the editor's own data:
the packed 12-line font and the upper half (codes 128-255) of the 8-line font of the Hercules
RAM-font modes. Run once, by hand, when the glyphs are to change; the output is kept in the
repository. The glyphs come from the same console fonts as the simulated BIOS's: the 12-line
cell is the 14-line glyph without its top and bottom scan lines; a few glyphs are fixed."""
import os
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "platform", "pc", "fonts"))
import console_fonts  # noqa: E402

FIXED_12 = {
    0x01: [0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x7E, 0x00, 0x00],
    0x41: [0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00],
    0xDB: [0xFF] * 12,
}
FIXED_8 = {
    0x80: [0x78, 0xCC, 0xC0, 0xCC, 0x78, 0x18, 0x0C, 0x78],
    0xB3: [0x18] * 8,
    0xC4: [0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00],
    0xDB: [0xFF] * 8,
    0xE0: [0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00],
}


def font_12():
    font14 = console_fonts.rom_font(14)
    out = bytearray()
    for code in range(256):
        out += bytes(FIXED_12[code]) if code in FIXED_12 else font14[code * 14 + 1:code * 14 + 13]
    return bytes(out)


def hercules_upper_8():
    font8 = console_fonts.rom_font(8)
    out = bytearray()
    for code in range(128, 256):
        out += bytes(FIXED_8[code]) if code in FIXED_8 else font8[code * 8:code * 8 + 8]
    return bytes(out)


def pack(data):
    """Triples (x, y, n): x repeated n >> 4 times, then y repeated n & 0Fh times."""
    runs, i = [], 0
    while i < len(data):
        j = i
        while j < len(data) and data[j] == data[i] and j - i < 15:
            j += 1
        runs.append((data[i], j - i))
        i = j
    if len(runs) % 2:
        runs.append((0, 0))
    out = bytearray()
    for (x, nx), (y, ny) in zip(runs[0::2], runs[1::2]):
        out += bytes([x, y, (nx << 4) | ny])
    return bytes(out)


def unpack(packed):
    out = bytearray()
    for k in range(0, len(packed), 3):
        x, y, n = packed[k:k + 3]
        out += bytes([x]) * (n >> 4) + bytes([y]) * (n & 0x0F)
    return bytes(out)


def main():
    glyphs12 = font_12()
    packed = pack(glyphs12)
    assert unpack(packed) == glyphs12
    assert packed[:12] == bytes([0x00, 0x7E, 0xD1, 0x81, 0xA5, 0x11, 0x81, 0xBD, 0x21, 0x99, 0x81, 0x11])
    upper8 = hercules_upper_8()
    assert len(upper8) == 1024
    text = [
        "// Generated once by scripts/make_mode_fonts.py; edit the script, not this file.",
        '#include "modes/mode_fonts.h"',
        "",
        "namespace modes {",
        "",
        "// The 12-line font (256 glyphs of 12 bytes, 3072 bytes unpacked) as triples. It begins",
        "// with (00h, 7Eh, D1h), (81h, A5h, 11h), (81h, BDh, 21h), (99h, 81h, 11h): glyph 0 blank,",
        "// then glyph 1. Its length, %d bytes, is what these glyphs pack to; another set of" % len(packed),
        "// glyphs packs to another length.",
        console_fonts.c_array("PACKED_FONT_12_DATA", packed, 15),
        "const std::span<const std::uint8_t> PACKED_FONT_12 = PACKED_FONT_12_DATA;",
        "",
        "// Codes 128 to 255 of the 8-line font, 8 bytes a glyph; codes 0 to 127 come from the BIOS.",
        console_fonts.c_array("HERCULES_FONT_8_UPPER_DATA", upper8),
        "const std::span<const std::uint8_t> HERCULES_FONT_8_UPPER = HERCULES_FONT_8_UPPER_DATA;",
        "",
        "}  // namespace modes",
        "",
    ]
    open(os.path.join(TOP, "modes", "mode_fonts.cpp"), "w").write("\n".join(text))
    print("packed 12-line font: %d bytes" % len(packed))


if __name__ == "__main__":
    main()
