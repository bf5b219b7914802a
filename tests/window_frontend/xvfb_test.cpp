// The built editor in a window of its own under Xvfb, driven with xdotool: typed keys, a
// held Shift, a mouse click in a list. Each screenshot is checked against what a headless
// run of the same keys holds: every cell's dots from the font memory's bytes, its colours
// from the palette registers, the cursor on the scan lines of the CRTC's registers.
// Skipped where Xvfb, xdotool or a screenshot tool is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/pc/pc.h"
#include "tests/headless/headless.h"
#include "tests/terminal/x_server.h"
#include "tests/window_frontend/picture.h"

namespace {

using namespace std::chrono_literals;
using terminal_test::eventually;
using terminal_test::installed;
using terminal_test::shellOutput;
using terminal_test::trimmed;
using window_test::Picture;


// What the headless run of the same keys shows at one moment.
struct Screen {
    int columns = 0, rows = 0, fontHeight = 0;
    std::vector<platform::pc::Cell> cells;
    std::vector<std::uint8_t> font;  // 32 bytes a code
    std::array<std::uint8_t, 17> palette{};
    platform::pc::CursorView cursor;
};

Screen snapshot(const platform::pc::Pc& pc) {
    Screen s;
    s.columns = pc.columns();
    s.rows = pc.rows();
    s.fontHeight = pc.fontHeight();
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.columns; ++c) s.cells.push_back(pc.cell(r, c));
    s.font.assign(pc.font().begin(), pc.font().end());
    s.palette = pc.palette();
    s.cursor = pc.cursor();
    return s;
}

// A palette register's six bits rgbRGB: each primary two thirds, its secondary one third.
std::uint32_t colourOf(std::uint8_t v) {
    const auto c = [&](int primary, int secondary) {
        return static_cast<std::uint32_t>(((v >> primary) & 1) * 0xAA + ((v >> secondary) & 1) * 0x55);
    };
    return 0xFF000000u | c(2, 5) << 16 | c(1, 4) << 8 | c(0, 3);
}

class XWindow {
public:
    XWindow() : x_("window"), dir_(x_.dir()), display_(x_.display()) { x_.owns("vek.pid"); }
    const std::string& dir() const { return dir_; }
    void startEditor(const std::string& file) {
        shellOutput("(cd " + dir_ + " && env -u SDL_VIDEODRIVER DISPLAY=" + display_ + " " + VEK_BINARY +
                    " --window " + file + " >out.log 2>err.log & echo $! > " + dir_ + "/vek.pid)");
    }
    std::string xdotool(const std::string& args) const { return x_.xdotool(args); }
    // The window's place on the screen: x, y, width, height.
    std::array<int, 4> geometry(const std::string& id) const {
        std::array<int, 4> g{};
        std::istringstream in(xdotool("getwindowgeometry --shell " + id));
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string k = line.substr(0, eq);
            const int v = std::atoi(line.c_str() + eq + 1);
            if (k == "X") g[0] = v;
            if (k == "Y") g[1] = v;
            if (k == "WIDTH") g[2] = v;
            if (k == "HEIGHT") g[3] = v;
        }
        return g;
    }
    Picture screenshot() const {
        const std::string shot = dir_ + "/shot.ppm";
        if (installed("import"))
            shellOutput("DISPLAY=" + display_ + " import -window root -depth 8 " + shot + " 2>/dev/null");
        else
            shellOutput("DISPLAY=" + display_ + " xwd -root -silent | convert xwd:- -depth 8 " + shot);
        Picture p;
        std::ifstream in(shot, std::ios::binary);
        std::string magic;
        int maxval = 0;
        in >> magic >> p.width >> p.height >> maxval;
        in.get();
        if (magic != "P6" || maxval != 255) return {};
        std::vector<unsigned char> rgb(static_cast<std::size_t>(p.width) * p.height * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            p.pixels.push_back(0xFF000000u | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        return p;
    }
    std::string readFile(const std::string& name) const { return x_.readFile(name); }

private:
    terminal_test::XServer x_;
    std::string dir_, display_;
};

// The cells of the screenshot that do not show what the screen holds ("row,column"
// each), the cursor's cell apart. cursorShown: whether that cell shows the cursor.
struct Comparison {
    std::vector<std::string> wrongCells;
    bool cursorOn = false, cursorOff = false;
};

Comparison compare(const Picture& shot, const std::array<int, 4>& g, const Screen& s) {
    Comparison out;
    const int cellWidth = s.columns == 80 || s.columns == 40 ? 9 : 8;  // a VGA's cells
    const auto at = window_test::placement(g[2], g[3], s.columns * cellWidth, s.rows * s.fontHeight);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const auto cell = s.cells[static_cast<std::size_t>(r * s.columns + c)];
            const std::uint32_t fg = colourOf(s.palette[cell.attribute & 0x0F]);
            const std::uint32_t bg = colourOf(s.palette[(cell.attribute >> 4) & 0x07]);
            std::vector<std::uint8_t> lines(s.font.begin() + cell.character * 32,
                                            s.font.begin() + cell.character * 32 + s.fontHeight);
            const bool lineGraphics = cell.character >= 0xC0 && cell.character <= 0xDF;
            const std::string expected = window_test::glyphDots(lines, cellWidth, s.fontHeight,
                                                                lineGraphics && cellWidth == 9);
            const std::string shown = window_test::cellDots(shot, at, g[0], g[1], cellWidth, s.fontHeight,
                                                            r, c, fg, bg);
            if (r == s.cursor.row && c == s.cursor.column && !s.cursor.hidden) {
                for (int line = s.cursor.startLine; line <= s.cursor.endLine && line < s.fontHeight; ++line)
                    lines[static_cast<std::size_t>(line)] = 0xFF;
                const std::string withCursor = window_test::glyphDots(lines, cellWidth, s.fontHeight, true);
                out.cursorOn = shown == withCursor;
                out.cursorOff = shown == expected;
                continue;
            }
            if (shown != expected) out.wrongCells.push_back(std::to_string(r) + "," + std::to_string(c));
        }
    }
    return out;
}

