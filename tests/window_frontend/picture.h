#pragma once
// The window's picture read back, and its dots told apart: a mode's dot (x, y) lies in the
// picture where the monitor's 4:3 shape puts it, and is on when its pixel is nearer the
// cell's foreground colour than its background colour.
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace window_test {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)] | 0xFF000000;
    }
};

// What the window's renderer holds now.
inline Picture readBack(const platform::window::Window& w) {
    Picture p;
    SDL_GetRendererOutputSize(w.renderer(), &p.width, &p.height);
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    SDL_RenderReadPixels(w.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.pixels.data(), p.width * 4);
    return p;
}

inline int distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

// Where the picture of a mode of modeWidth x modeHeight dots lies in a picture (or a
// screenshot's window) of this size: as large as fits at 4:3, whole steps when it can.
struct Placement {
    double left, top, width, height;
    int modeWidth, modeHeight;
    int x(int dot) const { return static_cast<int>(left + (dot + 0.5) * width / modeWidth); }
    int y(int line) const { return static_cast<int>(top + (line + 0.5) * height / modeHeight); }
};

inline Placement placement(int outWidth, int outHeight, int modeWidth, int modeHeight) {
    const double w = modeWidth, h = modeWidth * 3 / 4;
    double s = std::min(outWidth / w, outHeight / h);
    if (s >= 1) s = static_cast<int>(s);
    const double dw = static_cast<int>(w * s), dh = static_cast<int>(h * s);
    const double left = static_cast<int>((outWidth - dw) / 2), top = static_cast<int>((outHeight - dh) / 2);
    return {left, top, dw, dh, modeWidth, modeHeight};
}

// The cell's dots as '#' (nearer the foreground) and '.', a line of text per scan line.
inline std::string cellDots(const Picture& p, const Placement& at, int offsetX, int offsetY,
                            int cellWidth, int cellHeight, int row, int column,
                            std::uint32_t foreground, std::uint32_t background) {
    std::string out;
    for (int line = 0; line < cellHeight; ++line) {
        for (int dot = 0; dot < cellWidth; ++dot) {
            const std::uint32_t px = p.at(offsetX + at.x(column * cellWidth + dot),
                                          offsetY + at.y(row * cellHeight + line));
            out += distance(px, foreground) < distance(px, background) ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}

// The same dots as the glyph's bytes say, with a ninth column as given.
inline std::string glyphDots(const std::vector<std::uint8_t>& lines, int cellWidth, int cellHeight,
                             bool ninthRepeatsEighth) {
    std::string out;
    for (int line = 0; line < cellHeight; ++line) {
        const std::uint8_t bits = line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)] : 0;
        for (int dot = 0; dot < cellWidth; ++dot) {
            const bool on = dot < 8 ? (bits >> (7 - dot)) & 1 : ninthRepeatsEighth && (bits & 1);
            out += on ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}

}  // namespace window_test
