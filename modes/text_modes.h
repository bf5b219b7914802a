#pragma once
// CGA, EGA, VGA and SVGA text modes set through the video BIOS, with the fonts that give
// them their rows.
#include <array>
#include <cstdint>

namespace modes {

// Sets the text mode nearest to the request (rows pick the font; more than 85 columns an
// SVGA mode), keeping the palette, then sets the screen up again.
void setTextMode(int rows, int columns);
// The 132-column mode of the SVGA table for a row index (0-4: 25, 30, 43, 50, 60 rows).
// False when the chipset has none or the mode did not take.
bool setSvgaTextMode(int index);
// setSvgaTextMode from the index down to 0 until one takes.
bool setSvgaTextModeOrFewerRows(int index);
// Fonts into the active EGA/VGA text mode (the mode is set again first).
bool loadFont8();
void loadFont12();
void loadFont28();
// The attribute controller's palette across a mode set.
void savePalette();
void restorePalette();
const std::array<std::uint8_t, 17>& paletteStore();
// A new run: the palette store is empty again.
void forgetPalette();

}  // namespace modes
