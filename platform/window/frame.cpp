/*
 * Turns the PC's text page into an array of pixels, one character cell at a time. A Painter is
 * built for each picture and settles what its cells share: the cell's shape, the glyph source, the
 * cursor and the blink phase. drawFrame sizes the frame and paints every cell through it, while
 * redrawBlinks paints over just the cells that a change of phase touches in a frame already drawn.
 * A cell is written straight into the pixels, so the frame must have the painter's size before the
 * first one.
 */
#include "platform/window/frame.h"

#include <algorithm>

#include "platform/pc/rom_fonts.h"

namespace platform::window {
namespace {

constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t MONO_NORMAL = 0xFFAAAAAA;
constexpr std::uint32_t MONO_INTENSE = 0xFFFFFFFF;

// The colour card's fixed colours: the 16 of the attribute, brown for yellow's dark half.
constexpr std::uint32_t CGA_COLOURS[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// Where a code's glyph lies and how many scan lines of it there are.
struct Glyphs {
    const std::uint8_t* bytes = nullptr;
    int stride = 16;  // bytes from one code's glyph to the next
    int lines = 16;   // scan lines the generator holds per glyph
};

// For the RAM font the result points into characterRam, which must outlive it and not be
// reallocated meanwhile.
Glyphs glyphsOf(const pc::Pc& pc, const CellShape& shape,
                std::vector<std::uint8_t>& characterRam) {
    if (pc.showsMonochromeCard()) {
        if (pc.model().hasHercules() && (pc.crtc(0x14) & 0x01)) {
            // The RAM font: 256 slots of 16 bytes from B4000h, written by the editor.
            characterRam.resize(256 * 16);
            for (int i = 0; i < 256 * 16; ++i)
                characterRam[static_cast<std::size_t>(i)] =
                    pc.read8(pc::Pc::CHARACTER_RAM + static_cast<Linear>(i));
            return {characterRam.data(), 16, 16};
        }
        return {pc::romFont8x14().data(), 14, 14};
    }
    if (pc.showsCrtcCard()) return {pc::romFont8x8().data(), 8, 8};
    // The EGA/VGA's plane 2: 32 bytes a code, of which the font's height are its lines.
    const auto font = pc.font();
    // The stride comes from the font's size, 8192 / 256 = 32 bytes a code, but the line count from
    // the cell's height, so a 16-line font uses the first 16 bytes of each slot.
    return {font.data(), static_cast<int>(font.size() / 256), std::clamp(shape.height, 1, 32)};
}

struct Look {
    std::uint32_t foreground, background;
    bool underline = false;
    bool blinks = false;
};

// Bit 7 has two meanings: with blinking on it makes the cell blink and leaves three bits for the
// background, with blinking off it is the background's fourth bit. In colour, 9Fh is 15 on 1,
// blinking, in the first case and 15 on 9, steady, in the second.
Look lookOf(const pc::Pc& pc, std::uint8_t a, bool monochrome) {
    const bool blink = pc.blinkEnabled();
    Look l{};
    l.blinks = blink && (a & 0x80);
    if (monochrome) {
        const std::uint8_t fg = a & 0x07, bg = (a >> 4) & 0x07;
        const bool intense = (a & 0x08) != 0;
        if (fg == 0 && bg == 7) {
            l.foreground = BLACK;
            l.background = (!blink && (a & 0x80)) ? MONO_INTENSE : MONO_NORMAL;
        } else if (fg == 0) {
            l.foreground = l.background = BLACK;  // 00h, 08h, 80h, 88h show nothing
        } else {
            // Any other background shows as black: 1Fh comes out as intense on black, and 01h, 09h
            // and 71h are underlined.
            l.foreground = intense ? MONO_INTENSE : MONO_NORMAL;
            l.background = BLACK;
            l.underline = fg == 1;
        }
        return l;
    }
    l.foreground = shownColour(pc, a & 0x0F);
    l.background = shownColour(pc, blink ? (a >> 4) & 0x07 : a >> 4);
    return l;
}

}  // namespace

CellShape cellShape(const pc::Pc& pc) {
    CellShape s;
    const int columns = pc.columns();
    s.underlineLine = (pc.crtc(0x14) & 0x1F);  // the EGA/VGA's underline location
    if (pc.showsMonochromeCard()) {
        // The register holds the number of the last scan line, so 0Dh means 14 lines.
        s.height = (pc.crtc(0x09) & 0x1F) + 1;
        s.underlineLine = s.height - 1;  // a 6845 card underlines the cell's last line
        const bool hercules = pc.model().hasHercules();
        s.width = hercules && (pc.crtc(0x14) & 0x02) ? 8 : 9;
        return s;
    }
    if (pc.showsCrtcCard()) {
        s.height = (pc.crtc(0x09) & 0x1F) + 1;
        s.width = 8;
        s.dotWidth = columns <= 40 ? 2 : 1;
        s.lineGraphics = false;
        return s;
    }
    s.height = std::max(1, pc.fontHeight());
    // A VGA's 80- and 40-column modes have 9-dot cells; an EGA's only in its monochrome
    // mode, whose monitor is the monochrome card's.
    const bool nineDots = pc.model().card == pc::Card::Vga ? columns == 80 || columns == 40
                                                           : pc.showsMonochrome() && columns == 80;
    s.width = nineDots ? 9 : 8;
    s.dotWidth = columns <= 40 ? 2 : 1;
    return s;
}

// Bits 0 to 2 add AAh to blue, green and red, bits 3 to 5 add 55h to the same. 14h sets bits 2 and
// 4, red's strong one and green's weak one, and gives FFAA5500h, the brown of the fixed table.
std::uint32_t paletteColour(std::uint8_t v) {
    const auto channel = [&](int primary, int secondary) {
        return static_cast<std::uint32_t>(((v >> primary) & 1) * 0xAA + ((v >> secondary) & 1) * 0x55);
    };
    return 0xFF000000 | channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

std::uint32_t shownColour(const pc::Pc& pc, int index) {
    if (pc.showsCrtcCard()) return CGA_COLOURS[index & 0x0F];
    return paletteColour(pc.palette()[static_cast<std::size_t>(index & 0x0F)] & 0x3F);
}

bool frameBlinks(const pc::Pc& pc) {
    if (!pc.cursor().hidden) return true;
    if (!pc.blinkEnabled()) return false;
    for (int r = 0; r < pc.rows(); ++r)
        for (int c = 0; c < pc.columns(); ++c)
            if (pc.cell(r, c).attribute & 0x80) return true;
    return false;
}

namespace {

// What every cell of one picture shares, and the drawing of one cell into it.
class Painter {
public:
    Painter(const pc::Pc& pc, BlinkPhase phase)
        : pc_(pc), phase_(phase), shape_(cellShape(pc)), glyphs_(glyphsOf(pc, shape_, characterRam_)),
          monochrome_(pc.showsMonochrome()), cursor_(pc.cursor()),
          underline_(std::min(shape_.underlineLine, shape_.height - 1)),
          cellDots_(shape_.width * shape_.dotWidth) {}

    int width() const { return pc_.columns() * cellDots_; }
    int height() const { return pc_.rows() * shape_.height; }

    void cell(Frame& frame, int r, int c) const {
        const pc::Cell cell = pc_.cell(r, c);
        const Look look = lookOf(pc_, cell.attribute, monochrome_);
        const bool hidden = look.blinks && !phase_.attributeOn;
        const std::uint8_t* glyph = glyphs_.bytes + static_cast<std::size_t>(cell.character) * glyphs_.stride;
        // A glyph line has only 8 bits. For C0h to DFh the ninth dot copies the eighth, so that
        // horizontal lines join across cells; for other codes it stays background and keeps
        // letters apart.
        const bool ninthRepeats = shape_.width == 9 && shape_.lineGraphics && cell.character >= 0xC0 &&
                                  cell.character <= 0xDF;
        const bool cursorHere = !cursor_.hidden && phase_.cursorOn && cursor_.row == r && cursor_.column == c;
        for (int line = 0; line < shape_.height; ++line) {
            // A cell taller than its glyph, such as 14 lines with an 8-line font, is filled up
            // with background.
            std::uint8_t bits = line < glyphs_.lines ? glyph[line] : 0;
            bool ninth = ninthRepeats && (bits & 0x01);
            if (look.underline && line == underline_) {
                bits = 0xFF;
                ninth = true;
            }
            // The order matters: the underline goes out together with a blinking character, while
            // the cursor, laid on afterwards, still shows in a cell whose character is hidden.
            if (hidden) bits = 0, ninth = false;
            if (cursorHere && line >= cursor_.startLine && line <= cursor_.endLine) {
                bits = 0xFF;
                ninth = true;
            }
            std::uint32_t* out = frame.pixels.data() +
                                 static_cast<std::size_t>(r * shape_.height + line) * frame.width +
                                 static_cast<std::size_t>(c) * cellDots_;
            for (int dot = 0; dot < shape_.width; ++dot) {
                const bool on = dot < 8 ? (bits & (0x80 >> dot)) != 0 : ninth;
                const std::uint32_t colour = on ? look.foreground : look.background;
                for (int k = 0; k < shape_.dotWidth; ++k) *out++ = colour;
            }
        }
    }

    CellRect rectOf(int r, int c) const { return {c * cellDots_, r * shape_.height, cellDots_, shape_.height}; }

private:
    // Shared by the painters of one thread, so the RAM font needs no new allocation for each
    // picture. A second painter refills it while the first may still point into it; as the size is
    // the same, the storage stays in place.
    static thread_local std::vector<std::uint8_t> characterRam_;
    const pc::Pc& pc_;
    BlinkPhase phase_;
    CellShape shape_;
    Glyphs glyphs_;
    bool monochrome_;
    pc::CursorView cursor_;
    int underline_;
    int cellDots_;
};

thread_local std::vector<std::uint8_t> Painter::characterRam_;

}  // namespace

void drawFrame(const pc::Pc& pc, BlinkPhase phase, Frame& frame) {
    const Painter painter(pc, phase);
    frame.width = painter.width();
    frame.height = painter.height();
    frame.pixels.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), BLACK);
    for (int r = 0; r < pc.rows(); ++r)
        for (int c = 0; c < pc.columns(); ++c) painter.cell(frame, r, c);
}

std::vector<CellRect> redrawBlinks(const pc::Pc& pc, BlinkPhase from, BlinkPhase to, Frame& frame) {
    const Painter painter(pc, to);
    std::vector<CellRect> changed;
    // A frame of another size cannot be patched, so the phase it was drawn in no longer matters
    // and one rectangle covers everything.
    if (frame.width != painter.width() || frame.height != painter.height()) {
        drawFrame(pc, to, frame);
        changed.push_back({0, 0, frame.width, frame.height});
        return changed;
    }
    const pc::CursorView cursor = pc.cursor();
    // A cursor placed outside the page has no cell, and painting it would write outside its place
    // in the frame.
    if (from.cursorOn != to.cursorOn && !cursor.hidden && cursor.row < pc.rows() && cursor.column < pc.columns()) {
        painter.cell(frame, cursor.row, cursor.column);
        changed.push_back(painter.rectOf(cursor.row, cursor.column));
    }
    // When both phases change, a visible cursor's cell with bit 7 set is painted and listed twice,
    // with the same pixels each time.
    if (from.attributeOn != to.attributeOn && pc.blinkEnabled()) {
        for (int r = 0; r < pc.rows(); ++r)
            for (int c = 0; c < pc.columns(); ++c)
                if (pc.cell(r, c).attribute & 0x80) {
                    painter.cell(frame, r, c);
                    changed.push_back(painter.rectOf(r, c));
                }
    }
    return changed;
}

}  // namespace platform::window
