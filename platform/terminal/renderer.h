#pragma once
// Turns the PC's text page into terminal output: each frame holds only the cells that
// changed since the previous one, the attributes as colours and blink, and the cursor's
// place and shape. Every glyph goes out as printable UTF-8, so no byte of the text can act
// as a control code; the only escape sequences are the renderer's own.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/concrete_only.h"
#include "platform/pc/pc.h"
#include "platform/terminal/colours.h"

namespace platform::terminal {

enum class CursorStyle {
    Decscusr,     // CSI Ps SP q, as xterm and its descendants take it
    LinuxConsole  // CSI ? n c, the console's own
};

struct RenderOptions {
    ColourDepth depth = ColourDepth::TrueColour;
    CursorStyle cursorStyle = CursorStyle::Decscusr;
    bool brightByBold = false;         // 16 colours: bright foreground through bold
    bool synchronizedOutput = false;   // wrap each frame in CSI ? 2026 h … l
    int restoredCursor = 0;            // DECSCUSR style given back at the end (0 default)
};

class Renderer {
public:
    explicit Renderer(RenderOptions options) : options_(options) {}

    // The terminal's size; the next frame redraws everything.
    void setTerminalSize(int columns, int rows);
    // Forget what the terminal shows (after a resize, a suspend, anything that may have
    // written to it): the next frame clears it and draws every cell.
    void invalidate() { valid_ = false; }

    // The bytes that bring the terminal from the last frame to what the PC shows now;
    // empty when nothing changed.
    std::string frame(const pc::Pc& pc);

    // A message in place of the PC's page: the lines at the top left of a cleared screen,
    // each cut at the terminal's width, no cursor. The next frame draws the page whole.
    std::string notice(const std::vector<std::string>& lines);

    // What gives the terminal back as it was found: colours, cursor shape and visibility.
    std::string restoreSequence() const;

private:
    struct ShownCursor {
        bool visible = false;
        bool tall = false;
        bool shapeKnown = false;
    };

    void drawCell(std::string& out, int row, int column, pc::Cell cell, char32_t character);
    void setAttribute(std::string& out, std::uint8_t attribute);
    // A monochrome adapter's attribute: underline, intense, reverse, blink, invisible.
    void setMonochromeAttribute(std::string& out, std::uint8_t attribute);
    void placeCursor(std::string& out, const pc::Pc& pc);

    RenderOptions options_;
    int termColumns_ = 80, termRows_ = 25;
    std::uint64_t bells_ = 0;              // bells of the PC already sounded
    int columns_ = 0, rows_ = 0;           // the part of the PC's page that is shown
    std::vector<pc::Cell> shown_;          // what the terminal holds there
    std::vector<char32_t> shownCharacters_;  // and the characters shown instead of a byte
    bool valid_ = false;
    int attribute_ = -1;                   // the terminal's current SGR as a PC attribute
    bool monochrome_ = false;              // the PC shows a monochrome adapter's picture
    bool blink_ = true;                    // attribute bit 7 blinks (else: intense background)
    int writeRow_ = -1, writeColumn_ = -1;  // where the terminal's cursor stands
    bool autowrapOff_ = false;             // turned off for the rest of the row being drawn
    ShownCursor cursor_;
};

}  // namespace platform::terminal
