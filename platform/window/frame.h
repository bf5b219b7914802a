#pragma once
// The picture a monitor makes of the PC's text page: each cell's glyph from the adapter's
// character generator as the last font load left it, in the cell width and scan lines the
// mode programs, coloured through the palette registers (or with the monochrome
// attributes), blinking as the attribute says, with the cursor on the CRTC's scan lines.
// No SDL here: the frame is plain pixels, so that it can be checked and timed alone.
#include <cstdint>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/pc/pc.h"

namespace platform::window {

// The geometry of the mode's picture in dots.
struct CellShape {
    int width = 9;         // dots across a cell: 9 on a VGA's 80- and 40-column modes, else 8
    int height = 16;       // scan lines a row
    int dotWidth = 1;      // 2 in 40-column modes: each dot twice as wide
    bool lineGraphics = true;  // a 9-dot cell repeats the eighth dot for codes C0h-DFh
    int underlineLine = 15;    // the scan line of a monochrome attribute's underline
};
CellShape cellShape(const pc::Pc& pc);

// The phases of the two blinks: the cursor's and the one of attribute bit 7.
struct BlinkPhase {
    bool cursorOn = true;
    bool attributeOn = true;
};
// A cursor blinks every 16 frames of a 60 Hz monitor, the attributes at half that rate.
inline constexpr int CURSOR_BLINK_MS = 267;
inline constexpr int ATTRIBUTE_BLINK_MS = 533;

struct Frame {
    int width = 0, height = 0;           // dots
    std::vector<std::uint32_t> pixels;   // 0xAARRGGBB, row by row
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The colour a palette register's six bits (rgbRGB) stand for.
std::uint32_t paletteColour(std::uint8_t value);
// The 16 colours of the attribute's foreground and background indexes as the monitor shows
// them now.
std::uint32_t shownColour(const pc::Pc& pc, int index);

void drawFrame(const pc::Pc& pc, BlinkPhase phase, Frame& frame);
// A cell's place in the frame, in dots.
struct CellRect {
    int x, y, width, height;
};
// The frame drawn for the same screen in phase `from`, brought to phase `to` by drawing
// again only the cells the blinks change (the cursor's, those with attribute bit 7).
// Returns them; the whole frame when it was not of this screen's size.
std::vector<CellRect> redrawBlinks(const pc::Pc& pc, BlinkPhase from, BlinkPhase to, Frame& frame);
// Whether a phase of either blink changes the picture: a visible cursor, or a blinking cell.
bool frameBlinks(const pc::Pc& pc);

}  // namespace platform::window
