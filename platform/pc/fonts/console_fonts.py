"""The character sets of code page 437 in cells of 8, 14 and 16 scan lines, read from the
console fonts of Debian's console-setup-linux (each code's glyph found through the font's
Unicode table) and completed from this project's own table of the glyphs they lack."""
import gzip
import os
import re
import struct

CONSOLE_FONTS = "/usr/share/consolefonts"
HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
CP437_SOURCE = os.path.join(TOP, "platform", "code_page_437.h")
MISSING_GLYPHS = os.path.join(HERE, "missing_glyphs.txt")
# The codes whose glyph is blank: the space and the no-break space.
BLANKS = (0x20, 0xFF)
FONT_FILES = {8: "Uni2-VGA8.psf.gz", 14: "Uni2-VGA14.psf.gz", 16: "Uni2-VGA16.psf.gz"}


def code_page_437():
    """The Unicode character of each byte, as the terminal frontend draws it."""
    source = open(CP437_SOURCE, encoding="utf-8").read()

    def table(name):
        body = re.search(name + r"\[\d+\] = \{(.*?)\};", source, re.S).group(1)
        chars = re.findall(r"u'(\\u[0-9A-Fa-f]{4}|.)'", body)
        return [int(c[2:], 16) if c.startswith("\\u") else ord(c) for c in chars]

    low, high = table("LOW"), table("HIGH")
    house = int(re.search(r"HOUSE = u'\\u([0-9A-Fa-f]{4})'", source).group(1), 16)
    assert len(low) == 32 and len(high) == 128
    return low + list(range(32, 127)) + [house] + high


def read_psf(path):
    """(height, glyphs, {unicode: glyph index}) of a PSF 1 or 2 font."""
    data = gzip.open(path).read()
    unicode_of = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        pos = 4 + count * height
        for i in range(count):
            sequences = False  # after FFFEh come sequences of characters, not single ones
            while True:
                (u,) = struct.unpack("<H", data[pos:pos + 2])
                pos += 2
                if u == 0xFFFF:
                    break
                if u == 0xFFFE:
                    sequences = True
                elif not sequences:
                    unicode_of.setdefault(u, i)
        return height, glyphs, unicode_of
    _, _, header, _, count, size, height, _ = struct.unpack("<8I", data[:32])
    glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
    pos = header + count * size
    for i in range(count):
        sequences = False
        while pos < len(data) and data[pos] != 0xFF:
            if data[pos] == 0xFE:
                sequences = True
                pos += 1
                continue
            n = 1 if data[pos] < 0x80 else 2 if data[pos] < 0xE0 else 3 if data[pos] < 0xF0 else 4
            if not sequences:
                unicode_of.setdefault(ord(data[pos:pos + n].decode("utf-8")), i)
            pos += n
        pos += 1
    return height, glyphs, unicode_of


def own_glyphs():
    """{height: {code: [scan line bytes]}} from the project's table."""
    table, height, code, rows = {}, None, None, []
    for line in open(MISSING_GLYPHS, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("# "):
            continue
        if line.startswith("size "):
            height = int(line.split()[1])
            table[height] = {}
            continue
        if line.startswith("glyph "):
            code = int(line.split()[1], 16)
            table[height][code] = rows = []
            continue
        if set(line) <= {"#", "."} and len(line) == 8:
            rows.append(sum(0x80 >> i for i, c in enumerate(line) if c == "#"))
    for h, glyphs in table.items():
        for c, r in glyphs.items():
            assert len(r) == h, "glyph %02X of size %d has %d lines" % (c, h, len(r))
    return table


def rom_font(height):
    """256 glyphs of `height` bytes each, in code order."""
    cp = code_page_437()
    font_height, glyphs, unicode_of = read_psf(os.path.join(CONSOLE_FONTS, FONT_FILES[height]))
    assert font_height == height
    own = own_glyphs().get(height, {})
    out = bytearray()
    for code in range(256):
        if code == 0:
            out += bytes(height)  # blank
        elif code in own:
            out += bytes(own[code])
        elif cp[code] in unicode_of and (any(glyphs[unicode_of[cp[code]]][:height]) or code in BLANKS):
            out += glyphs[unicode_of[cp[code]]][:height]
        else:
            raise SystemExit("no glyph for code %02X (U+%04X) in %d lines" % (code, cp[code], height))
    return bytes(out)


def c_array(name, data, per_line=16):
    lines = ["const std::uint8_t %s[%d] = {" % (name, len(data))]
    for i in range(0, len(data), per_line):
        lines.append("    " + ", ".join("0x%02X" % b for b in data[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)
