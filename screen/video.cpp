/*
 * Turns row and column positions into character and attribute words in the PC's text page, and
 * sets the hardware cursor through the BIOS or the CRTC ports. The geometry comes from the BIOS
 * data area: queryScreen reads it, a CellWriter keeps it for its lifetime, and the free text
 * functions make a new writer per call. Where the geometry has a retrace port, put and get wait
 * for the retrace with interrupts off.
 */
#include "screen/video.h"

#include <algorithm>

#include "core/editor_state.h"
#include "platform/bios_data.h"

namespace screen {
namespace {

namespace bda = platform::bda;

constexpr std::uint16_t MONO_CRTC = 0x3B4;
constexpr std::uint16_t COLOUR_STATUS = 0x3DA;

// First lets a retrace in progress end, then waits for the next to begin, so that the caller gets
// its full length and not an unknown remainder.
void waitForRetrace(platform::Machine& m, std::uint16_t port) {
    while (m.ports.in(port) & 0x01) {
    }
    while (!(m.ports.in(port) & 0x01)) {
    }
}

}  // namespace

ScreenGeometry queryScreen() {
    platform::LowMemory& mem = core::machine().memory;
    const bool mono = (mem.read8(bda::EQUIPMENT) & 0x30) == 0x30;
    const auto rowsByte = static_cast<std::int8_t>(mem.read8(bda::ROWS_MINUS_1));
    const std::uint8_t egaInfo = mem.read8(bda::EGA_INFO);
    ScreenGeometry g;
    g.videoBase = mono ? 0xB0000 : 0xB8000;
    g.columns = mem.read8(bda::COLUMNS);
    // 24 gives 25 rows and 49 gives 50. Read as signed, bytes from 80h up are negative and, like
    // values up to 10, fall back to 25.
    g.rows = rowsByte > 10 ? rowsByte + 1 : 25;
    // An EGA information byte of 0, or one with bit 3 set for an inactive EGA, points to a CGA on
    // the colour screen, whose picture shows snow when its memory is accessed outside the retrace.
    if ((egaInfo == 0 || (egaInfo & 0x08)) && !mono) g.retracePort = COLOUR_STATUS;
    return g;
}

CellWriter::CellWriter() : CellWriter(queryScreen()) {}

// The geometry is copied, so a writer kept across a mode change would go on using the old layout.
CellWriter::CellWriter(const ScreenGeometry& g) : g_(g), m_(core::machine()) {}

void CellWriter::put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    // Row 24, column 0 at 80 columns lies 24 × 80 × 2 = 3840 bytes in, at B8F00h on a colour
    // screen.
    const auto address =
        g_.videoBase + static_cast<platform::Linear>((row * g_.columns + column) * 2);
    const auto cell = static_cast<std::uint16_t>(character | (attribute << 8));
    if (g_.retracePort) {
        // An interrupt between the wait and the store could use up the retrace.
        m_.bios.disableInterrupts();
        waitForRetrace(m_, *g_.retracePort);
        m_.memory.write16(address, cell);
        m_.bios.enableInterrupts();
    } else {
        m_.memory.write16(address, cell);
    }
}

void CellWriter::putRow(int row, int column, const std::uint16_t* cells, int n) {
    if (g_.retracePort) {  // a wait for the retrace before every store, as put does
        for (int i = 0; i < n; ++i)
            put(row, column + i, static_cast<std::uint8_t>(cells[i] & 0xFF), static_cast<std::uint8_t>(cells[i] >> 8));
        return;
    }
    m_.memory.writeCells(g_.videoBase + static_cast<platform::Linear>((row * g_.columns + column) * 2), cells,
                         static_cast<std::size_t>(std::max(n, 0)));
}

void CellWriter::putCharacter(int row, int column, char32_t character) {
    m_.memory.writeCellCharacter(
        g_.videoBase + static_cast<platform::Linear>((row * g_.columns + column) * 2), character);
}

std::uint16_t CellWriter::get(int row, int column) {
    const auto address =
        g_.videoBase + static_cast<platform::Linear>((row * g_.columns + column) * 2);
    if (!g_.retracePort) return m_.memory.read16(address);
    m_.bios.disableInterrupts();
    waitForRetrace(m_, *g_.retracePort);
    const std::uint16_t cell = m_.memory.read16(address);
    m_.bios.enableInterrupts();
    return cell;
}

void putCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    CellWriter().put(row, column, character, attribute);
}

int writeText(int row, int column, std::string_view text, std::uint8_t attribute,
              std::size_t maxChars) {
    CellWriter w;
    std::size_t n = text.size();
    if (maxChars != 0 && maxChars < n) n = maxChars;
    for (std::size_t i = 0; i < n; ++i)
        w.put(row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attribute);
    return static_cast<int>(n);
}

int writeTextClearRow(int row, int column, std::string_view text, std::uint8_t attribute) {
    CellWriter w;
    const int room = w.geometry().columns - column;
    int written = 0;
    for (; written < room && written < static_cast<int>(text.size()); ++written)
        w.put(row, column + written, static_cast<std::uint8_t>(text[written]), attribute);
    for (int c = column + written; c < w.geometry().columns; ++c) w.put(row, c, 0, attribute);
    return written < static_cast<int>(text.size()) ? written - 1 : written;
}

void fillCells(int row, int column, int width, int height, std::uint8_t character,
               std::uint8_t attribute) {
    CellWriter w;
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c) w.put(r, c, character, attribute);
}

void placeCursor(int row, int column, bool insertAware) {
    platform::Machine& m = core::machine();
    platform::Registers r;
    // The BIOS keeps a cursor position per page, so the active page is asked for first.
    r.ax = 0x0F00;
    m.bios.video(r);
    const std::uint8_t page = r.bh();
    r = {};
    r.ax = 0x0200;
    r.setBh(page);
    r.setDh(static_cast<std::uint8_t>(row));
    r.setDl(static_cast<std::uint8_t>(column));
    m.bios.video(r);

    const ScreenGeometry g = queryScreen();
    const std::uint16_t crtc = m.memory.read16(bda::CRTC_PORT);
    std::uint8_t start = 5, end = 7;
    const bool mono = crtc == MONO_CRTC && g.rows < 29;
    if (mono) {
        start = 12;
        end = 13;
    }
    if (insertAware && (m.memory.read8(bda::SHIFT_FLAGS) & platform::shift::INSERT)) start /= 2;
    // 25 and 50 rows go through the BIOS; 43 rows and the monochrome shape go to the CRTC.
    if (!mono && (g.rows < 29 || g.rows >= 45)) {
        r = {};
        r.ax = 0x0100;
        r.setCh(start);
        r.setCl(end);
        m.bios.video(r);
    } else {
        // These row counts use fonts whose cursor the BIOS would place wrongly: set the
        // CRTC's cursor lines directly and tell the BIOS.
        m.ports.out(crtc, 0x0A);
        m.ports.out(static_cast<std::uint16_t>(crtc + 1), start);
        m.ports.out(crtc, 0x0B);
        m.ports.out(static_cast<std::uint16_t>(crtc + 1), end);
        m.memory.write16(bda::CURSOR_TYPE, platform::Registers::join(start, end));
    }
}

void hideCursor() {
    platform::Registers r;
    r.ax = 0x0100;
    // Bit 5 of CH switches the cursor off; placeCursor sets a start line without that bit and so
    // shows it again.
    r.cx = 0x2020;
    core::machine().bios.video(r);
}

}  // namespace screen