// Screenshots until the window shows the screen (the editor may still be drawing), for up
// to a few seconds; the last comparison.
Comparison settled(const XWindow& x, const std::array<int, 4>& g, const Screen& s) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        Comparison c = compare(x.screenshot(), g, s);
        if (c.wrongCells.empty() || std::chrono::steady_clock::now() > deadline) return c;
        std::this_thread::sleep_for(100ms);
    }
}

std::string listed(const std::vector<std::string>& cells) {
    std::string s;
    for (std::size_t i = 0; i < cells.size() && i < 12; ++i) s += cells[i] + " ";
    return s + (cells.size() > 12 ? "..." : "");
}

TEST(WindowUnderXvfb, KeysAHeldShiftAndAClickInAListShowWhatTheEditorHolds) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a real display run belongs to the plain build";
#endif
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!installed(tool)) GTEST_SKIP() << tool << " is not installed (apt-get install xvfb xdotool)";
    if (!installed("import") && !(installed("xwd") && installed("convert")))
        GTEST_SKIP() << "no screenshot tool (apt-get install imagemagick)";
    const auto started = std::chrono::steady_clock::now();

    XWindow x;
    const std::string file = x.dir() + "/alpha.txt";
    std::ofstream(file) << "alpha one\r\n\xC4\xC4 line graphics \xB3\r\n";

    // The same keys in a headless run: the screen at each moment the window is shot.
    Screen typed, shifted, chosen;
    {
        headless::Headless h;
        h.type("Hi").then([&] { typed = snapshot(h.pc); });
        h.press("Shift").then([&] { shifted = snapshot(h.pc); });
        h.release("Shift").keys("A-F2 Down Down Enter").then([&] { chosen = snapshot(h.pc); });
        h.start(file);
    }
    ASSERT_EQ(chosen.rows, 33) << "the list's third item: the 12-line font";

    x.startEditor(file);
    const std::string found = trimmed(x.xdotool("search --sync --name VEK"));
    ASSERT_FALSE(found.empty());
    const std::string id = terminal_test::lines(found).front();
    x.xdotool("windowfocus --sync " + id);
    const auto g = x.geometry(id);
    EXPECT_EQ(g[2], 720);
    EXPECT_EQ(g[3], 540);
    x.xdotool("mousemove --window " + id + " 360 270");  // the host's pointer: nothing to the PC
    x.xdotool("type --delay 50 Hi");

    // Typed: every cell as the font and the palette say; the cursor blinks between its
    // CRTC scan lines and nothing.
    const Comparison first = settled(x, g, typed);
    EXPECT_TRUE(first.wrongCells.empty()) << "cells unlike the screen: " << listed(first.wrongCells);
    bool on = false, off = false;
    for (int shot = 0; shot < 12 && !(on && off); ++shot) {
        const Comparison c = compare(x.screenshot(), g, typed);
        EXPECT_TRUE(c.wrongCells.empty()) << "cells unlike the screen: " << listed(c.wrongCells);
        EXPECT_TRUE(c.cursorOn || c.cursorOff) << "the cursor's cell shows neither phase";
        on |= c.cursorOn;
        off |= c.cursorOff;
        std::this_thread::sleep_for(90ms);
    }
    EXPECT_TRUE(on) << "the cursor on scan lines " << typed.cursor.startLine << "-" << typed.cursor.endLine;
    EXPECT_TRUE(off) << "the cursor blinks";

    x.xdotool("keydown shift");
    Comparison c = settled(x, g, shifted);
    EXPECT_TRUE(c.wrongCells.empty()) << "Shift held: " << listed(c.wrongCells);
    x.xdotool("keyup shift");

    x.xdotool("key alt+F2");
    std::this_thread::sleep_for(500ms);
    for (int item = 0; item < 2; ++item) {
        x.xdotool("mousemove_relative 0 30");  // more than a cell down: the next item
        std::this_thread::sleep_for(200ms);
    }
    x.xdotool("click 1");
    c = settled(x, x.geometry(id), chosen);
    EXPECT_TRUE(c.wrongCells.empty()) << "after the click: " << listed(c.wrongCells);
    EXPECT_EQ(trimmed(x.readFile("err.log")), "");
    if (HasFailure()) {
        // The last screenshot stays for a look.
        const std::string kept = "/tmp/vek-window-failed-shot-" + std::to_string(getpid()) + ".ppm";
        std::filesystem::copy_file(x.dir() + "/shot.ppm", kept, std::filesystem::copy_options::overwrite_existing);
        std::printf("the last screenshot: %s\n", kept.c_str());
    }
    std::printf("window under Xvfb: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

}  // namespace
